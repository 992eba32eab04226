// Calculation conditions, first group (data file section 1), 12 fields:
//   n_ptype, n_diam, flow_given, diam_given, diam_floor (mm), diam_min (mm),
//   show_progress, print_opt, stmt_opt, echo_input, field 11 (piping; echoed
//   only), rep_to_file
#include "app/run.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "output/progress_log.h"

namespace kanmo {

void read_conditions_1(run_state& st) {
    calc_cond& c = st.cond;
    // The 12 matches the twelve fields read below, which are taken in file order; moving one read
    // shifts every later value into the wrong member.
    skip_to_mark(st, section::conditions_1, 12);
    c.n_ptype = st.in.read_i32(item::n_ptype);
    c.n_diam = st.in.read_i32(item::n_diam);
    c.flow_given = st.in.read_i32(item::flow_switch);
    c.diam_given = st.in.read_i32(item::diam_switch);
    c.diam_floor = st.in.read_f32(item::diam_floor);
    c.diam_min = st.in.read_f32(item::diam_min);
    c.show_progress = st.in.read_i32(item::show_progress);
    c.print_opt = st.in.read_i32(item::print_opt);
    c.stmt_opt = st.in.read_i32(item::stmt_opt);
    c.echo_input = st.in.read_i32(item::echo_input);
    c.piping = st.in.read_f32(item::piping);
    // A value outside −32768..32767 ends the run with die_error.
    c.rep_to_file = st.in.read_i16(item::rep_to_file);
    // This only sets diam_design, never clears it: with diameters given, it keeps whatever value
    // it already had.
    if (c.diam_given == 0) c.diam_design = 1;
    // With echo off, the values are stored but nothing goes to the log; read_conditions_2 checks
    // the same switch.
    if (c.echo_input == 0) return;

    // Each caption stands in two rows, one character per column, matching the widths of the value
    // row below.
    mesout_line(st, "    管    パ    流    管    検    最    経    印    調    チ    配　　結　　");
    mesout_line(st, "    種    イ    量    口    討    小    過    刷    書    エ    管　　果　　");
    mesout_blank(st);
    mesout_clear_buf(st);
    std::string& b = st.line_buf;
    b += "　　";
    // As the test shows, the pattern sets the width: "#0" gives " 2" and "#####0" gives "     3".
    // The full-width spaces between fields keep each value under its caption.
    b += fmt_right("#0", c.n_ptype);
    b += fmt_right("#####0", c.n_diam);
    b += fmt_right("#####0", c.flow_given);
    b += fmt_right("#####0", c.diam_given);
    b += fmt_right("#####0", c.diam_floor);
    b += fmt_right("#####0", c.diam_min);
    b += "　　";
    b += fmt_right("#0", c.show_progress);
    b += "　　";
    b += fmt_right("#0", c.print_opt);
    b += "　　";
    b += fmt_right("#0", c.stmt_opt);
    b += "　";
    b += fmt_right("###0", c.echo_input);
    b += "　";
    b += fmt_right("###0", c.piping);
    b += "　";
    b += fmt_right("###0", c.rep_to_file);
    mesout_line(st, b);
    mesout_blank(st);
}

}  // namespace kanmo
