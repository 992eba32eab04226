// Loop correction (Hardy Cross): balances the flows around the closed loops
// until the head-loss sum of every closed loop is within the tolerance.
//
// A round computes the loss of every loop pipe and its running sum along the
// loop, the flow correction of every closed loop, ΔQ = −Σh / (1.85 × Σ(h/Q)),
// and applies it to the loop's pipes; a pipe shared with a later loop also
// takes that loop's correction with the opposite sign, and every later
// position of a shared section takes the negated flow of its first position.
// The loops are taken in order: rounds are made while the current loop is
// outside the tolerance, then the next loop is looked at.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "data/run_state.h"
#include "output/progress_log.h"
#include "solver/arith.h"
#include "solver/solver.h"

namespace kanmo {

namespace {

// Rounds one solve may make before the network is taken as not converging.
// Converging networks of the largest size the data file allows (400 nodes,
// 1000 loop-list fields, about 660 loop positions) settle within a few
// hundred rounds; the slowest case met is a very small pipe shared by two
// loops, whose flow moves by the difference of two nearly equal corrections,
// and it needs somewhat over 15,000 rounds.  200,000 leaves a margin of more
// than ten times that, and since a round of the largest network costs about
// 50 microseconds the bound is reached within about ten seconds instead of
// the run hanging.
constexpr long long k_max_rounds = 200000;

// Rounds in which the sum of losses of the loop being balanced must at least
// halve (from its smallest value so far); otherwise the loop is taken as not
// converging either.  A converging loop halves its sum far more often, also
// when a very small pipe shared by two loops slows it down: two loops sharing
// a 3 mm pipe converge after about 67,000 rounds and halve within every
// 50,000, a 2 mm pipe needs about 196,000 rounds in all.  One that cannot
// converge (a tolerance below what it can reach, a pipe without data, absurd
// pipe data) repeats or wanders, and would otherwise take the whole round
// bound, many seconds on a large network.
constexpr long long k_stall_rounds = 50000;

// Loss pass: the loss of every pipe (shared sections from their first
// position), the running sums and the convergence value of every loop.
void loss_pass(run_state& st) {
    for (int L = 1; L <= st.loop_count; ++L) {
        const int np = turns(st.loop_pipes(L));
        for (int j = 1; j <= np; ++j) {
            const int m = st.lp_prev_loop(L, j);
            if (m != 0) {
                const int l = st.lp_prev_pos(L, j);
                st.lp_loss(L, j) = -st.lp_loss(m, l);
                st.lp_flow(L, j) = -st.lp_flow(m, l);
            } else {
                st.lp_loss(L, j) = pipe_loss(st, L, j);
            }
            st.lp_cum_h(L, j) =
                f32(static_cast<double>(st.lp_cum_h(L, j - 1)) + st.lp_loss(L, j), "loss sum");
        }
        // A list of one name has no pipe: its loss sum is that of position 0,
        // 0, and it needs no correction.
        if (st.loop_open(L) == 1)
            st.loop_err(L) = 9e-5f;
        else
            st.loop_err(L) = std::fabs(st.lp_cum_h(L, np));
        if (st.cond.show_progress != 0)
            mesout_line(st, "修正回数  = " + num_text(st.corr_count) + "  管網番号 = " +
                                num_text(st.loop_no(L)) + "  計算精度  (Σh) = ｜" +
                                num_text(st.loop_err(L)) + "｜");
    }
}

// Correction pass: ΔQ of every closed loop.
void correction_pass(run_state& st) {
    for (int L = 1; L <= st.loop_count; ++L) {
        const int np = turns(st.loop_pipes(L));
        const bool closed = st.loop_open(L) != 1;
        for (int j = 1; j <= np; ++j) {
            if (st.lp_flow(L, j) == 0) st.lp_flow(L, j) = 1e-15;
            if (!closed) continue;
            st.lp_hq(L, j) = f32(st.lp_loss(L, j) / st.lp_flow(L, j) / 1000, "h/Q");
            st.lp_cum_hq(L, j) =
                f32(static_cast<double>(st.lp_cum_hq(L, j - 1)) + st.lp_hq(L, j), "h/Q sum");
        }
        if (!closed || np == 0) continue;
        st.loop_shq(L) = st.lp_cum_hq(L, np);
        if (st.loop_shq(L) == 0) st.loop_shq(L) = 1e-15f;
        st.loop_dq(L) = f32(-static_cast<double>(st.lp_cum_h(L, np)) /
                                (1.85 * static_cast<double>(st.loop_shq(L))) / 1000,
                            "flow correction");
    }
}

// Update pass: the corrections applied to the closed loops' pipes.
void update_pass(run_state& st) {
    for (int L = 1; L <= st.loop_count; ++L) {
        if (st.loop_open(L) == 1) continue;
        for (int j = 1; j <= turns(st.loop_pipes(L)); ++j) {
            const int m = st.lp_prev_loop(L, j);
            if (m != 0) {
                st.lp_flow(L, j) = -st.lp_flow(m, st.lp_prev_pos(L, j));
                continue;
            }
            const int later = st.lp_next_loop(L, j);
            if (later != 0)
                st.lp_flow(L, j) = fin(st.lp_flow(L, j) + st.loop_dq(L) - st.loop_dq(later), "flow");
            else
                st.lp_flow(L, j) = fin(st.lp_flow(L, j) + st.loop_dq(L), "flow");
        }
    }
}

void create_work_tables(run_state& st) {
    const long long nl = st.loop_count;
    const long long mp = turns(st.loop_maxpipe);
    st.loop_err.create(nl);
    st.loop_dq.create(nl);
    st.loop_shq.create(nl);
    st.lp_hq.create(nl, mp);
    st.lp_cum_hq.create(nl, mp);
    st.lp_cum_h.create(nl, mp);
    st.lp_vel.create(nl, mp);
    st.lp_grad.create(nl, mp);
}

}  // namespace

void balance_loops(run_state& st) {
    create_work_tables(st);
    for (int L = 1; L <= st.loop_count; ++L) st.loop_err(L) = 10;
    long long rounds = 0;
    for (int L0 = 1; L0 <= st.loop_count; ++L0) {
        float best = std::numeric_limits<float>::infinity();
        float mark = best;  // the smallest sum when the current window began
        long long stalled = 0;
        while (st.loop_err(L0) > st.cond.conv_tol) {
            if (rounds == k_max_rounds || stalled == k_stall_rounds) {
                mesout_warn(st, "   警告   ********** 管網番号 " + num_text(st.loop_no(L0)) +
                                    " が収束しません  計算精度  (Σh) = ｜" +
                                    num_text(st.loop_err(L0)) + "｜ **********");
                throw die_error(
                    "loop correction: loop " + num_text(st.loop_no(L0)) + " does not converge " +
                    (rounds == k_max_rounds
                         ? "after " + std::to_string(k_max_rounds) + " rounds"
                         : "(its sum of losses did not halve in " +
                               std::to_string(k_stall_rounds) + " rounds)") +
                    " (last sum of losses " + num_text(st.loop_err(L0)) + " m)");
            }
            ++rounds;
            st.corr_count = st.corr_count + 1;
            loss_pass(st);
            correction_pass(st);
            update_pass(st);
            best = std::min(best, st.loop_err(L0));
            if (best <= mark / 2) {
                mark = best;
                stalled = 0;
            } else {
                ++stalled;
            }
        }
    }
}

}  // namespace kanmo
