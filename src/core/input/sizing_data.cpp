// Diameter design data (data file sections 10 to 13; only when the diameters
// are designed, diam_design = 1):
//   section 10: diam_lo 1..n_diam (mm, lower bound of the computed diameters
//               rounded to each standard diameter, inclusive)
//   section 11: diam_hi 1..n_diam (mm, upper bound, exclusive)
//   section 12: prov_diam 1..n_case (mm, provisional diameter of each case)
//   section 13: prov_grad 1..n_case (per mille, provisional hydraulic gradient)
// The provisional values hold at most 20 cases; a 21st ends the run.
#include "app/run.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "output/progress_log.h"
#include "output/run_prompts.h"

namespace kanmo {

namespace {

// Reads the design data and echoes it; false when echo_input is 0, where the
// stage ends without its closing lines and question.
bool read_design_data(run_state& st) {
    const calc_cond& c = st.cond;
    skip_to_mark(st, section::range_lo, c.n_diam);
    for (int32_t i = 1; i <= c.n_diam; ++i)
        st.diam_lo(i) = st.in.read_f32(item::range_lo);
    if (c.echo_input == 1) {
        mesout_clear_buf(st);
        st.line_buf = "      Ｄmin";
        for (int32_t i = 1; i <= c.n_diam; ++i) st.line_buf += fmt_right("####0", st.diam_lo(i));
        mesout_line(st, st.line_buf);
    }

    skip_to_mark(st, section::range_hi, c.n_diam);
    for (int32_t i = 1; i <= c.n_diam; ++i)
        st.diam_hi(i) = st.in.read_f32(item::range_hi);
    if (c.echo_input == 1) {
        mesout_clear_buf(st);
        st.line_buf = "      Ｄmax";
        for (int32_t i = 1; i <= c.n_diam; ++i) st.line_buf += fmt_right("####0", st.diam_hi(i));
        mesout_line(st, st.line_buf);
        mesout_blank(st);
    }

    skip_to_mark(st, section::prov_diam, c.n_case);
    for (int32_t k = 1; k <= c.n_case; ++k)
        st.prov_diam(k) = st.in.read_f32(item::prov_diam);
    mesout_blank(st);
    skip_to_mark(st, section::prov_grad, c.n_case);
    for (int32_t k = 1; k <= c.n_case; ++k)
        st.prov_grad(k) = st.in.read_f32(item::prov_grad);
    mesout_blank(st);
    if (c.echo_input == 0) return false;

    // Case captions: case 1 is the normal time, case k + 1 the fire case k
    // (one digit wide, so the tenth fire case shows 火0).  The label takes
    // 11 columns and each case 6, so each value stands under its caption.
    mesout_clear_buf(st);
    st.line_buf = "             平常";
    for (int32_t k = 1; k <= c.n_case - 1; ++k) st.line_buf += "   火" + fmt_right("0", k);
    mesout_line(st, st.line_buf);
    mesout_clear_buf(st);
    st.line_buf = "   　仮口径";
    for (int32_t k = 1; k <= c.n_case; ++k) st.line_buf += fmt_right("#####0", st.prov_diam(k));
    mesout_line(st, st.line_buf);
    mesout_clear_buf(st);
    st.line_buf = "   　仮勾配";
    for (int32_t k = 1; k <= c.n_case; ++k) st.line_buf += fmt_right("###0.0", st.prov_grad(k));
    mesout_line(st, st.line_buf);
    mesout_blank(st);
    mesout_blank(st);
    mesout_blank(st);

    // Only the last case's gradient is looked at; the run goes on either way.
    if (c.echo_input == 1 && st.prov_grad(c.n_case) == 0.0f)
        mesout_warn(st, "   警告   ********** 仮動水勾配が足りません **********");
    return true;
}

}  // namespace

void read_sizing_data(run_state& st) {
    if (st.cond.diam_design != 0 && !read_design_data(st)) return;
    mesout_blank(st);
    mesout_blank(st);
    ask_continue(st);
}

}  // namespace kanmo
