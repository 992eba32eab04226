// The starting flows of the loops: the design flow of each section, and the
// negated flow of an earlier loop on a pipe the loops share.
#include <gtest/gtest.h>

#include "solver/solver_test_net.h"

namespace kanmo {
namespace {

using test::net_run;

// Loop 1 walks A -> C -> D -> A; loop 2, with one pipe more, walks
// C -> B -> A -> D -> C and so meets D -> A and C -> D of loop 1 the other
// way, in its third and fourth pipes.
TEST(StartingFlows, ASharedPipeTakesTheEarlierLoopsFlowNegated) {
    net_run t;
    t.load(
        "1,A,,,300,0,0,500,0,0,0,1\n"
        "A,B,C,D,200,100,150,400,500,450,1,3\n"
        "B,C,,,150,0,0,300,0,0,1,1\n"
        "C,D,,,100,0,0,350,0,0,2,1\n"
        "D,,,,0,0,0,0,0,0,2,0\n"
        "E,,,,0,0,0,0,0,0,0,0\n",
        "A,C,D,A\n\nC,B,A,D,C\nE\n",
        "1,0,0,0,0,0\nA,500,0,0,0,0\nB,2000,0,0,0,0\nC,1500,0,0,0,0\nD,3000,0,0,0,0\n");
    t.population(250, 1.5f, {{0, 2.0f}});
    t.begin_case(1);
    design_flows(t.st);
    init_loop_flows(t.st);
    const run_state& st = t.st;
    ASSERT_EQ(st.loop_pipes(2), 4.0f);
    // Loop 1 takes the design flows, against the table's direction on D -> A.
    const int c = t.node("C"), d = t.node("D");
    EXPECT_EQ(st.lp_flow(1, 2), st.in_flow(d, 2));
    EXPECT_NE(st.lp_flow(1, 2), 0.0);
    EXPECT_LT(st.lp_flow(1, 3), 0.0);
    // Loop 2: its own pipes as designed, the shared ones negated.
    EXPECT_EQ(st.lp_flow(2, 1), -st.in_flow(c, 2));  // B -> C, the second pipe into C
    EXPECT_EQ(st.lp_flow(2, 3), -st.lp_flow(1, 3));
    EXPECT_EQ(st.lp_flow(2, 4), -st.lp_flow(1, 2));
}

// The earlier loop's flow is taken negated also when the later list walks
// the shared pipes the same way (the path C, B, A, C, D meets A -> C and
// C -> D of loop 1 forward, in its third and fourth pipes).
TEST(StartingFlows, ASharedPipeIsNegatedWhicheverWayTheLaterListWalksIt) {
    net_run t;
    t.load(
        "1,A,,,300,0,0,500,0,0,0,1\n"
        "A,B,C,D,200,100,150,400,500,450,1,3\n"
        "B,C,,,150,0,0,300,0,0,1,1\n"
        "C,D,,,100,0,0,350,0,0,2,1\n"
        "D,,,,0,0,0,0,0,0,2,0\n"
        "E,,,,0,0,0,0,0,0,0,0\n",
        "A,C,D,A\n\nC,B,A,C,D\nE\n",
        "1,0,0,0,0,0\nA,500,0,0,0,0\nB,2000,0,0,0,0\nC,1500,0,0,0,0\nD,3000,0,0,0,0\n");
    t.population(250, 1.5f, {{0, 2.0f}});
    t.begin_case(1);
    design_flows(t.st);
    init_loop_flows(t.st);
    const run_state& st = t.st;
    ASSERT_EQ(st.loop_pipes(2), 4.0f);
    EXPECT_GT(st.lp_flow(1, 2), 0.0);
    EXPECT_EQ(st.lp_flow(2, 3), -st.lp_flow(1, 1));
    EXPECT_EQ(st.lp_flow(2, 4), -st.lp_flow(1, 2));
}

}  // namespace
}  // namespace kanmo
