// Pipe sizing of the sizing pass, and the pipe-type names of every case.
//
// The node table codes the pipes to be designed by their diameter: 1 mm is a
// pipe to be designed (it enters the provisional solve with the case's
// provisional diameter), 10 mm and less are sized after the solve, and a
// diameter above 10 mm is kept.  From each sized pipe's gradient in the
// provisional solve follows the diameter that gives the case's provisional
// gradient: D = D0 × (|h/ℓ| / I0)^0.205.  It is raised to the floor, rounded
// to a standard diameter, raised to the minimum, and the largest diameter of
// the cases so far is kept position by position.
#include <cmath>

#include "data/run_state.h"
#include "solver/arith.h"
#include "solver/solver.h"

namespace kanmo {

namespace {

// The diameter code of a pipe: its node-table diameter in mm, as a 32-bit
// float.
float diam_code(const run_state& st, int L, int j) {
    return f32(static_cast<double>(st.lp_diam_in(L, j)) * 1000, "diameter code");
}

// The standard diameter whose range holds the computed one; unrounded when
// no range holds it.
float standard_diam(const run_state& st, float d_m) {
    const float d = f32(static_cast<double>(d_m) * 1000, "diameter");
    for (int s = 1; s <= st.cond.n_diam; ++s)
        if (d >= st.diam_lo(s) && st.diam_hi(s) > d)
            return f32(static_cast<double>(st.diam(s)) / 1000, "diameter");
    return d_m;
}

// Envelope over the cases: walking the positions of the same section in
// order up to the position itself, the first that fits decides.
void envelope(run_state& st) {
    for (int m = 1; m <= st.loop_count; ++m)
        for (int j = 1; j <= turns(st.loop_pipes(m)); ++j) {
            const long long s = as_index(st.lp_sec(m, j));
            int i = st.sec_first_loop(s);
            int l = st.sec_first_pos(s);
            while (i != 0) {
                if (i == m && l == j && st.lp_diam(m, j) <= st.lp_dmax(m, j)) {
                    st.lp_diam(m, j) = st.lp_dmax(m, j);
                    break;
                }
                if (st.lp_diam(m, j) >= st.lp_dmax(i, l)) {
                    st.lp_dmax(m, j) = st.lp_diam(i, l);
                    break;
                }
                if (i == m && l == j) break;
                const int ni = st.lp_same_loop(i, l);
                l = st.lp_same_pos(i, l);
                i = ni;
            }
        }
}

}  // namespace

void size_pipes(run_state& st) {
    const int c = st.case_no;
    for (int L = 1; L <= st.loop_count; ++L)
        for (int j = 1; j <= turns(st.loop_pipes(L)); ++j) {
            const float code = diam_code(st, L, j);
            if (code == 1)
                st.lp_diam(L, j) = f32(static_cast<double>(st.prov_diam(c)) / 1000, "diameter");
            else if (code >= 10)
                st.lp_diam(L, j) = st.lp_diam_in(L, j);
        }

    balance_loops(st);

    for (int L = 1; L <= st.loop_count; ++L)
        for (int j = 1; j <= turns(st.loop_pipes(L)); ++j) {
            if (diam_code(st, L, j) > 10) {
                st.lp_diam(L, j) = st.lp_diam_in(L, j);
            } else {
                st.lp_slope(L, j) = f32(st.lp_loss(L, j) / st.lp_len(L, j), "slope");
                const double ratio = std::fabs(static_cast<double>(st.lp_slope(L, j))) /
                                     (static_cast<double>(st.prov_grad(c)) / 1000);
                st.lp_diam(L, j) = f32(static_cast<double>(st.prov_diam(c)) / 1000 *
                                           std::pow(fin(ratio, "gradient ratio"), 0.205),
                                       "diameter");
                if (st.cond.diam_floor > st.lp_diam(L, j)) st.lp_diam(L, j) = st.cond.diam_floor;
                if (st.cond.diam_min != 0) st.lp_diam(L, j) = standard_diam(st, st.lp_diam(L, j));
            }
            if (st.cond.diam_min > st.lp_diam(L, j)) st.lp_diam(L, j) = st.cond.diam_min;
        }

    if (c == st.cond.n_case) {
        for (int L = 1; L <= st.loop_count; ++L)
            for (int j = 1; j <= turns(st.loop_pipes(L)); ++j) st.lp_dmax(L, j) = st.lp_diam(L, j);
    } else {
        envelope(st);
    }
}

void assign_types(run_state& st) {
    const int nt = st.cond.n_ptype;
    if (nt == 0) return;
    for (int L = 1; L <= st.loop_count; ++L)
        for (int j = 1; j <= turns(st.loop_pipes(L)); ++j) {
            const float t = st.lp_type(L, j);
            if (t > 0 && t == std::floor(t) && t <= static_cast<float>(nt)) {
                st.lp_tname(L, j) = st.ptype_name(static_cast<long long>(t));
                continue;
            }
            const float d = st.lp_diam(L, j);
            for (int r = 1; r <= nt; ++r) {
                const float lo = f32(static_cast<double>(st.ptype_dmin(r)) / 1000, "type range");
                const float hi = f32(static_cast<double>(st.ptype_dmax(r)) / 1000, "type range");
                if (d >= lo && hi > d) {
                    st.lp_tname(L, j) = st.ptype_name(r);
                    break;
                }
            }
        }
}

}  // namespace kanmo
