// An EPANET file made a data document: the choices made where EPANET gives
// nothing, the standard diameters, the flows and places of the nodes.
#include "import/import_inp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kanmo {
namespace {

// A reservoir and three junctions, pipes of 150, 100 and 150 mm in that
// order, places for R and B only.
const char* const k_three_nodes =
    "[RESERVOIRS]\n R 60\n[JUNCTIONS]\n A 12 1.5\n B 11 2.5\n C 10 3\n"
    "[PIPES]\n P1 R A 100 150 110\n P2 A B 100 100 110\n P3 A C 100 150 110\n"
    "[COORDINATES]\n R 0 0\n B 30 40\n[OPTIONS]\n UNITS LPS\n";

TEST(ImportInp, TheDocumentTakesTheChoicesForANetworkOfKnownFlowsAndDiameters) {
    const inp_import imp = import_inp(k_three_nodes);
    const data_document& d = imp.doc;
    const calc_cond& c = d.cond;
    EXPECT_EQ(c.n_ptype, 0);
    EXPECT_EQ(c.flow_given, 1);
    EXPECT_EQ(c.diam_given, 1);
    EXPECT_EQ(c.diam_floor, 0);
    EXPECT_EQ(c.diam_min, 0);
    EXPECT_EQ(c.show_progress, 0);
    EXPECT_EQ(c.print_opt, 3);
    EXPECT_EQ(c.stmt_opt, 0);
    EXPECT_EQ(c.echo_input, 0);
    EXPECT_EQ(c.piping, 0);
    EXPECT_EQ(c.rep_to_file, 1);
    EXPECT_FLOAT_EQ(c.conv_tol, 0.001f);
    EXPECT_EQ(c.n_case, 1);
    EXPECT_EQ(c.n_misc, 0);
    EXPECT_EQ(c.n_press, 0);
    EXPECT_FLOAT_EQ(c.hwl, 60);
    EXPECT_EQ(d.case_names, (std::vector<std::string>{"平常時"}));
    EXPECT_EQ(d.title, "EPANET から取り込んだ管網");

    // Every diameter of the pipes once, ascending, at price 0.
    EXPECT_EQ(c.n_diam, 2);
    ASSERT_EQ(d.diameters.size(), 2u);
    EXPECT_EQ(d.diameters[0], (standard_diameter{100, {0}}));
    EXPECT_EQ(d.diameters[1], (standard_diameter{150, {0}}));

    // Each node's ground height and flow under its own name.
    ASSERT_EQ(d.case_flows.size(), d.nodes.size());
    for (const case_flow_row& row : d.case_flows) {
        const float gh = row.name == "R" ? 60 : row.name == "A" ? 12 : row.name == "B" ? 11 : 10;
        const float q = row.name == "R" ? 0 : row.name == "A" ? 1.5f : row.name == "B" ? 2.5f : 3;
        EXPECT_FLOAT_EQ(row.gh, gh) << row.name;
        ASSERT_EQ(row.flow.size(), 1u);
        EXPECT_FLOAT_EQ(row.flow[0], q) << row.name;
    }

    // Only the nodes with a place are in the coordinates block.
    ASSERT_TRUE(d.has_coordinates);
    std::vector<std::string> placed;
    for (const placed_node& p : d.coordinates) placed.push_back(p.name);
    std::sort(placed.begin(), placed.end());
    EXPECT_EQ(placed, (std::vector<std::string>{"B", "R"}));
}

}  // namespace
}  // namespace kanmo
