// Design flows of a case: the flow of every section for the current load
// case, in m3/s, in the incoming slot of its downstream node.
//
// With flows given per node the given flows are accumulated once.  Otherwise
// the served population is accumulated and turned into a daily domestic flow
// with a peak ratio that depends on the section's loop and on the case; the
// hydrant discharges of a fire case and the miscellaneous water are
// accumulated in turn, and the three daily volumes are added and converted
// to m3/s.
#include <cmath>

#include "data/run_state.h"
#include "network/flow_accumulation.h"
#include "solver/arith.h"
#include "solver/solver.h"

namespace kanmo {

namespace {

// Accumulates one quantity per node: zero demands become 1e-12 so that every
// computed flow is nonzero.
template <class F>
void accumulate(run_state& st, float kind, F&& quantity) {
    const int nn = turns(st.node_count);
    for (int n = 1; n <= nn; ++n) {
        float q = quantity(n);
        if (q == 0) q = 1e-12f;
        st.node_demand(n) = q;
    }
    reset_flow_slots(st);
    st.acc_kind = kind;
    accumulate_flows(st);
}

// Copies the value of every used incoming slot to the first used outgoing
// slot of the same section (the upstream side of the pipe).
template <class F>
void file_upstream(run_state& st, F&& copy) {
    const int nn = turns(st.node_count);
    for (int n = 1; n <= nn; ++n)
        for (int k = 1; k <= turns(st.node_in(n)); ++k) {
            const long long s = as_index(st.in_sec(n, k));
            const int m = st.sec_up_node(s);
            if (m != 0) copy(n, k, m, st.sec_up_slot(s));
        }
}

template <class F>
void each_in_slot(run_state& st, F&& f) {
    const int nn = turns(st.node_count);
    for (int n = 1; n <= nn; ++n)
        for (int k = 1; k <= turns(st.node_in(n)); ++k) f(n, k);
}

// Peak ratio of every section that lies on a loop or path, by the rule of
// the first loop that lists it.
void peak_ratios(run_state& st) {
    for (int L = 1; L <= st.loop_count; ++L) {
        for (int j = 1; j <= turns(st.loop_pipes(L)); ++j) {
            if (st.lp_prev_loop(L, j) != 0) continue;
            const long long s = as_index(st.lp_sec(L, j));
            const int n = st.sec_down_node(s);
            if (n == 0) continue;
            const int k = st.sec_down_slot(s);
            if (st.case_no == 1 && st.loop_open(L) == 1) {
                // Open path of the normal case: the hourly ratio of the
                // served population, from the last table row down.
                const float served = std::fabs(st.in_flow(n, k));
                for (int r = st.dom.n_pop; r >= 1; --r)
                    if (st.pop(r) <= served) {
                        st.in_ratio(n, k) = st.hour_ratio(r);
                        break;
                    }
            } else if (st.case_no == 1) {
                st.in_ratio(n, k) = st.dom.peak_ratio;
            } else {
                st.in_ratio(n, k) = 1;
            }
        }
    }
}

}  // namespace

void design_flows(run_state& st) {
    if (st.cond.flow_given == 1) {
        accumulate(st, 1, [&](int n) {
            return f32(static_cast<double>(st.case_demand(n, st.case_no)) / 1000, "case_demand");
        });
        return;
    }

    // Population served through every section.
    accumulate(st, 1, [&](int n) {
        return f32(static_cast<double>(st.pop_now(n)) + st.pop_future(n), "population");
    });
    peak_ratios(st);

    // Daily domestic flow at the peak ratio, m3/day to 0.01.
    each_in_slot(st, [&](int n, int k) {
        st.in_pop(n, k) = st.in_flow(n, k);
        const double q = static_cast<double>(st.in_pop(n, k)) * st.dom.unit_supply / 1000 *
                             st.in_ratio(n, k) * 100 +
                         0.5;
        st.in_flow(n, k) = f32(std::floor(fin(q, "domestic flow")) / 100, "domestic flow");
    });
    file_upstream(st, [&](int n, int k, int m, int k2) {
        st.out_flow(m, k2) = st.in_flow(n, k);
        st.out_qdom(m, k2) = st.in_flow(n, k);
        st.out_pop(m, k2) = st.in_pop(n, k);
        st.out_ratio(m, k2) = st.in_ratio(n, k);
    });

    // Supply totals: the flow leaving node 1, and the flows of the nodes
    // with a negative present population.
    st.q_source = 0;
    for (int k = 1; k <= turns(st.node_out(1)); ++k)
        st.q_source = f32(static_cast<double>(st.q_source) + st.out_flow(1, k), "q_source");
    st.q_negpop = 0;
    each_in_slot(st, [&](int n, int k) {
        if (st.pop_now(n) < 0)
            st.q_negpop =
                f32(static_cast<double>(st.q_negpop) + std::fabs(st.in_flow(n, k)), "q_negpop");
    });
    st.q_total = f32(static_cast<double>(st.q_source) + st.q_negpop, "q_total");

    each_in_slot(st, [&](int n, int k) { st.in_qdom(n, k) = st.in_flow(n, k); });

    // Hydrant discharges of a fire case: the nodes of this case and every
    // node with a negative present population.
    if (st.case_no >= 2) {
        accumulate(st, 2, [&](int n) {
            return (st.pop_now(n) < 0 || st.node_case(n) == static_cast<float>(st.case_no))
                       ? st.hydrant_q(n)
                       : 0.0f;
        });
        each_in_slot(st, [&](int n, int k) { st.in_qfire(n, k) = st.in_flow(n, k); });
    } else {
        st.acc_kind = 2;
    }
    if (st.cond.n_misc > 0) {
        accumulate(st, 2, [&](int n) { return st.misc_total(n); });
        each_in_slot(st, [&](int n, int k) { st.in_qmisc(n, k) = st.in_flow(n, k); });
    }
    file_upstream(st, [&](int n, int k, int m, int k2) {
        st.out_qfire(m, k2) = st.in_qfire(n, k);
        st.out_qmisc(m, k2) = st.in_qmisc(n, k);
    });

    // Design flow of every section, m3/s to 0.000001.
    each_in_slot(st, [&](int n, int k) {
        const double q =
            (static_cast<double>(st.in_qdom(n, k)) + st.in_qfire(n, k) + st.in_qmisc(n, k)) /
                86400 * 1000000 +
            0.5;
        st.in_flow(n, k) = f32(std::floor(fin(q, "design flow")) / 1000000, "design flow");
    });

    sum_case_supply(st);
}

}  // namespace kanmo
