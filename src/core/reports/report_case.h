// The report stage of one load case: the tables of the case and pass.
#pragma once

namespace kanmo {

struct run_state;

// Writes the report tables of the current case (case_no) and pass
// (diam_fixed); called by the solution stage after the case is solved.
void report_case(run_state& st);

}  // namespace kanmo
