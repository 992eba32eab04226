// The data document in the editor's JSON form: every data file of the
// repository comes back as the same document, a moved node keeps the node
// table and loop list and lands in the coordinates block, a changed shape
// gets them anew, and problems of the format are placed at their cell.
#include "document/document_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/die_error.h"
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
