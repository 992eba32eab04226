// Where the network picture places its nodes, on the map (metres, y up):
// kanmo's layout of the EPANET export, or an EPANET map's coordinates.
#pragma once

#include <vector>

#include "export/epanet_layout.h"
#include "export/network_picture.h"

namespace kanmo {

struct picture_places {
    std::vector<layout_point> at;  // index = node row; row 0 unused
    int from_file = 0;
    int by_layout = 0;
};

// Every node of the model gets a place: the nodes on walked sections and the
// supply from the EPANET export's layout, the others beside the node their
// section leaves from (or in a row below the network when no section joins
// them).  Nodes that the coordinates name are put where they say; the
// layout is then fitted to them (turned, scaled and moved) for the rest.
picture_places place_nodes(const picture_model& m, const node_coordinates* coords);

}  // namespace kanmo
