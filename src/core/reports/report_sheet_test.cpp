// Node and pipe data tables of the hydraulic calculation sheet: the title
// block, the rows and the 30-row pages.
#include <gtest/gtest.h>

#include "report_test_fixture.h"
#include "reports/reports.h"

namespace kanmo::test {
namespace {

// The sixth line of every title block; the page tests count title blocks by matching lines against
// it.
const std::string k_sheet_title =
    "                                      ********* 水　理　計　算　書 **********    事業名  :  "
    "テスト水道";
// Rows and headings of both sheet tables start at column 10, so each expected line begins with
// these nine blanks.
const std::string k9(9, ' ');

// Fourteen lines per node title block (five blanks, title, case name, table name, blank, heading,
// stars, units, stars, blank); the page tests rely on that count.
std::vector<std::string> node_title() {
    return {"",
            "",
            "",
            "",
            "",
            k_sheet_title,
            std::string(94, ' ') + "平常時",
            k9 + " ［節 点 デ - タ］ ",
            "",
            k9 + "節点名     動水頭      地盤高     有効水頭      静水圧  ",
            k9 + std::string(55, '*') + " ",
            k9 + "              (m)         (m)         (m)          (m)  ",
            k9 + std::string(55, '*') + " ",
            ""};
}

// Same fourteen-line shape as the node block, with a star rule 94 wide.
std::vector<std::string> pipe_title() {
    const std::string stars = k9 + std::string(94, '*');
    return {"",
            "",
            "",
            "",
            "",
            k_sheet_title,
            std::string(94, ' ') + "平常時",
            k9 + " ［管 路 デ - タ］ ",
            "",
            k9 + "始点     終点     呼び径     流速係数    管路長     流量       流速      "
                 "動水勾配    損失水頭 ",
            stars,
            k9 + "                    (mm)      (C)        (m)       (L/s)       (m/s)      "
                 "(0/00)         (m)  ",
            stars,
            ""};
}

// Loop 1 -> A -> B -> 1 yields three rows, with node 1 written once. Node 1 shows node_gh(1) = 5
// as its ground, but its static pressure subtracts lp_gh_s(1, 1) = 6. For B, the effective head is
// 8.25 − 10 = −1.750 and the static pressure is 1234.5 − 10 = 1224.500.
TEST(ReportSheet, NodeRowsFromTheSupplyStartAndTheLoopEnds) {
    report_fixture f;
    f.build({{"1", "A", "B", "1"}});
    f.st.lp_head_e(1, 1) = 48.765f;
    f.st.lp_gh_e(1, 1) = 12.5f;
    f.st.lp_head_e(1, 2) = 8.25f;
    f.st.lp_gh_e(1, 2) = 10.0f;  // effective head below zero
    f.st.lp_stat_e(1, 2) = 1234.5f;
    f.st.node_gh(1) = 5.0f;
    f.st.lp_gh_s(1, 1) = 6.0f;  // the static pressure of node 1 uses the start ground height

    report_nodes(f.st);

    std::vector<std::string> want = node_title();
    want.push_back(k9 + "1          50.000       5.000      45.000       49.000");
    want.push_back(k9 + "A          48.765      12.500      36.265       42.500");
    want.push_back(k9 + "B           8.250      10.000      -1.750     1224.500");
    EXPECT_EQ(f.report(), want);
    EXPECT_EQ(f.plat.pages, 1);
    EXPECT_EQ(f.st.sheet_lines, 0);
}

// The supply node's row is dropped and no blank line is written in its place; A and B follow the
// title directly.
TEST(ReportSheet, NodeNotReachedByAnyPositionKeepsItsPlaceOnThePage) {
    report_fixture f;
    f.build({{"1", "A", "B"}});
    f.st.node_label(1) = "X";  // the supply node's label matches no position
    report_nodes(f.st);
    std::vector<std::string> want = node_title();
    want.push_back(k9 + "A          49.000      10.000      39.000       45.000");
    want.push_back(k9 + "B          49.000      10.000      39.000       45.000");
    EXPECT_EQ(f.report(), want);
}

// The seven-letter name is not cut off; the numeric columns after it shift right instead.
TEST(ReportSheet, LongNodeNamePushesTheRowRight) {
    report_fixture f;
    f.build({{"1", "ABCDEFG"}});
    report_nodes(f.st);
    EXPECT_EQ(f.report().back(), k9 + "ABCDEFG      49.000      10.000      39.000       45.000");
}

// Each case asserts the number of page breaks, the number of title blocks and the total line
// count.
TEST(ReportSheet, NodePages) {
    struct page_case {
        int nodes;
        int pages;
        int titles;
    };
    // 30 nodes fill a page: its break and the closing break follow each other.
    for (const page_case& c : {page_case{29, 1, 1}, page_case{30, 2, 1}, page_case{31, 2, 2}}) {
        report_fixture f;
        // A route of n − 1 pipes has n nodes.
        f.build_route(c.nodes - 1);
        report_nodes(f.st);
        int titles = 0;
        for (const auto& l : f.report()) titles += l == k_sheet_title;
        EXPECT_EQ(f.plat.pages, c.pages) << c.nodes;
        EXPECT_EQ(titles, c.titles) << c.nodes;
        // Each title block adds 14 lines and each node adds one row. For 30 nodes this gives 14 +
        // 30 = 44.
        EXPECT_EQ(f.report().size(), static_cast<size_t>(14 * c.titles + c.nodes)) << c.nodes;
        EXPECT_EQ(f.st.sheet_lines, 0);
    }
}

// Node 5's label matches no position, so it gets no row, but its slot still fills the page. The
// first page therefore holds only 29 rows before the break.
TEST(ReportSheet, NodeWithoutRowStillCountsTowardsThePage) {
    report_fixture f;
    f.build_route(30);  // 31 nodes
    f.st.node_label(5) = "ZZ";
    report_nodes(f.st);
    // Page 1: title and 29 rows (node 5 has none); page 2: title and node 31.
    ASSERT_EQ(f.report().size(), 14u + 29u + 14u + 1u);
    // Index 14 + 29 is the first line of page 2's title block, and the title line is the sixth
    // line of that block.
    EXPECT_EQ(f.report()[14 + 29 + 5], k_sheet_title);
    EXPECT_EQ(f.report().back().substr(9, 5), "N31  ");
    EXPECT_EQ(f.plat.pages, 2);
}

// Section 2 (A-B) appears on both loops and is written once, from loop 1, using loop 1's 50 mm
// diameter. Loop 2's A-C position gives the fourth row.
TEST(ReportSheet, PipeRowsOncePerSectionWithBlankCoefficientForSmallPipes) {
    report_fixture f;
    // Loop 2 walks section 2 (A-B) again, backwards.
    f.build({{"1", "A", "B", "1"}, {"B", "A", "C"}});
    f.st.lp_diam(1, 2) = 0.05f;  // small: Weston, no coefficient
    f.st.lp_diam(1, 3) = 1.0f;
    f.st.lp_len(1, 3) = 1234.5f;
    f.st.lp_flow(1, 3) = -0.0123456;
    f.st.lp_vel(1, 3) = 1.2345f;
    f.st.lp_grad(1, 3) = -0.0031415f;
    f.st.lp_loss(1, 3) = -3.8776;
    // A 55 mm diameter also gets a blank coefficient field.
    f.st.lp_diam(2, 2) = 0.055f;  // 55 mm counts as small too
    report_pipes(f.st);

    std::vector<std::string> want = pipe_title();
    // from 6 wide, to 6 wide, then 3 blanks before each field.
    want.push_back(k9 +
                   "1     "
                   "   "
                   "A     "
                   "   "
                   "   150"
                   "   "
                   "   110"
                   "   "
                   "     100"
                   "   "
                   "   10.000"
                   "   "
                   "    0.500"
                   "   "
                   "   10.000"
                   "   "
                   "    1.000");
    want.push_back(k9 +
                   "A     "
                   "   "
                   "B     "
                   "   "
                   "    50"
                   "   "
                   "      "
                   "   "
                   "     100"
                   "   "
                   "   10.000"
                   "   "
                   "    0.500"
                   "   "
                   "   10.000"
                   "   "
                   "    1.000");
    // Worked numbers: a diameter of 1.0 m prints as 1,000 mm, and a length of 1234.5 rounds to
    // 1,235. A flow of −0.0123456 times 1000 gives −12.346 L/s, and a gradient of −0.0031415 times
    // 1000 gives −3.142 per mille. Unlike the route table, signs are kept.
    want.push_back(k9 +
                   "B     "
                   "   "
                   "1     "
                   "   "
                   " 1,000"
                   "   "
                   "   110"
                   "   "
                   "   1,235"
                   "   "
                   "  -12.346"
                   "   "
                   "    1.235"
                   "   "
                   "   -3.142"
                   "   "
                   "   -3.878");
    want.push_back(k9 +
                   "A     "
                   "   "
                   "C     "
                   "   "
                   "    55"
                   "   "
                   "      "
                   "   "
                   "     100"
                   "   "
                   "   10.000"
                   "   "
                   "    0.500"
                   "   "
                   "   10.000"
                   "   "
                   "    1.000");
    EXPECT_EQ(f.report(), want);
    EXPECT_EQ(f.plat.pages, 1);
}

// At 30 sections report_pipes skips the in-loop break because s equals sections, so only the
// closing break is made. At 60 sections the table breaks after row 30 and again at the end.
TEST(ReportSheet, PipePages) {
    struct page_case {
        int sections;
        int pages;
        int titles;
    };
    // 30 sections fill a page and give only the closing break; every
    // section has its row, also the one of a network of a single pipe.
    for (const page_case& c :
         {page_case{1, 1, 1}, page_case{30, 1, 1}, page_case{31, 2, 2}, page_case{60, 2, 2}}) {
        report_fixture f;
        f.build_route(c.sections);
        report_pipes(f.st);
        int titles = 0, rows = 0;
        for (const auto& l : f.report()) {
            titles += l == k_sheet_title;
            // Counts data rows only. The table-name and units lines have a blank in column 10, the
            // star rules have a star there, and the heading contains 始点.
            rows += l.size() > 9 && l.compare(0, 9, k9) == 0 && l[9] != ' ' && l[9] != '*' &&
                    l.find("始点") == std::string::npos;
        }
        EXPECT_EQ(f.plat.pages, c.pages) << c.sections;
        EXPECT_EQ(titles, c.titles) << c.sections;
        EXPECT_EQ(rows, c.sections) << c.sections;
        EXPECT_EQ(f.st.sheet_lines, 0);
    }
}

}  // namespace
}  // namespace kanmo::test
