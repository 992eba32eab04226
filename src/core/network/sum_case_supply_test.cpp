#include <gtest/gtest.h>

#include "network/flow_accumulation.h"
#include "solver/solver_test_net.h"

namespace kanmo {
namespace {

using test::net_run;

// The population totals of a case count only the positive populations: a
// negative one (a node that hands water back) stays out of them.
TEST(CaseSupply, PopulationTotalsCountOnlyPositivePopulations) {
    net_run t;
    t.load(
        "1,A,,,100,0,0,10,0,0,0,1\nA,B,,,100,0,0,10,0,0,1,1\nB,C,,,100,0,0,10,0,0,1,1\n"
        "C,,,,0,0,0,0,0,0,1,0\nE,,,,0,0,0,0,0,0,0,0\n",
        "1,A,B,C\nE\n", "1,0,0,0,0,0\nA,2000,300,0,0,0\nB,-150,-20,0,0,0\nC,600,-5,0,0,0\n");
    t.begin_case(1);
    sum_case_supply(t.st);
    EXPECT_EQ(t.st.pop_now_sum, 2600.0f);
    EXPECT_EQ(t.st.pop_future_sum, 300.0f);
    EXPECT_EQ(t.st.pop_sum, 2900.0f);
}

}  // namespace
}  // namespace kanmo
