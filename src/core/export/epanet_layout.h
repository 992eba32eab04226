// Map positions for the nodes of an exported network, so that EPANET draws
// the network on its map: no coordinates come with the data file, so the
// nodes are placed to make each pipe's drawn length follow its real length.
#pragma once

#include <vector>

namespace kanmo {

struct epanet_model;

struct layout_point {
    double x = 0;
    double y = 0;
};

// One position per node row (index 0 unused); nodes that no pipe touches sit
// at (0, 0).  The same model always gives the same positions.
std::vector<layout_point> epanet_layout(const epanet_model& m);

}  // namespace kanmo
