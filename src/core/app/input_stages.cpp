#include "app/input_stages.h"

#include <new>

#include "app/stages.h"
#include "data/causes.h"
#include "data/run_state.h"
#include "input/optional_blocks.h"
#include "output/report_sink.h"
#include "output/run_prompts.h"

namespace kanmo {

namespace {

void at_stage(run_point& at, const char* name, bool reading) {
    at.stage = name;
    at.reading = reading;
}

}  // namespace

void read_design_conditions(run_state& st, run_point& at, calc_cond* conditions_as_read) {
    at_stage(at, "calculation conditions", true);
    read_conditions_1(st);
    at_stage(at, "opening the report sink", false);
    mesout_open(st);
    at_stage(at, "calculation conditions", true);
    read_conditions_2(st);
    if (conditions_as_read) *conditions_as_read = st.cond;
    at_stage(at, "domestic demand conditions", true);
    read_demand_conditions(st);
    at_stage(at, "starting the run", false);
    if (st.cond.echo_input == 1) ask_continue(st);
    at_stage(at, "creating the shared tables", false);
    create_shared_tables(st);
    at_stage(at, "title and case names", true);
    read_titles(st);
    at_stage(at, "pipe types", true);
    if (st.cond.n_ptype != 0) read_pipe_types(st);
    at_stage(at, "standard diameters", true);
    read_diameters(st);
    at_stage(at, "diameter design data", true);
    read_sizing_data(st);
}

void read_network(run_state& st, run_point& at) {
    at_stage(at, "node table", true);
    read_node_table(st);
    at_stage(at, "loops", true);
    read_loops(st);
    at_stage(at, "node attributes", true);
    read_node_attributes(st);
    at_stage(at, "miscellaneous water, pressure-change points", true);
    read_demands_and_points(st);
    at_stage(at, "optional blocks", true);
    read_optional_blocks(st);
}

void read_input(run_state& st, run_point& at, calc_cond* conditions_as_read) {
    read_design_conditions(st, at, conditions_as_read);
    read_network(st, at);
}

namespace {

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

run_outcome guarded_run(run_state& st, const std::function<void(run_point&)>& body) {
    run_outcome out;
    run_point at;
    try {
        body(at);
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
