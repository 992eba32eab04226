// The calculation stages, in the order the run driver calls them.  Each takes
// the run state, reads its sections of the data file, fills its records and
// tables, and writes to the progress log and the report sink.
#pragma once

namespace kanmo {

struct run_state;

void kanet_sub1(run_state& st);   // calculation conditions, first group
void kanet_sub2(run_state& st);   // calculation conditions, second group
void kanet_sub3(run_state& st);   // domestic demand conditions
void kanet_sub5(run_state& st);   // title and case names
void kanet_sub6(run_state& st);   // pipe types
void kanet_sub7(run_state& st);   // standard diameters and unit prices
void kanet_sub8(run_state& st);   // diameter design data
void kanet_sub9(run_state& st);   // node table
void kanet_sub10(run_state& st);  // loops and open paths, connection check
void kanet_sub11(run_state& st);  // node attributes and case flows
void kanet_sub12(run_state& st);  // miscellaneous water, pressure-change points
void kanet_sub13(run_state& st);  // model assembly
void kanet_sub14(run_state& st);  // solution of all cases and their reports
void kanet_sub15(run_state& st);  // finish

}  // namespace kanmo
