// The report stage of a load case: the case loop of the solution calls it
// once per case and pass, after the case has been solved.
#pragma once

namespace kanmo {

struct run_state;

// Writes the tables of the current case and pass: the diameter study in the
// sizing pass, the supply statement and the hydraulic calculation sheet in
// the check pass, and after case 1 the approximate construction cost.
void report_case(run_state& st);

}  // namespace kanmo
