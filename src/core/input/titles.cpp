// Title and case names (data file section 5), 1 + n_case text fields:
//   title, case_name 1..n_case (case 1 the normal time, 2.. the fire cases)
// The title lines are written to the log whatever echo_input says.
#include <algorithm>

#include "app/run.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "output/progress_log.h"

namespace kanmo {

void read_titles(run_state& st) {
    skip_to_mark(st, section::titles, static_cast<int>(std::min<long long>(1LL + st.cond.n_case, 1 << 30)));
    st.title = st.in.read_text(item::title);
    for (int32_t i = 1; i <= st.cond.n_case; ++i)
        st.case_name(i) = st.in.read_text(item::case_name);

    mesout_blank(st);
    mesout_line(st, std::string(19, ' ') + st.title + " 水理計算書");
    mesout_blank(st);
}

}  // namespace kanmo
