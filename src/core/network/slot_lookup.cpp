/*
 * Decides whether a node row's out count can be walked as successor slots and how many slots it
 * uses, and finds the first row that cannot be walked.
 */
#include "network/slot_lookup.h"

#include <cmath>

#include "data/run_state.h"
#include "network/network_common.h"

namespace kanmo {

bool walkable_slots(float node_out) {
    // The float is widened to double so that the range test runs before nearbyint, and a count
    // beyond int range fails instead of rounding.
    const double v = node_out;
    return std::isfinite(v) && v <= 2147483647.0 && v >= -2147483648.0 &&
           std::nearbyint(v) <= 3;
}

int used_slots(float node_out) {
    const long long s = upto(node_out);
    return s < 0 ? 0 : static_cast<int>(s);
}

long long first_unwalkable_row(const run_state& st) {
    const long long n = node_rows(st);
    for (long long a = 1; a <= n; ++a)
        if (!walkable_slots(st.node_out(a))) return a;
    return n + 1;
}

}  // namespace kanmo
