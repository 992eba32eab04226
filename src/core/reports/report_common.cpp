/*
 * Holds the helpers shared by the report tables: a small-pipe test by diameter, a check that turns
 * a stored float into a section number, a one-walk index of the first loop position of each
 * section, and the title block of the hydraulic calculation sheet. first_positions uses
 * section_number to drop values that name no section.
 */
#include "reports/report_common.h"

#include <cmath>

#include "data/run_state.h"
#include "output/report_sink.h"

namespace kanmo {

bool small_pipe(float diam_m) { return diam_m <= static_cast<float>(55.0 / 1000.0); }

long long section_number(float v, long long sections) {
    // The negated test also turns NaN into 0, since NaN >= 1 is false. With sections 3, 2.5 and 4
    // both give 0.
    if (!(v >= 1) || v > static_cast<float>(sections) || v != std::floor(v)) return 0;
    return static_cast<long long>(v);
}

std::vector<loop_pos> first_positions(const run_state& st, long long sections) {
    // Holds sections + 1 slots so that index s is section s and slot 0 stays unused.
    std::vector<loop_pos> first(static_cast<size_t>(sections < 0 ? 1 : sections + 1));
    if (sections < 1) return first;
    for (int L = 1; L <= st.loop_count; ++L) {
        const long long pipes = as_index(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j) {
            const long long s = section_number(st.lp_sec(L, j), sections);
            // Loops start at 1, so loop 0 marks an unfilled slot. Only the earliest position in
            // loop-then-pipe order is kept.
            if (s != 0 && first[static_cast<size_t>(s)].loop == 0)
                first[static_cast<size_t>(s)] = {L, j};
        }
    }
    return first;
}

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
