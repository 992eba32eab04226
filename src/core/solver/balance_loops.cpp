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
#include <vector>

#include "data/run_state.h"
#include "output/progress_log.h"
#include "solver/arith.h"
#include "solver/head_loss.h"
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

// A solve repeats the same three passes over the same positions with the
// same pipe data, so what does not change within it is laid out once: for
// every loop its rows of the tables (checked once, over 0..loop_pipes), and
// for every position the constant terms of its loss and where it takes its
// flow or second correction from.

// One loop position.
struct pos_plan {
    loss_terms terms;
    const double* first_loss = nullptr;  // the section's first position in an earlier loop
    const double* first_flow = nullptr;  //   (lp_prev_loop, lp_prev_pos); null: none
    const float* later_dq = nullptr;     // loop_dq of the first later loop on the section
};

// One loop: its rows, from position 0.
struct loop_plan {
    int np = 0;         // positions 1..np
    bool open = false;  // loop_open = 1: an open path, never corrected
    size_t first = 0;   // its position 1 in solve_plan::pos
    double* loss = nullptr;
    double* flow = nullptr;
    float* cum_h = nullptr;
    float* hq = nullptr;
    float* cum_hq = nullptr;
    float* vel = nullptr;
};

struct solve_plan {
    std::vector<loop_plan> loops;  // loop L at L - 1
    std::vector<pos_plan> pos;
    float* err = nullptr;  // loop_err, loop_shq, loop_dq from loop 1
    float* shq = nullptr;
    float* dq = nullptr;
};

solve_plan make_plan(run_state& st) {
    solve_plan plan;
    const int nl = st.loop_count;
    if (nl < 1) return plan;
    plan.err = st.loop_err.span(1, nl);
    plan.shq = st.loop_shq.span(1, nl);
    plan.dq = st.loop_dq.span(1, nl);
    plan.loops.resize(static_cast<size_t>(nl));
    for (int L = 1; L <= nl; ++L) {
        loop_plan& lp = plan.loops[static_cast<size_t>(L - 1)];
        lp.np = turns(st.loop_pipes(L));
        lp.open = st.loop_open(L) == 1;
        lp.first = plan.pos.size();
        lp.loss = st.lp_loss.span(L, 0, lp.np);
        lp.flow = st.lp_flow.span(L, 0, lp.np);
        lp.cum_h = st.lp_cum_h.span(L, 0, lp.np);
        lp.hq = st.lp_hq.span(L, 0, lp.np);
        lp.cum_hq = st.lp_cum_hq.span(L, 0, lp.np);
        lp.vel = st.lp_vel.span(L, 0, lp.np);
        for (int j = 1; j <= lp.np; ++j) {
            pos_plan p;
            const int m = st.lp_prev_loop(L, j);
            if (m != 0) {
                const int l = st.lp_prev_pos(L, j);
                p.first_loss = &st.lp_loss(m, l);
                p.first_flow = &st.lp_flow(m, l);
            } else {
                p.terms = pipe_loss_terms(st, L, j);
            }
            const int later = st.lp_next_loop(L, j);
            if (later != 0) p.later_dq = &st.loop_dq(later);
            plan.pos.push_back(p);
        }
    }
    return plan;
}

// Loss pass: the loss of every pipe (shared sections from their first
// position), the running sums and the convergence value of every loop.
void loss_pass(run_state& st, const solve_plan& plan) {
    for (int L = 1; L <= st.loop_count; ++L) {
        const loop_plan& lp = plan.loops[static_cast<size_t>(L - 1)];
        const pos_plan* pos = plan.pos.data() + lp.first;  // position j at pos[j - 1]
        for (int j = 1; j <= lp.np; ++j) {
            const pos_plan& p = pos[j - 1];
            if (p.first_loss) {
                lp.loss[j] = -*p.first_loss;
                lp.flow[j] = -*p.first_flow;
            } else {
                lp.loss[j] = pipe_loss_with(p.terms, lp.flow[j], lp.vel[j]);
            }
            lp.cum_h[j] = f32(static_cast<double>(lp.cum_h[j - 1]) + lp.loss[j], "loss sum");
        }
        // A list of one name has no pipe: its loss sum is that of position 0,
        // 0, and it needs no correction.
        float& err = plan.err[L - 1];
        if (lp.open)
            err = 9e-5f;
        else
            err = std::fabs(lp.cum_h[lp.np]);
        if (st.cond.show_progress != 0)
            mesout_line(st, "修正回数  = " + num_text(st.corr_count) +
                                "  管網番号 = " + num_text(st.loop_no(L)) +
                                "  計算精度  (Σh) = ｜" + num_text(st.loop_err(L)) + "｜");
    }
}

// Correction pass: ΔQ of every closed loop.
void correction_pass(run_state& st, const solve_plan& plan) {
    for (int L = 1; L <= st.loop_count; ++L) {
        const loop_plan& lp = plan.loops[static_cast<size_t>(L - 1)];
        const int np = lp.np;
        const bool closed = !lp.open;
        for (int j = 1; j <= np; ++j) {
            if (lp.flow[j] == 0) lp.flow[j] = 1e-15;
            if (!closed) continue;
            lp.hq[j] = f32(lp.loss[j] / lp.flow[j] / 1000, "h/Q");
            lp.cum_hq[j] = f32(static_cast<double>(lp.cum_hq[j - 1]) + lp.hq[j], "h/Q sum");
        }
        if (!closed || np == 0) continue;
        float& shq = plan.shq[L - 1];
        shq = lp.cum_hq[np];
        if (shq == 0) shq = 1e-15f;
        plan.dq[L - 1] =
            f32(-static_cast<double>(lp.cum_h[np]) / (1.85 * static_cast<double>(shq)) / 1000,
                "flow correction");
    }
}

// Update pass: the corrections applied to the closed loops' pipes.
void update_pass(run_state& st, const solve_plan& plan) {
    for (int L = 1; L <= st.loop_count; ++L) {
        const loop_plan& lp = plan.loops[static_cast<size_t>(L - 1)];
        if (lp.open) continue;
        const pos_plan* pos = plan.pos.data() + lp.first;
        const float dq = plan.dq[L - 1];
        for (int j = 1; j <= lp.np; ++j) {
            const pos_plan& p = pos[j - 1];
            if (p.first_flow) {
                lp.flow[j] = -*p.first_flow;
                continue;
            }
            if (p.later_dq)
                lp.flow[j] = fin(lp.flow[j] + dq - *p.later_dq, "flow");
            else
                lp.flow[j] = fin(lp.flow[j] + dq, "flow");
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
    const solve_plan plan = make_plan(st);
    long long rounds = 0;
    for (int L0 = 1; L0 <= st.loop_count; ++L0) {
        float best = std::numeric_limits<float>::infinity();
        float mark = best;  // the smallest sum when the current window began
        long long stalled = 0;
        while (st.loop_err(L0) > st.cond.conv_tol) {
            if (rounds == k_max_rounds || stalled == k_stall_rounds || st.round_budget == 0) {
                mesout_warn(st, "   警告   ********** 管網番号 " + num_text(st.loop_no(L0)) +
                                    " が収束しません  計算精度  (Σh) = ｜" +
                                    num_text(st.loop_err(L0)) + "｜ **********");
                throw die_error(cause_id::loop_not_converging,
                                {num_text(st.loop_no(L0)), num_text(st.loop_err(L0))});
            }
            ++rounds;
            if (st.round_budget > 0) --st.round_budget;
            st.corr_count = st.corr_count + 1;
            loss_pass(st, plan);
            correction_pass(st, plan);
            update_pass(st, plan);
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
