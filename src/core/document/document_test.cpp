/*
 * Tests the data document: read_document turns a data file's CP932 bytes into a data_document of
 * sections, check_document lists the problems that stop it being written, each at a section, row
 * and column, and write_document renders it again in CP932 or in UTF-8 with a byte-order mark.
 * Most tests read back what was written and expect an equal document. Refusals are tied to the
 * run: read_document must die with run_calc's own cause, and write_document with the cause of
 * check_document's first problem. float_text and double_text are checked against data_reader, the
 * reader the run uses. The fixtures are the inline network k_small and the KGA.DAT example.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "app/run.h"
#include "data/run_state.h"
#include "document/check_document.h"
#include "document/number_text.h"
#include "document/read_document.h"
#include "document/write_document.h"
#include "input/data_reader.h"
#include "output/cp932.h"
#include "test_support.h"

namespace kanmo {
namespace {

// Two sections of pipe, flows given, diameters given, one load case.
const char* const k_small =
    "*\r\n0,2,1,1,0,0,0,2,0,0,0,1\r\n"
    "*\r\n0.01,30,28,1,0,0\r\n"
    "*\r\n小さな管網,平常時\r\n"
    "*\r\n100,35000\r\n150,45000\r\n"
    "*\r\n1,A,,,150,0,0,100,0,0,0,1\r\nA,B,,,100,0,0,80,0,0,1,1\r\n"
    "B,,,,0,0,0,0,0,0,1,0\r\nE,,,,0,0,0,0,0,0,0,0\r\n"
    "*\r\n1,A,B\r\nE\r\n"
    "*\r\n1,30,0\r\nA,20,1.0\r\nB,18,2.0\r\n";

// k_small is written as UTF-8 in the source, so it is converted to CP932 to give the reader the
// bytes of a real data file.
data_document small_document() {
    return read_document("T.DAT", test::to_cp932(k_small));
}

// The node table's E row is kept apart as node_end, so three rows remain for four lines. The
// case-flow table keeps its first row (1,30,0), so it has a row per node: B's row gives gh 18 and
// one flow of 2.0, one per load case.
TEST(DataDocument, HoldsTheSectionsAsTheRunReadsThem) {
    const data_document d = small_document();
    EXPECT_EQ(d.cond.n_diam, 2);
    EXPECT_EQ(d.cond.hwl, 30.0f);
    EXPECT_EQ(d.title, "小さな管網");
    EXPECT_EQ(d.case_names, std::vector<std::string>{"平常時"});
    ASSERT_EQ(d.diameters.size(), 2u);
    EXPECT_EQ(d.diameters[1].diam, 150.0f);
    EXPECT_EQ(d.diameters[1].price, std::vector<float>{45000.0f});
    ASSERT_EQ(d.nodes.size(), 3u);
    EXPECT_EQ(d.nodes[1].name, "A");
    EXPECT_EQ(d.nodes[1].succ[0], "B");
    EXPECT_EQ(d.nodes[1].len[0], 80.0f);
    EXPECT_EQ(d.nodes[1].in, 1.0f);
    EXPECT_EQ(d.node_end.name, "E");
    EXPECT_EQ(d.loops, (std::vector<loop_walk>{{"1", "A", "B"}}));
    EXPECT_TRUE(d.attributes.empty());
    ASSERT_EQ(d.case_flows.size(), 3u);
    EXPECT_EQ(d.case_flows[2].gh, 18.0f);
    EXPECT_EQ(d.case_flows[2].flow, std::vector<float>{2.0f});
    EXPECT_TRUE(d.sizing.lo.empty());
    EXPECT_FALSE(d.has_coordinates);
    // A document read from a file the run accepts has nothing to report.
    EXPECT_TRUE(check_document(d).empty());
}

// The diameter limits stay in millimetres, as written, although the run
// turns them into metres.
TEST(DataDocument, KeepsTheDiameterLimitsInMillimetres) {
    // The 11 characters "0,2,1,1,0,0" are the start of the first conditions line; the replacement
    // sets its fifth and sixth fields to 0.3 and 75, which the document keeps as diam_floor and
    // diam_min.
    std::string text = k_small;
    text.replace(text.find("0,2,1,1,0,0"), 11, "0,2,1,1,0.3,75");
    const data_document d = read_document("T.DAT", test::to_cp932(text));
    EXPECT_EQ(d.cond.diam_floor, 0.3f);
    EXPECT_EQ(d.cond.diam_min, 75.0f);
    // Writing in CP932 and reading again must give an equal document, so the limits are written
    // back as read.
    EXPECT_EQ(read_document("T.DAT", write_document(d, document_encoding::cp932)), d);
}

// A file the run refuses is refused with the run's own cause.
TEST(DataDocument, RefusesAFileWithTheRunsCause) {
    // Each fault is a text edit of k_small; the damaged text goes both to a full run and to
    // read_document, and the two causes must match.
    struct {
        std::string from, to;
    } faults[] = {
        {"0.01,30,28", "0.01,3O,28"},  // a letter O in a number
        {"1,A,B\r\nE", "1,A,B\r\n"},   // the loop list not ended
        {"0,2,1,1", "0,-2,1,1"},       // a negative count
    };
    for (const auto& f : faults) {
        std::string text = k_small;
        // The search string must occur in k_small; the first occurrence is replaced.
        text.replace(text.find(f.from), f.from.size(), f.to);
        test::scripted_platform p;
        run_options o;
        o.data_file = "T.DAT";
        o.data_bytes = test::to_cp932(text);
        // The run takes the bytes from the options, not from a file, and its platform is scripted,
        // so the test needs no disk.
        run_state st(p, o);
        const run_outcome r = run_calc(st);
        ASSERT_EQ(r.status, run_status::failed) << f.to;
        // die_cause catches the cause read_document dies with, for comparison with the run's.
        EXPECT_EQ(test::die_cause([&] { read_document("T.DAT", test::to_cp932(text)); }), r.cause);
    }
}

// Each case breaks a sound document in one way; check_document's first problem must carry the
// expected text, section, row and column. Rows and columns count from 1, so A (nodes[1]) is row 2,
// and 0, 0 marks a problem of the section as a whole. write_document must then refuse with a cause
// that holds the same place and text.
TEST(DataDocument, RefusesWhatTheFormatCannotHold) {
    // Renames a node everywhere it is named, in rows, successor slots and loop walks, so the only
    // fault left is the new name itself.
    auto rename = [](data_document& d, const std::string& from, const std::string& to) {
        for (node_table_row& r : d.nodes) {
            if (r.name == from) r.name = to;
            for (std::string& s : r.succ)
                if (s == from) s = to;
        }
        for (loop_walk& w : d.loops)
            for (std::string& s : w)
                if (s == from) s = to;
    };
    struct {
        const char* what;
        std::function<void(data_document&)> change;
        std::string text;  // the first problem's text holds this
        std::string section;
        int row, column;
    } cases[] = {
        {"a node named E", [&](data_document& d) { rename(d, "A", "E"); },
         "節点名 E は節点表の終わりの印", doc_section::nodes, 2, 1},
        {"401 nodes", [](data_document& d) { d.nodes.resize(401, d.nodes[2]); }, "節点は 400 まで",
         doc_section::nodes, 0, 0},
        {"four pipes into a node",
         [](data_document& d) {
             // Each added node feeds B, and A already feeds B, so B has five pipes in: 1 + 4 = 5.
             for (const char* n : {"C", "D", "F", "G"})
                 d.nodes.push_back({n, {"B", "", ""}, {100, 0, 0}, {10, 0, 0}, {}, 0, 1});
         },
         "節点「B」に入る管が 5 本", doc_section::nodes, 0, 0},
        {"an in count beyond three", [](data_document& d) { d.nodes[1].in = 4; },
         "節点に入る管は 3 本まで", doc_section::nodes, 2, 11},
        {"a case count without its name", [](data_document& d) { d.cond.n_case = 2; },
         "ケース数は 2 ですが、表は 1 行", doc_section::titles, 0, 0},
        {"a price too many", [](data_document& d) { d.diameters[0].price.push_back(1); },
         "単価は管種なしと管種ごとに 1 個", doc_section::diameters, 1, 0},
        {"a negative count", [](data_document& d) { d.cond.n_misc = -1; }, "雑給水種別数が負の数",
         doc_section::conditions_2, 1, 5},
        {"an infinite water level",
         [](data_document& d) { d.cond.hwl = std::numeric_limits<float>::infinity(); },
         "数値でない値", doc_section::conditions_2, 1, 2},
        {"an infinite lower limit of a diameter range",
         [](data_document& d) {
             // Designed diameters bring in the sizing rows; the infinite second lower limit is
             // expected at row 1, column 2 of range_lo.
             d.cond.diam_given = 0;
             d.sizing.lo = {0, std::numeric_limits<float>::infinity()};
             d.sizing.hi = {125, 1000};
             d.sizing.prov_diam = {100};
             d.sizing.prov_grad = {5};
         },
         "数値でない値", doc_section::range_lo, 1, 2},
        {"an infinite convergence limit",
         [](data_document& d) { d.cond.conv_tol = std::numeric_limits<float>::infinity(); },
         "数値でない値", doc_section::conditions_2, 1, 1},
        {"a quote and a comma", [](data_document& d) { d.case_names[0] = "平常時\",1"; },
         "引用符（\"）とコンマ", doc_section::titles, 2, 1},
        {"a name in quotes", [](data_document& d) { d.title = "\"表題\""; }, "引用符（\"）で始まる",
         doc_section::titles, 1, 1},
        {"a character beyond CP932", [](data_document& d) { d.title = "管網😀"; }, "U+1F600",
         doc_section::titles, 1, 1},
        {"a line break in a name", [](data_document& d) { d.title = "管\r\n網"; }, "改行",
         doc_section::titles, 1, 1},
        {"an empty name in a loop",
         [](data_document& d) { d.loops[0].insert(d.loops[0].begin() + 1, ""); }, "空の節点名",
         doc_section::loops, 1, 2},
        {"an E in a loop", [](data_document& d) { d.loops[0].push_back("E"); }, "管網の終わりの印",
         doc_section::loops, 1, 4},
        {"a pressure-change point's head not a number",
         [](data_document& d) {
             // Two points need n_press at 2; only B's head is bad, so the problem is at row 2,
             // column 2.
             d.cond.n_press = 2;
             d.pressure_points = {{"A", -20}, {"B", std::numeric_limits<float>::quiet_NaN()}};
         },
         "数値でない値", doc_section::pressure_points, 2, 2},
        {"places without their block",
         [](data_document& d) {
             // Without the block the coordinates have no place in the file, so the problem is at
             // the section, row 0 and column 0.
             d.has_coordinates = false;
             d.coordinates = {{"A", {0, 0}}, {"B", {1, 1}}};
         },
         "座標のブロックがないので、この区分の 2 行は書けません", doc_section::coordinates, 0, 0},
        {"a place of no node",
         [](data_document& d) {
             // A is found in the node table and Z is not, so only row 2 is reported.
             d.has_coordinates = true;
             d.coordinates = {{"A", {0, 0}}, {"Z", {1, 1}}};
         },
         "節点「Z」は節点表にありません", doc_section::coordinates, 2, 1},
        {"a node placed twice",
         [](data_document& d) {
             // The first A is accepted; the second, at row 2, is the duplicate.
             d.has_coordinates = true;
             d.coordinates = {{"A", {0, 0}}, {"A", {1, 1}}};
         },
         "節点「A」が2回あります", doc_section::coordinates, 2, 1},
        {"a place beyond the farthest the run reads",
         [](data_document& d) {
             // An absolute value of exactly 1e15 passes in row 1; only B's y of -1.5e15 is beyond
             // it, at row 2, column 3.
             d.has_coordinates = true;
             d.coordinates = {{"A", {1e15, -1e15}}, {"B", {0, -1.5e15}}};
         },
         "y が大きすぎます（座標は絶対値 1e15 m まで）", doc_section::coordinates, 2, 3},
    };
    // A fresh document per case, so the changes of one case never reach the next.
    for (const auto& c : cases) {
        data_document d = small_document();
        c.change(d);
        const auto problems = check_document(d);
        // Only the first problem is compared, as a change may also cause others.
        ASSERT_FALSE(problems.empty()) << c.what;
        const document_problem& p = problems.front();
        EXPECT_NE(p.text.find(c.text), std::string::npos) << c.what << ": " << p.text;
        EXPECT_EQ(p.section, c.section) << c.what;
        EXPECT_EQ(p.row, c.row) << c.what;
        EXPECT_EQ(p.column, c.column) << c.what;
        // The writer must refuse this document too, and its cause must name the place and text
        // check_document gave, so checker and writer agree.
        const std::string cause =
            test::die_cause([&] { write_document(d, document_encoding::utf8); });
        EXPECT_NE(cause.find(p.where_and_what()), std::string::npos) << c.what << ": " << cause;
    }
}

// Names that would read otherwise are quoted, and read back the same.
TEST(DataDocument, QuotesTheNamesThatMustBeQuoted) {
    // Each name below would be read otherwise if written bare: a comma splits a field, leading and
    // trailing spaces and a name "*" would not read back as written, since "*" lines open
    // sections.
    data_document d = small_document();
    d.title = "管網, 第1期";
    d.case_names[0] = " 平常時 ";
    // B is renamed to "*" in the successor slots, its own row and the loop, so the network still
    // joins.
    for (node_table_row& r : d.nodes)
        for (std::string& s : r.succ)
            if (s == "B") s = "*";
    d.nodes[2].name = "*";
    d.loops[0][2] = "*";
    d.case_flows[2].name = "";
    d.nodes[1].succ[0] = "a\"b";  // a quote inside, and nothing else: no quotes needed
    d.loops[0][1] = "A";
    // Quoting is the same in both encodings.
    for (const auto enc : {document_encoding::cp932, document_encoding::utf8}) {
        const std::string out = write_document(d, enc);
        // UTF-8 output drops its three-byte mark; CP932 output is turned back into UTF-8, so the
        // same searches apply to both.
        const std::string text =
            enc == document_encoding::utf8 ? out.substr(3) : *cp932_to_utf8(out);
        EXPECT_NE(text.find("\"管網, 第1期\""), std::string::npos);
        EXPECT_NE(text.find("\" 平常時 \""), std::string::npos);
        EXPECT_NE(text.find("\"*\""), std::string::npos);
        EXPECT_NE(text.find("a\"b"), std::string::npos);
        // The quoted names must read back unchanged.
        EXPECT_EQ(read_document("T.DAT", out), d);
    }
}

TEST(DataDocument, WritesCrlfHeadingsAndAlignedColumns) {
    // UTF-8 output begins with the byte-order mark EF BB BF.
    const std::string out = write_document(small_document(), document_encoding::utf8);
    ASSERT_EQ(out.substr(0, 3), "\xEF\xBB\xBF");
    const std::string text = out.substr(3);
    // The first line break is CR LF.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    size_t lf = 0, crlf = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') ++lf, crlf += i > 0 && text[i - 1] == '\r';
    EXPECT_EQ(lf, crlf);
    // Sections are headed by their number in 【】 and their name.
    EXPECT_NE(text.find("【14】節点表"), std::string::npos);
    // The node rows: name, slots, then numbers standing right in their columns.
    EXPECT_NE(text.find("1   , A      ,        ,        ,   150,     0,     0,   100,"),
              std::string::npos)
        << text;
    // The loop list is written with ", " between its names and closed by the E line.
    EXPECT_NE(text.find("\r\n1, A, B\r\nE\r\n"), std::string::npos) << text;
}

// Column captions name what each column holds: the example's miscellaneous
// water by its category, a category whose name cannot stand in a caption by
// its number.
TEST(DataDocument, CaptionsNameTheMiscellaneousWater) {
    // The example has one category; a second is added whose name holds a comma.
    data_document d = read_document_file(KANMO_EXAMPLES "/KGA.DAT");
    ASSERT_EQ(d.misc_categories.size(), 1u);
    d.misc_categories.push_back({"店舗,飲食", 20});
    // Each node's row gets a count for the new category, and n_misc follows, so the tables stay
    // consistent.
    for (misc_count_row& r : d.misc_counts) r.count.push_back(0);
    d.cond.n_misc = 2;
    const std::string text = write_document(d, document_encoding::utf8);
    // The first category is named in its caption, the second by its number, 種別2.
    EXPECT_NE(text.find("【19】雑給水の数　節点表の順\r\n節点, 事業所, 種別2\r\n*\r\n"),
              std::string::npos)
        << text;
}

// A value of the node attributes or of the miscellaneous water that cannot
// be written is found at its own cell: row of the node, column of the value.
TEST(DataDocument, AnAttributeValueIsFoundAtItsCell) {
    // Columns 2 to 6 map in turn to the five values below; column 2 is pop_now. attributes[2] is
    // row 3, since rows count from 1.
    for (int column = 2; column <= 6; ++column) {
        data_document d = read_document_file(KANMO_EXAMPLES "/KGA.DAT");
        ASSERT_GE(d.attributes.size(), 3u);
        node_attribute_row& a = d.attributes[2];
        float* values[] = {&a.pop_now, &a.pop_future, &a.hydrant_q, &a.gh, &a.hydrant_case};
        *values[column - 2] = std::numeric_limits<float>::quiet_NaN();
        const auto problems = check_document(d);
        // Exactly one problem: the NaN is the only fault.
        ASSERT_EQ(problems.size(), 1u) << column;
        EXPECT_EQ(problems[0].section, doc_section::attributes);
        EXPECT_EQ(problems[0].row, 3);
        EXPECT_EQ(problems[0].column, column);
    }
    // And a count of miscellaneous water, in its own table.
    data_document d = read_document_file(KANMO_EXAMPLES "/KGA.DAT");
    ASSERT_GE(d.misc_counts.size(), 4u);
    // misc_counts[3] is row 4, and the first count stands in column 2, after the node name.
    d.misc_counts[3].count[0] = std::numeric_limits<float>::infinity();
    const auto problems = check_document(d);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].section, doc_section::misc_counts);
    EXPECT_EQ(problems[0].row, 4);
    EXPECT_EQ(problems[0].column, 2);
}

// The node column of the pressure-change points is a column of names: its
// caption stands to the left, as the names do.
TEST(DataDocument, PointNamesAndTheirCaptionStandLeft) {
    std::string text = k_small;
    // Each "A," gets its A widened to AAAAAA; the search resumes 7 characters on, past the
    // inserted "AAAAAA," so it never finds the new text again.
    for (size_t at = text.find("A,"); at != std::string::npos; at = text.find("A,", at + 7))
        text.replace(at, 1, "AAAAAA");
    // The last field of this conditions line goes from 0 to 1; with the appended one-row section,
    // the document then holds one pressure-change point, as the next assertion checks.
    text.replace(text.find("0.01,30,28,1,0,0"), 16, "0.01,30,28,1,0,1");
    const data_document d = read_document("T.DAT", test::to_cp932(text + "*\r\nAAAAAA,-5\r\n"));
    ASSERT_EQ(d.pressure_points.size(), 1u);
    const std::string out = write_document(d, document_encoding::utf8);
    // The caption 節点 and two spaces fill the six columns of AAAAAA if each wide character takes
    // two. The head column is 10 wide after the comma: " 加減圧(m)" is 1 + 6 + 3, and "        -5" is
    // 10 characters.
    EXPECT_NE(out.find("\r\n節点  , 加減圧(m)\r\n*\r\nAAAAAA,        -5\r\n"), std::string::npos)
        << out;
}

// The sections are written under the numbers of the data file's format, in
// order: the example with its attributes, miscellaneous water and points;
// the small network with its flows per case.
TEST(DataDocument, SectionsUnderTheirNumbers) {
    // Collects, in order, the number after each 【 in the written text.
    auto numbers = [](const data_document& d) {
        const std::string text = write_document(d, document_encoding::utf8);
        std::vector<int> out;
        for (size_t at = text.find("【"); at != std::string::npos; at = text.find("【", at + 1))
            out.push_back(std::stoi(text.substr(at + std::strlen("【"))));
        return out;
    };
    // The example has every section but 17; the small network has 17, the flows per case, and the
    // sections without rows are not written.
    EXPECT_EQ(
        numbers(read_document_file(KANMO_EXAMPLES "/KGA.DAT")),
        (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20}));
    EXPECT_EQ(numbers(small_document()), (std::vector<int>{1, 2, 5, 9, 14, 15, 17}));
}

// The load cases' names stand over the provisional diameters and gradients
// as the numbers do, to the right of their columns.
TEST(DataDocument, CaseCaptionsStandRightOverTheirNumbers) {
    data_document d = read_document_file(KANMO_EXAMPLES "/KGA.DAT");
    ASSERT_EQ(d.case_names.size(), 2u);
    d.case_names[0] = "昼";
    const std::string text = write_document(d, document_encoding::utf8);
    // Each case name fills its column from the right: " 昼" takes 1 + 2 columns over "150", and "
    // 火災時" 1 + 6 over "    150".
    EXPECT_NE(text.find("\r\n 昼, 火災時\r\n*\r\n150,    150\r\n"), std::string::npos) << text;
}

// Every number is written with the fewest decimals that the data file's
// reader turns into the same value again.
TEST(DataDocument, NumbersReadBackToTheSameValue) {
    const struct {
        float v;
        // Existing test expectations are exact text; the rest only need to read back to the same
        // bits.
        const char* text;  // nullptr: only the round trip is checked
    } floats[] = {
        {65.0f, "65"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {0.001f, "0.001"},
        {1.0f / 3.0f, "0.33333334"},
        {-0.0f, "-0"},
        {1e-7f, nullptr},
        {std::numeric_limits<float>::max(), nullptr},
        {std::numeric_limits<float>::denorm_min(), nullptr},
        {std::nextafter(1.0f, 2.0f), nullptr},
        {16777216.0f, "16777216"},
        // The shortest digits that read back, not the exact value rounded to
        // as many decimals (that one would need a decimal more).
        {std::ldexp(1.0f, -96), "0.000000000000000000000000000012621775"},
    };
    // All values go into one comma-separated line, so the reader takes them back in the same
    // order.
    std::string line;
    for (const auto& f : floats) {
        const std::string t = float_text(f.v);
        if (f.text) {
            EXPECT_EQ(t, f.text);
        }
        line += t + ",";
    }
    const double doubles[] = {120.5, 0.1, -1e-9, 1e300, 4e-320};
    for (double v : doubles) line += double_text(v) + ",";
    data_reader r;
    r.open_bytes("N.DAT", line);
    for (const auto& f : floats) {
        const float back = r.read_f32();
        // The bits are compared, not the values, so -0 reading back as +0 would fail, which ==
        // would let through.
        EXPECT_EQ(std::memcmp(&back, &f.v, sizeof back), 0) << float_text(f.v);
    }
    // The doubles reach a subnormal, 4e-320, and 1e300, beyond any float.
    for (double v : doubles) EXPECT_EQ(r.read_f64(), v) << double_text(v);
}

}  // namespace
}  // namespace kanmo
