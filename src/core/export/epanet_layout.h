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

// The layout turned, scaled and moved (and mirrored when that fits better)
// onto the places given for the nodes `named`, by least squares.
void fit_layout(std::vector<layout_point>& at, const std::vector<int>& named,
                const std::vector<layout_point>& given);

// The nodes' map positions: where the data file's coordinates block puts
// them, and the layout fitted to those places for the nodes it leaves out
// (the layout alone without the block).
std::vector<layout_point> epanet_places(const epanet_model& m);

}  // namespace kanmo
