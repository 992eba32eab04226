// Report state: the page counters of the report tables and the tables that
// the report stage builds for a case.
#pragma once

#include <string>

#include "data/table.h"

namespace kanmo {

struct report_data {
    // ---- Page counters (alive for the whole run) ---------------------------
    // Rows of the current page of the node, pipe and route tables; 0 means
    // that the next row begins a page with its title block.
    float sheet_lines = 0;
    // Page number printed on the route table; 0 between route tables.
    float sheet_page = 0;
    // Rows of the current page of the supply-per-section table.
    float stmt_lines = 0;

    // ---- Supply statement totals of the case -------------------------------
    // Both are cleared by the end-of-case reset (reset_case).
    float fire_total = 0;  // hydrant flows of the nodes that discharge in this case, m3/day
    float misc_sum = 0;    // miscellaneous water of all nodes and categories, m3/day

    // ---- Approximate construction cost (created each time report_cost runs)
    // Pipe type 0..n_ptype by standard diameter 1..n_diam.
    tbl2<float> cost_length{"cost_length"};  // summed whole-metre lengths, m
    tbl2<float> cost_price{"cost_price"};    // unit price, yen/m (with pipe types only)
    float cost_total = 0;                    // total cost, yen; 0 at the start of every case

    // ---- Diameter study rows (sections 1..500, created empty for every case)
    tbl<std::string> study_from{"study_from"};  // node the section leaves
    tbl<std::string> study_to{"study_to"};      // successor it leads to
    tbl<float> study_dia{"study_dia"};          // diameter, mm
    tbl<float> study_head{"study_head"};        // effective head at the successor, m
};

}  // namespace kanmo
