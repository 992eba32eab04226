// Head-loss formulas of a loop pipe: Weston's formula for small pipes
// (diameter up to 55 mm), Hazen-Williams otherwise.
#pragma once

namespace kanmo {

struct run_state;

// Recomputes lp_vel and lp_grad of every loop pipe from the final flows and
// losses of the case, for the reports.
void vel_grad_for_report(run_state& st);

}  // namespace kanmo
