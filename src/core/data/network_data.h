// The network model: node table, loops and open paths, loop-pipe table,
// sections and slot tables.
//
// Every number is a 32-bit float unless its type says otherwise (counts held
// in tables included).  Tables are indexed from 1; index 0 exists and stays
// empty, except position 0 of a loop, which the running sums of the solution
// read as the value before the first pipe.  Each table is created by the
// stage named in its comment; before that it is empty and any access ends the
// run through die_error.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "data/table.h"
#include "document/network_tables.h"

namespace kanmo {

struct network_data {
    // ---- Node table (node section; created by the run driver) -------------
    // Rows 1..node_count in file order, row 1 the supply node.  Slots 1..3 are
    // the successor pipes of a node; a slot with diameter > 0 is a section.
    tbl<std::string> node_name{"node_name"};   // node name, rows 0..500
    tbl2<std::string> succ_name{"succ_name"};  // successor node per slot, 0..500 x 0..3
    tbl2<float> succ_diam{"succ_diam"};  // pipe diameter per slot, mm (released by assemble_model)
    tbl2<float> succ_len{"succ_len"};    // pipe length per slot, m (released by assemble_model)
    tbl2<float> succ_type{"succ_type"};  // pipe-type code per slot (released by assemble_model)
    tbl<float> node_in{"node_in"};       // number of pipes ending at the node, rows 0..400
    tbl<float> node_out{"node_out"};     // number of pipes leaving it (slots 1..node_out), 0..400
    tbl<std::string> node_label{"node_label"};  // node name used by every later step, 0..500

    float node_count = 0;     // number of nodes
    float sect_count = 0;     // 区間数: successor slots with diameter > 0
    float echo_lines = 0;     // line counter of the node and attribute echo pages
    node_table_row node_end;  // the "E" row that ends the node section, as read (echoed only)

    // ---- Loop list (loop section; read_loops, released by assemble_model) ---
    tbl<std::string> loop_field{
        "loop_field"};  // the section's fields, positions 1..1000, "E" included
    tbl<float> loop_members{"loop_members"};    // names listed per loop, loops 1..500
    tbl<std::string> loop_names{"loop_names"};  // the listed names without separators, 1..1000

    // ---- Loop table (rows 1..loop_count; read_loops) ---------------------
    tbl<float> loop_pipes{"loop_pipes"};  // pipes of the loop = names listed - 1
    tbl<float> loop_no{"loop_no"};        // the loop's number
    tbl<float> loop_open{"loop_open"};    // 1 = open path, 0 = closed loop

    int32_t loop_count = 0;  // 管網数: number of loops and open paths
    float loop_maxpipe = 0;  // largest loop_pipes, at least 0
    float miss_count = 0;    // missing-pipe counter of the connection check

    // ---- Loop-pipe table (loop x position, 0..loop_count x 0..loop_maxpipe)
    tbl2<std::string> lp_from{"lp_from"};  // node where the pipe starts, walking order (read_loops)
    tbl2<std::string> lp_to{"lp_to"};      // node where it ends (read_loops)
    tbl2<float> lp_dir{"lp_dir"};  // 0 = held by the node table as from->to, 1 = as to->from
    tbl2<float> lp_sec{"lp_sec"};  // section number of the pipe; 0 = no node-table pipe
    tbl2<float> lp_diam_in{"lp_diam_in"};  // diameter from the node section, m (assemble_model)
    tbl2<float> lp_diam{"lp_diam"};        // working diameter, m (the sizing may replace it)
    tbl2<float> lp_len{"lp_len"};          // length, m (assemble_model)
    tbl2<float> lp_type{"lp_type"};        // pipe-type code; 0 without pipe types (assemble_model)
    tbl2<std::string> lp_tname{
        "lp_tname"};                 // pipe-type name, filled by the sizing (assemble_model)
    tbl2<float> lp_dmax{"lp_dmax"};  // largest working diameter over the sizing cases, m

    // ---- Slot tables (node x slot, 0..node_count x 0..3; read_loops) -----
    tbl2<float> in_sec{"in_sec"};    // section of the c-th pipe ending at the node (assemble_model)
    tbl2<float> out_sec{"out_sec"};  // section of the pipe to successor k; 0 = no section

    // ---- Node attributes (rows 0..node_count; created by read_loops) -----
    tbl<float> node_gh{"node_gh"};        // ＧＨ: ground height, m
    tbl<float> pop_now{"pop_now"};        // 現在: present population, persons
    tbl<float> pop_future{"pop_future"};  // 未来: future population, persons
    tbl<float> node_case{"node_case"};  // 日数: load case in which the node's hydrant discharges
    tbl<float> hydrant_q{"hydrant_q"};  // 消火栓: hydrant discharge, m3/day
    tbl<float> misc_total{"misc_total"};     // miscellaneous water of the node, m3/day
    tbl2<float> case_demand{"case_demand"};  // flow per node and load case, L/s (node x n_case)
    // The name and ground height each table gives a node row, as read: a
    // later table replaces node_label and node_gh, the data document keeps
    // every table's own.
    tbl<std::string> attr_label{"attr_label"};    // node-attribute table
    tbl<float> attr_gh{"attr_gh"};                // node-attribute table
    tbl<std::string> flow_label{"flow_label"};    // case-flow table
    tbl<std::string> count_label{"count_label"};  // miscellaneous-water counts

    // ---- Miscellaneous water (created by read_loops, filled by read_demands_and_points)
    tbl<std::string> misc_name{"misc_name"};  // category name, rows 0..n_misc
    tbl<float> misc_unit{"misc_unit"};        // unit quantity of the category, L/day per unit
    tbl2<float> misc_count{"misc_count"};     // counted units per node and category (node x n_misc)
    tbl2<float> misc_qty{"misc_qty"};         // water per node and category, m3/day, 0.01 steps

    // ---- Pressure-change points (rows 0..n_press; read_demands_and_points) ------------
    tbl<std::string> pchg_name{"pchg_name"};  // node at which the head changes
    tbl<float> pchg_head{"pchg_head"};        // setting, m: > 0 booster pump, < 0 reducing valve

    int32_t page_rows = 0;  // row counter of the count-table echo pages (reused by the study table)

    // ---- Model assembly (assemble_model) --------------------------------------
    float diam_fixed = 0;  // 0 while the diameters are still designed, 1 when fixed

    // ---- Derived indexes (built once by assemble_model, read-only afterwards) --
    // Lookups that answer the scans of the solution and the reports over the
    // loop, node and slot tables without repeating them.  Each gives exactly
    // what the scan it replaces finds, with that scan's first-match or
    // last-match rule; 0 means "none".  Positions of a loop are 1..loop_pipes;
    // "in order" means loops 1, 2, ... and within a loop positions 1, 2, ...
    // A section number s runs 0..sec_last; section 0 stands for the loop pipes
    // and slots that are no section, and several slots can hold it.
    int32_t sec_last = 0;  // highest section number given to a slot

    // Per section s (0..sec_last):
    tbl<int32_t> sec_first_loop{"sec_first_loop"};  // first loop position with lp_sec = s: loop
    tbl<int32_t> sec_first_pos{"sec_first_pos"};    //   ... and its position
    tbl<int32_t> sec_up_node{"sec_up_node"};  // first node m, slot k <= node_out(m), out_sec = s
    tbl<int32_t> sec_up_slot{"sec_up_slot"};  //   ... and that slot k
    tbl<int32_t> sec_down_node{"sec_down_node"};  // first node n, slot k <= node_in(n), in_sec = s
    tbl<int32_t> sec_down_slot{"sec_down_slot"};  //   ... and that slot k
    tbl<int32_t> sec_in_last_node{"sec_in_last_node"};  // last node n, slot k in 1..3, in_sec = s
    tbl<int32_t> sec_in_last_slot{"sec_in_last_slot"};  //   ... and that slot k

    // Per loop pipe (L, j), bounds as the loop-pipe table:
    tbl2<int32_t> lp_same_loop{
        "lp_same_loop"};                       // next position in order with the same lp_sec: loop
    tbl2<int32_t> lp_same_pos{"lp_same_pos"};  //   ... and its position
    tbl2<int32_t> lp_prev_loop{
        "lp_prev_loop"};  // first position of an earlier loop (m < L) with the same lp_sec: loop
    tbl2<int32_t> lp_prev_pos{"lp_prev_pos"};  //   ... and its position
    tbl2<int32_t> lp_next_loop{
        "lp_next_loop"};  // first later loop (m > L) with a position of the same lp_sec
    tbl2<int32_t> lp_link_loop{"lp_link_loop"};  // link of the start node: first position (l, k), l
                                                 // < L, lp_to(l, k) = lp_from(L, j): loop
    tbl2<int32_t> lp_link_pos{"lp_link_pos"};    //   ... and its position k
    tbl2<int32_t> lp_start_node{
        "lp_start_node"};                      // first node row whose node_label is lp_from(L, j)
    tbl2<int32_t> lp_end_node{"lp_end_node"};  // first node row whose node_label is lp_to(L, j)
    tbl2<int32_t> lp_to_point{"lp_to_point"};  // first pressure-change point named lp_to(L, j)
    tbl2<int32_t> lp_from_point{
        "lp_from_point"};  // first pressure-change point named lp_from(L, j)

    // Node row by name: the first row 1..node_count whose node_label is the
    // name (names missing from the map are in no row).
    std::unordered_map<std::string, int32_t> label_row;
};

}  // namespace kanmo
