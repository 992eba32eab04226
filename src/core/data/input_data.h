// Design conditions read from the data file: the calculation conditions, the
// domestic demand conditions, the title, load cases, pipe types, standard
// diameters and unit prices, and the diameter design data.
#pragma once

#include <cstdint>
#include <string>

#include "data/table.h"

namespace kanmo {

// Calculation conditions (data file sections 1 and 2).
struct calc_cond {
    int32_t n_ptype = 0;        // number of pipe types; 0 = pipes carry no type
    int32_t n_diam = 0;         // number of standard diameters
    int32_t flow_given = 0;     // 1 = flows per node given; 0 = derived; else both tables
    int32_t diam_given = 0;     // 0 = diameters designed by the program
    float diam_floor = 0;       // lower limit of a computed diameter (mm, m after kanet_sub3)
    float diam_min = 0;         // minimum pipe diameter (mm, m after kanet_sub3)
    int32_t show_progress = 0;  // not 0 = iteration progress to the log
    int32_t print_opt = 0;      // tables of the hydraulic calculation sheet
    int32_t stmt_opt = 0;       // not 0 = supply statements printed
    int32_t echo_input = 0;     // not 0 = input echoed; exactly 1 adds questions
    float piping = 0;           // field 11: read and echoed only
    int16_t rep_to_file = 0;    // 1 = report file, otherwise the printer
    int32_t diam_design = 0;    // derived: 1 when diam_given is 0
    float conv_tol = 0;         // convergence limit of the loop balancing, m
    float hwl = 0;              // high water level of the supply reservoir, m
    float lwl = 0;              // low water level, m
    int32_t n_case = 0;         // number of load cases (1 = normal time)
    int32_t n_misc = 0;         // number of miscellaneous-water categories
    int32_t n_press = 0;        // number of pressure-change points
};

struct input_data {
    calc_cond cond;

    // Shared tables created by the run driver before the title stage.
    tbl<std::string> case_name{"case_name"};
    tbl<std::string> ptype_name{"ptype_name"};
    tbl<float> diam{"diam"};
    tbl<float> diam_lo{"diam_lo"};
    tbl<float> diam_hi{"diam_hi"};
    tbl2<float> diam_price{"diam_price"};
    tbl<float> prov_diam{"prov_diam"};
    tbl<float> prov_grad{"prov_grad"};
};

}  // namespace kanmo
