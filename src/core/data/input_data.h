// Design conditions read from the data file: the calculation conditions, the
// domestic demand conditions, the title, load cases, pipe types, standard
// diameters and unit prices, and the diameter design data.
#pragma once

#include <cstdint>
#include <string>

#include "data/die_error.h"
#include "data/table.h"
#include "input/optional_blocks.h"

namespace kanmo {

// Calculation conditions (data file sections 1 and 2).
struct calc_cond {
    int32_t n_ptype = 0;     // number of pipe types; 0 = pipes carry no type
    int32_t n_diam = 0;      // number of standard diameters
    int32_t flow_given = 0;  // 1 = flows per node given; 0 = derived; else both tables
    int32_t diam_given = 0;  // 0 = diameters designed by the program
    float diam_floor =
        0;               // lower limit of a computed diameter (mm, m after read_demand_conditions)
    float diam_min = 0;  // minimum pipe diameter (mm, m after read_demand_conditions)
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

    bool operator==(const calc_cond&) const = default;
};

// Domestic demand conditions (data file section 3; absent when flow_given is 1).
struct dom_cond {
    int32_t unit_supply = 0;  // water supplied per person and day, litres
    float peak_ratio = 0;     // fixed peak ratio of the design flows
    int32_t n_pop = 0;        // rows of the population table

    bool operator==(const dom_cond&) const = default;
};

// Fixed capacity of the per-case provisional values (prov_diam, prov_grad):
// at most this many load cases when the diameters are designed.
inline constexpr int k_max_design_cases = 20;

// Creates a table with rows 0..count from a count of the data file.  A
// negative count cannot size a table: the run ends, naming the table.
inline void check_count(const std::string& table, long long count) {
    if (count < 0)
        throw die_error("table " + table + ": cannot be created with rows 0.." +
                        std::to_string(count) + " (a negative count in the data file)");
}
template <class T>
void create_rows(tbl<T>& t, long long count) {
    check_count(t.name(), count);
    t.create(count);
}
template <class T>
void create_rows(tbl2<T>& t, long long count1, long long count2) {
    check_count(t.name(), count1 < count2 ? count1 : count2);
    t.create(count1, count2);
}

struct input_data {
    calc_cond cond;
    dom_cond dom;

    // Population table pop_tbl (data file section 4), rows 1..n_pop in
    // ascending order of pop; created by read_demand_conditions with rows 0..n_pop.
    tbl<float> pop{"pop"};                // population threshold, persons
    tbl<float> hour_ratio{"hour_ratio"};  // hourly peak ratio from that population on

    // Project title (data file section 5).
    std::string title;

    // ---- Shared tables created by the run driver before the title stage ----
    // Load cases case_tbl: case_name rows 0..n_case (row 1 the normal time,
    // rows 2.. the fire cases); prov_diam and prov_grad rows 0..20, read only
    // when the diameters are designed.
    tbl<std::string> case_name{"case_name"};
    // Pipe types ptype_tbl: ptype_name rows 0..n_ptype (row 0 stays empty: the
    // price column of pipes without a type).
    tbl<std::string> ptype_name{"ptype_name"};
    // Standard diameters diam_tbl, rows 0..n_diam: nominal diameter (mm), the
    // range of computed diameters rounded to it (mm, lower inclusive, upper
    // exclusive), and the unit price per pipe type 0..n_ptype (yen per metre).
    tbl<float> diam{"diam"};
    tbl<float> diam_lo{"diam_lo"};
    tbl<float> diam_hi{"diam_hi"};
    tbl2<float> diam_price{"diam_price"};
    tbl<float> prov_diam{"prov_diam"};  // provisional diameter per case, mm
    tbl<float> prov_grad{"prov_grad"};  // provisional hydraulic gradient per case, per mille

    // Diameter range of each pipe type (mm, lower inclusive, upper exclusive);
    // created by read_pipe_types with rows 0..n_ptype, only when there are pipe types.
    tbl<float> ptype_dmin{"ptype_dmin"};
    tbl<float> ptype_dmax{"ptype_dmax"};

    // Optional blocks after the last section (read_optional_blocks).
    std::vector<named_block> blocks;
};

}  // namespace kanmo
