// Flow accumulation and the per-case supply totals of the network model.
#pragma once

namespace kanmo {

struct run_state;

// Sets the used in_flow and out_flow slots of every node to 0.
void kanet_sub5230(run_state& st);
// Accumulates node_demand up the network to node 1: fills in_flow, out_flow,
// node_thru, demand_sum and acc_passes.
void kanet_sub5300(run_state& st);
// The pass loop of the accumulation (called by kanet_sub5300).
void kanet_sub5690(run_state& st);
// Per-case totals of population and miscellaneous water for the supply
// statement.
void kanet_sub5100(run_state& st);
// End-of-case reset of the per-case sums and the correction counter.
void kanet_sub11920(run_state& st);

}  // namespace kanmo
