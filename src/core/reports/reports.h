// The tables of the report stage.  Each writes to the report sink (and some
// to the progress log) for the current case; report_case calls them in their
// fixed order.
#pragma once

namespace kanmo {

struct run_state;

// 口径検討用: builds the study rows of the case; in the sizing pass shows them
// on the log screen by screen and writes them to the report.
void report_study(run_state& st);
// 給水量調書: unit quantities, design supply and supply per section.
void report_supply(run_state& st);
// 節点データ: hydraulic head, ground height, effective head, static pressure.
void report_nodes(run_state& st);
// 管路データ: one row per section.
void report_pipes(run_state& st);
// 水理計算書 by route: every loop and open route with its pipes and nodes.
void report_routes(run_state& st);
// 概算工事費: to the log in the sizing pass, to the report in the check pass.
void report_cost(run_state& st);

}  // namespace kanmo
