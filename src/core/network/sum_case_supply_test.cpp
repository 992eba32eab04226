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

// A negative count of miscellaneous water becomes a trace (0.00001) in the
// count table itself, category by category, before the counts are summed
// down the rows for the supply statement.
TEST(CaseSupply, NegativeMiscCountsBecomeATrace) {
    net_run t;
    t.st.cond.n_misc = 2;
    t.load(
        "1,A,,,100,0,0,10,0,0,0,1\nA,B,,,100,0,0,10,0,0,1,1\nB,,,,0,0,0,0,0,0,1,0\n"
        "E,,,,0,0,0,0,0,0,0,0\n",
        "1,A,B\nE\n", "1,0,0,0,0,0\nA,0,0,0,0,0\nB,0,0,0,0,0\n",
        "*\n事業所,100\n学校,50\n*\n1,0,0\nA,3,-2\nB,-4,5\n");
    t.begin_case(1);
    sum_case_supply(t.st);
    const int a = t.node("A"), b = t.node("B");
    EXPECT_EQ(t.st.misc_count(a, 1), 3.0f);
    EXPECT_EQ(t.st.misc_count(a, 2), 0.00001f);
    EXPECT_EQ(t.st.misc_count(b, 1), 0.00001f);
    EXPECT_EQ(t.st.misc_count(b, 2), 5.0f);
    EXPECT_FLOAT_EQ(t.st.misc_count_cum(b, 1), 3.00001f);
    EXPECT_FLOAT_EQ(t.st.misc_count_cum(b, 2), 5.00001f);
    // The water of a negative count (-2 x 50 L, -4 x 100 L) is a trace as
    // well, in every category, the last included.
    EXPECT_EQ(t.st.misc_qty(a, 1), 0.3f);
    EXPECT_EQ(t.st.misc_qty(a, 2), 0.00001f);
    EXPECT_EQ(t.st.misc_qty(b, 1), 0.00001f);
    EXPECT_EQ(t.st.misc_qty(b, 2), 0.25f);
    EXPECT_FLOAT_EQ(t.st.misc_qty_cum(b, 1), 0.30001f);
    EXPECT_FLOAT_EQ(t.st.misc_qty_cum(b, 2), 0.25001f);
}

// A fraction of a person counts in the totals too.
TEST(CaseSupply, FractionsOfAPersonCount) {
    net_run t;
    t.load("1,A,,,100,0,0,10,0,0,0,1\nA,,,,0,0,0,0,0,0,1,0\nE,,,,0,0,0,0,0,0,0,0\n", "1,A\nE\n",
           "1,0,0,0,0,0\nA,0.5,0.25,0,0,0\n");
    t.begin_case(1);
    sum_case_supply(t.st);
    EXPECT_EQ(t.st.pop_now_sum, 0.5f);
    EXPECT_EQ(t.st.pop_future_sum, 0.25f);
    EXPECT_EQ(t.st.pop_sum, 0.75f);
}

}  // namespace
}  // namespace kanmo
