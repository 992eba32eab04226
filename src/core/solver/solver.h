// The steps of one load case of the solution stage (solve_cases), in the
// order the case loop calls them, and the lookups they share.
#pragma once

#include <cstdint>

#include "data/die_error.h"

namespace kanmo {

struct run_state;

// The cause of an arithmetic fault of a case, named by the loop pipe that
// makes it (missing from the node table, zero diameter or length, a small
// pipe without flow); the fault itself when no pipe explains it.
die_error name_pipe_fault(const run_state& st, const die_error& e);

// Lookups of the model (sections, links, node rows by name), built once at the
// start of the solution stage.
void build_solve_index(run_state& st);

// The case loop: every case from n_case down to 1, twice when the diameters
// are designed, each followed by `report` (the report stage of the case; none
// when null).
void solve_cases(run_state& st, void (*report)(run_state&));

// Steps of one case up to its report stage (case_no set; the lookups built).
void solve_case(run_state& st);

// After a case (and its report): the case tables released, the per-case sums
// back to 0, as the case loop leaves them for the next case.
void end_case(run_state& st);

// Design flows of the case: in_flow of every used incoming slot, m3/s.
void design_flows(run_state& st);
// Initial loop-pipe flows with their signs, node_qsum and lp_coef.
void init_loop_flows(run_state& st);
// Loop correction (Hardy Cross) with the working diameters.
void balance_loops(run_state& st);
// Head loss of loop pipe (L, j) by Weston's or Hazen-Williams' formula, with
// the sign of its flow; a small pipe's velocity goes to lp_vel.
double pipe_loss(run_state& st, int L, int j);
// Provisional solve and sizing of the pipes (sizing pass only).
void size_pipes(run_state& st);
// Pipe-type names of the loop pipes.
void assign_types(run_state& st);
// Heads, cumulative losses and static heads, with the pressure-change points.
void compute_heads(run_state& st);

// Pressure-change points.
void mark_device_pipes(run_state& st);  // lp_pchg: the pipes that lead into a point
void set_device_settings(
    run_state& st);                      // lp_pchg_s, lp_pchg_e; common setting of the closed loops
void apply_device_heads(run_state& st);  // head changes, second head walk, cumulative losses
void log_device_table(run_state& st);    // the table of the points in the progress log
void label_device_pipes(run_state& st);  // lp_pchg_label and the sign of lp_pchg_dh

}  // namespace kanmo
