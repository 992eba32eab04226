#include "reports/report_case.h"

#include "data/sengen.h"

namespace kanmo {

// The tables are being built; for now a case writes nothing.
void report_case(run_state&) {}

}  // namespace kanmo
