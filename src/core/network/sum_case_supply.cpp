// Per-case supply totals: running sums of the miscellaneous water by node and
// category, and the population totals.
#include "data/run_state.h"
#include "network/flow_accumulation.h"
#include "solver/arith.h"

namespace kanmo {

void sum_case_supply(run_state& st) {
    const int nn = turns(st.node_count);
    const int nm = st.cond.n_misc;
    for (int i = 1; i <= nn; ++i) {
        if (nm > 0) {
            // A negative count or quantity counts as a trace, in the tables
            // themselves, for the rest of the run.
            for (int m = 1; m <= nm; ++m)
                if (st.misc_count(i, m) < 0) st.misc_count(i, m) = 0.00001f;
            for (int m = 1; m <= nm; ++m)
                st.misc_count_cum(i, m) =
                    f32(static_cast<double>(st.misc_count_cum(i - 1, m)) + st.misc_count(i, m),
                        "misc_count_cum");
            for (int m = 1; m <= nm; ++m)
                if (st.misc_qty(i, m) < 0) st.misc_qty(i, m) = 0.00001f;
            for (int m = 1; m <= nm; ++m)
                st.misc_qty_cum(i, m) =
                    f32(static_cast<double>(st.misc_qty_cum(i - 1, m)) + st.misc_qty(i, m),
                        "misc_qty_cum");
        }
        if (st.pop_now(i) > 0)
            st.pop_now_sum =
                f32(static_cast<double>(st.pop_now_sum) + st.pop_now(i), "pop_now_sum");
        if (st.pop_future(i) > 0)
            st.pop_future_sum =
                f32(static_cast<double>(st.pop_future_sum) + st.pop_future(i), "pop_future_sum");
    }
    st.pop_sum = f32(static_cast<double>(st.pop_now_sum) + st.pop_future_sum, "pop_sum");
}

}  // namespace kanmo
