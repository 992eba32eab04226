// Pipe types (data file sections 6, 7 and 8; only when n_ptype > 0), each
// section n_ptype fields:
//   section 6: ptype_name 1..n_ptype (text, a material code)
//   section 7: ptype_dmin 1..n_ptype (mm, lower bound of the type's range, inclusive)
//   section 8: ptype_dmax 1..n_ptype (mm, upper bound, exclusive)
#include "app/run.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "output/progress_log.h"

namespace kanmo {

void read_pipe_types(run_state& st) {
    const calc_cond& c = st.cond;
    create_rows(st.ptype_dmin, c.n_ptype);
    create_rows(st.ptype_dmax, c.n_ptype);

    skip_to_mark(st, section::ptype_names, c.n_ptype);
    for (int32_t i = 1; i <= c.n_ptype; ++i) st.ptype_name(i) = st.in.read_text(item::ptype_name);
    if (c.echo_input != 0) {
        mesout_clear_buf(st);
        st.line_buf = "    管  種       ";
        for (int32_t i = 1; i <= c.n_ptype; ++i) st.line_buf += pad_text(7, st.ptype_name(i));
        mesout_line(st, st.line_buf);
        mesout_blank(st);
    }

    skip_to_mark(st, section::ptype_min, c.n_ptype);
    for (int32_t i = 1; i <= c.n_ptype; ++i)
        st.ptype_dmin(i) = st.in.read_f32(item::ptype_dmin);
    skip_to_mark(st, section::ptype_max, c.n_ptype);
    for (int32_t i = 1; i <= c.n_ptype; ++i)
        st.ptype_dmax(i) = st.in.read_f32(item::ptype_dmax);
    if (c.echo_input == 0) return;

    // A full-width Ｄ before half-width letters, as the engineers know the captions.
    mesout_clear_buf(st);
    st.line_buf = "      ＤMin  ";
    for (int32_t i = 1; i <= c.n_ptype; ++i) st.line_buf += fmt_right("######0", st.ptype_dmin(i));
    mesout_line(st, st.line_buf);
    mesout_clear_buf(st);
    st.line_buf = "      ＤMax  ";
    for (int32_t i = 1; i <= c.n_ptype; ++i) st.line_buf += fmt_right("######0", st.ptype_dmax(i));
    mesout_line(st, st.line_buf);
}

}  // namespace kanmo
