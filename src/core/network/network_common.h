// Small helpers shared by the network stages.
#pragma once

#include <cmath>
#include <limits>
#include <string>

#include "data/run_state.h"

namespace kanmo {

// The upper bound of a loop "1 to v" over a count held as a 32-bit float
// (node rows, slots, loop pipes): the count as a whole number.
inline long long upto(float v) { return as_index(v); }

// Node rows 1..node_count.
inline long long node_rows(const run_state& st) { return as_index(st.node_count); }

// A value computed in 64 bits, stored as a 32-bit float; a result that is not
// finite or lies beyond the float range ends the run.
inline float to_f32(double v, const std::string& what) {
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        throw die_error::arithmetic(what);
    return static_cast<float>(v);
}

// A node has at most three pipes in and three out (the tables have three
// slots each way): a count of 4 or more in the node table ends the run,
// naming the node, before a fourth slot would be addressed.
void check_pipe_counts(const run_state& st);

// The pipes of the node table that end at the named node, as the engineer
// wrote them: "A → D、B → D" (used successor slots, in row and slot order).
std::string pipes_into(const run_state& st, const std::string& node);

}  // namespace kanmo
