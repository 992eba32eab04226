// Title and case names (data file section 5), 1 + n_case text fields:
//   title, case_name 1..n_case (case 1 the normal time, 2.. the fire cases)
// The title lines are written to the log whatever echo_input says.
#include "app/kanet_main.h"
#include "app/stages.h"
#include "data/sengen.h"
#include "output/mesout.h"

namespace kanmo {

void kanet_sub5(run_state& st) {
    skip_to_mark(st);
    st.title = st.in.read_text("the title");
    for (int32_t i = 1; i <= st.cond.n_case; ++i)
        st.case_name(i) = st.in.read_text("a load-case name");

    mesout_blank(st);
    mesout_line(st, std::string(19, ' ') + st.title + " 水理計算書");
    mesout_blank(st);
}

}  // namespace kanmo
