#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/solver_test_net.h"

namespace kanmo {
namespace {

using test::net_run;

// The path 1 -> A -> B -> C with a branch path A -> D and a path G -> H that
// starts at no earlier list's node.  Losses 2.0, 2.8, 1.0 along the first
// path (head 45.2 m at B from the low water level 50 m), 1.5 on A -> D and
// 0.5 on G -> H.
const std::string k_nodes =
    "1,A,,,100,0,0,10,0,0,0,1\n"
    "A,B,D,,100,100,0,10,10,0,1,2\n"
    "B,C,,,100,0,0,10,0,0,1,1\n"
    "C,,,,0,0,0,0,0,0,1,0\n"
    "D,,,,0,0,0,0,0,0,1,0\n"
    "G,H,,,100,0,0,10,0,0,0,1\n"
    "H,,,,0,0,0,0,0,0,1,0\n"
    "E,,,,0,0,0,0,0,0,0,0\n";
const std::string k_loops = "1,A,B,C\n\nA,D\n\nG,H\nE\n";
const std::string k_attrs =
    "1,0,0,0,0,0\nA,0,0,0,0,0\nB,0,0,0,0,0\nC,0,0,0,0,0\nD,0,0,0,0,0\nG,0,0,0,0,0\nH,0,0,0,0,0\n";

struct points : net_run {
    // `rows`: the point table, "name,setting" per line.
    explicit points(const std::string& rows, int n_press = 1) {
        st.cond.n_press = n_press;
        load(k_nodes, k_loops, k_attrs, "*\n" + rows);
        begin_case(1);
        head_tables();
        mark_device_pipes(st);
        const std::vector<std::vector<double>> losses = {{2.0, 2.8, 1.0}, {1.5}, {0.5}};
        for (size_t L = 0; L < losses.size(); ++L)
            for (size_t j = 0; j < losses[L].size(); ++j)
                st.lp_loss(static_cast<long long>(L + 1), static_cast<long long>(j + 1)) =
                    losses[L][j];
        compute_heads(st);
    }
};

TEST(PressureChange, ValveOnAPath) {
    points t("B,-40\n");
    auto& s = t.st;
    EXPECT_EQ(s.lp_pchg(1, 2), 1.0f);
    EXPECT_EQ(s.lp_pchg_e(1, 2), -40.0f);
    // The second walk: the valve brings B down to 40 m; the pipes behind it
    // start from there.
    EXPECT_FLOAT_EQ(s.lp_head_s(1, 2), 48.0f);
    EXPECT_FLOAT_EQ(s.lp_head_e(1, 2), 40.0f);
    EXPECT_FLOAT_EQ(s.lp_head_s(1, 3), 40.0f);
    EXPECT_FLOAT_EQ(s.lp_head_e(1, 3), 39.0f);
    // The change is the whole difference across the pipe A -> B.
    EXPECT_FLOAT_EQ(s.lp_pchg_dh(1, 2), 8.0f);
    EXPECT_FLOAT_EQ(s.lp_cum_e(1, 2), 10.0f);
    EXPECT_FLOAT_EQ(s.lp_stat_s(1, 2), 55.0f);
    EXPECT_FLOAT_EQ(s.lp_stat_e(1, 2), 40.0f);
    EXPECT_FLOAT_EQ(s.lp_stat_e(1, 3), 40.0f);

    log_device_table(s);
    const auto& log = t.log();
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[log.size() - 6], "");
    EXPECT_EQ(log[log.size() - 5], " 節点                        一次圧    二次圧    増減圧    ");
    EXPECT_EQ(log[log.size() - 3], "  B     減　圧　弁　　　     48.000    40.000    -8.000");
    EXPECT_EQ(t.p.prompts.back(), "処理を続行しますか。");

    label_device_pipes(s);
    EXPECT_FLOAT_EQ(s.lp_pchg_dh(1, 2), -8.0f);
    EXPECT_EQ(s.lp_pchg_label(1, 2), "  減圧弁 = ");
    EXPECT_EQ(s.lp_pchg_label(1, 1), "");
}

// A point of 0 m at C, which a later list starts from walking C -> B against
// the pipe: the list goes on from what the valve at B left at C (cumulative
// loss 11 m there), not from the plain walk's 5.8 m.
TEST(PressureChange, AZeroPointAtTheStartOfAListWalkedBack) {
    net_run t;
    t.st.cond.n_press = 2;
    t.load(k_nodes, "1,A,B,C\n\nA,D\n\nG,H\n\nC,B\nE\n", k_attrs, "*\nB,-40\nC,0\n");
    t.begin_case(1);
    t.head_tables();
    mark_device_pipes(t.st);
    const std::vector<std::vector<double>> losses = {{2.0, 2.8, 1.0}, {1.5}, {0.5}, {0.7}};
    for (size_t L = 0; L < losses.size(); ++L)
        for (size_t j = 0; j < losses[L].size(); ++j)
            t.st.lp_loss(static_cast<long long>(L + 1), static_cast<long long>(j + 1)) =
                losses[L][j];
    compute_heads(t.st);
    ASSERT_EQ(t.st.lp_dir(4, 1), 1.0f);
    EXPECT_EQ(t.st.lp_pchg(4, 1), 1.0f);
    EXPECT_FLOAT_EQ(t.st.lp_cum_e(1, 3), 11.0f);
    EXPECT_FLOAT_EQ(t.st.lp_cum_e(4, 1), 11.7f);
    // C's point changes no head: 1 m of friction behind the valve's 40 m.
    EXPECT_FLOAT_EQ(t.st.lp_head_e(1, 3), 39.0f);
    // Neither pipe into C is a device in the device table: B's valve alone.
    log_device_table(t.st);
    const auto& log = t.log();
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[log.size() - 4], "                               (m)       (m)       (m)     ");
    EXPECT_EQ(log[log.size() - 3], "  B     減　圧　弁　　　     48.000    40.000    -8.000");
    EXPECT_EQ(log[log.size() - 2], "");
    // The point of 0 m at C is neither a booster nor a valve in the route table.
    label_device_pipes(t.st);
    EXPECT_EQ(t.st.lp_pchg(1, 3), 1.0f);
    EXPECT_EQ(t.st.lp_pchg_label(1, 3), "");
    EXPECT_EQ(t.st.lp_pchg_label(1, 2), "  減圧弁 = ");
    EXPECT_FLOAT_EQ(t.st.lp_pchg_dh(1, 3), 1.0f);
}

// Valves at B (40 m) and C (30 m) on the first path, and a later list that
// starts at C walking C -> B against the pipe, through C's valve: it starts
// from the heads and the cumulative loss the valves left at C.
TEST(PressureChange, AValveAtTheStartOfAListWalkedBack) {
    net_run t;
    t.st.cond.n_press = 2;
    t.load(k_nodes, "1,A,B,C\n\nA,D\n\nG,H\n\nC,B\nE\n", k_attrs, "*\nB,-40\nC,-30\n");
    t.begin_case(1);
    t.head_tables();
    mark_device_pipes(t.st);
    const std::vector<std::vector<double>> losses = {{2.0, 2.8, 1.0}, {1.5}, {0.5}, {0.7}};
    for (size_t L = 0; L < losses.size(); ++L)
        for (size_t j = 0; j < losses[L].size(); ++j)
            t.st.lp_loss(static_cast<long long>(L + 1), static_cast<long long>(j + 1)) =
                losses[L][j];
    compute_heads(t.st);
    const run_state& s = t.st;
    ASSERT_EQ(s.lp_dir(4, 1), 1.0f);
    // The path: 48 m at A, 40 m behind B's valve, 30 m behind C's; the
    // cumulative loss takes each valve's change: 2 + 8 + 10 m.
    EXPECT_FLOAT_EQ(s.lp_head_e(1, 2), 40.0f);
    EXPECT_FLOAT_EQ(s.lp_head_e(1, 3), 30.0f);
    EXPECT_FLOAT_EQ(s.lp_cum_e(1, 3), 20.0f);
    // The list walked back starts at C with 30 m and 20 m of loss.
    EXPECT_FLOAT_EQ(s.lp_head_s(4, 1), 30.0f);
    EXPECT_FLOAT_EQ(s.lp_cum_s(4, 1), 20.0f);
    // Its valve is set to the 30 m it starts from: no change across it, and
    // the static head is C's 30 m on both ends.
    EXPECT_FLOAT_EQ(s.lp_head_e(4, 1), 30.0f);
    EXPECT_EQ(s.lp_stat_s(4, 1), 30.0f);
    EXPECT_EQ(s.lp_stat_e(4, 1), 30.0f);
    // The unlinked list G -> H keeps its own start.
    EXPECT_EQ(s.lp_cum_s(3, 1), 0.0f);
}

TEST(PressureChange, BoosterOnAPath) {
    points t("B,60\n");
    auto& s = t.st;
    EXPECT_FLOAT_EQ(s.lp_head_e(1, 2), 60.0f);
    EXPECT_FLOAT_EQ(s.lp_head_e(1, 3), 59.0f);
    EXPECT_FLOAT_EQ(s.lp_pchg_dh(1, 2), 12.0f);
    // The cumulative loss starts again at the booster pipe with its own loss.
    EXPECT_EQ(s.lp_cum_s(1, 2), 0.0f);
    EXPECT_EQ(s.lp_cum_e(1, 2), 2.8f);
    EXPECT_FLOAT_EQ(s.lp_cum_e(1, 3), 3.8f);
    // The static head passes the booster unchanged.
    EXPECT_EQ(s.lp_stat_e(1, 2), 55.0f);
    log_device_table(s);
    EXPECT_EQ(t.log()[t.log().size() - 3],
              "  B     ブ-スタ-ポンプ       48.000    60.000    12.000");
    label_device_pipes(s);
    EXPECT_EQ(s.lp_pchg_label(1, 2), "  ブ-スタ-ポンプ = ");
}

TEST(PressureChange, TheLastOfTwoPointsWithOneNameCounts) {
    // B named twice: the later row's setting is the one the path takes, in
    // either order of the two settings.
    struct two_points {
        const char* rows;
        float setting, head_c;
    };
    for (const two_points& c :
         {two_points{"B,-40\nB,-30\n", -30, 29}, two_points{"B,-30\nB,-40\n", -40, 39}}) {
        points t(c.rows, 2);
        EXPECT_EQ(t.st.lp_pchg_e(1, 2), c.setting) << c.rows;
        EXPECT_FLOAT_EQ(t.st.lp_head_e(1, 2), -c.setting) << c.rows;
        EXPECT_FLOAT_EQ(t.st.lp_head_e(1, 3), c.head_c) << c.rows;
        EXPECT_FLOAT_EQ(t.st.lp_pchg_dh(1, 2), 48.0f + c.setting) << c.rows;
    }
}

TEST(PressureChange, BoosterOnTheFirstPipeOfABranchPath) {
    // The branch A -> D starts at the end of the first pipe of list 1: the
    // booster at D raises its head from A's 48 m to 60 m, and the static head
    // passes it from A, not from 0.
    points t("D,60\n");
    auto& s = t.st;
    EXPECT_FLOAT_EQ(s.lp_head_s(2, 1), 48.0f);
    EXPECT_FLOAT_EQ(s.lp_head_e(2, 1), 60.0f);
    EXPECT_FLOAT_EQ(s.lp_pchg_dh(2, 1), 12.0f);
    EXPECT_EQ(s.lp_cum_s(2, 1), 0.0f);
    EXPECT_EQ(s.lp_cum_e(2, 1), 1.5f);
    EXPECT_EQ(s.lp_stat_s(2, 1), 55.0f);
    EXPECT_EQ(s.lp_stat_e(2, 1), 55.0f);
}

TEST(PressureChange, BoosterAtTheSourcePipe) {
    // A booster at A, on the first pipe of the first list: the head before
    // it is the low water level, the static head the high water level.
    points t("A,60\n");
    auto& s = t.st;
    EXPECT_FLOAT_EQ(s.lp_head_s(1, 1), 50.0f);
    EXPECT_FLOAT_EQ(s.lp_head_e(1, 1), 60.0f);
    EXPECT_FLOAT_EQ(s.lp_pchg_dh(1, 1), 10.0f);
    EXPECT_EQ(s.lp_stat_s(1, 1), 55.0f);
    EXPECT_EQ(s.lp_stat_e(1, 1), 55.0f);
    // The list behind it continues from 60 m.
    EXPECT_FLOAT_EQ(s.lp_head_s(1, 2), 60.0f);
}

TEST(PressureChange, LaterUnlinkedListKeepsItsPlainHeads) {
    points t("B,-40\n");
    EXPECT_EQ(t.st.lp_head_s(3, 1), 50.0f);
    EXPECT_FLOAT_EQ(t.st.lp_head_e(3, 1), 49.5f);
    EXPECT_EQ(t.st.lp_stat_s(3, 1), 0.0f);
}

TEST(PressureChange, ValvesOnAClosedLoopShareTheFirstSetting) {
    // Closed loop 1 -> C -> D -> 1 (the node table holds 1 -> D): valves at
    // C (-40 m) and D (-35 m); the walk meets C first.
    net_run t;
    t.st.cond.n_press = 2;
    t.load(
        "1,C,D,,100,100,0,10,10,0,0,2\nC,D,,,100,0,0,10,0,0,1,1\nD,,,,0,0,0,0,0,0,2,0\n"
        "E,,,,0,0,0,0,0,0,0,0\n",
        "1,C,D,1\nE\n", "1,0,0,0,0,0\nC,0,0,0,0,0\nD,0,0,0,0,0\n", "*\nC,-40\nD,-35\n");
    t.begin_case(1);
    t.head_tables();
    mark_device_pipes(t.st);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(t.st.lp_pchg(1, j), 1.0f) << j;
    t.st.lp_loss(1, 1) = 1.0;
    t.st.lp_loss(1, 2) = 0.5;
    t.st.lp_loss(1, 3) = -1.5;
    compute_heads(t.st);
    EXPECT_EQ(t.st.pchg_head(1), -40.0f);
    EXPECT_EQ(t.st.pchg_head(2), -40.0f);
    EXPECT_EQ(t.st.lp_pchg_e(1, 2), -40.0f);
    EXPECT_EQ(t.st.lp_pchg_s(1, 3), -40.0f);
    // One head change for the closed loops, from the last marked pipe walked
    // forward: 48.5 m at D less the wanted 40 m.
    EXPECT_FLOAT_EQ(t.st.pchg_dh_closed, 8.5f);
    // The second walk: D's pipe 1 -> D is walked against the node table's
    // direction, from D at 40 m back up through the valve to 1.
    EXPECT_FLOAT_EQ(t.st.lp_head_s(1, 3), 40.0f);
    EXPECT_FLOAT_EQ(t.st.lp_head_e(1, 3), 48.5f);
    EXPECT_FLOAT_EQ(t.st.lp_pchg_dh(1, 3), 8.5f);
    EXPECT_FLOAT_EQ(t.st.lp_cum_s(1, 3), 1.5f);
    // Static heads: C's valve sets 40 m behind it, D's holds it, and the walk
    // back from D ends at the source 1, whose static head stays the high
    // water level.
    EXPECT_EQ(t.st.lp_stat_e(1, 1), 40.0f);
    EXPECT_EQ(t.st.lp_stat_s(1, 3), 40.0f);
    EXPECT_EQ(t.st.lp_stat_e(1, 3), 55.0f);
    log_device_table(t.st);
    const auto& log = t.log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3], "  D     減　圧　弁 　　      48.500    40.000    -8.500");
}

// The closed loop 1 -> C -> D -> 1 again, with boosters at C (60 m) and D
// (55 m): both take C's 60 m, and the one head change, 60 m less D's 48.5 m
// of the plain walk, is added at every pipe into a point.  Walked back
// through D's booster, the walk loses that change again on its way to 1.
TEST(PressureChange, BoostersOnAClosedLoopShareTheFirstSetting) {
    net_run t;
    t.st.cond.n_press = 2;
    t.load(
        "1,C,D,,100,100,0,10,10,0,0,2\nC,D,,,100,0,0,10,0,0,1,1\nD,,,,0,0,0,0,0,0,2,0\n"
        "E,,,,0,0,0,0,0,0,0,0\n",
        "1,C,D,1\nE\n", "1,0,0,0,0,0\nC,0,0,0,0,0\nD,0,0,0,0,0\n", "*\nC,60\nD,55\n");
    t.begin_case(1);
    t.head_tables();
    mark_device_pipes(t.st);
    t.st.lp_loss(1, 1) = 1.0;
    t.st.lp_loss(1, 2) = 0.5;
    t.st.lp_loss(1, 3) = -1.5;
    compute_heads(t.st);
    EXPECT_EQ(t.st.pchg_head(2), 60.0f);
    EXPECT_EQ(t.st.lp_pchg_s(1, 3), 60.0f);
    EXPECT_FLOAT_EQ(t.st.pchg_dh_closed, 11.5f);
    // Per pipe: heads at both ends, the whole change across it, cumulative
    // losses (0 again at each booster) and static heads (passed unchanged).
    struct pos {
        float head_s, head_e, dh, cum_s, cum_e, stat_s, stat_e;
    } const want[] = {
        {50.0f, 60.5f, 10.5f, 0.0f, 1.0f, 55.0f, 55.0f},
        {60.5f, 60.0f, 0.5f, 0.0f, 0.5f, 55.0f, 55.0f},
        {60.0f, 48.5f, 11.5f, 0.0f, 0.0f, 55.0f, 55.0f},
    };
    for (int j = 1; j <= 3; ++j) {
        const pos& w = want[j - 1];
        EXPECT_FLOAT_EQ(t.st.lp_head_s(1, j), w.head_s) << j;
        EXPECT_FLOAT_EQ(t.st.lp_head_e(1, j), w.head_e) << j;
        EXPECT_FLOAT_EQ(t.st.lp_pchg_dh(1, j), w.dh) << j;
        EXPECT_FLOAT_EQ(t.st.lp_cum_s(1, j), w.cum_s) << j;
        EXPECT_FLOAT_EQ(t.st.lp_cum_e(1, j), w.cum_e) << j;
        EXPECT_FLOAT_EQ(t.st.lp_stat_s(1, j), w.stat_s) << j;
        EXPECT_FLOAT_EQ(t.st.lp_stat_e(1, j), w.stat_e) << j;
    }
    // The pipe walked back is listed at its entry node D, its heads in the
    // direction of the table.
    log_device_table(t.st);
    const auto& log = t.log();
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[log.size() - 5], "  C     ブ-スタ-ポンプ       50.000    60.500    10.500");
    EXPECT_EQ(log[log.size() - 4], "  D     ブ-スタ-ポンプ       60.500    60.000     0.500");
    EXPECT_EQ(log[log.size() - 3], "  D     ブ-スタ-ポンプ       48.500    60.000    11.500");
    label_device_pipes(t.st);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(t.st.lp_pchg_label(1, j), "  ブ-スタ-ポンプ = ") << j;
        EXPECT_GT(t.st.lp_pchg_dh(1, j), 0.0f) << j;
    }
}

// A device on the first pipe of the list G -> H, which starts at no earlier
// list's node: the static head before it is 0, not the high water level.
TEST(PressureChange, DeviceOnTheFirstPipeOfAnUnlinkedList) {
    struct device_case {
        const char* rows;
        float stat_s, stat_e;
    };
    for (const device_case& c : {device_case{"H,60\n", 0, 0}, device_case{"H,-40\n", 0, 40}}) {
        points t(c.rows);
        EXPECT_EQ(t.st.lp_pchg(3, 1), 1.0f) << c.rows;
        EXPECT_EQ(t.st.lp_stat_s(3, 1), c.stat_s) << c.rows;
        EXPECT_EQ(t.st.lp_stat_e(3, 1), c.stat_e) << c.rows;
    }
}

}  // namespace
}  // namespace kanmo
