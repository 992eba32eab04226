/*
 * Builds the design pressures from a file's optional blocks and lays one set over another. A row
 * of the design-pressure block gives a case number and its minimum head, and a row of the exempt
 * block gives a node name. Cases that no block names fall back to default_min_head.
 */
#include "input/design_pressure.h"

#include <algorithm>
#include <cstdlib>

#include "input/optional_blocks.h"

namespace kanmo {

float default_min_head(int case_no) {
    return case_no == 1 ? 15.0f : 0.0f;
}

design_pressure design_pressure_of(const std::vector<named_block>& blocks) {
    design_pressure p;
    if (const named_block* b = find_block(blocks, k_design_pressure_key))
        for (const block_row& r : b->rows)
            p.min_head.emplace_back(std::atoi(r.name.c_str()), static_cast<float>(r.values[0]));
    if (const named_block* b = find_block(blocks, k_pressure_exempt_key))
        for (const block_row& r : b->rows) p.exempt.push_back(r.name);
    return p;
}

// base arrives by value, so the caller's set is untouched. Replaced cases keep their place, and
// new cases and new exempt names are appended in over's order.
design_pressure merged(design_pressure base, const design_pressure& over) {
    for (const auto& [c, m] : over.min_head) {
        auto it = std::find_if(base.min_head.begin(), base.min_head.end(),
                               [c = c](const auto& e) { return e.first == c; });
        if (it != base.min_head.end())
            it->second = m;
        else
            base.min_head.emplace_back(c, m);
    }
    for (const std::string& n : over.exempt)
        if (std::find(base.exempt.begin(), base.exempt.end(), n) == base.exempt.end())
            base.exempt.push_back(n);
    return base;
}

}  // namespace kanmo
