// The editor's network read from its JSON form: each fault of the shape at
// its place, the node table and loop list kept while the pipes join the same
// nodes and made anew after a change, and an EPANET import in the same form.
#include "document/editor_json.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kanmo
