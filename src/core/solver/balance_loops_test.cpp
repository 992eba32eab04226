#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "output/fmt.h"
#include "solver/solver_test_net.h"

namespace kanmo {
namespace {

using test::die_cause;
using test::net_run;

// A supply path 1 -> A and two closed loops listed in the same rotational
// sense that share the pipe A - C: loop 2 walks it C -> A, loop 3 A -> C.
const std::string k_nodes =
    "1,A,,,300,0,0,500,0,0,0,1\n"
    "A,B,C,D,200,100,150,400,500,450,1,3\n"
    "B,C,,,150,0,0,300,0,0,1,1\n"
    "C,D,,,100,0,0,350,0,0,2,1\n"
    "D,,,,0,0,0,0,0,0,2,0\n"
    "E,,,,0,0,0,0,0,0,0,0\n";
const std::string k_loops = "1,A\n\nA,B,C,A\n\nA,C,D,A\nE\n";
const std::string k_attrs =
    "1,0,0,0,0,0\nA,500,0,0,0,0\nB,2000,0,0,0,0\nC,1500,0,0,0,0\nD,3000,0,0,0,0\n";

struct loops : net_run {
    explicit loops(float tol, const std::string& loop_list = k_loops) {
        st.cond.conv_tol = tol;
        load(k_nodes, loop_list, k_attrs);
        population(250, 1.5f, {{0, 2.0f}});
        begin_case(1);
        design_flows(st);
        init_loop_flows(st);
    }
    // Σh of a loop recomputed from its final flows.
    double loss_sum(int L) {
        double s = 0;
        for (int j = 1; j <= static_cast<int>(st.loop_pipes(L)); ++j) s += pipe_loss(st, L, j);
        return s;
    }
};

TEST(LoopCorrection, BalancedFlowsCloseEveryLoop) {
    loops t(0.0001f);
    const double before = std::fabs(t.loss_sum(2)) + std::fabs(t.loss_sum(3));
    balance_loops(t.st);
    EXPECT_GT(before, 0.01) << "the initial flows are already balanced";
    EXPECT_LT(std::fabs(t.loss_sum(2)), 0.0005);
    EXPECT_LT(std::fabs(t.loss_sum(3)), 0.0005);
    // The shared pipe: loop 3 holds the negated flow of loop 2.
    EXPECT_EQ(t.st.lp_sec(2, 3), t.st.lp_sec(3, 1));
    EXPECT_EQ(t.st.lp_flow(3, 1), -t.st.lp_flow(2, 3));
    // Continuity at C is kept: what enters from B and A less what leaves to
    // D is the same as with the design flows.
    const int c = t.node("C");
    const double design =
        static_cast<double>(t.st.in_flow(c, 1)) + t.st.in_flow(c, 2) - t.st.out_flow(c, 1);
    const double balanced = t.st.lp_flow(2, 2) + t.st.lp_flow(3, 1) - t.st.lp_flow(3, 2);
    EXPECT_NEAR(balanced, design, 1e-9);
}

TEST(LoopCorrection, OneRoundCorrectsASharedPipeByBothLoops) {
    // A tolerance just below the starting value 10 and above every loss sum:
    // exactly one round.
    loops t(9.9f);
    const double shared = t.st.lp_flow(2, 3);
    const double own = t.st.lp_flow(2, 1);
    balance_loops(t.st);
    EXPECT_EQ(t.st.corr_count, 1.0f);
    const double dq2 = t.st.loop_dq(2);
    const double dq3 = t.st.loop_dq(3);
    EXPECT_NE(dq2, 0.0);
    EXPECT_DOUBLE_EQ(t.st.lp_flow(2, 3), shared + dq2 - dq3);
    EXPECT_DOUBLE_EQ(t.st.lp_flow(2, 1), own + dq2);
    EXPECT_EQ(t.st.lp_flow(3, 1), -t.st.lp_flow(2, 3));
    // ΔQ = −Σh / (1.85 × Σ(h/Q)) / 1000 with h/Q in thousandths.
    EXPECT_FLOAT_EQ(t.st.loop_dq(2), static_cast<float>(-static_cast<double>(t.st.lp_cum_h(2, 3)) /
                                                        (1.85 * t.st.loop_shq(2)) / 1000));
}

TEST(LoopCorrection, OpenPathsNeedOneRoundAndKeepTheirFlows) {
    loops t(0.001f, "1,A,B,C\n\nA,D\nE\n");
    const double q = t.st.lp_flow(1, 2);
    balance_loops(t.st);
    EXPECT_EQ(t.st.corr_count, 1.0f);
    EXPECT_EQ(t.st.loop_err(1), 9e-5f);
    EXPECT_EQ(t.st.loop_err(2), 9e-5f);
    EXPECT_EQ(t.st.lp_flow(1, 2), q);
    EXPECT_EQ(t.st.loop_dq(1), 0.0f);
}

TEST(LoopCorrection, AListOfOneNameHasNothingToBalance) {
    loops t(0.001f, "1,A\n\nB\nE\n");
    ASSERT_EQ(t.st.loop_pipes(2), 0.0f);
    balance_loops(t.st);
    EXPECT_EQ(t.st.corr_count, 1.0f);
    EXPECT_EQ(t.st.loop_err(2), 0.0f);
}

TEST(LoopCorrection, ProgressLineOfEveryLoopAndRound) {
    loops t(9.9f);
    t.st.cond.show_progress = 1;
    balance_loops(t.st);
    ASSERT_GE(t.log().size(), 3u);
    EXPECT_EQ(t.log()[t.log().size() - 3],
              "修正回数  = 1  管網番号 = 1  計算精度  (Σh) = ｜" + num_text(9e-5f) + "｜");
    EXPECT_EQ(t.log().back(), "修正回数  = 1  管網番号 = 3  計算精度  (Σh) = ｜" +
                                  num_text(t.st.loop_err(3)) + "｜");
}

TEST(LoopCorrection, ALoopThatCannotConvergeEndsTheRun) {
    // An open path never gets below 9e-5 m: with a smaller tolerance the
    // rounds would go on for ever.
    loops t(0.00001f, "1,A,B\nE\n");
    const std::string cause = die_cause([&] { balance_loops(t.st); });
    EXPECT_EQ(cause,
              "管網 1 の計算が収束しません（最後の損失水頭の合計 " + num_text(9e-5f) + " m）。");
    EXPECT_EQ(t.log().back(),
              "   警告   ********** 管網番号 1 が収束しません  計算精度  (Σh) = ｜" +
                  num_text(9e-5f) + "｜ **********");
    // The sum stops getting smaller after the first round: the rounds end
    // when 50000 more have not halved it.
    EXPECT_EQ(t.st.corr_count, 50001.0f);
}

// A pipe of the loop without flow (a design flow rounded to 0) is balanced
// with the others.
TEST(LoopCorrection, APipeWithoutFlowIsBalancedToo) {
    loops t(0.0001f);
    t.st.lp_flow(2, 2) = 0;
    EXPECT_NO_THROW(balance_loops(t.st));
    EXPECT_LT(std::fabs(t.loss_sum(2)), 0.0005);
    EXPECT_LT(std::fabs(t.loss_sum(3)), 0.0005);
    EXPECT_NE(t.st.lp_flow(2, 2), 0.0);
}

// A budget of correction rounds (what a design candidate may take) ends the
// rounds when it is spent, naming the loop still open; a budget large enough
// is counted down by the rounds taken.
TEST(LoopCorrection, ARoundBudgetEndsTheRoundsWhenSpent) {
    loops spent(0.0001f);
    spent.st.round_budget = 2;
    const std::string cause = die_cause([&] { balance_loops(spent.st); });
    EXPECT_TRUE(cause.starts_with("管網 2 の計算が収束しません")) << cause;
    EXPECT_EQ(spent.st.corr_count, 2.0f);
    EXPECT_EQ(spent.st.round_budget, 0);

    loops enough(0.0001f);
    enough.st.round_budget = 1000;
    EXPECT_NO_THROW(balance_loops(enough.st));
    EXPECT_GT(enough.st.corr_count, 2.0f);
    EXPECT_EQ(enough.st.round_budget, 1000 - static_cast<long long>(enough.st.corr_count));
}

TEST(LoopCorrection, ASumOfLossesEqualToTheToleranceEndsTheRounds) {
    // An open path stays at 9e-5 m: a tolerance of exactly that is reached
    // after one round.
    loops t(9e-5f, "1,A,B\nE\n");
    EXPECT_NO_THROW(balance_loops(t.st));
    EXPECT_EQ(t.st.loop_err(1), 9e-5f);
    EXPECT_EQ(t.st.corr_count, 1.0f);
}

}  // namespace
}  // namespace kanmo
