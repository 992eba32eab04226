// Flow accumulation: pushes the quantity of every node up the network, from
// the far ends towards the supply node 1, until node 1 delivers the total.
//
// A pass visits the nodes from the last row to the first.  Each node splits
// its own demand plus what its outgoing pipes carry among its incoming pipes
// by fixed shares, and hands each share to the upstream node's slot of the
// same section.  A node whose downstream flows are not all known yet waits
// for a later pass.
//
// The passes end when node 1 delivers the total demand.  They also end when
// a whole pass changes no slot: the flows are then final, and node 1 cannot
// deliver more.  If what it delivers falls short of the total by no more
// than the rounding of the 32-bit sums explains, the run goes on as if the
// total had been reached; otherwise some water cannot reach node 1 (a demand
// at node 1 itself, a node whose in/out combination has no split, a second
// supply, a sub-sum of exactly 0) and the run ends with a warning naming such
// a node.  In a network whose pipes form no circuit every flow is final after
// as many passes as there are nodes; flows still changing after that circulate
// without reaching node 1 and end the run the same way.
#include <cmath>
#include <string>

#include "data/run_state.h"
#include "network/flow_accumulation.h"
#include "output/progress_log.h"
#include "solver/arith.h"

namespace kanmo {

namespace {

// Sets an in_flow slot; true when the value changed.
bool set_in(run_state& st, int i, int k, double v) {
    const float f = f32(v, "in_flow");
    float& slot = st.in_flow(i, k);
    if (slot == f) return false;
    slot = f;
    return true;
}

// The split of step 4: the node's incoming slots from its demand and its
// outgoing flows, by the first row of the share table that fits.
bool split(run_state& st, int i) {
    const double d = st.node_demand(i);
    const float out = st.node_out(i);
    const float in = st.node_in(i);
    auto a = [&](int k) { return static_cast<double>(st.out_flow(i, k)); };
    bool ch = false;
    if (out == 0) {
        if (in == 1) {
            ch |= set_in(st, i, 1, d);
        } else if (in == 2) {
            ch |= set_in(st, i, 1, d / 2);
            ch |= set_in(st, i, 2, st.in_flow(i, 1));
        } else if (in == 3) {
            ch |= set_in(st, i, 1, d * 0.3);
            ch |= set_in(st, i, 2, st.in_flow(i, 1));
            ch |= set_in(st, i, 3, d - 2 * static_cast<double>(st.in_flow(i, 1)));
        }
    } else if (out == 1) {
        if (a(1) == 0) return false;
        if (in == 1) {
            ch |= set_in(st, i, 1, d + a(1));
        } else if (in == 2) {
            ch |= set_in(st, i, 1, (d + a(1)) / 2);
            ch |= set_in(st, i, 2, st.in_flow(i, 1));
        } else if (in == 3) {
            ch |= set_in(st, i, 1, (d + a(1)) * 0.3);
            ch |= set_in(st, i, 2, st.in_flow(i, 1));
            ch |= set_in(st, i, 3, d + a(1) - 2 * static_cast<double>(st.in_flow(i, 1)));
        }
    } else if (out == 2) {
        if (a(1) == 0 || a(2) == 0) return false;
        if (in == 1) {
            ch |= set_in(st, i, 1, d + a(1) + a(2));
        } else if (in == 2) {
            ch |= set_in(st, i, 1, (d + a(1) + a(2)) / 2);
            ch |= set_in(st, i, 2, st.in_flow(i, 1));
        }
    } else if (out == 3) {
        if (a(1) == 0 || a(2) == 0 || a(3) == 0) return false;
        if (in == 1) ch |= set_in(st, i, 1, d + a(1) + a(2) + a(3));
    }
    return ch;
}

// Step 5: each incoming pipe's flow reaches every outgoing slot of the same
// section.
bool pass_up(run_state& st, int i) {
    bool ch = false;
    const auto& by_sec = st.six.out_slots_of_sec;
    for (int k = 1; k <= turns(st.node_in(i)); ++k) {
        const long long s = as_index(st.in_sec(i, k));
        if (s < 0 || s >= static_cast<long long>(by_sec.size())) continue;
        const float v = st.in_flow(i, k);
        for (const auto& [j, slot] : by_sec[static_cast<size_t>(s)]) {
            float& o = st.out_flow(j, slot);
            if (o != v) {
                o = v;
                ch = true;
            }
        }
    }
    return ch;
}

void progress_line(run_state& st, int i) {
    std::string t = "計算回数 =" + fmt_right("##0", st.acc_passes) + "    TOTAL Q =";
    if (st.cond.flow_given == 1) {
        t += fmt_right("#####0.#0", st.demand_sum * 1000) + "    節点 " +
             pad_text(6, st.node_label(i)) + "の流出量 = " +
             fmt_right("######0.#0", f32(static_cast<double>(st.node_thru(i)) * 1000, "node_thru"));
    } else if (st.acc_kind == 2) {
        t += fmt_right("#####0.#0", st.demand_sum) + "    節点 " + pad_text(6, st.node_label(i)) +
             "の流出量 = " + fmt_right("####0.#0", st.node_thru(i));
    } else if (st.acc_kind == 1) {
        t += fmt_right("#####0.0", st.demand_sum) + "    節点 " + pad_text(6, st.node_label(i)) +
             "の人員 =   " + fmt_right("####0.0", st.node_thru(i));
    } else {
        return;
    }
    mesout_line(st, t);
}

// A node whose water does not reach node 1, for the warning: node 1 itself
// when it carries a demand of its own; else the first node that drains
// nowhere (no incoming pipe) although water arrives at it, or whose incoming
// pipes did not all receive a share although its outgoing flows are known.
int stuck_node(run_state& st, int nn) {
    if (std::fabs(st.node_demand(1)) > 0.00001f) return 1;
    for (int i = 2; i <= nn; ++i) {
        const int nin = turns(st.node_in(i));
        bool known = true;
        for (int k = 1; k <= turns(st.node_out(i)); ++k)
            if (st.out_flow(i, k) == 0) known = false;
        if (nin == 0) {
            if (st.node_thru(i) != 0 || std::fabs(st.node_demand(i)) > 1e-12f) return i;
            continue;
        }
        bool shared = true;
        for (int k = 1; k <= nin; ++k)
            if (st.in_flow(i, k) == 0) shared = false;
        if (known && !shared) return i;
    }
    return 1;
}

}  // namespace

void accumulation_passes(run_state& st) {
    const int nn = turns(st.node_count);
    double sum = 0;
    for (int i = 1; i <= nn; ++i) sum += st.node_demand(i);
    st.demand_sum = fin(sum, "demand_sum");
    st.node_thru(1) = 0.0001f;
    st.acc_passes = 0;
    const float target = f32(st.demand_sum - 0.00001, "demand_sum");

    while (target > st.node_thru(1)) {
        bool changed = false;
        for (int i = nn; i >= 1; --i) {
            changed |= split(st, i);
            changed |= pass_up(st, i);
            st.node_thru(i) =
                f32(static_cast<double>(st.out_flow(i, 1)) + st.out_flow(i, 2) + st.out_flow(i, 3),
                    "node_thru");
            if (i == nn) st.acc_passes = st.acc_passes + 1;
            if (st.cond.show_progress != 0) progress_line(st, i);
        }
        if (!(target > st.node_thru(1))) break;
        if (changed && st.acc_passes <= static_cast<float>(nn) + 1) continue;

        // The flows no longer change (or only circulate): node 1 delivers
        // all it can.
        const double shortfall = st.demand_sum - st.node_thru(1);
        if (shortfall <= 1e-4 * std::fabs(st.demand_sum) + 0.00001) break;
        const int n = stuck_node(st, nn);
        mesout_warn(st, "   警告   ********** 節点 " + st.node_label(n) + " の流量が節点 " +
                            st.node_label(1) + " に届きません **********");
        throw die_error(cause_id::water_not_reaching, {st.node_label(n), st.node_label(1)});
    }
}

}  // namespace kanmo
