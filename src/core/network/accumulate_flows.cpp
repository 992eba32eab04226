// Flow accumulation: entry point.
#include "data/run_state.h"
#include "network/flow_accumulation.h"

namespace kanmo {

void accumulate_flows(run_state& st) {
    st.demand_sum = 0;
    accumulation_passes(st);
}

}  // namespace kanmo
