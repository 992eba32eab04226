#include "app/run.h"

#include "app/stages.h"
#include "data/run_state.h"
#include "output/progress_log.h"
#include "output/report_sink.h"
#include "output/run_prompts.h"

namespace kanmo {

void skip_to_mark(run_state& st, section s, int fields) {
    st.in.begin_section(s);
    while (st.in.read_text(item::marker) != "*") {
    }
    st.in.begin_record(fields);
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

// Where the run is, for the cause of a failure: whether a stage reads the
// data file (then the last field read says where the file went wrong).
struct run_point {
    bool reading = false;
};

void run_stages(run_state& st, run_point& at) {
    st.rep.rep_open = 0;
    mesout_clear_buf(st);
    mesout_blank(st);
    mesout_line(st, "                          水道プログラム  ");
    mesout_blank(st);
    mesout_blank(st);
    mesout_line(st, "                          計算開始時間  ＝  " + st.plat.time_text());
    mesout_blank(st);
    if (st.opt.data_bytes)
        st.in.open_bytes(st.data_file, *st.opt.data_bytes);
    else
        st.in.open(st.data_file);
    ask_continue(st);
    st.start_time = st.plat.time_text();
    st.plat.yield_events();

    // The stage about to run, by its name, and whether it reads the file.
    auto stage = [&](const char*, bool reading) { at.reading = reading; };
    stage("calculation conditions", true);
    read_conditions_1(st);
    stage("opening the report sink", false);
    mesout_open(st);
    stage("calculation conditions", true);
    read_conditions_2(st);
    stage("domestic demand conditions", true);
    read_demand_conditions(st);
    stage("starting the run", false);
    if (st.cond.echo_input == 1) ask_continue(st);
    stage("creating the shared tables", false);
    create_shared_tables(st);
    stage("title and case names", true);
    read_titles(st);
    stage("pipe types", true);
    if (st.cond.n_ptype != 0) read_pipe_types(st);
    stage("standard diameters", true);
    read_diameters(st);
    stage("diameter design data", true);
    read_sizing_data(st);
    stage("node table", true);
    read_node_table(st);
    stage("loops", true);
    read_loops(st);
    stage("node attributes", true);
    read_node_attributes(st);
    stage("miscellaneous water, pressure-change points", true);
    read_demands_and_points(st);
    stage("model assembly", false);
    assemble_model(st);
    stage("solution and reports", false);
    solve_cases(st);
    stage("finish", false);
    finish_run(st);
}

// The cause as every front end shows it.  Data-file errors already name the
// file and line; a failure while a stage reads the file (a count too large
// for its table, a loop list too long) gets the line of the last field
// read, which is where the file went wrong.
std::string located(const run_state& st, const run_point& at, const std::string& text) {
    const std::string& file = st.in.name();
    if (!file.empty() && text.compare(0, file.size() + 1, file + ":") == 0) return text;
    if (at.reading && st.in.is_open() && st.in.line() > 0)
        return file + ":" + std::to_string(st.in.line()) + ": " + text;
    return text;
}

}  // namespace

run_outcome run_calc(run_state& st) {
    run_outcome out;
    run_point at;
    try {
        run_stages(st, at);
    } catch (const run_declined&) {
        out.status = run_status::declined;
    } catch (const die_error& e) {
        out.status = run_status::failed;
        out.cause = located(st, at, e.cause());
    } catch (const std::bad_alloc&) {
        out.status = run_status::failed;
        out.cause = located(st, at, cause_text(cause_id::out_of_memory));
    } catch (const std::exception&) {
        // A library failure carries a developer's text: the user gets the
        // place instead.
        out.status = run_status::failed;
        out.cause = located(st, at, cause_text(cause_id::unexpected));
    }
    if (out.status == run_status::failed) {
        // Closing the report sink after the failure may fail as well; its
        // cause is added unless it only repeats the one already given.
        try {
            die_error_end(st);
        } catch (const die_error& e) {
            if (out.cause.find(e.cause()) == std::string::npos) out.cause += "　" + e.cause();
        }
    }
    st.in.close();
    return out;
}

}  // namespace kanmo
