// Whole runs over small data files, their report files compared byte for byte
// with reports checked by hand (CP932, CRLF).
//   REPORTS_A: pipe types, designed diameters, a normal and a fire case, one
//     miscellaneous-water category, a booster pump and a reducing valve, a
//     50 mm pipe, print option 3: diameter study, supply statement, node and
//     pipe data, route table with pipe types, cost by pipe type.
//   REPORTS_B: no pipe types, given diameters, one case, eleven categories,
//     40 and 50 mm pipes, print option 4: supply statement with its
//     continuation lines, node data, route table without pipe types, cost
//     without pipe types.
//   REPORTS_C: a design that cannot work (a huge flow through a long pipe):
//     heads below -10,000 m, a flow of 120,000 L/s, losses and amounts wider
//     than their columns; every number whole, the rest of its row pushed.
// KANMO_UPDATE_GOLDEN=1 rewrites the expected reports from the current run;
// check every changed line against the table layouts before committing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "app/run.h"
#include "data/run_state.h"
#include "output/cp932.h"
#include "test_support.h"

namespace kanmo {
namespace {

const std::string k_fixtures = KANMO_FIXTURES "/reports/";
const std::string k_golden = KANMO_FIXTURES "/../golden/";

std::vector<std::string> lines_of(const std::string& cp932) {
    std::vector<std::string> out;
    std::istringstream in(cp932_to_utf8(cp932).value_or("<not CP932>"));
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

struct golden_run {
    test::scripted_platform plat;
    run_outcome outcome;
    std::string report;
};

void run_fixture(const std::string& data, const std::string& golden, golden_run& g) {
    const std::string dir = test::make_temp_dir("golden");
    g.plat.use_files = true;
    run_options o;
    o.data_file = k_fixtures + data;
    o.report_file = dir + "/出力結果.txt";
    run_state st(g.plat, o);
    g.outcome = run_calc(st);
    ASSERT_EQ(g.outcome.status, run_status::completed) << g.outcome.cause;
    g.report = test::read_file(o.report_file);

    if (const char* u = std::getenv("KANMO_UPDATE_GOLDEN"); u && std::string(u) == "1")
        test::write_file(k_golden + golden, g.report);
    const std::string want = test::read_file(k_golden + golden);
    ASSERT_FALSE(want.empty()) << golden;
    if (g.report == want) return;
    const auto a = lines_of(g.report);
    const auto b = lines_of(want);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    ADD_FAILURE() << golden << " differs at line " << i + 1 << "\n  got:  "
                  << (i < a.size() ? a[i] : "<end>") << "\n  want: "
                  << (i < b.size() ? b[i] : "<end>");
}

bool logged(const golden_run& g, const std::string& line) {
    return std::find(g.plat.all_lines.begin(), g.plat.all_lines.end(), line) !=
           g.plat.all_lines.end();
}

TEST(ReportGolden, PipeTypesDesignedDiametersPumpAndValve) {
    golden_run g;
    run_fixture("REPORTS_A.DAT", "reports_a.txt", g);
    // The sizing pass shows the diameter study of each case, the print start
    // time and the cost summary on the log.
    EXPECT_TRUE(logged(g, "       --------------火災時---------------"));
    EXPECT_TRUE(logged(g, "       --------------平常時---------------"));
    EXPECT_TRUE(logged(g, "　6     7      50   42.7"));
    EXPECT_TRUE(logged(g, "            印刷開始時間  =  12:00:00"));
    EXPECT_TRUE(logged(g, "                         ********* 概　算　工　事　費 **********    事業名  :  "
                          "試験町　配水管網"));
    EXPECT_TRUE(logged(g, "            工事費（概算金額）　\\     79,250,000"));
    EXPECT_TRUE(logged(g, std::string(20, ' ') + "DIP   " + "   " + "  250" + "   " + "    600" +
                              "   " + " 66,000" + "   " + " 39,600,000"));
}

TEST(ReportGolden, NoPipeTypesGivenDiametersElevenCategories) {
    golden_run g;
    run_fixture("REPORTS_B.DAT", "reports_b.txt", g);
    // Given diameters: no sizing pass, nothing of the study or the cost on the log.
    for (const auto& l : g.plat.all_lines) {
        EXPECT_EQ(l.find("印刷開始時間"), std::string::npos);
        EXPECT_EQ(l.find("概　算　工　事　費"), std::string::npos);
    }
}

TEST(ReportGolden, NumbersWiderThanTheirColumnsKeepEveryCharacter) {
    golden_run g;
    run_fixture("REPORTS_C.DAT", "reports_c.txt", g);
    // The head of node 2 is far below the reservoir: its minus sign stays.
    const std::string report = cp932_to_utf8(g.report).value_or("");
    EXPECT_NE(report.find(" -1"), std::string::npos);
}

}  // namespace
}  // namespace kanmo
