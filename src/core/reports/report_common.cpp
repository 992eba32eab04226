#include "reports/report_common.h"

#include "data/run_state.h"
#include "output/report_sink.h"

namespace kanmo {

bool small_pipe(float diam_m) { return diam_m <= static_cast<float>(55.0 / 1000.0); }

const std::string& current_case_name(const run_state& st) { return st.case_name(st.case_no); }

void sheet_title_block(run_state& st, const std::string& heading, const std::string& columns,
                       const std::string& stars, const std::string& units) {
    for (int i = 0; i < 5; ++i) mesout_print_blank(st);
    mesout_print(st,
                 "                                      ********* 水　理　計　算　書 **********"
                 "    事業名  :  " +
                     st.title);
    mesout_print(st, blanks(94) + current_case_name(st));
    mesout_print_at(st, 10, heading);
    mesout_print_blank(st);
    mesout_print_at(st, 10, columns);
    mesout_print_at(st, 10, stars);
    mesout_print_at(st, 10, units);
    mesout_print_at(st, 10, stars);
    mesout_print_blank(st);
}

}  // namespace kanmo
