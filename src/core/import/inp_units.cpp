/*
 * Turns an EPANET file's flow and pressure units into litres per second and metres of water. Each
 * flow unit has one fixed factor. The pressure factor first resolves a unit that follows the flow
 * unit (US units give psi, the others metres), then divides by the file's specific gravity, so a
 * denser liquid gives fewer metres per unit.
 */
#include "import/inp_units.h"

namespace kanmo {

double litres_per_second(inp_flow_unit u) {
    constexpr double gallon = 3.785411784;  // US gallon, litres
    switch (u) {
        case inp_flow_unit::cfs:
            // 0.3048³ m³ = 28.316846592 litres per cubic foot.
            return 28.316846592;
        case inp_flow_unit::gpm:
            return gallon / 60;
        case inp_flow_unit::mgd:
            return gallon * 1e6 / 86400;
        case inp_flow_unit::imgd:
            // 4.54609 litres per imperial gallon, times a million a day, over 86400 seconds.
            return 4.54609 * 1e6 / 86400;
        case inp_flow_unit::afd:
            return 1233481.83754752 / 86400;
        case inp_flow_unit::lps:
            return 1;
        case inp_flow_unit::lpm:
            return 1.0 / 60;
        case inp_flow_unit::mld:
            return 1e6 / 86400;
        case inp_flow_unit::cmh:
            return 1000.0 / 3600;
        case inp_flow_unit::cmd:
            return 1000.0 / 86400;
        case inp_flow_unit::cms:
            return 1000;
    }
    return 1;
}

// EPANET's own factors: a psi is 1/0.4333 ft of water of the file's specific
// gravity, a kPa 1/6.895 psi, a bar 1/0.068948 psi.
double metres_per_pressure_unit(const inp_network& inp) {
    constexpr double ft = 0.3048, psi_per_ft = 0.4333;
    inp_pressure_unit u = inp.pressure_unit;
    if (u == inp_pressure_unit::by_flow_unit)
        u = inp_us_units(inp.flow_unit) ? inp_pressure_unit::psi : inp_pressure_unit::meters;
    const double sg = inp.specific_gravity;
    switch (u) {
        case inp_pressure_unit::psi:
            // With specific gravity 1, 0.3048 / 0.4333 ≈ 0.7034 m per psi; with 0.8, ≈ 0.8793 m.
            return ft / (psi_per_ft * sg);
        case inp_pressure_unit::kpa:
            return ft / (6.895 * psi_per_ft * sg);
        case inp_pressure_unit::bar:
            return ft / (0.068948 * psi_per_ft * sg);
        case inp_pressure_unit::feet:
            return ft;
        case inp_pressure_unit::meters:
        case inp_pressure_unit::by_flow_unit:
            return 1;
    }
    return 1;
}

}  // namespace kanmo
