#include "app/stages.h"
#include "data/sengen.h"

namespace kanmo {

// Not built yet: reads nothing.
void kanet_sub3(run_state&) {}

}  // namespace kanmo
