// Reset of the slot flows before an accumulation.
#include "data/run_state.h"
#include "network/flow_accumulation.h"
#include "solver/arith.h"

namespace kanmo {

// Only the used slots are cleared; a node with a fourth pipe addresses a
// fourth slot, which the slot tables do not have, and ends the run.
void reset_flow_slots(run_state& st) {
    const int nn = turns(st.node_count);
    for (int i = 1; i <= nn; ++i) {
        for (int k = 1; k <= turns(st.node_out(i)); ++k) st.out_flow(i, k) = 0;
        for (int k = 1; k <= turns(st.node_in(i)); ++k) st.in_flow(i, k) = 0;
    }
}

}  // namespace kanmo
