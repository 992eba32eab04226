// The steps of the model assembly that tie loop pipes to node-table slots,
// each in two forms: the plain scan over every node row and slot, and the
// form answered from lookups built once (network/slot_lookup.h).  The run
// uses the lookups; both forms leave the same tables, and the same error
// when a scan would end the run.  The scans stay as the reference.
#pragma once

namespace kanmo {

struct run_state;

// Section numbers of the slots (out_sec) and sec_last.
void number_sections(run_state& st);

// Direction (lp_dir) and section (lp_sec) of every loop pipe; the last
// matching slot (slots 1 to 3 of every row) decides.
void tie_loop_pipes(run_state& st);
void tie_loop_pipes_scan(run_state& st);

// Creates the loop-pipe data tables and copies diameter, length and pipe
// type of every loop pipe from the last used slot that holds its section.
void copy_pipe_data(run_state& st);
void copy_pipe_data_scan(run_state& st);

// The sections entering each node (in_sec), in upstream row and slot order;
// a fourth ends the run.
void collect_incoming(run_state& st);
void collect_incoming_scan(run_state& st);

}  // namespace kanmo
