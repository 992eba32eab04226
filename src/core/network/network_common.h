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

}  // namespace kanmo
