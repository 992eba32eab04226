// Report state: page counters and the tables of the report stage.
#pragma once

#include "data/table.h"

namespace kanmo {

struct report_data {};

}  // namespace kanmo
