// Lookups of the solution stage that complete the model's own indexes.
//
// The accumulation hands the flow of an incoming pipe to every outgoing slot
// of the same section, and the pressure-change steps look for the points of
// a given name in table order (the first with a setting, the last, or all of
// them).  Scanning the node table or the point table for each would make the
// steps cost the product of the table sizes; the sections and names no
// longer change once the model is assembled, so the matches are collected
// once here, in the scan order of the steps.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "data/run_state.h"
#include "solver/arith.h"
#include "solver/solver.h"

namespace kanmo {

void build_solve_index(run_state& st) {
    solve_index& x = st.six;
    x = solve_index{};
    const int nn = turns(st.node_count);

    // Outgoing slots by section.  A node with a fourth pipe is left to the
    // slot reset, which ends the run when it addresses the fourth slot.
    long long max_sec = 0;
    for (int n = 1; n <= nn; ++n)
        for (int k = 1; k <= std::min(turns(st.node_out(n)), 3); ++k)
            max_sec = std::max(max_sec, as_index(st.out_sec(n, k)));
    x.out_slots_of_sec.assign(static_cast<size_t>(max_sec + 1), {});
    for (int n = 1; n <= nn; ++n)
        for (int k = 1; k <= std::min(turns(st.node_out(n)), 3); ++k) {
            const long long s = as_index(st.out_sec(n, k));
            if (s >= 0) x.out_slots_of_sec[static_cast<size_t>(s)].emplace_back(n, k);
        }

    // Pressure-change points grouped by name, in table order.
    std::unordered_map<std::string, int32_t> list_of;
    for (int p = 1; p <= st.cond.n_press; ++p) {
        auto [it, fresh] =
            list_of.emplace(st.pchg_name(p), static_cast<int32_t>(x.point_lists.size()));
        if (fresh) x.point_lists.emplace_back();
        x.point_lists[static_cast<size_t>(it->second)].push_back(p);
    }
    x.stride = turns(st.loop_maxpipe) + 1;
    const size_t npos =
        static_cast<size_t>(std::max(st.loop_count, 0) + 1) * static_cast<size_t>(x.stride);
    x.to_points.assign(npos, -1);
    x.from_points.assign(npos, -1);
    if (list_of.empty()) return;
    for (int L = 1; L <= st.loop_count; ++L)
        for (int j = 1; j <= turns(st.loop_pipes(L)); ++j) {
            const size_t p = static_cast<size_t>(x.pos(L, j));
            auto tp = list_of.find(st.lp_to(L, j));
            if (tp != list_of.end()) x.to_points[p] = tp->second;
            auto fp = list_of.find(st.lp_from(L, j));
            if (fp != list_of.end()) x.from_points[p] = fp->second;
        }
}

}  // namespace kanmo
