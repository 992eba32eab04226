#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/solver_test_net.h"

namespace kanmo {
namespace {

using test::net_run;

// Loop 1: the closed loop 1 -> A -> B -> 1 (the node table holds 1 -> B).
// List 2: a path A -> C, linked to the end of loop 1's first pipe.
// List 3: a path D -> F that starts at no earlier list's node.
// List 4: a path C -> X to a name that is no node.
const std::string k_nodes =
    "1,A,B,,100,100,0,10,10,0,0,2\n"
    "A,B,C,,100,100,0,10,10,0,1,2\n"
    "B,,,,0,0,0,0,0,0,2,0\n"
    "C,,,,0,0,0,0,0,0,1,0\n"
    "D,F,,,100,0,0,10,0,0,0,1\n"
    "F,,,,0,0,0,0,0,0,1,0\n"
    "E,,,,0,0,0,0,0,0,0,0\n";
const std::string k_loops = "1,A,B,1\n\nA,C\n\nD,F\n\nC,X\nE\n";
const std::string k_attrs =
    "1,0,0,0,40,0\nA,0,0,0,30,0\nB,0,0,0,31,0\nC,0,0,0,7,0\nD,0,0,0,0,0\nF,0,0,0,0,0\n";

struct heads : net_run {
    heads() {
        load(k_nodes, k_loops, k_attrs);
        begin_case(1);
        head_tables();
        const std::vector<std::vector<double>> losses = {
            {1.2346, 0.5, -1.7346}, {0.3001}, {0.4}, {0.2}};
        for (size_t L = 0; L < losses.size(); ++L)
            for (size_t j = 0; j < losses[L].size(); ++j)
                st.lp_loss(static_cast<long long>(L + 1), static_cast<long long>(j + 1)) =
                    losses[L][j];
        compute_heads(st);
    }
};

TEST(Heads, ClosedLoopFromTheLowWaterLevel) {
    heads t;
    auto& s = t.st;
    EXPECT_FLOAT_EQ(s.lp_cum_e(1, 1), 1.235f);
    EXPECT_FLOAT_EQ(s.lp_cum_e(1, 2), 1.735f);
    EXPECT_NEAR(s.lp_cum_e(1, 3), 0.0f, 1e-6);
    const std::vector<std::pair<float, float>> h = {
        {50, 48.765f}, {48.765f, 48.265f}, {48.265f, 50}};
    for (int j = 1; j <= 3; ++j) {
        EXPECT_FLOAT_EQ(s.lp_head_s(1, j), h[static_cast<size_t>(j - 1)].first) << j;
        EXPECT_NEAR(s.lp_head_e(1, j), h[static_cast<size_t>(j - 1)].second, 1e-5) << j;
        EXPECT_EQ(s.lp_stat_s(1, j), 55.0f);
        EXPECT_EQ(s.lp_stat_e(1, j), 55.0f);
    }
    EXPECT_EQ(s.lp_gh_s(1, 1), 40.0f);
    EXPECT_EQ(s.lp_gh_e(1, 1), 30.0f);
    // The loop's last pipe ends at the supply node and takes its ground.
    EXPECT_EQ(s.lp_gh_s(1, 3), 31.0f);
    EXPECT_EQ(s.lp_gh_e(1, 3), 40.0f);
}

// A network of one pipe, 1 -> A, 2.5 m of loss: the heads from the low
// water level, the static heads the high water level.
TEST(Heads, ANetworkOfOnePipe) {
    net_run t;
    t.load("1,A,,,100,0,0,10,0,0,0,1\nA,,,,0,0,0,0,0,0,1,0\nE,,,,0,0,0,0,0,0,0,0\n", "1,A\nE\n",
           "1,0,0,0,40,0\nA,0,0,0,30,0\n");
    t.begin_case(1);
    t.head_tables();
    t.st.lp_loss(1, 1) = 2.5;
    compute_heads(t.st);
    EXPECT_EQ(t.st.lp_head_s(1, 1), 50.0f);
    EXPECT_EQ(t.st.lp_head_e(1, 1), 47.5f);
    EXPECT_EQ(t.st.lp_cum_e(1, 1), 2.5f);
    EXPECT_EQ(t.st.lp_stat_s(1, 1), 55.0f);
    EXPECT_EQ(t.st.lp_stat_e(1, 1), 55.0f);
}

TEST(Heads, LinkedListAddsItsFirstLossUnrounded) {
    heads t;
    EXPECT_FLOAT_EQ(t.st.lp_cum_s(2, 1), 1.235f);
    EXPECT_FLOAT_EQ(t.st.lp_cum_e(2, 1), 1.5351f);
    EXPECT_FLOAT_EQ(t.st.lp_head_e(2, 1), 48.4649f);
    EXPECT_EQ(t.st.lp_stat_e(2, 1), 55.0f);
}

TEST(Heads, UnlinkedListStartsAtTheSourceLevelWithStaticHeadZero) {
    heads t;
    EXPECT_EQ(t.st.lp_head_s(3, 1), 50.0f);
    EXPECT_FLOAT_EQ(t.st.lp_head_e(3, 1), 49.6f);
    EXPECT_EQ(t.st.lp_stat_s(3, 1), 0.0f);
    EXPECT_EQ(t.st.lp_stat_e(3, 1), 0.0f);
}

TEST(Heads, NameInNoNodeRowHasGroundHeightZero) {
    heads t;
    EXPECT_EQ(t.st.lp_gh_s(4, 1), 7.0f);
    EXPECT_EQ(t.st.lp_gh_e(4, 1), 0.0f);
}

}  // namespace
}  // namespace kanmo
