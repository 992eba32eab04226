// Supply statement: the three sections, the continuation lines for more than
// 8 and more than 10 miscellaneous categories, and the 34-row pages.
#include <gtest/gtest.h>

#include "report_test_fixture.h"
#include "reports/reports.h"

namespace kanmo::test {
namespace {

// Returns n spaces, for building the expected fixed-column lines.
std::string sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

// N1 -> N2 -> N3 with 250 L per person and day; node N2 has the hydrant of
// case 1, N3 one of case 2 and N1 a negative one (neither counts in case 1).
void setup(report_fixture& f, int n_misc) {
    // The network has three nodes and two sections. N3 has no outgoing pipe, so section 3 has
    // exactly two rows.
    f.build_route(2);
    run_state& st = f.st;
    const long long nn = 3;
    st.dom.unit_supply = 250;
    st.cond.n_misc = n_misc;
    st.misc_name.create(n_misc);
    st.misc_unit.create(n_misc);
    st.misc_qty.create(nn, n_misc);
    st.misc_count_cum.create(nn, n_misc);
    st.misc_qty_cum.create(nn, n_misc);
    // These tables are sized three pipes per node, the same width that the fixture gives succ_name
    // and out_sec.
    for (auto* t : {&st.out_pop, &st.out_ratio, &st.out_qfire, &st.out_qmisc}) t->create(nn, 3);
    st.pop_now_sum = 1200;
    st.pop_future_sum = 300;
    st.pop_sum = 1500;
    st.q_total = 562.5f;
    st.node_case(1) = 1;
    // This hydrant is left out by the positive-flow test, and N3's by the case test, so fire_total
    // stays 1500.
    st.hydrant_q(1) = -5;
    st.node_case(2) = 1;
    st.hydrant_q(2) = 1500;
    st.node_case(3) = 2;
    st.hydrant_q(3) = 700;
    st.out_pop(1, 1) = 300;
    st.out_ratio(1, 1) = 1.5f;
    st.out_pop(2, 1) = 123.456f;
    st.out_ratio(2, 1) = 2;
    st.out_qfire(2, 1) = 60;
    // The expected N2 row follows from these values: 123.456 × 250 / 1000 = 30.86, × 2 = 61.73,
    // and 61.73 + 60 + 12.34 = 134.07, which is 1.552 L/s.
    st.out_qmisc(2, 1) = 12.34f;
    for (int j = 1; j <= n_misc; ++j) {
        st.misc_name(j) = "A" + std::to_string(j);
        st.misc_unit(j) = static_cast<float>(100 * j);
        // Only node 1 carries miscellaneous water, so misc_sum is 1.5 × (1 + … + n).
        st.misc_qty(1, j) = 1.5f * static_cast<float>(j);
        // Cumulative values are filled in at the last node only, because that is the one row
        // design_supply reads.
        st.misc_count_cum(nn, j) = static_cast<float>(j);
        st.misc_qty_cum(nn, j) = 1.5f * static_cast<float>(j);
    }
}

const std::string k_head =
    "                                      ********* 給　水　量　調　書 *********** 事業名 : テスト水道";
const std::string k_row_head =
    "     始点    終点      給水人口       日最大     時間比       給水量      消火栓      雑水量     "
    "      合       計 ";
const std::string k_row_units =
    "                           (人)       (m3/D)                  (m3/D)      (m3/D)      (m3/D)   "
    "     (m3/D)      (l/sec) ";

TEST(ReportSupply, NoCategories) {
    report_fixture f;
    setup(f, 0);
    report_supply(f.st);

    const std::vector<std::string> want = {
        "", "", "", "", "", k_head, sp(90) + "平常時",
        "     1) 単　位　水　量       ", "",
        "       給水量    消火栓",
        "        (L/D)    (m3/D) ",
        sp(2) + sp(3) + "    250" + sp(2) + "     1500",
        "",
        "", "", "", "     2) 設　計　給　水　量　(最大値)", "",
        "       現況   将来     合計     給水量    消火栓         合計",
        "       (人)   (人)     (人)     (m3/D)    (m3/D)        (m3/D)  ",
        "", "",
        // The population part is 50 columns: the supply part starts the next
        // line at column 30.
        sp(6) + "1,200" + sp(2) + "  300" + sp(2) + "  1,500" + sp(23),
        sp(29) + "  562.500" + sp(2) + "   1,500" + sp(2) + "   2,062.500",
        "",
        "", "",
        "", "",
        "", "", "", "", "",
        "     3) 区　間　別　給　水　量　", "",
        k_row_head, k_row_units,
        sp(4) + " " + "N1   " + sp(3) + "N2   " + sp(3) + "    300.00" + sp(3) + "     75.00" + sp(3) +
            "    1.50" + sp(3) + "    112.50" + sp(11) + sp(14) + sp(3) + "    112.50" + sp(3) +
            "     1.302",
        sp(4) + " " + "N2   " + sp(3) + "N3   " + sp(3) + "    123.46" + sp(3) + "     30.86" + sp(3) +
            "    2.00" + sp(3) + "     61.73" + sp(3) + "   60.00" + sp(3) + "     12.34" + " " +
            sp(3) + "    134.07" + sp(3) + "     1.552",
    };
    // The expected lines run from the five opening blank lines to the N2 row, with no blank line
    // after it, since N3 has no outgoing pipe.
    EXPECT_EQ(f.report(), want);
    // One page break comes before section 3 and one after it. With two rows, no 34-row break
    // occurs.
    EXPECT_EQ(f.plat.pages, 2);
    EXPECT_EQ(f.st.fire_total, 1500.0f);
    EXPECT_EQ(f.st.stmt_lines, 0);
}

TEST(ReportSupply, ElevenCategoriesContinueBothSections) {
    report_fixture f;
    setup(f, 11);
    report_supply(f.st);

    // misc_sum = 1.5 x (1 + ... + 11) = 99; total = 562.5 + 1500 + 99.
    const std::vector<std::string> want = {
        "", "", "", "", "", k_head, sp(90) + "平常時",
        "     1) 単　位　水　量       ", "",
        "       給水量    消火栓" + std::string("      A1      A2      A3      A4      A5      A6") +
            "      A7      A8      A9    A10",
        "        (L/D)    (m3/D) " + std::string("    (L/D)     (L/D)     (L/D)     (L/D)     (L/D) ") +
            "    (L/D)     (L/D)     (L/D)     (L/D)     (L/D) ",
        "",
        sp(2) + sp(3) + "    250" + sp(2) + "     1500" + "       100       200       300       400" +
            "       500       600       700       800       900     1,000",
        // Categories 11.. of the unit quantities.
        "",
        sp(3) + "    A11",
        sp(4) + "    (L/D) ",
        "",
        sp(3) + sp(2) + "   1,100",
        "", "", "", "     2) 設　計　給　水　量　(最大値)", "",
        "       現況   将来     合計     給水量    消火栓  " +
            std::string("      A1      A2      A3      A4      A5      A6      A7      A8"),
        "       (人)   (人)     (人)     (m3/D)    (m3/D)  " +
            std::string("    (m3/D)    (m3/D)    (m3/D)    (m3/D)    (m3/D)    (m3/D)    (m3/D)") +
            "    (m3/D)",
        sp(6) + "1,200" + sp(2) + "  300" + sp(2) + "  1,500" + sp(23) +
            "         1         2         3         4         5         6         7         8",
        sp(29) + "  562.500" + sp(2) + "   1,500" + sp(2) +
            "      1.50      3.00      4.50      6.00      7.50      9.00     10.50     12.00",
        "", "",
        // Categories 9.. and the total (pad_text_b counts two columns a character).
        sp(4) + " " + "    A9  " + "  A10  " + "  A11  " + "     合計    ",
        sp(4) + " " + "  (m3/D)  " + "  (m3/D)  " + "  (m3/D)  " + "    (m3/D)  ",
        sp(4) + " " + "       9  " + "      10  " + "      11  ",
        sp(4) + " " + "   13.50  " + "   15.00  " + "   16.50  " + " " + "2,161.500",
        "", "",
        "", "", "", "", "",
        "     3) 区　間　別　給　水　量　", "",
    };
    // Only the first part is compared. The rows of section 3 do not depend on the number of
    // categories.
    ASSERT_GE(f.report().size(), want.size());
    EXPECT_EQ(slice(f.report(), 0, want.size()), want);
    EXPECT_EQ(f.st.misc_sum, 99.0f);
}

// Ten categories fill the first block of unit quantities: no second block.
TEST(ReportSupply, TenCategoriesNeedNoSecondBlock) {
    report_fixture f;
    setup(f, 10);
    report_supply(f.st);
    const auto& r = f.report();
    size_t units = 0, next = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        if (units == 0 && r[i].starts_with(sp(5) + "    250")) units = i;
        if (next == 0 && r[i] == "     2) 設　計　給　水　量　(最大値)") next = i;
    }
    ASSERT_GT(units, 0u);
    // The values line with category 10 ends section 1 directly, with no continuation block in
    // between.
    EXPECT_EQ(next, units + 4);  // three blank lines between
    EXPECT_TRUE(r[units].ends_with("     1,000"));
}

// Nine categories need the continuation of section 2 but not of section 1. Eight categories need
// neither.
TEST(ReportSupply, NineCategoriesAndEight) {
    {
        report_fixture f;
        setup(f, 9);
        report_supply(f.st);
        const auto& r = f.report();
        // No second block of unit quantities; category 9 and the total on the
        // continuation lines.  misc_sum = 1.5 x 45 = 67.5.
        EXPECT_EQ(r[12], sp(2) + sp(3) + "    250" + sp(2) + "     1500" +
                             "       100       200       300       400       500       600" +
                             "       700       800       900");
        EXPECT_EQ(r[13], "");
        EXPECT_EQ(r[16], "     2) 設　計　給　水　量　(最大値)");
        EXPECT_EQ(r[22], "");
        EXPECT_EQ(r[24], sp(4) + " " + "    A9  " + "     合計    ");
        EXPECT_EQ(r[27], sp(4) + " " + "   13.50  " + " " + "2,130.000");
    }
    {
        report_fixture f;
        setup(f, 8);
        report_supply(f.st);
        const auto& r = f.report();
        // With eight categories, the total column joins the heading. The two blank lines after the
        // units, the blank after the supply line and the usual two blanks all appear.
        EXPECT_EQ(r[18], "       現況   将来     合計     給水量    消火栓  " +
                             std::string("      A1      A2      A3      A4      A5      A6      A7") +
                             "      A8       合計");
        EXPECT_EQ(r[19], "       (人)   (人)     (人)     (m3/D)    (m3/D)  " +
                             std::string("    (m3/D)    (m3/D)    (m3/D)    (m3/D)    (m3/D)") +
                             "    (m3/D)    (m3/D)    (m3/D)      (m3/D)  ");
        EXPECT_EQ(r[20], "");
        EXPECT_EQ(r[21], "");
        // misc_sum = 1.5 x 36 = 54; total 2116.5.
        EXPECT_EQ(r[23], sp(29) + "  562.500" + sp(2) + "   1,500" + sp(2) +
                             "      1.50      3.00      4.50      6.00      7.50      9.00" +
                             "     10.50     12.00" + sp(2) + "   2,116.500");
        EXPECT_EQ(r[24], "");
        EXPECT_EQ(r[25], "");
        EXPECT_EQ(r[26], "");
        EXPECT_EQ(r[27], "");
        EXPECT_EQ(r[34], "     3) 区　間　別　給　水　量　");
    }
}

// The last node's first pipe ends the table. Its second pipe, X2, is never written.
TEST(ReportSupply, LastNodeWritesOnlyItsFirstPipe) {
    report_fixture f;
    setup(f, 0);
    // Add two pipes leaving the last node.
    f.st.node_out(3) = 2;
    f.st.succ_name(3, 1) = "X1";
    f.st.succ_name(3, 2) = "X2";
    f.st.out_pop(3, 1) = 10;
    f.st.out_ratio(3, 1) = 1;
    report_supply(f.st);
    const auto& r = f.report();
    ASSERT_GE(r.size(), 2u);
    // The second-last line is the N3 -> X1 row. The blank line after it comes from the early
    // return.
    EXPECT_EQ(r[r.size() - 2].substr(0, 18), sp(4) + " " + "N3   " + sp(3) + "X1   ");
    EXPECT_EQ(r.back(), "");
}

TEST(ReportSupply, SectionPages) {
    struct page_case {
        int sections;
        int pages;
        int headings;
    };
    // A 34-section network fills exactly one page. At 35 sections a second heading appears, but
    // the page count is the same, because the break after row 34 happens either way.
    for (const page_case& c : {page_case{34, 3, 1}, page_case{35, 3, 2}}) {
        report_fixture f;
        setup(f, 0);
        f.build_route(c.sections);
        for (auto* t : {&f.st.out_pop, &f.st.out_ratio, &f.st.out_qfire, &f.st.out_qmisc})
            t->create(c.sections + 1, 3);
        // The rebuilt network has c.sections + 1 nodes, so the per-node tables from setup are made
        // large enough again.
        f.st.node_case.create(c.sections + 1);
        f.st.hydrant_q.create(c.sections + 1);
        report_supply(f.st);
        const auto& r = f.report();
        int headings = 0;
        size_t second = 0;
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i] == k_row_head && ++headings == 2) second = i;
        EXPECT_EQ(f.plat.pages, c.pages) << c.sections;
        EXPECT_EQ(headings, c.headings) << c.sections;
        if (headings == 2) {
            // Seven empty lines, then the heading, the units and the 35th row.
            for (size_t i = second - 7; i < second; ++i) EXPECT_EQ(r[i], "");
            // The line eight above the heading is row 34, which shows that exactly seven blank
            // lines separate the pages.
            EXPECT_EQ(r[second - 8].substr(0, 10), sp(4) + " " + "N34  ");  // not an eighth
            EXPECT_EQ(r[second + 1], k_row_units);
            EXPECT_EQ(r[second + 2].substr(0, 10), sp(4) + " " + "N35  ");
            // Row 35 is the last line of the report, because the last node has no outgoing pipe.
            EXPECT_EQ(second + 3, r.size());
        }
        // The page count has been cleared by the end of the statement in both cases.
        EXPECT_EQ(f.st.stmt_lines, 0);
    }
}

}  // namespace
}  // namespace kanmo::test
