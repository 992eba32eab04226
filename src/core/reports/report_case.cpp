#include "reports/report_case.h"

#include "data/sengen.h"

namespace kanmo {

// Not built yet: writes nothing.
void report_case(run_state&) {}

}  // namespace kanmo
