// Approximate construction cost: lengths by type and standard diameter, each
// section once, the report form of the check pass and the log form of the
// sizing pass, with and without pipe types.
#include <gtest/gtest.h>

#include "report_test_fixture.h"
#include "reports/reports.h"

namespace kanmo::test {
namespace {

std::string sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Sections: 1 N1-N2 type A 150 mm 120.7 m, 2 N2-N3 A 150 mm 80.2 m,
// 3 N3-N4 B 100 mm 50.9 m (walked again by loop 2), 4 N4-N5 of the unknown
// type X 200 mm 100 m, 5 N5-N6 A 125 mm (no standard diameter).
void setup(report_fixture& f, int n_ptype) {
    f.build({{"N1", "N2", "N3", "N4", "N5", "N6"}, {"N4", "N3"}});
    run_state& st = f.st;
    st.cond.n_ptype = n_ptype;
    st.cond.n_diam = 3;
    st.ptype_name.create(n_ptype);
    if (n_ptype > 0) {
        st.ptype_name(1) = "A";
        st.ptype_name(2) = "B";
    }
    st.diam.create(3);
    st.diam(1) = 100;
    st.diam(2) = 150;
    st.diam(3) = 200;
    st.diam_price.create(3, n_ptype);
    const float prices[3][3] = {{5000, 9000, 20000}, {8000, 30000, 40000}, {1, 1, 1}};
    for (int d = 1; d <= 3; ++d)
        for (int t = 0; t <= n_ptype; ++t) st.diam_price(d, t) = prices[d - 1][t];
    const char* types[] = {"A", "A", "B", "X", "A"};
    const float diams[] = {0.15f, 0.15f, 0.1f, 0.2f, 0.125f};
    const float lengths[] = {120.7f, 80.2f, 50.9f, 100, 70};
    for (int j = 1; j <= 5; ++j) {
        st.lp_tname(1, j) = types[j - 1];
        st.lp_diam(1, j) = diams[j - 1];
        st.lp_len(1, j) = lengths[j - 1];
    }
    st.lp_tname(2, 1) = "B";
    st.lp_diam(2, 1) = 0.1f;
    st.lp_len(2, 1) = 50.9f;
}

const std::string k_report_title =
    "                                      ********* 概　算　工　事　費 **********    事業名  :  テスト水道";

std::vector<std::string> report_head(const std::string& total) {
    return {"", "", "", "", "", k_report_title, "", "",
            "              工事費（概算金額）　\\ " + total, "", "              ( 工 事 明 細 )  ", "",
            "                       　 　 　管種    　呼び径   管路長      単価        金額 ",
            sp(28) + std::string(52, '*'),
            "                                          (mm) 　   (m)      (円/m)        (円)    ",
            sp(28) + std::string(52, '*'), ""};
}

TEST(ReportCost, ReportWithPipeTypes) {
    report_fixture f;
    setup(f, 2);
    report_cost(f.st);
    // 200 m of A 150 at 30,000 and 50 m of B 100 at 20,000.
    std::vector<std::string> want = report_head("     7,000,000");
    want.push_back(sp(32) + "A     " + sp(3) + "  150" + sp(3) + "    200" + sp(3) + " 30,000" + sp(3) +
                   " 6,000,000");
    want.push_back(sp(32) + "B     " + sp(3) + "  100" + sp(3) + "     50" + sp(3) + " 20,000" + sp(3) +
                   " 1,000,000");
    EXPECT_EQ(f.report(), want);
    EXPECT_EQ(f.st.cost_total, 7000000.0f);
    EXPECT_EQ(f.plat.prompts.size(), 1u);
    EXPECT_EQ(f.plat.pages, 1);
    // The yen sign is the backslash of the Japanese code page.
    EXPECT_EQ(to_cp932(f.report()[8]).find("\x81\x40\x5c "), 32u);
}

TEST(ReportCost, ReportWithoutPipeTypes) {
    report_fixture f;
    setup(f, 0);
    report_cost(f.st);
    // Priced from column 0; the type names play no part.
    std::vector<std::string> want = report_head("     1,850,100");
    want.push_back(sp(41) + "  100" + sp(3) + "     50" + sp(3) + "  5,000" + sp(3) + "   250,000");
    want.push_back(sp(41) + "  150" + sp(3) + "    200" + sp(3) + "  8,000" + sp(3) + " 1,600,000");
    want.push_back(sp(41) + "  200" + sp(3) + "    100" + sp(3) + "      1" + sp(3) + "       100");
    EXPECT_EQ(f.report(), want);
}

// A standard diameter no pipe has gets no row.
TEST(ReportCost, UnusedDiametersAreLeftOut) {
    report_fixture f;
    setup(f, 0);
    f.st.lp_diam(1, 4) = 0.15f;  // 200 mm no longer laid
    report_cost(f.st);
    std::vector<std::string> want = report_head("     2,650,000");
    want.push_back(sp(41) + "  100" + sp(3) + "     50" + sp(3) + "  5,000" + sp(3) + "   250,000");
    want.push_back(sp(41) + "  150" + sp(3) + "    300" + sp(3) + "  8,000" + sp(3) + " 2,400,000");
    EXPECT_EQ(f.report(), want);
}

std::vector<std::string> log_head(const std::string& total) {
    return {"                         ********* 概　算　工　事　費 **********    事業名  :  テスト水道",
            "", "", "            工事費（概算金額）　\\ " + total, "", "             ( 工 事 明 細　)", "",
            "　              　　管種     呼び径   　管路長  　  単価     　  金額 ",
            sp(17) + std::string(53, '*'),
            "                            　(mm) 　     (m)    (円/m)         (円)    ",
            sp(17) + std::string(53, '*'), ""};
}

TEST(ReportCost, LogInTheSizingPass) {
    {
        report_fixture f;
        setup(f, 2);
        f.st.diam_fixed = 0;
        report_cost(f.st);
        std::vector<std::string> want = log_head("     7,000,000");
        want.push_back(sp(20) + "A     " + sp(3) + "  150" + sp(3) + "    200" + sp(3) + " 30,000" +
                       sp(3) + "  6,000,000");
        want.push_back(sp(20) + "B     " + sp(3) + "  100" + sp(3) + "     50" + sp(3) + " 20,000" +
                       sp(3) + "  1,000,000");
        want.push_back("");
        want.push_back("");
        EXPECT_EQ(f.plat.all_lines, want);
        EXPECT_TRUE(f.report().empty());
        EXPECT_EQ(f.plat.prompts.size(), 1u);
    }
    {
        report_fixture f;
        setup(f, 0);
        f.st.diam_fixed = 0;
        report_cost(f.st);
        const auto& lg = f.plat.all_lines;
        ASSERT_EQ(lg.size(), 12u + 3 + 2);
        EXPECT_EQ(lg[12], sp(29) + "  100" + sp(3) + "     50" + sp(3) + "  5,000" + sp(3) +
                              "   250,000");
    }
}

// One route of pipes, each (diameter m, length m) of type A, with the
// standard diameters and their unit prices (the same price with and
// without pipe type).
struct pipe_row {
    float diam_m, length;
};
void setup_route(report_fixture& f, int n_ptype, const std::vector<pipe_row>& pipes,
                 const std::vector<std::pair<float, float>>& diams_prices) {
    f.build_route(static_cast<int>(pipes.size()));
    run_state& st = f.st;
    st.cond.n_ptype = n_ptype;
    st.ptype_name.create(n_ptype);
    if (n_ptype > 0) st.ptype_name(1) = "A";
    st.cond.n_diam = static_cast<int32_t>(diams_prices.size());
    st.diam.create(st.cond.n_diam);
    st.diam_price.create(st.cond.n_diam, n_ptype);
    for (int d = 1; d <= st.cond.n_diam; ++d) {
        st.diam(d) = diams_prices[static_cast<size_t>(d - 1)].first;
        for (int t = 0; t <= n_ptype; ++t)
            st.diam_price(d, t) = diams_prices[static_cast<size_t>(d - 1)].second;
    }
    for (int j = 1; j <= static_cast<int>(pipes.size()); ++j) {
        st.lp_tname(1, j) = "A";
        st.lp_diam(1, j) = pipes[static_cast<size_t>(j - 1)].diam_m;
        st.lp_len(1, j) = pipes[static_cast<size_t>(j - 1)].length;
    }
}

// The detail rows of a run of report_cost in the report (check pass) or on
// the log (sizing pass).
std::vector<std::string> detail_rows_of(report_fixture& f, bool log) {
    f.st.diam_fixed = log ? 0 : 1;
    report_cost(f.st);
    if (log) {
        const auto& lg = f.plat.all_lines;
        return std::vector<std::string>(lg.begin() + 12, lg.end() - 2);
    }
    return std::vector<std::string>(f.report().begin() + 17, f.report().end());
}

// Amounts of 100 million yen and more keep every digit: a number wider than
// its field takes the blanks before it but one and still ends in its column;
// one wider still pushes the rest of the row to the right.
TEST(ReportCost, NumbersWiderThanTheirFieldAreNeverCut) {
    struct row {
        const char* what;
        bool types, log;
        std::vector<pipe_row> pipes;
        std::vector<std::pair<float, float>> diams;
        std::vector<std::string> want;
    };
    const std::vector<pipe_row> big = {{0.3f, 3290.4f}};
    const std::vector<std::pair<float, float>> big_price = {{300, 32180}};
    const std::vector<row> rows = {
        {"report, pipe types: 105,872,200 in a field of 10",
         true,
         false,
         big,
         big_price,
         {sp(32) + "A     " + sp(3) + "  300" + sp(3) + "  3,290" + sp(3) + " 32,180" + sp(2) +
          "105,872,200"}},
        {"report, no pipe types",
         false,
         false,
         big,
         big_price,
         {sp(41) + "  300" + sp(3) + "  3,290" + sp(3) + " 32,180" + sp(2) + "105,872,200"}},
        {"log, pipe types: the field of 11 holds it",
         true,
         true,
         big,
         big_price,
         {sp(20) + "A     " + sp(3) + "  300" + sp(3) + "  3,290" + sp(3) + " 32,180" + sp(3) +
          "105,872,200"}},
        {"log, no pipe types",
         false,
         true,
         big,
         big_price,
         {sp(29) + "  300" + sp(3) + "  3,290" + sp(3) + " 32,180" + sp(2) + "105,872,200"}},
        {"1,124,861,000 needs all three blanks and one more column",
         true,
         false,
         {{0.3f, 20195}},
         {{300, 55700}},
         {sp(32) + "A     " + sp(3) + "  300" + sp(3) + " 20,195" + sp(3) + " 55,700" + sp(1) +
          "1,124,861,000"}},
        {"lengths: 1,234,567 m still ends in its column, 10,000,000 m pushes the rest",
         false,
         false,
         {{0.2f, 1234567}, {0.3f, 10000000}},
         {{200, 1}, {300, 1}},
         {sp(41) + "  200" + sp(1) + "1,234,567" + sp(3) + "      1" + sp(3) + " 1,234,567",
          sp(41) + "  300" + sp(1) + "10,000,000" + sp(3) + "      1" + sp(3) + "10,000,000"}},
    };
    for (const row& r : rows) {
        report_fixture f;
        setup_route(f, r.types ? 1 : 0, r.pipes, r.diams);
        EXPECT_EQ(detail_rows_of(f, r.log), r.want) << r.what;
    }
}

// Diameters given in inches (127, 254, 508, 1016 mm) come back from their
// 32-bit value in metres a little off the whole millimetre; they still find
// their standard diameter.  A diameter half a millimetre off finds none.
TEST(ReportCost, InchDiametersFindTheirStandardDiameter) {
    report_fixture f;
    setup_route(f, 0,
                {{0.127f, 10}, {0.254f, 4827.6f}, {0.508f, 30}, {1.016f, 40}, {0.2535f, 1000}},
                {{127, 100}, {254, 200}, {508, 300}, {1016, 400}});
    const std::vector<std::string> want = {
        sp(41) + "  127" + sp(3) + "     10" + sp(3) + "    100" + sp(3) + "     1,000",
        sp(41) + "  254" + sp(3) + "  4,827" + sp(3) + "    200" + sp(3) + "   965,400",
        sp(41) + "  508" + sp(3) + "     30" + sp(3) + "    300" + sp(3) + "     9,000",
        sp(41) + " 1016" + sp(3) + "     40" + sp(3) + "    400" + sp(3) + "    16,000",
    };
    EXPECT_EQ(detail_rows_of(f, false), want);
    EXPECT_EQ(f.st.cost_total, 991400.0f);
    EXPECT_EQ(f.report()[8],
              "              工事費（概算金額）　\\ " + std::string("       991,400"));
}

// The total starts from 0 each time the table is made: the check pass shows
// the same total as the sizing pass before it.
TEST(ReportCost, TotalStartsFromZeroInEachPass) {
    report_fixture f;
    setup(f, 2);
    f.st.diam_fixed = 0;
    report_cost(f.st);
    EXPECT_EQ(f.st.cost_total, 7000000.0f);
    f.st.diam_fixed = 1;
    report_cost(f.st);
    EXPECT_EQ(f.st.cost_total, 7000000.0f);
    EXPECT_EQ(f.report()[8],
              "              工事費（概算金額）　\\ " + std::string("     7,000,000"));
}

}  // namespace
}  // namespace kanmo::test
