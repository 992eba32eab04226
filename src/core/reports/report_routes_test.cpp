// Route table: both forms (with and without pipe types), the ordinary,
// small-pipe and device lines, the node lines of closed loops and open
// routes, the page number after a full-width title and the 16-unit pages.
#include <gtest/gtest.h>

#include "report_test_fixture.h"
#include "reports/reports.h"

namespace kanmo::test {
namespace {

std::string sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

const std::string k_route_title =
    "                                       ********* 水　理　計　算　書 ********** 事業名 : ";
// The title line runs to column 98 with the title "テスト水道": 29 blanks to
// the page number in column 128.

// Closed loop 1 -> A -> B -> 1 (the third pipe a booster pump) and the open
// route B -> C through a reducing valve.
void setup(report_fixture& f, int n_ptype) {
    f.build({{"1", "A", "B", "1"}, {"B", "C"}});
    run_state& st = f.st;
    st.cond.n_ptype = n_ptype;
    for (int L = 1; L <= 2; ++L)
        for (int j = 1; j <= 3; ++j) st.lp_tname(L, j) = "DIP";
    st.lp_diam(1, 2) = 0.05f;
    st.lp_len(1, 2) = 1234;
    st.lp_flow(1, 2) = 0.002;
    st.lp_vel(1, 2) = 1.0186f;
    st.lp_grad(1, 2) = -0.0523f;
    st.lp_loss(1, 2) = 5.23;
    st.lp_cum_e(1, 2) = 6.23f;
    st.lp_head_s(1, 2) = 49;
    st.lp_head_e(1, 2) = 43.77f;
    st.lp_gh_e(1, 2) = 12;
    st.lp_pchg(1, 3) = 1;
    st.lp_pchg_label(1, 3) = "  ブ-スタ-ポンプ = ";
    st.lp_pchg_dh(1, 3) = 12.5f;
    st.lp_head_e(1, 3) = 99;  // not shown: the loop returns to its first node
    st.lp_pchg(2, 1) = 1;
    st.lp_pchg_label(2, 1) = "  減圧弁 = ";
    st.lp_pchg_dh(2, 1) = -8;
    st.lp_head_s(2, 1) = 43.77f;
    st.lp_gh_s(2, 1) = 12;
    st.lp_head_e(2, 1) = 40;
    st.lp_gh_e(2, 1) = 5;
    st.lp_stat_e(2, 1) = 40;
}

std::vector<std::string> title_block(bool types, int page) {
    std::vector<std::string> t = {"", "", "", "", "",
                                  k_route_title + "テスト水道" + sp(29) + "P" + std::to_string(page),
                                  sp(90) + "平常時", ""};
    if (types) {
        const std::string stars = sp(6) + std::string(125, '*');
        t.push_back(
            "      節点番号    管種   口径  延長  係数     流 量   流 速    勾 配    損 失  逓加損失"
            "     動水位     地盤高    静水頭   有効水頭");
        t.push_back(stars);
        t.push_back(
            "      NO - NO            (mm)   (m)   (C)     (L/s)   (m/s)   (0/00)      (m)      (m)"
            "         (m)        (m)       (m)       (m)");
        t.push_back(stars);
    } else {
        const std::string stars = sp(6) + std::string(126, '*');
        t.push_back(
            "      節点番号      口径   延長   係数     流 量    流 速     勾 配     損 失   逓加損失"
            "     動水位     地盤高    静水頭   有効水頭");
        t.push_back(stars);
        t.push_back(
            "      NO - NO       (mm)    (m)    (C)     (L/s)    (m/s)    (0/00)       (m)       (m)"
            "         (m)        (m)       (m)       (m)");
        t.push_back(stars);
    }
    t.push_back("");
    return t;
}

TEST(ReportRoutes, WithPipeTypes) {
    report_fixture f;
    setup(f, 1);
    report_routes(f.st);

    // Node lines at column 86: 4 blanks, head, ground, static, effective.
    const std::string node = sp(85) + sp(4);
    std::vector<std::string> want = title_block(true, 1);
    for (const std::string& l : std::vector<std::string>{
             sp(4) + "  管網 = NO1",
             node + "   50.000" + "  " + "   10.000" + "  " + "  45.000" + "  " + "  40.000",
             sp(4) + "  " + "1    " + "A    " + "  " + "DIP  " + " " + "  150" + " " + "  100" + " " +
                 "  110" + " " + "   10.000" + " " + "  0.500" + " " + "  10.000" + " " +
                 "   1.000" + " " + "   1.000",
             node + "   49.000" + "  " + "   10.000" + "  " + "  45.000" + "  " + "  39.000",
             // Small pipe: diameter and length grouped, no coefficient.
             sp(4) + "  " + "A    " + "B    " + "  " + "DIP  " + " " + "   50" + " " + "1,234" + " " +
                 sp(5) + " " + "    2.000" + " " + "  1.019" + " " + "  52.300" + " " +
                 "   5.230" + " " + "   6.230",
             node + "   43.770" + "  " + "   12.000" + "  " + "  43.000" + "  " + "  31.770",
             sp(4) + "  " + "B    " + "1    " + sp(6) + "  ブ-スタ-ポンプ = " + "12.5" + " m ",
             // The closed loop ends at its first node with that node's head.
             node + "   50.000" + "  " + "   10.000" + "  " + "  45.000" + "  " + "  40.000",
             sp(4) + "  管網 = NO2",
             node + "   43.770" + "  " + "   12.000" + "  " + "  43.000" + "  " + "  31.770",
             sp(4) + "  " + "B    " + "C    " + sp(6) + "  減圧弁 = " + "-8" + " m ",
             node + "   40.000" + "  " + "    5.000" + "  " + "  35.000" + "  " + "  35.000",
         })
        want.push_back(l);
    EXPECT_EQ(f.report(), want);
    EXPECT_EQ(f.plat.pages, 1);
    EXPECT_EQ(f.st.sheet_lines, 0);
    EXPECT_EQ(f.st.sheet_page, 0);
}

TEST(ReportRoutes, WithoutPipeTypes) {
    report_fixture f;
    setup(f, 0);
    report_routes(f.st);

    // Node lines at column 82: 9 blanks, one column further right.
    const std::string node = sp(81) + sp(9);
    std::vector<std::string> want = title_block(false, 1);
    for (const std::string& l : std::vector<std::string>{
             sp(5) + " 管網 = NO1",
             node + "   50.000" + "  " + "   10.000" + "  " + "  45.000" + "  " + "  40.000",
             sp(5) + " " + "1    " + "A    " + "  " + "   150" + " " + "   100" + " " + "   110" +
                 " " + "   10.000" + "  " + "  0.500" + "  " + "  10.000" + "  " + "   1.000" +
                 "  " + "   1.000",
             node + "   49.000" + "  " + "   10.000" + "  " + "  45.000" + "  " + "  39.000",
             sp(5) + " " + "A    " + "B    " + "  " + "    50" + " " + " 1,234" + " " + sp(6) + " " +
                 "    2.000" + "  " + "  1.019" + "  " + "  52.300" + "  " + "   5.230" + "  " +
                 "   6.230",
             node + "   43.770" + "  " + "   12.000" + "  " + "  43.000" + "  " + "  31.770",
             sp(5) + " " + "B    " + "1    " + sp(5) + "  ブ-スタ-ポンプ = " + "12.5" + " m ",
             node + "   50.000" + "  " + "   10.000" + "  " + "  45.000" + "  " + "  40.000",
             sp(5) + " 管網 = NO2",
             node + "   43.770" + "  " + "   12.000" + "  " + "  43.000" + "  " + "  31.770",
             sp(5) + " " + "B    " + "C    " + sp(5) + "  減圧弁 = " + "-8" + " m ",
             node + "   40.000" + "  " + "    5.000" + "  " + "  35.000" + "  " + "  35.000",
         })
        want.push_back(l);
    EXPECT_EQ(f.report(), want);
}

TEST(ReportRoutes, DeviceWithoutChangeShowsZero) {
    report_fixture f;
    setup(f, 1);
    f.st.lp_pchg_label(1, 3) = "";
    f.st.lp_pchg_dh(1, 3) = 0;
    report_routes(f.st);
    EXPECT_EQ(f.report()[13 + 6], sp(4) + "  " + "B    " + "1    " + sp(6) + "0" + " m ");
}

TEST(ReportRoutes, PageNumberAfterTheTitleCountsFullWidthColumns) {
    // The text before the title is 76 characters but 88 columns (its twelve
    // full-width characters take two each).  A title of 19 full-width
    // characters and one letter ends in column 127, so the page number
    // follows it directly in column 128; one more column pushes the page
    // number to the next line, still at column 128.
    std::string t19;
    for (int i = 0; i < 19; ++i) t19 += "水";
    {
        report_fixture f;
        setup(f, 1);
        f.st.title = t19 + "A";
        report_routes(f.st);
        EXPECT_EQ(f.report()[5], k_route_title + t19 + "A" + "P1");
        EXPECT_EQ(f.report()[6], sp(90) + "平常時");
    }
    {
        report_fixture f;
        setup(f, 1);
        f.st.title = t19 + "道";
        report_routes(f.st);
        EXPECT_EQ(f.report()[5], k_route_title + t19 + "道");
        EXPECT_EQ(f.report()[6], sp(127) + "P1");
        EXPECT_EQ(f.report()[7], sp(90) + "平常時");
    }
}

std::vector<std::string> walk(int first, int pipes) {
    std::vector<std::string> w;
    for (int i = first; i <= first + pipes; ++i) w.push_back("N" + std::to_string(i));
    return w;
}

TEST(ReportRoutes, LoopEndingOnTheFifteenthUnitClosesThePage) {
    report_fixture f;
    // Loop line and 14 positions: the last position is the fifteenth unit.
    f.build({walk(1, 14), walk(15, 3)});
    f.st.cond.n_ptype = 1;
    report_routes(f.st);
    const auto& r = f.report();
    const size_t block = 13;                  // title block lines
    const size_t page1 = block + 1 + 1 + 28;  // loop line, start node, 14 pipe and node pairs
    ASSERT_EQ(r.size(), page1 + block + 1 + 1 + 6);
    EXPECT_EQ(r[page1 + 5], k_route_title + "テスト水道" + sp(29) + "P2");
    EXPECT_EQ(r[page1 + block], sp(4) + "  管網 = NO2");
    // Two breaks: the full page and the end of the table.
    EXPECT_EQ(f.plat.pages, 2);
}

TEST(ReportRoutes, PageBreakInsideALoopRepeatsTheStartNode) {
    report_fixture f;
    // Loop 1 ends on the fourteenth unit; loop 2's line and first position
    // fill the page, its second position opens page 2.
    f.build({walk(1, 13), walk(14, 3)});
    f.st.cond.n_ptype = 1;
    f.st.lp_head_s(2, 2) = 47.5f;
    f.st.lp_gh_s(2, 2) = 7.25f;
    f.st.lp_stat_s(2, 2) = 60;
    report_routes(f.st);
    const auto& r = f.report();
    const size_t block = 13;
    const size_t page1 = block + 1 + 1 + 26 + 1 + 1 + 2;
    ASSERT_EQ(r.size(), page1 + block + 1 + 4);
    EXPECT_EQ(r[page1 + 5], k_route_title + "テスト水道" + sp(29) + "P2");
    EXPECT_EQ(r[page1 + block],
              sp(89) + "   47.500" + "  " + "    7.250" + "  " + "  52.750" + "  " + "  40.250");
    EXPECT_EQ(r[page1 + block + 1].substr(0, 16), sp(4) + "  " + "N15  " + "N16  ");
    EXPECT_EQ(f.plat.pages, 2);
}

}  // namespace
}  // namespace kanmo::test
