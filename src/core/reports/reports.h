// The tables of the report stage.  Each writes to the report sink (and some
// to the progress log) for the current case; report_case calls them in their
// fixed order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
// The values of a node's row in the node data table: the end of the first
// loop position that reaches the node (the supply: the start of loop 1).
struct node_data {
    std::string name;
    float head = 0;       // 動水頭, m
    float ground = 0;     // 地盤高, m
    float effective = 0;  // 有効水頭 = head - ground, m
    float pressure = 0;   // 静水圧 = static head - ground, m
};
// The row values of node row k; nullopt when no loop position reaches it.
std::optional<node_data> node_data_of(const run_state& st, long long k);
// Where node row k's values come from, for reading them again after another
// solve of the same network: the end of loop position (L, j), or the start
// of loop 1 for the supply.  nullopt when no loop position reaches the node.
struct node_data_source {
    int L = 0;
    long long j = 0;
    bool supply = false;
};
std::optional<node_data_source> node_data_source_of(const run_state& st, long long k);
// The effective head (有効水頭) the node data table shows for that node.
float effective_head_at(const run_state& st, const node_data_source& at);
// The row as the node data table writes it (from its column 10).
std::string node_data_row(const node_data& d);
// The first loop position (L, j) that carries section s; nullopt when none.
std::optional<std::pair<int, long long>> pipe_data_position(const run_state& st, long long s);
// The row of position (L, j) as the pipe data table writes it (from its
// column 10); velocity and gradient as the report stage recomputed them.
std::string pipe_data_row(const run_state& st, int L, long long j);
// Column headings and unit lines of the two tables.
extern const std::string_view node_table_columns;
extern const std::string_view node_table_units;
extern const std::string_view pipe_table_columns;
extern const std::string_view pipe_table_units;

// 水理計算書 by route: every loop and open route with its pipes and nodes.
void report_routes(run_state& st);
// 概算工事費: to the log in the sizing pass, to the report in the check pass.
void report_cost(run_state& st);
// The table's total (工事費) of the working diameters and pipe-type names,
// as report_cost sums it; the run state keeps no table of it.
float construction_cost(run_state& st);

}  // namespace kanmo
