// The data document in the editor's JSON form: every data file of the
// repository comes back as the same document, a moved node keeps the node
// table and loop list and lands in the coordinates block, a changed shape
// gets them anew, and problems of the format are placed at their cell.
#include "document/document_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/die_error.h"
#include "document/check_document.h"
#include "document/read_document.h"
#include "document/write_document.h"

namespace kanmo {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> data_files() {
    std::vector<std::string> files{KANMO_EXAMPLES "/KGA.DAT"};
    for (const char* dir : {KANMO_FIXTURES, KANMO_FIXTURES "/../regressions"}) {
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (e.is_regular_file() && (ext == ".dat" || ext.empty()))
                files.push_back(e.path().string());
        }
    }
    std::sort(files.begin() + 1, files.end());
    return files;
}

json_value& member(json_value& o, const std::string& key) {
    for (size_t i = 0; i < o.keys.size(); ++i)
        if (o.keys[i] == key) return o.items[i];
    throw std::out_of_range(key);
}

json_value& node_named(json_value& doc, const std::string& name) {
    for (auto& n : member(doc, "nodes").items)
        if (member(n, "name").text == name) return n;
    throw std::out_of_range(name);
}

TEST(DocumentJson, EveryDataFileComesBackAsTheSameDocument) {
    int read = 0;
    int whole = 0;
    for (const auto& file : data_files()) {
        data_document doc;
        try {
            doc = read_document_file(file);
        } catch (const die_error&) {
            continue;  // a file a run refuses has no document
        }
        ++read;
        const editor_document back = document_from_json(document_to_json(doc));
        if (!back.complete) {
            // A network the editor cannot hold (a pipe to a node the table
            // lacks, …): said at its place.
            ASSERT_FALSE(back.problems.empty()) << file;
            EXPECT_TRUE(!back.problems[0].node.empty() || !back.problems[0].pipe_a.empty())
                << file << ": " << back.problems[0].text;
            continue;
        }
        ++whole;
        EXPECT_TRUE(back.doc == doc) << file;
    }
    EXPECT_GE(read, 5);
    EXPECT_GE(whole, read - 2);
}

TEST(DocumentJson, TheExampleHasNoProblemsAndAMovedNodeKeepsItsTables) {
    const data_document doc = read_document_file(KANMO_EXAMPLES "/KGA.DAT");
    EXPECT_EQ(check_json(document_to_json(doc)).substr(0, 14), R"({"problems":[])");

    json_value j = parse_json(document_to_json(doc));
    for (auto& n : member(j, "nodes").items) {  // a drawing, as the editor lays it out
        member(n, "x").k = json_value::kind::number;
        member(n, "y").k = json_value::kind::number;
        member(n, "x").num = 10 * static_cast<double>(&n - &member(j, "nodes").items[0]);
    }
    member(node_named(j, "5"), "x").num = 312.5;
    member(node_named(j, "5"), "y").num = -47.25;
    const editor_document e = document_from_json(write_json(j));
    ASSERT_TRUE(e.problems.empty()) << e.problems[0].text;
    EXPECT_EQ(e.doc.nodes, doc.nodes);
    EXPECT_EQ(e.doc.loops, doc.loops);
    const data_document again =
        read_document("KGA.DAT", write_document(e.doc, document_encoding::cp932));
    const auto five = std::find_if(again.coordinates.begin(), again.coordinates.end(),
                                   [](const placed_node& p) { return p.name == "5"; });
    ASSERT_NE(five, again.coordinates.end());
    EXPECT_EQ(five->at.x, 312.5);
    EXPECT_EQ(five->at.y, -47.25);
}

TEST(DocumentJson, AChangedShapeGetsItsTablesAnew) {
    const data_document doc = read_document_file(KANMO_EXAMPLES "/KGA.DAT");
    json_value j = parse_json(document_to_json(doc));
    // Pipe 4-5 gone: loop 2-3-5-4 opens, node 4 is fed from 2 only.
    auto& pipes = member(j, "pipes").items;
    pipes.erase(std::find_if(pipes.begin(), pipes.end(), [](json_value& p) {
        return member(p, "a").text == "4" && member(p, "b").text == "5";
    }));
    const editor_document e = document_from_json(write_json(j));
    ASSERT_TRUE(e.complete);
    EXPECT_TRUE(e.problems.empty()) << e.problems[0].text;
    EXPECT_NE(e.doc.loops, doc.loops);
    const auto closed = std::count_if(e.doc.loops.begin(), e.doc.loops.end(),
                                      [](const loop_walk& w) { return w.front() == w.back(); });
    EXPECT_EQ(closed, 1);
}

TEST(DocumentJson, ProblemsOfTheFormatAreAtTheirCell) {
    const data_document doc = read_document_file(KANMO_EXAMPLES "/KGA.DAT");
    json_value j = parse_json(document_to_json(doc));
    member(member(j, "cases").items[1], "name").text = "火災時😀";
    const editor_document e = document_from_json(write_json(j));
    ASSERT_EQ(e.problems.size(), 1u);
    EXPECT_EQ(e.problems[0].table, "cases");
    EXPECT_EQ(e.problems[0].row, 1);
    EXPECT_EQ(e.problems[0].col, "name");
}

// Every value of the editor's tables that the file cannot hold is placed at
// its own cell: the table, the row and the column the editor shows it in.
// A problem of a node is placed at the node, and one of the node tables or
// the network's shape in the drawing, not at a cell.
TEST(DocumentJson, EveryTableProblemIsPlacedAtItsCell) {
    data_document doc = read_document_file(KANMO_EXAMPLES "/KGA.DAT");
    doc.pressure.min_head = {{1, 15}, {2, 10}};
    const json_value base = parse_json(document_to_json(doc));
    auto number = [](json_value& v, const char* text = "1e39") -> json_value& {
        v.text = text;  // beyond a float: infinite in the document
        return v;
    };
    auto row = [](json_value& j, const char* table, size_t i) -> json_value& {
        return member(j, table).items.at(i);
    };
    const struct {
        const char* what;
        std::function<void(json_value&)> change;
        const char* table;
        int row;
        const char* col;
        const char* node;
    } cases[] = {
        {"convergence", [&](json_value& j) { number(member(member(j, "cond2"), "conv_tol")); },
         "cond2", 0, "conv_tol", ""},
        {"low water", [&](json_value& j) { number(member(member(j, "cond2"), "lwl"), "-1e39"); },
         "cond2", 0, "lwl", ""},
        {"floor", [&](json_value& j) { number(member(member(j, "cond1"), "diam_floor")); }, "cond1",
         0, "diam_floor", ""},
        {"piping", [&](json_value& j) { number(member(member(j, "cond1"), "piping")); }, "cond1", 0,
         "piping", ""},
        {"peak", [&](json_value& j) { number(member(member(j, "domestic"), "peak_ratio")); },
         "domestic", 0, "peak_ratio", ""},
        {"population", [&](json_value& j) { number(member(row(j, "pop_table", 2), "pop")); },
         "pop_table", 2, "pop", ""},
        {"its ratio", [&](json_value& j) { number(member(row(j, "pop_table", 4), "ratio")); },
         "pop_table", 4, "ratio", ""},
        {"title", [&](json_value& j) { member(j, "title").text = "町😀"; }, "title", 0, "title", ""},
        {"first case", [&](json_value& j) { member(row(j, "cases", 0), "name").text = "昼😀"; },
         "cases", 0, "name", ""},
        {"type name", [&](json_value& j) { member(row(j, "pipe_types", 1), "name").text = "D😀"; },
         "pipe_types", 1, "name", ""},
        {"type from", [&](json_value& j) { number(member(row(j, "pipe_types", 0), "dmin")); },
         "pipe_types", 0, "dmin", ""},
        {"type to", [&](json_value& j) { number(member(row(j, "pipe_types", 1), "dmax")); },
         "pipe_types", 1, "dmax", ""},
        {"diameter", [&](json_value& j) { number(member(row(j, "diameters", 2), "diam")); },
         "diameters", 2, "diam", ""},
        {"price",
         [&](json_value& j) { number(member(row(j, "diameters", 4), "prices").items.at(2)); },
         "diameters", 4, "prices.2", ""},
        {"first price",
         [&](json_value& j) { number(member(row(j, "diameters", 0), "prices").items.at(0)); },
         "diameters", 0, "prices.0", ""},
        {"range from", [&](json_value& j) { number(member(row(j, "diameters", 1), "lo")); },
         "diameters", 1, "lo", ""},
        {"range to", [&](json_value& j) { number(member(row(j, "diameters", 5), "hi")); },
         "diameters", 5, "hi", ""},
        {"provisional", [&](json_value& j) { number(member(row(j, "cases", 1), "prov_diam")); },
         "cases", 1, "prov_diam", ""},
        {"gradient", [&](json_value& j) { number(member(row(j, "cases", 0), "prov_grad")); },
         "cases", 0, "prov_grad", ""},
        {"category", [&](json_value& j) { member(row(j, "misc", 0), "name").text = "店😀"; }, "misc",
         0, "name", ""},
        {"its unit", [&](json_value& j) { number(member(row(j, "misc", 0), "unit")); }, "misc", 0,
         "unit", ""},
        {"setting", [&](json_value& j) { number(member(row(j, "press", 0), "head")); }, "press", 0,
         "head", ""},
        {"design head",
         [&](json_value& j) { number(member(row(j, "design_pressure", 1), "head")); },
         "design_pressure", 1, "head", ""},
        {"an attribute row's own name",
         [&](json_value& j) {
             json_value kept = json_value::object();
             kept.set("attr", json_value::of_string("3😀"));
             node_named(j, "3").set("kept", std::move(kept));
         },
         "", -1, "", "3😀"},
        {"a pipe's length", [&](json_value& j) { number(member(row(j, "pipes", 3), "len")); },
         "pipes", -1, "", ""},
        {"a node's population",
         [&](json_value& j) { number(member(node_named(j, "3"), "pop_now")); }, "nodes", -1, "",
         ""},
    };
    for (const auto& c : cases) {
        json_value j = base;
        c.change(j);
        const editor_document e = document_from_json(write_json(j));
        // The problem of the value itself (a value out of order may have one more).
        const auto it = std::find_if(e.problems.begin(), e.problems.end(), [](const auto& p) {
            return p.text.find("数値でない値") != std::string::npos ||
                   p.text.find("😀") != std::string::npos;
        });
        ASSERT_NE(it, e.problems.end()) << c.what;
        const editor_problem& p = *it;
        EXPECT_EQ(p.table, c.table) << c.what << ": " << p.text;
        EXPECT_EQ(p.row, c.row) << c.what << ": " << p.text;
        EXPECT_EQ(p.col, c.col) << c.what << ": " << p.text;
        EXPECT_EQ(p.node, c.node) << c.what << ": " << p.text;
    }
}

// What the editor's form holds apart from its tables comes back: the counts
// of the tables a file of given flows leaves out, the piping switch, the E
// row's values, the names of the attribute rows that differ from the node
// table's and the ground height of the attributes that the flows replace.
TEST(DocumentJson, WhatTheTablesDoNotShowComesBack) {
    const data_document kga = read_document_file(KANMO_EXAMPLES "/KGA.DAT");
    data_document both = kga;  // attributes and flows per case
    both.cond.flow_given = 2;
    both.cond.piping = 1.5f;
    both.node_end.len[0] = 5;
    for (const node_attribute_row& a : both.attributes)
        both.case_flows.push_back({a.name, a.gh + (a.name == "4" ? 1.0f : 0.0f), {1, 2}});
    both.misc_counts[2].name = "3番";
    data_document given = kga;  // flows given: no population or miscellaneous water
    given.cond.flow_given = 1;
    given.population.clear();
    given.attributes.clear();
    given.misc_categories.clear();
    given.misc_counts.clear();
    for (const node_table_row& r : given.nodes) given.case_flows.push_back({r.name, 10, {1, 0}});
    ASSERT_EQ(given.dom.n_pop, 5);
    ASSERT_EQ(given.cond.n_misc, 1);
    for (const data_document* d : {&both, &given}) {
        ASSERT_TRUE(check_document(*d).empty());
        const std::string text = document_to_json(*d);
        const editor_document back = document_from_json(text);
        ASSERT_TRUE(back.complete);
        EXPECT_TRUE(back.problems.empty()) << back.problems[0].text;
        EXPECT_TRUE(back.doc == *d) << text;
        // Only a node whose rows say otherwise keeps anything.
        EXPECT_EQ(text.find("\"kept\":{}"), std::string::npos);
    }
    // Without the counts, none.
    json_value j = parse_json(document_to_json(given));
    const auto at = std::find(j.keys.begin(), j.keys.end(), "absent_counts");
    ASSERT_NE(at, j.keys.end());
    j.items.erase(j.items.begin() + (at - j.keys.begin()));
    j.keys.erase(at);
    const editor_document none = document_from_json(write_json(j));
    EXPECT_EQ(none.doc.dom.n_pop, 0);
    EXPECT_EQ(none.doc.cond.n_misc, 0);
}

// Lists shorter than their tables are filled with zeros: the prices of a
// diameter, the flows and the counts of a node; and a node without rows in
// the tables shows zeros.
TEST(DocumentJson, ShortListsAndMissingRowsAreZeros) {
    data_document doc = read_document_file(KANMO_EXAMPLES "/KGA.DAT");
    doc.cond.flow_given = 2;
    for (const node_attribute_row& a : doc.attributes)
        doc.case_flows.push_back({a.name, a.gh, {1, 2}});
    json_value j = parse_json(document_to_json(doc));
    member(member(j, "diameters").items.at(1), "prices").items.resize(1);
    member(node_named(j, "5"), "flows").items.resize(1);
    member(node_named(j, "6"), "misc").items.clear();
    const editor_document e = document_from_json(write_json(j));
    ASSERT_TRUE(e.problems.empty()) << e.problems[0].text;
    EXPECT_EQ(e.doc.diameters[1].price, (std::vector<float>{25000, 0, 0}));
    EXPECT_EQ(e.doc.case_flows[4].flow, (std::vector<float>{1, 0}));
    EXPECT_EQ(e.doc.misc_counts[5].count, (std::vector<float>{0}));

    // No attribute, flow or count rows, and no provisional diameters.
    doc = read_document_file(KANMO_EXAMPLES "/KGA.DAT");
    doc.attributes.clear();
    doc.misc_counts.clear();
    doc.sizing = {};
    j = parse_json(document_to_json(doc));
    for (auto& n : member(j, "nodes").items) {
        for (const char* key : {"pop_now", "pop_future", "hydrant", "gh", "fire_case"})
            EXPECT_EQ(member(n, key).num, 0) << key;
        EXPECT_EQ(write_json(member(n, "flows")), "[0,0]");
        EXPECT_EQ(write_json(member(n, "misc")), "[0]");
    }
    for (auto& c : member(j, "cases").items) {
        EXPECT_EQ(member(c, "prov_diam").num, 0);
        EXPECT_EQ(member(c, "prov_grad").num, 0);
    }
    for (auto& d : member(j, "diameters").items) EXPECT_EQ(member(d, "lo").num, 0);
}

// The editor's check gives the node table and loop list of a network it can
// make them of, and none of one it cannot.
TEST(DocumentJson, TheCheckGivesTheTablesOfAWholeNetwork) {
    const data_document doc = read_document_file(KANMO_EXAMPLES "/KGA.DAT");
    const std::string whole = check_json(document_to_json(doc));
    EXPECT_NE(whole.find("\"tables\":{"), std::string::npos) << whole;
    json_value j = parse_json(document_to_json(doc));
    member(member(j, "pipes").items.at(0), "b").text = "存在しない節点";
    const std::string broken = check_json(write_json(j));
    EXPECT_NE(broken.find("\"tables\":null"), std::string::npos) << broken;
}

// The design pressures and the exempt nodes go through the editor's form
// and back into the file's blocks; a document without them keeps the
// defaults, and a design pressure of a case the file lacks is placed at its
// cell.
TEST(DocumentJson, DesignPressuresComeBackAndAreCheckedAtTheirCell) {
    data_document doc = read_document_file(KANMO_EXAMPLES "/KGA.DAT");
    doc.pressure.min_head = {{2, 1.5f}, {1, 20.25f}};
    doc.pressure.exempt = {"9", "1"};
    const std::string text = document_to_json(doc);
    const editor_document e = document_from_json(text);
    ASSERT_TRUE(e.problems.empty()) << e.problems[0].text;
    EXPECT_EQ(e.doc.pressure.min_head, doc.pressure.min_head);
    EXPECT_EQ(e.doc.pressure.exempt, doc.pressure.exempt);
    const data_document again =
        read_document("KGA.DAT", write_document(e.doc, document_encoding::cp932));
    EXPECT_EQ(again.pressure.min_head, doc.pressure.min_head);
    EXPECT_EQ(again.pressure.exempt, doc.pressure.exempt);

    json_value j = parse_json(text);
    for (const std::string key : {"design_pressure", "pressure_exempt"}) {
        const auto at = std::find(j.keys.begin(), j.keys.end(), key);
        ASSERT_NE(at, j.keys.end()) << key;
        j.items.erase(j.items.begin() + (at - j.keys.begin()));
        j.keys.erase(at);
    }
    const editor_document none = document_from_json(write_json(j));
    EXPECT_TRUE(none.problems.empty());
    EXPECT_TRUE(none.doc.pressure.min_head.empty() && none.doc.pressure.exempt.empty());

    j = parse_json(text);
    member(member(j, "design_pressure").items[0], "case").num = 3;
    member(member(j, "design_pressure").items[0], "case").text.clear();
    const editor_document bad = document_from_json(write_json(j));
    ASSERT_EQ(bad.problems.size(), 1u);
    EXPECT_EQ(bad.problems[0].table, "design_pressure");
    EXPECT_EQ(bad.problems[0].row, 0);
    EXPECT_EQ(bad.problems[0].col, "case");
}

}  // namespace
}  // namespace kanmo
