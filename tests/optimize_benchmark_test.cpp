// The cheapest-diameter search on the field's two classic benchmarks, through
// kanmo-cli with its default time budget on every core, and the design it
// writes checked by an ordinary run.  Each takes the whole budget (60 s), so
// they are not run with the other tests:
//
//   build/tests/kanmo_tests --gtest_also_run_disabled_tests
//                           --gtest_filter='OptimizeBenchmark.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/run.h"
#include "data/run_state.h"
#include "reports/reports.h"
#include "test_support.h"

namespace kanmo {
namespace {

struct lowest_head : case_observer {
    float head = 1e9f;
    float cost = 0;
    void heads_computed(const run_state& st) override {
        for (long long k = 2; k <= static_cast<long long>(st.node_count); ++k)
            if (auto d = node_data_of(st, k)) head = std::min(head, d->effective);
    }
    void case_reported(const run_state& st) override {
        if (st.case_no == 1) cost = st.cost_total;
    }
};

// Searches the fixture with 30 m everywhere; the cost and lowest head of an
// ordinary run of the file written.
lowest_head optimise(const std::string& fixture) {
    const std::string dir = test::make_temp_dir("optimize-" + fixture);
    const std::string cmd =
        "cd '" + dir + "' && '" KANMO_CLI "' --optimize OUT.DAT --min-head 1=30 '" +
        std::string(KANMO_FIXTURES) + "/optimize/" + fixture + "' 2> search.txt";
    EXPECT_EQ(test::exit_status(std::system(cmd.c_str())), 0)
        << test::read_file(dir + "/search.txt");
    test::scripted_platform plat;
    lowest_head view;
    run_options o;
    o.data_file = "OUT.DAT";
    o.data_bytes = test::read_file(dir + "/OUT.DAT");
    o.observer = &view;
    run_state st(plat, o);
    const run_outcome r = run_calc(st);
    EXPECT_EQ(r.status, run_status::completed) << r.cause;
    std::printf("%s", test::read_file(dir + "/search.txt").c_str());
    return view;
}

TEST(OptimizeBenchmark, DISABLED_TwoLoopReachesTheBestKnownDesign) {
    KANMO_SKIP_WITHOUT_POSIX_SHELL();
    const lowest_head r = optimise("two-loop.dat");
    EXPECT_EQ(r.cost, 419000.0f);
    EXPECT_GE(r.head, 30.0f);
}

TEST(OptimizeBenchmark, DISABLED_HanoiWithinOnePercentOfTheBestKnown) {
    KANMO_SKIP_WITHOUT_POSIX_SHELL();
    const lowest_head r = optimise("hanoi.dat");
    EXPECT_LE(r.cost, 6130000.0f);
    EXPECT_GE(r.head, 30.0f);
}

}  // namespace
}  // namespace kanmo
