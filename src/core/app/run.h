// The run driver: one whole calculation, from the run header to the finish
// stage, and the section skipper every stage uses.
#pragma once

#include <string>

#include "data/causes.h"

namespace kanmo {

struct run_state;

enum class run_status {
    completed = 0,  // the finish stage ran
    failed = 1,     // ended through die_error
    declined = 2,   // いいえ at a continue question
};

struct run_outcome {
    run_status status = run_status::completed;
    std::string cause;  // for failed: what went wrong, where
};

// Runs the stages in their fixed order.  Every way out of a run ends it:
// the caller (the window or the batch runner) ends the program afterwards.
run_outcome run_calc(run_state& st);

// Creates the tables that the design-condition and network stages share
// (node table, case names, pipe-type names, standard diameters and prices,
// provisional values per case), sized by the calculation conditions.
void create_shared_tables(run_state& st);

// Reads and discards fields up to and including the next field "*"; the next
// field read is the first field of section `s`, which is one row of `fields`
// fields (0: rows that its reader begins one by one).  The end of the file
// ends the run through die_error.
void skip_to_mark(run_state& st, section s = section::none, int fields = 0);

}  // namespace kanmo
