// Calculation conditions, second group (data file section 2), 6 fields:
//   conv_tol (m), hwl (m), lwl (m), n_case, n_misc, n_press
#include "app/run.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "output/progress_log.h"
#include "output/run_prompts.h"

namespace kanmo {

void read_conditions_2(run_state& st) {
    calc_cond& c = st.cond;
    skip_to_mark(st, section::conditions_2, 6);
    c.conv_tol = st.in.read_f32(item::conv_tol);
    c.hwl = st.in.read_f32(item::hwl);
    c.lwl = st.in.read_f32(item::lwl);
    c.n_case = st.in.read_i32(item::n_case);
    c.n_misc = st.in.read_i32(item::n_misc);
    c.n_press = st.in.read_i32(item::n_press);
    // echo_input comes from section 1, so read_conditions_1 must run before this for the echo to
    // follow the file's switch.
    if (c.echo_input == 0) return;

    mesout_line(st, "    計    高    低    資    雑    減  ");
    mesout_line(st, "    算    水    水    料    給    圧  ");
    mesout_blank(st);
    mesout_clear_buf(st);
    std::string& b = st.line_buf;
    // conv_tol keeps decimals in its pattern; the other five use the four-wide "###0" after a
    // full-width space.
    b += fmt_right("#0.##0", c.conv_tol);
    b += "　" + fmt_right("###0", c.hwl);
    b += "　" + fmt_right("###0", c.lwl);
    b += "　" + fmt_right("###0", c.n_case);
    b += "　" + fmt_right("###0", c.n_misc);
    b += "　" + fmt_right("###0", c.n_press);
    mesout_line(st, b);
    mesout_blank(st);
    // The pause follows the echo only; with echo off, the function returns before asking.
    ask_continue(st);
}

}  // namespace kanmo
