// The editor's network read from its JSON form: each fault of the shape at
// its place, the node table and loop list kept while the pipes join the same
// nodes and made anew after a change, and an EPANET import in the same form.
#include "document/editor_json.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/die_error.h"
#include "document/document_json.h"
#include "import/inp_reader.h"
#include "import/inp_to_network.h"
#include "test_support.h"

namespace kanmo {
namespace {

// A document of the editor's form: nodes "name@x,y", pipes "a-b".
std::string doc_text(const std::vector<std::string>& nodes, const std::vector<std::string>& pipes,
                     const std::string& tables = "null") {
    std::string s = R"({"nodes":[)";
    for (size_t i = 0; i < nodes.size(); ++i) {
        const auto at = nodes[i].find('@');
        const std::string name = nodes[i].substr(0, at);
        std::string x = "null", y = "null";
        if (at != std::string::npos) {
            const auto comma = nodes[i].find(',', at);
            x = nodes[i].substr(at + 1, comma - at - 1);
            y = nodes[i].substr(comma + 1);
        }
        s += (i ? "," : "") + std::string(R"({"name":")") + name + R"(","x":)" + x + R"(,"y":)" +
             y + "}";
    }
    s += R"(],"pipes":[)";
    for (size_t i = 0; i < pipes.size(); ++i) {
        const auto dash = pipes[i].find('-');
        s += (i ? "," : "") + std::string(R"({"a":")") + pipes[i].substr(0, dash) + R"(","b":")" +
             pipes[i].substr(dash + 1) + R"(","diam":1,"len":100,"type":0})";
    }
    return s + R"(],"tables":)" + tables + "}";
}

editor_network read(const std::string& text) {
    return read_editor_network(parse_json(text));
}

TEST(EditorNetwork, FaultsOfTheShapeAreFoundAtTheirPlace) {
    struct fault {
        const char* what;
        std::vector<std::string> nodes, pipes;
        std::string node, pipe_a, pipe_b, table;
    };
    const fault faults[] = {
        {"a node the supply does not reach", {"S", "A", "B"}, {"S-A"}, "B", "", "", ""},
        {"a pipe to a node that is not there", {"S", "A"}, {"S-A", "A-X"}, "", "A", "X", ""},
        {"a pipe from a node to itself", {"S", "A"}, {"S-A", "A-A"}, "", "A", "A", ""},
        {"two pipes between the same nodes", {"S", "A"}, {"S-A", "A-S"}, "", "A", "S", ""},
        {"a node named E", {"S", "E"}, {"S-E"}, "E", "", "", ""},
        {"a name twice", {"S", "A", "A"}, {"S-A"}, "A", "", "", ""},
        {"seven pipes at one node",
         {"S", "H", "1", "2", "3", "4", "5", "6"},
         {"S-H", "H-1", "H-2", "H-3", "H-4", "H-5", "H-6"},
         "H",
         "",
         "",
         ""},
        {"no pipes", {"S"}, {}, "", "", "", "pipes"},
        {"no nodes", {}, {}, "", "", "", "nodes"},
        // Found by the derivation, at the node its cause names ("*": one of
        // them): four pipes that all end at one node, however directed.
        {"four pipes into one node",
         {"S", "A", "B", "C", "D", "F"},
         {"S-A", "S-B", "A-C", "A-D", "A-F", "B-C", "B-D", "B-F", "C-D", "C-F", "D-F"},
         "*",
         "",
         "",
         ""},
    };
    for (const auto& f : faults) {
        const editor_network n = read(doc_text(f.nodes, f.pipes));
        EXPECT_FALSE(n.complete) << f.what;
        ASSERT_FALSE(n.problems.empty()) << f.what;
        const editor_problem& p = n.problems.front();
        if (f.node == "*")
            EXPECT_FALSE(p.node.empty()) << f.what << ": " << p.text;
        else
            EXPECT_EQ(p.node, f.node) << f.what << ": " << p.text;
        EXPECT_EQ(p.pipe_a, f.pipe_a) << f.what << ": " << p.text;
        EXPECT_EQ(p.pipe_b, f.pipe_b) << f.what << ": " << p.text;
        EXPECT_EQ(p.table, f.table) << f.what << ": " << p.text;
    }
}

// A node without a name is a fault of its own, even when a pipe joins it.
TEST(EditorNetwork, ANodeWithoutANameIsAFault) {
    const editor_network n = read(doc_text({"S", "A", ""}, {"S-A", "A-"}));
    EXPECT_FALSE(n.complete);
    ASSERT_FALSE(n.problems.empty());
    EXPECT_EQ(n.problems.front().text, "節点名がありません");
    EXPECT_EQ(n.problems.front().node, "");
}

TEST(EditorNetwork, TablesAreKeptWhileThePipesJoinTheSameNodes) {
    // One loop S-A-B-C-A drawn with places; its tables derived, then handed
    // back as the editor would.
    const std::vector<std::string> nodes{"S@0,0", "A@100,0", "B@200,0", "C@150,-80"};
    const editor_network first = read(doc_text(nodes, {"S-A", "A-B", "B-C", "C-A"}));
    ASSERT_TRUE(first.complete) << (first.problems.empty() ? "" : first.problems[0].text);
    EXPECT_FALSE(first.kept);
    ASSERT_EQ(first.loops.size(), 2u);  // the loop, then the path from the supply
    const std::string tables = write_json(tables_json(first.rows, first.end, first.loops));

    // The same pipes (drawn either way round, in another order): kept, the
    // pipes' lengths and diameters of now in their slots.
    std::string again = doc_text(nodes, {"A-C", "S-A", "B-A", "C-B"}, tables);
    const editor_network same = read(again);
    ASSERT_TRUE(same.complete);
    EXPECT_TRUE(same.kept);
    EXPECT_EQ(same.rows.size(), first.rows.size());
    EXPECT_EQ(same.loops, first.loops);

    // Another pipe, or another supply: made anew.
    EXPECT_FALSE(read(doc_text({"S@0,0", "A@100,0", "B@200,0", "C@150,-80"},
                               {"S-A", "A-B", "B-C", "C-A", "S-C"}, tables))
                     .kept);
    EXPECT_FALSE(read(doc_text({"A@100,0", "S@0,0", "B@200,0", "C@150,-80"},
                               {"S-A", "A-B", "B-C", "C-A"}, tables))
                     .kept);
    // A document that is not of the editor's form ends with its cause.
    EXPECT_THROW(read(R"({"nodes":[{"name":1}],"pipes":[]})"), die_error);
}

// Loops in the tables that are not lists of node names end with their cause.
TEST(EditorNetwork, LoopsThatAreNotListsOfNamesEndWithTheirCause) {
    const std::vector<std::string> nodes{"S@0,0", "A@100,0", "B@200,0", "C@150,-80"};
    const std::vector<std::string> pipes{"S-A", "A-B", "B-C", "C-A"};
    const editor_network first = read(doc_text(nodes, pipes));
    ASSERT_TRUE(first.complete);
    struct {
        const char* what;
        void (*change)(json_value& loops);
        std::string cause;
    } const cases[] = {
        {"a loop that is a name", [](json_value& l) { l.items[0] = json_value::of_string("S"); },
         "エディタの文書: 管網が節点名の並びではありません"},
        {"a number in a loop", [](json_value& l) { l.items[0].items[1] = json_value::of_int(3); },
         "エディタの文書: 管網に節点名でないものがあります"},
    };
    for (const auto& c : cases) {
        json_value tables = tables_json(first.rows, first.end, first.loops);
        for (size_t k = 0; k < tables.keys.size(); ++k)
            if (tables.keys[k] == "loops") c.change(tables.items[k]);
        const std::string text = doc_text(nodes, pipes, write_json(tables));
        EXPECT_EQ(test::die_cause([&] { read(text); }), c.cause) << c.what;
    }
}

// A whole-number field of the document: within 2 000 000 000 either way;
// beyond (where a 32-bit field would wrap round), a fraction or not a
// number, its cause.
TEST(EditorJson, WholeNumbersWithinRange) {
    const std::string refused = "エディタの文書: \"n\" が範囲内の整数ではありません";
    struct {
        std::string value;
        int32_t want;
        std::string cause;
    } const cases[] = {
        {"7", 7, ""},
        {"-1999999999", -1999999999, ""},
        {"1999999999", 1999999999, ""},
        {"2000000000", 0, refused},
        {"-2500000000", 0, refused},
        {"2500000000", 0, refused},
        {"1e300", 0, refused},
        {"\"7\"", 0, refused},
        {"2.5", 0, refused},  // neither 2 nor 3
        {"-0.5", 0, refused},
        {"1999999999.5", 0, refused},
        {"7.0", 7, ""},
        {"-0", 0, ""},
    };
    for (const auto& c : cases) {
        const json_value o = parse_json(R"({"n":)" + c.value + "}");
        int32_t got = 0;
        EXPECT_EQ(test::die_cause([&] { got = json_int(o, "n"); }), c.cause) << c.value;
        EXPECT_EQ(got, c.want) << c.value;
    }
}

TEST(EditorNetwork, AnImportedNetworkReadsBackWhole) {
    const std::string inp =
        "[TITLE]\n取込\n[RESERVOIRS]\n R 60\n[JUNCTIONS]\n A 10 1\n B 10 2\n C 10 1.5\n"
        "[PIPES]\n 1 R A 300 200 110\n 2 A B 200 150 110\n 3 B C 200 100 110\n 4 C A 200 100 110\n"
        "[COORDINATES]\n R 0 0\n A 300 0\n B 500 0\n C 400 -150\n"
        "[PATTERNS]\n P1 1 2\n[OPTIONS]\n Units LPS\n[END]\n";
    const json_value out = parse_json(imported_json(inp_to_network(read_inp(inp))));
    const json_value& doc = json_member(out, "document");
    EXPECT_EQ(json_string(doc, "title"), "取込");
    EXPECT_FALSE(json_list(out, "left_out").empty());  // the pattern
    const editor_network n = read_editor_network(doc);
    ASSERT_TRUE(n.complete) << (n.problems.empty() ? "" : n.problems[0].text);
    EXPECT_EQ(n.rows.front().name, "R");
    EXPECT_EQ(n.pipes.size(), 4u);
    ASSERT_TRUE(n.nodes[2].place.has_value());
    EXPECT_EQ(n.nodes[2].place->x, 500);

    // A document of the editor's own form: switched to demands from
    // population (the tables that mode reads are there, empty), it reads.
    json_value by_population = doc;
    for (size_t k = 0; k < by_population.keys.size(); ++k)
        if (by_population.keys[k] == "cond1") {
            json_value& c1 = by_population.items[k];
            for (size_t j = 0; j < c1.keys.size(); ++j)
                if (c1.keys[j] == "flow_given") c1.items[j] = json_value::of_int(0);
        }
    ASSERT_EQ(json_int(json_member(by_population, "cond1"), "flow_given"), 0);
    EXPECT_EQ(test::die_cause([&] { document_from_json(write_json(by_population)); }), "");
}

json_value& member(json_value& o, const std::string& key) {
    for (size_t i = 0; i < o.keys.size(); ++i)
        if (o.keys[i] == key) return o.items[i];
    throw std::out_of_range(key);
}

// A problem as the editor places it: its table, node or pipe, then its text.
std::string placed(const editor_problem& p) {
    std::string s;
    auto part = [&](const std::string& t) { s += (s.empty() ? "" : " ") + t; };
    if (!p.table.empty()) part(p.table);
    if (p.row >= 0) part(std::to_string(p.row));
    if (!p.col.empty()) part(p.col);
    if (!p.node.empty()) part("節点 " + p.node);
    if (!p.pipe_a.empty() || !p.pipe_b.empty()) part("管 " + p.pipe_a + "-" + p.pipe_b);
    return s + ": " + p.text;
}

std::vector<std::string> placed_problems(const editor_network& n) {
    std::vector<std::string> out;
    for (const editor_problem& p : n.problems) out.push_back(placed(p));
    return out;
}

// Nodes 0..n-1 in a line from the supply "0".
std::string chain(size_t n) {
    std::vector<std::string> nodes, pipes;
    for (size_t i = 0; i < n; ++i) {
        nodes.push_back(std::to_string(i));
        if (i > 0) pipes.push_back(std::to_string(i - 1) + "-" + std::to_string(i));
    }
    return doc_text(nodes, pipes);
}

// Every fault of the shape in its words, at its place; a network with one
// is not read further.
TEST(EditorNetwork, EachFaultOfTheShapeInItsWords) {
    auto pipe_values = [](std::string text, size_t i, double diam, double len) {
        json_value d = parse_json(text);
        json_value& p = member(d, "pipes").items[i];
        member(p, "diam") = json_value::of_double(diam);
        member(p, "len") = json_value::of_double(len);
        return write_json(d);
    };
    struct fault {
        const char* what;
        std::string doc;
        std::vector<std::string> want;
    };
    const fault faults[] = {
        {"no nodes",
         doc_text({}, {}),
         {"nodes: 節点がありません: 配水池の節点と管を入れてください"}},
        {"no pipes",
         doc_text({"S"}, {}),
         {"pipes: 管がありません: 配水池から水を送る管を入れてください"}},
        {"names E and * and twice",
         doc_text({"S", "E", "*", "E"}, {"S-E", "E-*"}),
         {"節点 E: 節点名 E は使えません: 節点表と管網の終わりの印と同じです",
          "節点 *: 節点名 * は使えません: 区切りの印と同じです",
          "節点 E: 節点名 E は使えません: 節点表と管網の終わりの印と同じです",
          "節点 E: 節点名「E」が二つ以上あります",
          "節点 E: 配水池「S」から管でつながっていません"}},
        {"pipes to nodes not there, at either end",
         doc_text({"S", "A"}, {"S-A", "X-A", "A-Y"}),
         {"管 X-A: 管の端の節点「X」がありません", "管 A-Y: 管の端の節点「Y」がありません"}},
        {"a pipe to itself and one twice",
         doc_text({"S", "A"}, {"S-A", "A-A", "A-S"}),
         {"管 A-A: 管の両端が同じ節点です", "管 A-S: 同じ節点の間に管が二本あります"}},
        // Faults the derivation would get past: the network is not read on.
        {"a pipe of no length and no diameter",
         pipe_values(doc_text({"S", "A", "B"}, {"S-A", "A-B"}), 0, 0, 0),
         {"管 S-A: 延長が 0 です", "管 S-A: 口径が 0 です（計算で決めるときは 1）"}},
        {"a pipe of 1 m and of 1 mm, designed",
         pipe_values(doc_text({"S", "A"}, {"S-A"}), 0, 1, 1),
         {}},
        {"nodes the supply does not reach",
         doc_text({"S", "A", "B", "C"}, {"S-A", "B-C"}),
         {"節点 B: 配水池「S」から管でつながっていません",
          "節点 C: 配水池「S」から管でつながっていません"}},
        // A pipe joins its nodes both ways, however it is drawn.
        {"pipes drawn towards the supply", doc_text({"S", "A", "B"}, {"A-S", "B-A"}), {}},
        {"400 nodes", chain(400), {}},
        {"401 nodes",
         chain(401),
         {"nodes: 節点が 401 個あります: 節点表に入るのは 400 個までです"}},
    };
    for (const auto& f : faults) {
        const editor_network n = read(f.doc);
        EXPECT_EQ(placed_problems(n), f.want) << f.what;
        EXPECT_EQ(n.complete, f.want.empty()) << f.what;
    }
}

// Tables kept: the pipes' values of now in their slots, the end row as it
// was; tables that do not fit the pipes are made anew.
TEST(EditorNetwork, KeptTablesTakeThePipesValues) {
    const std::vector<std::string> nodes{"S@0,0", "A@100,0", "B@200,0", "C@150,-80"};
    const std::vector<std::string> pipes{"S-A", "A-B", "B-C", "C-A"};
    const editor_network first = read(doc_text(nodes, pipes));
    ASSERT_TRUE(first.complete);
    auto with_tables = [&](const std::function<void(json_value&)>& change) {
        json_value t = tables_json(first.rows, first.end, first.loops);
        change(t);
        return read(doc_text(nodes, pipes, write_json(t)));
    };

    // Slot values of the tables are not those of the pipes: the pipes'.
    const editor_network slots = with_tables([](json_value& t) {
        for (json_value& r : member(t, "rows").items)
            for (size_t k = 0; k < 3; ++k)
                if (!member(r, "succ").items[k].text.empty()) {
                    member(r, "diam").items[k] = json_value::of_int(0);
                    member(r, "len").items[k] = json_value::of_int(0);
                    member(r, "type").items[k] = json_value::of_int(9);
                }
    });
    EXPECT_TRUE(slots.kept);
    EXPECT_EQ(slots.rows, first.rows);

    // The end row as the tables had it.
    const editor_network end = with_tables([](json_value& t) {
        json_value& e = member(t, "end");
        member(e, "diam") = parse_json("[1,2,3]");
        member(e, "len") = parse_json("[4,5,6]");
        member(e, "type") = parse_json("[7,8,9]");
        member(e, "succ") = parse_json(R"(["X","Y","Z"])");
        member(e, "in") = json_value::of_int(1);
    });
    EXPECT_TRUE(end.kept);
    const node_table_row want_end{"E", {"X", "Y", "Z"}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 1, 0};
    EXPECT_EQ(end.end, want_end);

    // A slot with a diameter and no node is no pipe of the network.
    EXPECT_FALSE(with_tables([](json_value& t) {
                     json_value& r = member(t, "rows").items.back();
                     for (size_t k = 0; k < 3; ++k)
                         if (member(r, "succ").items[k].text.empty()) {
                             member(r, "diam").items[k] = json_value::of_int(1);
                             break;
                         }
                 }).kept);

    // A row of a node that is not there, in place of one that is.
    const editor_network other = with_tables([](json_value& t) {
        json_value& r = member(t, "rows").items.back();
        member(r, "name") = json_value::of_string("X");
    });
    EXPECT_FALSE(other.kept);
    EXPECT_EQ(other.rows, first.rows);
}

// Tables without the row of a node that starts no pipe are made anew: every
// node has its row.
TEST(EditorNetwork, TablesWithoutARowOfANodeAreMadeAnew) {
    const std::vector<std::string> nodes{"S", "A", "B"};
    const std::vector<std::string> pipes{"S-A", "A-B"};
    const editor_network first = read(doc_text(nodes, pipes));
    ASSERT_TRUE(first.complete);
    ASSERT_EQ(first.rows.size(), 3u);
    std::vector<node_table_row> rows = first.rows;
    rows.pop_back();  // B, at the end of the line
    const editor_network n =
        read(doc_text(nodes, pipes, write_json(tables_json(rows, first.end, first.loops))));
    EXPECT_FALSE(n.kept);
    EXPECT_EQ(n.rows, first.rows);
}

// A node's place only when both coordinates are numbers.
TEST(EditorNetwork, APlaceNeedsBothCoordinates) {
    const editor_network n = read(
        R"({"nodes":[{"name":"S","x":1,"y":2},{"name":"A","x":1,"y":null},)"
        R"({"name":"B","x":null,"y":2},{"name":"C","y":2},{"name":"D","x":1}],"pipes":[)"
        R"({"a":"S","b":"A","diam":1,"len":1,"type":0},{"a":"A","b":"B","diam":1,"len":1,"type":0},)"
        R"({"a":"B","b":"C","diam":1,"len":1,"type":0},{"a":"C","b":"D","diam":1,"len":1,"type":0}]})");
    ASSERT_EQ(n.nodes.size(), 5u);
    EXPECT_EQ(n.nodes[0].place, (node_place{1, 2}));
    for (size_t i = 1; i < 5; ++i) EXPECT_FALSE(n.nodes[i].place.has_value()) << n.nodes[i].name;
}

// A member missing or of another kind ends with a cause that names it; a
// row of the tables not of three slots, or with a successor not a name,
// with its own.
TEST(EditorJson, MembersOfAnotherKindEndWithTheirCause) {
    const json_value o = parse_json(R"({"n":1,"s":"a","l":[1,"b"],"m":[1,2]})");
    struct {
        const char* what;
        std::function<void()> read;
        std::string cause;
    } const cases[] = {
        {"missing", [&] { json_member(o, "x"); }, "エディタの文書: \"x\" がありません"},
        {"in no object", [&] { json_member(member(const_cast<json_value&>(o), "n"), "x"); },
         "エディタの文書: \"x\" がありません"},
        {"not a list", [&] { json_list(o, "n"); }, "エディタの文書: \"n\" が並びではありません"},
        {"not a number", [&] { json_float(o, "s"); }, "エディタの文書: \"s\" が数ではありません"},
        {"not a text", [&] { json_string(o, "n"); }, "エディタの文書: \"n\" が文字ではありません"},
        {"not numbers", [&] { json_floats(o, "l"); },
         "エディタの文書: \"l\" に数でないものがあります"},
        {"numbers",
         [&] {
             EXPECT_EQ(json_floats(o, "m"), (std::vector<float>{1, 2}));
         },
         ""},
    };
    for (const auto& c : cases) EXPECT_EQ(test::die_cause(c.read), c.cause) << c.what;
}

TEST(EditorJson, RowsOfTheTablesOfThreeSlots) {
    const std::vector<std::string> nodes{"S", "A"};
    const editor_network first = read(doc_text(nodes, {"S-A"}));
    ASSERT_TRUE(first.complete);
    const std::string row_cause = "エディタの文書: 節点表の行に 3 つの欄がありません";
    struct {
        const char* key;
        const char* value;
        std::string cause;
    } const cases[] = {
        {"succ", R"(["A",""])", row_cause},
        {"diam", "[1,0]", row_cause},
        {"len", "[100,0]", row_cause},
        {"type", "[0,0]", row_cause},
        {"succ", R"(["A","",3])", "エディタの文書: 後続点が節点名ではありません"},
    };
    for (const auto& c : cases) {
        json_value t = tables_json(first.rows, first.end, first.loops);
        member(member(t, "rows").items[0], c.key) = parse_json(c.value);
        const std::string text = doc_text(nodes, {"S-A"}, write_json(t));
        EXPECT_EQ(test::die_cause([&] { read(text); }), c.cause) << c.key << " " << c.value;
    }
}

// The tables as the editor shows them, with the count of closed loops.
TEST(EditorJson, TablesAsTheEditorShowsThem) {
    const std::vector<node_table_row> rows{
        {"S", {"A", "", ""}, {100, 0, 0}, {50, 0, 0}, {2, 0, 0}, 0, 1}};
    const node_table_row end{"E", {}, {}, {}, {}, 0, 0};
    const std::vector<loop_walk> loops{{"S", "A"}, {"A", "B", "C", "A"}, {"B"}, {"C", "D", "C"}};
    EXPECT_EQ(write_json(tables_json(rows, end, loops)),
              R"({"rows":[{"name":"S","succ":["A","",""],"diam":[100,0,0],"len":[50,0,0],)"
              R"("type":[2,0,0],"in":0,"out":1}],)"
              R"("end":{"name":"E","succ":["","",""],"diam":[0,0,0],"len":[0,0,0],)"
              R"("type":[0,0,0],"in":0,"out":0},)"
              R"("loops":[["S","A"],["A","B","C","A"],["B"],["C","D","C"]],"closed":2})");
}

// The problems as the page gets them: each member only where it places the
// problem.
TEST(EditorJson, ProblemsAsThePageGetsThem) {
    std::vector<editor_problem> ps(4);
    ps[0].text = "a";
    ps[0].node = "N";
    ps[1].text = "b";
    ps[1].pipe_b = "B";
    ps[2].text = "c";
    ps[2].table = "cases";
    ps[2].row = 0;
    ps[2].col = "prov_diam";
    ps[3].text = "d";
    ps[3].pipe_a = "A";
    ps[3].pipe_b = "B";
    ps[3].table = "pipes";
    EXPECT_EQ(write_json(problems_json(ps)),
              R"([{"text":"a","node":"N"},{"text":"b","pipe":["","B"]},)"
              R"({"text":"c","table":"cases","row":0,"col":"prov_diam"},)"
              R"({"text":"d","pipe":["A","B"],"table":"pipes"}])");
}

// A fault the derivation finds that names no node: at the pipes' table.
TEST(EditorNetwork, AFaultOfTheWholeNetworkIsAtThePipes) {
    // A grid of 15 by 15 nodes: 14 by 14 loops, more fields than the loop
    // list has.
    std::vector<std::string> nodes, pipes;
    auto name = [](int i, int j) { return std::to_string(i) + "_" + std::to_string(j); };
    for (int i = 0; i < 15; ++i)
        for (int j = 0; j < 15; ++j) {
            nodes.push_back(name(i, j) + "@" + std::to_string(j * 100) + "," +
                            std::to_string(i * 100));
            if (j > 0) pipes.push_back(name(i, j - 1) + "-" + name(i, j));
            if (i > 0) pipes.push_back(name(i - 1, j) + "-" + name(i, j));
        }
    const editor_network n = read(doc_text(nodes, pipes));
    EXPECT_FALSE(n.complete);
    ASSERT_EQ(n.problems.size(), 1u);
    EXPECT_EQ(n.problems[0].table, "pipes");
    EXPECT_EQ(n.problems[0].node, "");
    // Each cell a closed loop of five names (the first again at its end)
    // and a separator: 196 + 196 * 5 fields.
    EXPECT_EQ(n.problems[0].text,
              "管網が 196 個、記入欄が 1176 個になります: 管網は 500 個、記入欄は 1000 個までです");
}

// An imported network in the editor's form: flows given per node for the
// one load case, diameters given, the report to a file; the prices of the
// example's pipes without a type; a node without a ground height or flow
// (none given) at 0.
TEST(EditorJson, AnImportedNetworkInTheEditorsForm) {
    imported_network imp;
    imp.title = "取込";
    imp.net.nodes = {
        {"R", node_place{0, 0}}, {"A", node_place{300.25, -20.5}}, {"B", std::nullopt}};
    imp.net.pipes = {{"R", "A", 200, 300, 0, std::nullopt},
                     {"A", "B", 150, 120.5f, 0, std::nullopt}};
    imp.ground = {5, 10};
    imp.demand = {0, 1.5f};
    imp.points = {{"B", -20}};
    imp.hwl = 60;
    imp.lwl = 58.5f;
    imp.warnings = {"パターン P1 は使いません"};
    const std::string want =
        R"({"document":{"title":"取込",)"
        R"("cond1":{"flow_given":1,"diam_given":1,"diam_floor":50,"diam_min":0,)"
        R"("show_progress":0,"print_opt":3,"stmt_opt":0,"echo_input":0,"piping":0,)"
        R"("rep_to_file":1},)"
        R"("cond2":{"conv_tol":0.001,"hwl":60,"lwl":58.5},)"
        R"("domestic":{"unit_supply":350,"peak_ratio":1.8},"pop_table":[],)"
        R"("cases":[{"name":"平常時","prov_diam":150,"prov_grad":5}],"pipe_types":[],)"
        R"("diameters":[{"diam":50,"prices":[20000],"lo":0,"hi":0},)"
        R"({"diam":75,"prices":[25000],"lo":0,"hi":0},)"
        R"({"diam":100,"prices":[30000],"lo":0,"hi":0},)"
        R"({"diam":150,"prices":[38000],"lo":0,"hi":0},)"
        R"({"diam":200,"prices":[47000],"lo":0,"hi":0},)"
        R"({"diam":250,"prices":[58000],"lo":0,"hi":0}],)"
        R"("misc":[],"press":[{"node":"B","head":-20}],)"
        R"("nodes":[{"name":"R","x":0,"y":0,"pop_now":0,"pop_future":0,"hydrant":0,"gh":5,)"
        R"("fire_case":0,"flows":[0],"misc":[]},)"
        R"({"name":"A","x":300.25,"y":-20.5,"pop_now":0,"pop_future":0,"hydrant":0,"gh":10,)"
        R"("fire_case":0,"flows":[1.5],"misc":[]},)"
        R"({"name":"B","x":null,"y":null,"pop_now":0,"pop_future":0,"hydrant":0,"gh":0,)"
        R"("fire_case":0,"flows":[0],"misc":[]}],)"
        R"("pipes":[{"a":"R","b":"A","diam":200,"len":300,"type":0},)"
        R"({"a":"A","b":"B","diam":150,"len":120.5,"type":0}],"tables":null},)"
        R"("left_out":["パターン P1 は使いません"]})";
    const std::string got = imported_json(imp);
    EXPECT_EQ(got, want);
    // The editor finds nothing in it to complain of.
    const json_value doc = json_member(parse_json(got), "document");
    EXPECT_TRUE(read_editor_network(doc).complete);
    EXPECT_EQ(test::die_cause([&] { document_from_json(write_json(doc)); }), "");
}

}  // namespace
}  // namespace kanmo
