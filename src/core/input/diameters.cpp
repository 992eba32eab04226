// Standard diameters and unit prices (data file section 9), n_diam rows of
// 2 + n_ptype number fields:
//   diam (mm), diam_price for t = 0..n_ptype (yen per metre; t = 0 for pipes
//   without a type, t = 1..n_ptype for the pipe types in their order)
// The table is echoed whatever echo_input says; the row lines only for at
// most four pipe types.
#include <algorithm>

#include "app/run.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "output/progress_log.h"

namespace kanmo {

void read_diameters(run_state& st) {
    const calc_cond& c = st.cond;
    skip_to_mark(st, section::diameters);
    for (int32_t i = 1; i <= c.n_diam; ++i) {
        st.in.begin_record(static_cast<int>(std::min<long long>(2LL + c.n_ptype, 1 << 30)));
        st.diam(i) = st.in.read_f32(item::std_diam);
        for (int32_t t = 0; t <= c.n_ptype; ++t)
            st.diam_price(i, t) = st.in.read_f32(item::unit_price);
    }

    mesout_blank(st);
    mesout_blank(st);
    // The caption names three pipe types, whatever n_ptype is.
    mesout_line(st, "  口 径  管種なし   管種１  管種２   管種３　");
    if (c.n_ptype != 0) {
        mesout_clear_buf(st);
        st.line_buf = std::string(11, ' ');
        for (int32_t t = 0; t <= c.n_ptype; ++t) st.line_buf += pad_text(8, st.ptype_name(t));
        mesout_line(st, st.line_buf);
    }
    if (c.n_ptype >= 0 && c.n_ptype <= 4) {
        for (int32_t i = 1; i <= c.n_diam; ++i) {
            mesout_clear_buf(st);
            st.line_buf = fmt_right("####,##0", st.diam(i));
            for (int32_t t = 0; t <= c.n_ptype; ++t)
                st.line_buf += fmt_right("####,##0", st.diam_price(i, t));
            mesout_line(st, st.line_buf);
        }
    }
    mesout_blank(st);
    mesout_blank(st);
}

}  // namespace kanmo
