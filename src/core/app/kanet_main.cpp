/*
 * Drives a whole calculation run. run_stages writes the progress heading, opens the data file and
 * asks to continue, then calls the kanet_sub stages in fixed order; it opens the report sink after
 * kanet_sub1 and creates the shared tables once the conditions are read. run_calc turns a declined
 * run or a failure into a run_outcome. After a failure it closes the report sink through
 * die_error_end, and it closes the data file in every outcome. kanet_sub15 ends a successful run
 * with the timing lines and the closing of both files.
 */
#include "app/kanet_main.h"

#include "app/stages.h"
#include "data/sengen.h"
#include "output/mesout.h"

namespace kanmo {

// Fields are read and discarded until one is exactly "*"; the text passed to read_text describes
// the expected field.
void skip_to_mark(run_state& st) {
    while (st.in.read_text("a section marker \"*\"") != "*") {
    }
}

// The tables every later stage shares, created anew and empty, in this order.
// The counts come from the calculation conditions; a negative one ends the run.
void create_shared_tables(run_state& st) {
    // Node tables have fixed capacities (500 names, 3 successors each, 400 in and out); only the
    // case, pipe-type and diameter tables depend on the conditions, so this must follow the
    // conditions' stages.
    st.node_name.create(500);
    st.succ_name.create(500, 3);
    st.succ_diam.create(500, 3);
    st.succ_len.create(500, 3);
    st.succ_type.create(500, 3);
    st.node_in.create(400);
    st.node_out.create(400);
    st.node_label.create(500);
    create_rows(st.case_name, st.cond.n_case);
    create_rows(st.ptype_name, st.cond.n_ptype);
    create_rows(st.diam, st.cond.n_diam);
    create_rows(st.diam_lo, st.cond.n_diam);
    create_rows(st.diam_hi, st.cond.n_diam);
    create_rows(st.diam_price, st.cond.n_diam, st.cond.n_ptype);
    st.prov_diam.create(k_max_design_cases);
    st.prov_grad.create(k_max_design_cases);
}

namespace {

void run_stages(run_state& st) {
    // The report is marked not open, so heading lines go only to the progress log until
    // mesout_open.
    st.rep.rep_open = 0;
    mesout_clear_buf(st);
    mesout_blank(st);
    mesout_line(st, "                          水道プログラム  ");
    mesout_blank(st);
    mesout_blank(st);
    mesout_line(st, "                          計算開始時間  ＝  " + st.plat.time_text());
    mesout_blank(st);
    st.in.open(st.data_file);
    ask_continue(st);
    // The start time is taken after the user confirms, so time spent at the prompt is not counted.
    st.start_time = st.plat.time_text();
    st.plat.yield_events();

    kanet_sub1(st);
    mesout_open(st);
    kanet_sub2(st);
    kanet_sub3(st);
    // With echo_input 1 the user is asked a second time, after the conditions have been shown.
    if (st.cond.echo_input == 1) ask_continue(st);
    create_shared_tables(st);
    kanet_sub5(st);
    // Pipe types are read only when the conditions declare any; create_rows has then made an empty
    // ptype_name table.
    if (st.cond.n_ptype != 0) kanet_sub6(st);
    kanet_sub7(st);
    kanet_sub8(st);
    kanet_sub9(st);
    kanet_sub10(st);
    kanet_sub11(st);
    kanet_sub12(st);
    kanet_sub13(st);
    kanet_sub14(st);
    kanet_sub15(st);
}

}  // namespace

run_outcome run_calc(run_state& st) {
    run_outcome out;
    try {
        run_stages(st);
    } catch (const run_declined&) {
        out.status = run_status::declined;
    } catch (const die_error& e) {
        out.status = run_status::failed;
        out.cause = e.cause();
    } catch (const std::bad_alloc&) {
        out.status = run_status::failed;
        out.cause = "out of memory";
    } catch (const std::exception& e) {
        out.status = run_status::failed;
        out.cause = e.what();
    }
    if (out.status == run_status::failed) {
        // Closing the report sink may throw again; its cause is appended after "; ".
        try {
            die_error_end(st);
        } catch (const die_error& e) {
            out.cause += "; " + e.cause();
        }
    }
    // The data file is closed whether the run finished, was declined or failed.
    st.in.close();
    return out;
}

// Finish: the start and finish times, the closing message, the files closed.
void kanet_sub15(run_state& st) {
    for (int i = 0; i < 4; ++i) mesout_blank(st);
    mesout_line(st, "         計算開始時間   =  " + st.start_time);
    mesout_blank(st);
    mesout_line(st, "         計算終了時間   =  " + st.plat.time_text());
    for (int i = 0; i < 16; ++i) mesout_blank(st);
    // The closing message comes before the files close; mesout_close is last, so the timing lines
    // reach the report.
    say_done(st);
    st.in.close();
    mesout_close(st);
}

}  // namespace kanmo
