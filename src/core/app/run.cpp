/*
 * Runs one whole calculation. run_calc hands run_stages to guarded_run, which passes in the
 * run_point the stages update. run_stages writes the run header, opens the data file and asks to
 * continue, then calls input reading, model assembly, solution and finish in that fixed order.
 * create_shared_tables sizes the tables that the reading stages fill, and skip_to_mark lets any
 * stage pass over fields up to a section marker.
 */
#include "app/run.h"

#include "app/input_stages.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "output/progress_log.h"
#include "output/report_sink.h"
#include "output/run_prompts.h"

namespace kanmo {

void skip_to_mark(run_state& st) {
    // Each field read is discarded; the loop stops right after consuming the "*" itself, so the
    // next read is the section's first field.
    while (st.in.read_text("a section marker \"*\"") != "*") {
    }
}

// The tables every later stage shares, created anew and empty, in this order.
// The counts come from the calculation conditions; a negative one ends the run.
void create_shared_tables(run_state& st) {
    st.node_name.create(500);
    st.succ_name.create(500, 3);
    st.succ_diam.create(500, 3);
    st.succ_len.create(500, 3);
    st.succ_type.create(500, 3);
    st.node_in.create(400);
    st.node_out.create(400);
    st.node_label.create(500);
    // create_rows makes rows 0..count, so n_case 3 gives case_name rows 0..3; diam_price gets
    // n_diam rows by n_ptype columns.
    create_rows(st.case_name, st.cond.n_case);
    create_rows(st.ptype_name, st.cond.n_ptype);
    create_rows(st.diam, st.cond.n_diam);
    create_rows(st.diam_lo, st.cond.n_diam);
    create_rows(st.diam_hi, st.cond.n_diam);
    create_rows(st.diam_price, st.cond.n_diam, st.cond.n_ptype);
    // The provisional values have the fixed capacity k_max_design_cases, whatever n_case is.
    st.prov_diam.create(k_max_design_cases);
    st.prov_grad.create(k_max_design_cases);
}

namespace {

void run_stages(run_state& st, run_point& at) {
    st.rep.rep_open = 0;
    mesout_clear_buf(st);
    mesout_blank(st);
    mesout_line(st, "                          水道プログラム  ");
    mesout_blank(st);
    mesout_blank(st);
    mesout_line(st, "                          計算開始時間  ＝  " + st.plat.time_text());
    mesout_blank(st);
    at.stage = "";  // the cause names the data file itself
    // When the options carry the data's bytes, those are read in place of the file, with
    // st.data_file still passed as its name.
    if (st.opt.data_bytes)
        st.in.open_bytes(st.data_file, *st.opt.data_bytes);
    else
        st.in.open(st.data_file);
    at.stage = "starting the run";
    ask_continue(st);
    // The start time is taken only after the continue question, so time spent waiting on the
    // answer is not counted.
    st.start_time = st.plat.time_text();
    st.plat.yield_events();

    read_input(st, at);
    at.stage = "model assembly";
    // From model assembly on, `at` no longer marks a position in the data file.
    at.reading = false;
    assemble_model(st);
    at.stage = "solution and reports";
    solve_cases(st);
    at.stage = "finish";
    finish_run(st);
}

}  // namespace

run_outcome run_calc(run_state& st) {
    // st is captured by reference, and guarded_run's run_outcome is returned unchanged.
    return guarded_run(st, [&](run_point& at) { run_stages(st, at); });
}

}  // namespace kanmo
