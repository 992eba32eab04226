// Flow accumulation and the per-case supply totals of the network model.
#pragma once

namespace kanmo {

struct run_state;

// Sets the used in_flow and out_flow slots of every node to 0.
void reset_flow_slots(run_state& st);
// Accumulates node_demand up the network to node 1: fills in_flow, out_flow,
// node_thru, demand_sum and acc_passes.
void accumulate_flows(run_state& st);
// The pass loop of the accumulation (called by accumulate_flows).
void accumulation_passes(run_state& st);
// Per-case totals of population and miscellaneous water for the supply
// statement.
void sum_case_supply(run_state& st);
// End-of-case reset of the per-case sums and the correction counter.
void reset_case(run_state& st);

}  // namespace kanmo
