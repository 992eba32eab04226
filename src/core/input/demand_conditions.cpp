// Domestic demand conditions (data file sections 3 and 4; both absent when
// flow_given is 1).
//   section 3, 3 fields: unit_supply (L per person and day), peak_ratio, n_pop
//   section 4, 2 fields per row, rows 1..n_pop in ascending order of pop:
//     pop (persons), hour_ratio
// Whatever flow_given says, the two diameter limits of the calculation
// conditions are turned from millimetres into metres here.
#include "app/run.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "output/progress_log.h"

namespace kanmo {

void read_demand_conditions(run_state& st) {
    calc_cond& c = st.cond;
    dom_cond& d = st.dom;
    c.diam_min = static_cast<float>(static_cast<double>(c.diam_min) / 1000.0);
    c.diam_floor = static_cast<float>(static_cast<double>(c.diam_floor) / 1000.0);
    if (c.flow_given == 1) return;

    skip_to_mark(st, section::domestic, 3);
    d.unit_supply = st.in.read_i32(item::unit_supply);
    d.peak_ratio = st.in.read_f32(item::peak_ratio);
    d.n_pop = st.in.read_i32(item::n_pop);
    if (c.echo_input != 0) {
        mesout_line(st, "    給    最    時");
        mesout_line(st, "    水    大    比");
        mesout_clear_buf(st);
        st.line_buf += fmt_right("#####0", d.unit_supply);
        st.line_buf += fmt_right("##0.#0", d.peak_ratio);
        st.line_buf += fmt_right("#####0", d.n_pop);
        mesout_line(st, st.line_buf);
        mesout_blank(st);
    }

    create_rows(st.pop, d.n_pop);
    create_rows(st.hour_ratio, d.n_pop);
    skip_to_mark(st, section::population);
    for (int32_t i = 1; i <= d.n_pop; ++i) {
        st.in.begin_record(2);
        st.pop(i) = st.in.read_f32(item::population);
        st.hour_ratio(i) = st.in.read_f32(item::hour_ratio);
    }
    if (c.echo_input == 0) return;
    mesout_line(st, "    人口    時間比 ");
    for (int32_t i = 1; i <= d.n_pop; ++i) {
        mesout_clear_buf(st);
        st.line_buf += ' ';
        st.line_buf += fmt_right("####0.0", st.pop(i)) + "   " + fmt_right("####0.0", st.hour_ratio(i));
        mesout_line(st, st.line_buf);
    }
    // No empty line here: the run driver's continue question follows.
}

}  // namespace kanmo
