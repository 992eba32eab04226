// The units of an EPANET file in litres per second and metres: the exact
// definitions of the flow units and EPANET's own pressure factors.
#include "import/inp_units.h"

#include <gtest/gtest.h>

namespace kanmo {
namespace {

TEST(InpUnits, FlowUnitsByTheirDefinitions) {
    const double cubic_foot = 0.3048 * 0.3048 * 0.3048 * 1000;  // litres
    EXPECT_NEAR(litres_per_second(inp_flow_unit::cfs), cubic_foot, 1e-12);
    // An acre-foot is 43,560 cubic feet; AFD is one a day.
    EXPECT_NEAR(litres_per_second(inp_flow_unit::afd), 43560 * cubic_foot / 86400, 2e-14);
    EXPECT_DOUBLE_EQ(litres_per_second(inp_flow_unit::lps), 1);
}

// Each row: the pressure unit, the flow unit, the specific gravity, and the
// metres of water in one unit (a psi is 1/0.4333 ft of water, a kPa 1/6.895
// psi, a bar 1/0.068948 psi, each over the specific gravity).
TEST(InpUnits, PressureUnitsInMetresOfTheFilesWater) {
    const double ft = 0.3048;
    const struct {
        inp_pressure_unit p;
        inp_flow_unit q;
        double sg, metres;
    } rows[] = {
        {inp_pressure_unit::psi, inp_flow_unit::lps, 1, ft / 0.4333},
        {inp_pressure_unit::psi, inp_flow_unit::lps, 0.8, ft / 0.4333 / 0.8},
        {inp_pressure_unit::kpa, inp_flow_unit::lps, 1, ft / 0.4333 / 6.895},
        {inp_pressure_unit::kpa, inp_flow_unit::gpm, 1.25, ft / 0.4333 / 6.895 / 1.25},
        {inp_pressure_unit::bar, inp_flow_unit::lps, 1, ft / 0.4333 / 0.068948},
        {inp_pressure_unit::bar, inp_flow_unit::lps, 0.5, ft / 0.4333 / 0.068948 / 0.5},
        {inp_pressure_unit::feet, inp_flow_unit::lps, 0.5, ft},
        {inp_pressure_unit::meters, inp_flow_unit::gpm, 0.5, 1},
        {inp_pressure_unit::by_flow_unit, inp_flow_unit::gpm, 1, ft / 0.4333},
        {inp_pressure_unit::by_flow_unit, inp_flow_unit::cms, 0.5, 1},
    };
    for (const auto& r : rows) {
        inp_network n;
        n.pressure_unit = r.p;
        n.flow_unit = r.q;
        n.specific_gravity = r.sg;
        EXPECT_NEAR(metres_per_pressure_unit(n), r.metres, 1e-12 * r.metres)
            << static_cast<int>(r.p) << " " << r.sg;
    }
}

}  // namespace
}  // namespace kanmo
