// End-of-case reset.
#include "data/run_state.h"
#include "network/flow_accumulation.h"

namespace kanmo {

// The per-case sums start from 0 in the next case.
void reset_case(run_state& st) {
    st.pop_now_sum = 0;
    st.pop_future_sum = 0;
    st.pop_sum = 0;
    st.fire_total = 0;
    st.misc_sum = 0;
    st.corr_count = 0;
}

}  // namespace kanmo
