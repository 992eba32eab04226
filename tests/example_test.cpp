// The bundled example data file: it is a CP932 file with CRLF line ends and a
// whole run over it completes.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/run.h"
#include "data/run_state.h"
#include "output/cp932.h"
#include "stage_harness.h"
#include "test_support.h"

namespace kanmo {
namespace {

const std::string k_example = KANMO_EXAMPLES "/KGA.DAT";

TEST(Example, IsCp932WithCrlfLineEnds) {
    const std::string bytes = test::read_file(k_example);
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(cp932_to_utf8(bytes).has_value());
    size_t lines = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') continue;
        ++lines;
        EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "line " << lines << " ends without CR";
    }
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST(Example, RunsToCompletion) {
    test::scripted_platform p;
    run_options o;
    o.data_file = k_example;
    run_state st(p, o);
    const run_outcome r = run_calc(st);
    ASSERT_EQ(r.status, run_status::completed) << r.cause;
    EXPECT_TRUE(p.report_opened);
    EXPECT_TRUE(p.report_closed);
    EXPECT_EQ(p.prompts.back(), "水理計算を終了します。");

    // What the example is meant to show: two pipe types, designed diameters,
    // a normal and a fire case, one miscellaneous-water category and one
    // pressure-change point, all echoed.
    EXPECT_EQ(st.cond.n_ptype, 2);
    EXPECT_EQ(st.cond.diam_design, 1);
    EXPECT_EQ(st.cond.n_case, 2);
    EXPECT_EQ(st.cond.n_misc, 1);
    EXPECT_EQ(st.cond.n_press, 1);
    EXPECT_EQ(st.cond.echo_input, 1);
    EXPECT_EQ(st.cond.rep_to_file, 1);
    EXPECT_EQ(st.case_name(2), "火災時");
    const auto& log = p.all_lines;
    EXPECT_NE(std::find(log.begin(), log.end(), "                   サンプル町配水管網 水理計算書"),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "             平常   火1"), log.end());
}

// Every question of the example's whole run, in order: how many log lines
// stand before it and the last of them that is not blank.  A question
// dropped, added or moved to another stage shows here.
TEST(Example, EveryQuestionInItsPlace) {
    test::transcript_platform p;
    run_options o;
    o.data_file = k_example;
    run_state st(p, o);
    ASSERT_EQ(run_calc(st).status, run_status::completed);
    std::vector<std::string> questions;
    size_t lines = 0;
    std::string last;
    for (const std::string& l : p.transcript) {
        if (l != test::k_question) {
            ++lines;
            if (l.find_first_not_of(' ') != std::string::npos) last = l;
            continue;
        }
        questions.push_back(std::to_string(lines) + ": " + last);
    }
    const std::vector<std::string> want = {
        // the first question, before any section is read
        "6:                           計算開始時間  ＝  12:00:00",
        // the echo of the calculation conditions, then of the domestic demand
        "16:  0.001　  65　  62　   2　   1　   1",
        "26:   5000.0       1.8",
        // the diameter design data, the node table, the loops, the attributes
        "58:    　仮勾配   5.0  10.0",
        "70:    E                        0   0   0      0   0   0      0   0   0   0   0",
        "73:    節点の記入は正常でした ",
        "80:        7    8    9    ",
        "91:      9       150.0    30.0     0.0     8.5     0",
        // miscellaneous water and the pressure-change points
        "93:       事業所      100",
        "105: 9             0",
        "112:          9         4        10",
        // the device table of each case of the sizing pass
        "118:   8     減　圧　弁　　　     51.953    40.000   -11.953",
        "159:   8     減　圧　弁　　　     57.583    40.000   -17.583",
        // the print start time after case 1, the cost table on the log, then
        // the cost table of the check pass in the report
        "212:             印刷開始時間  =  12:00:00",
        "230:                     DIP        250       850    70,000    59,500,000",
        "230:                     DIP        250       850    70,000    59,500,000",
    };
    EXPECT_EQ(questions, want);
}

}  // namespace
}  // namespace kanmo
