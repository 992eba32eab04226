#include "app/stages.h"
#include "data/sengen.h"

namespace kanmo {

// Not built yet: solves nothing.
void kanet_sub14(run_state&) {}

}  // namespace kanmo
