// Initial flows of the loop pipes, with the sign convention of the loops.
//
// Every loop pipe takes the design flow of its section, negated when the loop
// walks the pipe against the direction in which the node table holds it.  A
// section that several loops share keeps its flow at its first position (the
// lowest loop, then the lowest position); every later position of the same
// section holds the negated value, since the loops travel a shared pipe in
// opposite directions.
#include "data/run_state.h"
#include "solver/arith.h"
#include "solver/solver.h"

namespace kanmo {

void init_loop_flows(run_state& st) {
    const int nn = turns(st.node_count);

    // Flow of the section: the last incoming slot of the whole slot table
    // that carries it.
    for (int L = 1; L <= st.loop_count; ++L)
        for (int j = 1; j <= turns(st.loop_pipes(L)); ++j) {
            const long long s = as_index(st.lp_sec(L, j));
            const int n = st.sec_in_last_node(s);
            if (n != 0) st.lp_flow(L, j) = st.in_flow(n, st.sec_in_last_slot(s));
        }

    // The design flows to the upstream side of every pipe.
    for (int n = 1; n <= nn; ++n)
        for (int k = 1; k <= turns(st.node_in(n)); ++k) {
            const long long s = as_index(st.in_sec(n, k));
            const int m = st.sec_up_node(s);
            if (m != 0) st.out_flow(m, st.sec_up_slot(s)) = st.in_flow(n, k);
        }

    // Flows through every node before balancing.
    for (int n = 1; n <= nn; ++n) {
        const double sum = static_cast<double>(st.in_flow(n, 1)) + st.in_flow(n, 2) +
                           st.in_flow(n, 3) + st.out_flow(n, 1) + st.out_flow(n, 2) +
                           st.out_flow(n, 3);
        st.node_qsum(n) = f32(sum, "node_qsum");
        st.node_demand(n) = st.node_qsum(n);
    }

    for (int L = 1; L <= st.loop_count; ++L)
        for (int j = 1; j <= turns(st.loop_pipes(L)); ++j) {
            st.lp_coef(L, j) = 110;
            if (st.lp_dir(L, j) == 1) st.lp_flow(L, j) = -st.lp_flow(L, j);
        }

    for (int L = 1; L <= st.loop_count; ++L)
        for (int j = 1; j <= turns(st.loop_pipes(L)); ++j) {
            const int m = st.lp_prev_loop(L, j);
            if (m != 0) st.lp_flow(L, j) = -st.lp_flow(m, st.lp_prev_pos(L, j));
        }
}

}  // namespace kanmo
