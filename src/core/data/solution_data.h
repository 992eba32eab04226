// Tables of the hydraulic solution: the flow accumulation, the per-case supply
// totals, the design flows, the loop balancing, the pipe sizing, the heads and
// the pressure-change points.
//
// Every number is a 32-bit float unless its type says otherwise.  Case tables
// are created zero-filled at a fixed step of a load case and released at its
// end (solve_cases); stage tables keep their values from case to case and from
// the sizing pass into the check pass.  Loop-pipe tables are indexed
// (loop 0..loop_count, position 0..loop_maxpipe), position 0 holding 0 as the
// value before the first pipe; node tables 0..node_count; slot tables
// (node 0..node_count, slot 0..3).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/table.h"

namespace kanmo {

// Lookups of the solution that the model's own indexes (network_data) do not
// give, built once at the start of the solution stage (build_solve_index):
// the sections, slots and names no longer change by then.
struct solve_index {
    // Per section number (0..sec_last): every used outgoing slot (node m,
    // slot k <= node_out(m)) that carries it, in node-row and slot order.  The
    // accumulation hands an incoming pipe's flow to all of them.
    std::vector<std::vector<std::pair<int32_t, int32_t>>> out_slots_of_sec;

    // Pressure-change points grouped by name: each list holds the point rows
    // (1..n_press) of one name in table order.
    std::vector<std::vector<int32_t>> point_lists;
    // Per loop pipe (flat: L * (loop_maxpipe + 1) + j): the list of the points
    // named lp_to and of those named lp_from; -1 = no point has that name.
    int32_t stride = 1;
    std::vector<int32_t> to_points;
    std::vector<int32_t> from_points;
    int32_t pos(long long L, long long j) const { return static_cast<int32_t>(L * stride + j); }
};

struct solution_data {
    // ---- Case loop (solve_cases) -------------------------------------------
    int32_t case_no = 0;  // the load case being computed (1 = normal time)

    // ---- Flow accumulation (reset_flow_slots, accumulate_flows, accumulation_passes) ---
    tbl<float> node_demand{"node_demand"};  // per-node quantity handed to the accumulation
    tbl2<float> in_flow{"in_flow"};         // quantity of the k-th pipe ending at node i
    tbl2<float> out_flow{"out_flow"};       // quantity of the pipe from node i to successor k
    tbl<float> node_thru{"node_thru"};      // sum of the node's out_flow slots; node 1: the total
    double demand_sum = 0;                  // sum of node_demand (64-bit)
    float acc_passes = 0;                   // 計算回数: passes made
    float acc_kind = 0;                     // 1 = population (or given flows), 2 = daily volume

    // ---- Per-case supply totals (sum_case_supply, reset_case) ------------
    tbl2<float> misc_count_cum{"misc_count_cum"};  // counted units of category m, nodes 1..i
    tbl2<float> misc_qty_cum{"misc_qty_cum"};      // miscellaneous water of m, nodes 1..i, m3/day
    float pop_now_sum = 0;                         // sum of the positive pop_now, persons
    float pop_future_sum = 0;                      // sum of the positive pop_future, persons
    float pop_sum = 0;                             // pop_now_sum + pop_future_sum

    // ---- Design flows of a case (design_flows) ------------------------------
    // In tables: (downstream node, incoming slot); out tables: (upstream node,
    // outgoing slot).  Both sides of a section carry the same value.
    tbl2<float> in_pop{"in_pop"};  // population served through the section, persons
    tbl2<float> out_pop{"out_pop"};
    tbl2<float> in_ratio{"in_ratio"};  // peak ratio applied to that population
    tbl2<float> out_ratio{"out_ratio"};
    tbl2<float> in_qdom{"in_qdom"};  // domestic flow, m3/day, 0.01 steps
    tbl2<float> out_qdom{"out_qdom"};
    tbl2<float> in_qfire{"in_qfire"};  // hydrant flow of the fire case, m3/day
    tbl2<float> out_qfire{"out_qfire"};
    tbl2<float> in_qmisc{"in_qmisc"};  // miscellaneous water, m3/day
    tbl2<float> out_qmisc{"out_qmisc"};
    // Stage values: those of the last case that derived flows from population.
    float q_source = 0;  // domestic flow leaving node 1, m3/day
    float q_negpop = 0;  // domestic flow of the nodes with negative present population
    float q_total = 0;   // q_source + q_negpop

    // ---- Loop balancing (init_loop_flows, balance_loops) -------------------
    tbl2<double> lp_flow{"lp_flow"};     // flow, m3/s, positive from lp_from to lp_to (64-bit)
    tbl2<double> lp_loss{"lp_loss"};     // head loss, m, with the sign of the flow (64-bit)
    tbl2<float> lp_coef{"lp_coef"};      // Hazen-Williams C (110)
    tbl2<float> lp_vel{"lp_vel"};        // mean velocity, m/s
    tbl2<float> lp_grad{"lp_grad"};      // hydraulic gradient, m/m
    tbl2<float> lp_cum_h{"lp_cum_h"};    // running sum of lp_loss along the loop
    tbl2<float> lp_hq{"lp_hq"};          // lp_loss / lp_flow / 1000
    tbl2<float> lp_cum_hq{"lp_cum_hq"};  // running sum of lp_hq
    tbl<float> loop_err{"loop_err"};     // convergence value of the loop, m
    tbl<float> loop_shq{"loop_shq"};     // sum of lp_hq over the loop
    tbl<float> loop_dq{"loop_dq"};       // flow correction of the loop, m3/s
    tbl<float> node_qsum{"node_qsum"};   // in and out slot flows of the node before balancing
    float corr_count = 0;                // correction rounds of the case, over both solves
    // Rounds left to whoever solves designs one after the other (the search
    // for the cheapest diameters): when they run out, the design is taken as
    // not converging.  Negative: no such bound (a run).
    long long round_budget = -1;

    // ---- Pipe sizing (size_pipes; lp_dmax and lp_tname are network tables) -
    tbl2<float> lp_slope{"lp_slope"};  // lp_loss / lp_len of the provisional solve, m/m

    // ---- Heads (compute_heads) ----------------------------------------------
    tbl2<float> lp_gh_s{"lp_gh_s"};  // ground height of the start and end node, m
    tbl2<float> lp_gh_e{"lp_gh_e"};
    tbl2<float> lp_nq_s{"lp_nq_s"};  // node_demand of the start and end node, m3/s
    tbl2<float> lp_nq_e{"lp_nq_e"};
    tbl2<float> lp_cum_s{"lp_cum_s"};  // cumulative head loss from the source, m
    tbl2<float> lp_cum_e{"lp_cum_e"};
    tbl2<float> lp_head_s{"lp_head_s"};  // hydraulic head, m
    tbl2<float> lp_head_e{"lp_head_e"};
    tbl2<float> lp_stat_s{"lp_stat_s"};  // static head, m
    tbl2<float> lp_stat_e{"lp_stat_e"};

    // ---- Booster pumps and pressure-reducing valves -------------------------
    tbl2<float> lp_pchg{"lp_pchg"};        // 1 = the pipe leads into a pressure-change point
    tbl2<float> lp_pchg_s{"lp_pchg_s"};    // setting of the point at the start node, m
    tbl2<float> lp_pchg_e{"lp_pchg_e"};    // setting of the point at the end node, m
    tbl2<float> lp_pchg_dh{"lp_pchg_dh"};  // head change at the pipe, m (negative at a valve)
    tbl2<std::string> lp_pchg_label{
        "lp_pchg_label"};      // "  ブ-スタ-ポンプ = ", "  減圧弁 = " or empty
    float pchg_dh_closed = 0;  // head change at every marked pipe of the closed loops (stage)

    // ---- Lookups built once per model ---------------------------------------
    solve_index six;
};

}  // namespace kanmo
