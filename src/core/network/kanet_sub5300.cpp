// Flow accumulation: entry point.
#include "data/sengen.h"
#include "network/flow_accumulation.h"

namespace kanmo {

void kanet_sub5300(run_state& st) {
    st.demand_sum = 0;
    kanet_sub5690(st);
}

}  // namespace kanmo
