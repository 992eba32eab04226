// The input stages of a run, in their fixed order, shared by the run driver
// and the data document's reader: both read a data file through the very
// same stages, so a file that a run refuses is refused by the document with
// the same cause.
#pragma once

#include <functional>
#include <string>

#include "app/run.h"

namespace kanmo {

struct run_state;
struct calc_cond;

// Where the run is, for the cause of a failure: the stage, and whether it
// reads the data file (then the last field read says where the file went
// wrong).
struct run_point {
    const char* stage = "starting the run";
    bool reading = false;
};

// Reads the data file from the calculation conditions to the pressure-change
// points (opening the report sink between the two groups of conditions, as
// the run does), then the optional blocks after the last section.  When
// `conditions_as_read` is given, it receives the calculation conditions as
// the file gives them, before the diameter limits are turned into metres.
void read_input(run_state& st, run_point& at, calc_cond* conditions_as_read = nullptr);

// The two halves of read_input, in this order: the design conditions
// (calculation conditions to diameter design data, with the report sink and
// the shared tables), then the network (node table to pressure-change
// points, and the optional blocks).
void read_design_conditions(run_state& st, run_point& at, calc_cond* conditions_as_read = nullptr);
void read_network(run_state& st, run_point& at);

// Runs `body` as the run driver runs its stages: every failure ends it, and
// the outcome carries the cause as the batch runner prints it.
run_outcome guarded_run(run_state& st, const std::function<void(run_point&)>& body);

}  // namespace kanmo
