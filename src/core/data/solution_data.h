// Tables of the hydraulic solution: per-case tables and the tables that live
// for the whole solution stage.
#pragma once

#include "data/table.h"

namespace kanmo {

struct solution_data {};

}  // namespace kanmo
