// Arithmetic helpers of the solution: every formula is evaluated in 64-bit
// floating point and rounded to a 32-bit float where a 32-bit value is
// stored.  A result that is not a finite number (a division by zero, an
// overflow, a negative base under a fractional power) ends the run through
// die_error: it must never reach a report.
#pragma once

#include <cfloat>
#include <cmath>

#include "data/die_error.h"

namespace kanmo {

// The value itself, when it is finite.
inline double fin(double x, const char* what) {
    if (!std::isfinite(x)) throw die_error::arithmetic(what);
    return x;
}

// The value stored as a 32-bit float, when it is finite in that width.
inline float f32(double x, const char* what) {
    if (!std::isfinite(x) || std::fabs(x) > static_cast<double>(FLT_MAX))
        throw die_error::arithmetic(what);
    return static_cast<float>(x);
}

// floor(x * 1000 + 0.5) / 1000: rounded to the millimetre, half up (also for
// negative values).
inline double round3(double x) {
    return std::floor(x * 1000 + 0.5) / 1000;
}

// Number of turns of a loop "for k = 1 to v" whose bound is held as a 32-bit
// float (a count of the node or loop table).
inline int turns(float v) {
    if (!(v >= 1)) return 0;
    if (v > 2147483647.0f) throw die_error::arithmetic("count out of range");
    return static_cast<int>(std::floor(v));
}

}  // namespace kanmo
