#include "solver/head_loss.h"

#include "data/sengen.h"

namespace kanmo {

void vel_grad_for_report(run_state&) {}

}  // namespace kanmo
