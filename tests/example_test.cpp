// The bundled example data file: it is a CP932 file with CRLF line ends and a
// whole run over it completes.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/run.h"
#include "data/run_state.h"
#include "output/cp932.h"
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

}  // namespace
}  // namespace kanmo
