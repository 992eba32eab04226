// An EPANET network as kanmo can hold it: the supply and the junctions as
// nodes with ground heights and the flows they draw (L/s), the pipes as plain
// pipes (m, mm), reducing valves and booster pumps of the kind kanmo's own
// export writes as pressure-change points, and the supply's water levels.
//
// What maps to what:
//   the one reservoir (or tank)  -> the supply node, first; reservoir: head as
//                                   HWL and LWL; tank: bottom + maximum level
//                                   as HWL, bottom + minimum level as LWL
//   junction                     -> node: elevation -> ground height, base
//                                   demand (all categories, times the demand
//                                   multiplier) -> given flow of load case 1
//   open pipe                    -> pipe: length, diameter
//   PRV or one-point pump behind -> pressure-change point at the node after
//   a junction of its own           the device; the junction disappears and
//                                   its pipe runs on to that node
//   [COORDINATES]                -> node places
//   ID                           -> node name (renamed where a data file
//                                   cannot hold it, with a line saying so)
// Everything else is listed in `warnings`, one line each, and left out; a
// network that kanmo cannot hold at all ends with a die_error.
#pragma once

#include <string>
#include <vector>

#include "document/network_tables.h"
#include "import/inp_reader.h"

namespace kanmo {

// A pressure-change point: the node and its setting, m (> 0 booster pump,
// < 0 reducing valve; the absolute value is the head wanted at the node).
struct imported_point {
    std::string node;
    float head = 0;
};

struct imported_network {
    std::string title;
    plain_network net;          // the supply first; pipe diameters given, C 110
    std::vector<float> ground;  // per node of net.nodes, m
    std::vector<float> demand;  // per node, L/s (0 for the supply)
    std::vector<imported_point> points;
    float hwl = 0;  // high and low water level of the supply, m
    float lwl = 0;
    std::vector<std::string> warnings;  // what was left out or changed, one line each
};

imported_network inp_to_network(const inp_network& inp);

// The most nodes a data file holds.
inline constexpr size_t k_max_import_nodes = 400;

}  // namespace kanmo
