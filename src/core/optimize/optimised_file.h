// The data file of a design found by the search: the engineer's file read as
// a data document, every designed pipe given its chosen diameter (a kept pipe
// that the rule raised to the minimum diameter at that minimum), the
// diameter switch set to "given", the diameter design data left out, and
// the design pressures the search kept written in their blocks.  It runs to
// the ordinary report of that design.
#pragma once

#include <string>
#include <vector>

#include "optimize/design_model.h"

namespace kanmo {

// The file's bytes: UTF-8 (with its byte-order mark) when the engineer's
// file `bytes` was UTF-8, otherwise CP932.
std::string optimised_data_file(const design_model& m, const std::string& name,
                                const std::string& bytes, const std::vector<int>& choice);

}  // namespace kanmo
