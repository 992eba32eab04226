// Heads of a case: ground heights, cumulative head losses from the source,
// hydraulic heads (from the low water level) and static heads (from the high
// water level) at both ends of every loop pipe.
//
// The walk follows the loop list: the first loop starts at the source, and a
// later loop continues from the position of an earlier loop that ends at its
// start node (its link).  A later loop that starts elsewhere starts with
// cumulative loss 0 and static head 0.  With pressure-change points the
// heads, cumulative losses and static heads change at the pipes that lead
// into a point.
#include <cmath>

#include "data/run_state.h"
#include "solver/arith.h"
#include "solver/solver.h"

namespace kanmo {

namespace {

void node_values(run_state& st) {
    for (int L = 1; L <= st.loop_count; ++L)
        for (int j = 1; j <= turns(st.loop_pipes(L)); ++j) {
            const int s = st.lp_start_node(L, j);
            if (s != 0) {
                st.lp_gh_s(L, j) = st.node_gh(s);
                st.lp_nq_s(L, j) = st.node_demand(s);
            }
            const int e = st.lp_end_node(L, j);
            if (e != 0) {
                st.lp_gh_e(L, j) = st.node_gh(e);
                st.lp_nq_e(L, j) = st.node_demand(e);
            }
        }
}

// Cumulative losses (rounded to the millimetre pipe by pipe; the first pipe
// of a linked loop adds its loss unrounded) and hydraulic heads.
void cumulative_losses(run_state& st) {
    const double lwl = st.cond.lwl;
    for (int L = 1; L <= st.loop_count; ++L)
        for (int j = 1; j <= turns(st.loop_pipes(L)); ++j) {
            const int lk = j == 1 ? st.lp_link_loop(L, j) : 0;
            if (lk != 0) {
                st.lp_cum_s(L, j) = st.lp_cum_e(lk, st.lp_link_pos(L, j));
                st.lp_cum_e(L, j) = f32(st.lp_cum_s(L, j) + st.lp_loss(L, j), "cumulative loss");
            } else {
                st.lp_cum_s(L, j) = st.lp_cum_e(L, j - 1);
                st.lp_cum_e(L, j) =
                    f32(st.lp_cum_s(L, j) + round3(fin(st.lp_loss(L, j), "head loss")),
                        "cumulative loss");
            }
            st.lp_head_s(L, j) = f32(lwl - st.lp_cum_s(L, j), "hydraulic head");
            st.lp_head_e(L, j) = f32(lwl - st.lp_cum_e(L, j), "hydraulic head");
        }
}

// Static heads: every position from the previous one, or from its link;
// a booster passes the static head unchanged, a valve sets the wanted head
// downstream of it.  At the first position of a loop the previous static
// head is that of the loop's start: its link's, the high water level for the
// first loop, 0 for a later loop that starts at no earlier loop's node.
void static_heads(run_state& st) {
    const bool points = st.cond.n_press > 0;
    const float hwl = st.cond.hwl;
    for (int L = 1; L <= st.loop_count; ++L)
        for (int j = 1; j <= turns(st.loop_pipes(L)); ++j) {
            st.lp_stat_s(L, j) = hwl;
            st.lp_stat_e(L, j) = hwl;
        }
    for (int L = 1; L <= st.loop_count; ++L)
        for (int j = 1; j <= turns(st.loop_pipes(L)); ++j) {
            const int lk = st.lp_link_loop(L, j);
            const float link_stat = lk != 0 ? st.lp_stat_e(lk, st.lp_link_pos(L, j)) : 0.0f;
            float prev;
            if (j > 1)
                prev = st.lp_stat_e(L, j - 1);
            else if (lk != 0)
                prev = link_stat;
            else
                prev = L == 1 ? hwl : 0.0f;
            const bool marked = points && st.lp_pchg(L, j) == 1;
            if (marked && (st.lp_pchg_s(L, j) > 0 || st.lp_pchg_e(L, j) > 0)) {
                st.lp_stat_s(L, j) = prev;
                st.lp_stat_e(L, j) = prev;
            } else if (lk != 0) {
                st.lp_stat_s(L, j) = link_stat;
                st.lp_stat_e(L, j) = link_stat;
            } else if (marked && st.lp_dir(L, j) == 0) {
                st.lp_stat_s(L, j) = prev;
                st.lp_stat_e(L, j) = -st.lp_pchg_e(L, j);
            } else if (marked && st.lp_dir(L, j) == 1) {
                st.lp_stat_s(L, j) = prev;
            } else if (L == 1 && j == 1) {
                st.lp_stat_s(L, j) = hwl;
                st.lp_stat_e(L, j) = hwl;
            } else {
                st.lp_stat_s(L, j) = st.lp_stat_e(L, j - 1);
                st.lp_stat_e(L, j) = st.lp_stat_s(L, j);
            }
        }
}

}  // namespace

void compute_heads(run_state& st) {
    node_values(st);
    if (st.cond.n_press > 0) set_device_settings(st);
    cumulative_losses(st);
    if (st.cond.n_press > 0) apply_device_heads(st);
    static_heads(st);
}

}  // namespace kanmo
