// The calculation stages, in the order the run driver calls them.  Each takes
// the run state, reads its sections of the data file, fills its records and
// tables, and writes to the progress log and the report sink.
#pragma once

namespace kanmo {

struct run_state;

void read_conditions_1(run_state& st);   // calculation conditions, first group
void read_conditions_2(run_state& st);   // calculation conditions, second group
void read_demand_conditions(run_state& st);   // domestic demand conditions
void read_titles(run_state& st);   // title and case names
void read_pipe_types(run_state& st);   // pipe types
void read_diameters(run_state& st);   // standard diameters and unit prices
void read_sizing_data(run_state& st);   // diameter design data
void read_node_table(run_state& st);   // node table
void read_loops(run_state& st);  // loops and open paths, connection check
void read_node_attributes(run_state& st);  // node attributes and case flows
void read_demands_and_points(run_state& st);  // miscellaneous water, pressure-change points
void assemble_model(run_state& st);  // model assembly
void solve_cases(run_state& st);  // solution of all cases and their reports
void finish_run(run_state& st);  // finish

}  // namespace kanmo
