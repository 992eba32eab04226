// Networks given as plain nodes and pipes for whole runs, and a data file
// around the node table and loop list derived from them.
#pragma once

#include <map>
#include <string>

#include "document/network_tables.h"

namespace kanmo::test {

// A network with what a run needs besides its shape.
struct demo_network {
    plain_network net;
    std::map<std::string, double> demand;  // L/s per node
    std::map<std::string, double> ground;  // m per node
};

// A town on a slightly crooked grid of rows x cols places 60 m apart, the
// supply at the top-left corner: a random tree of pipes with `loops` more
// pipes closing loops (no two pipes cross), small demands, diameters chosen
// for low velocities so that the head losses stay small.  The same seed
// gives the same network everywhere.
demo_network grid_town(int rows, int cols, int loops, unsigned seed);

// A data file (CP932 bytes, as the document writer writes it) with given
// flows and given diameters for one load case, its node table and loop list
// derived from the network.
std::string given_flow_data_file(const demo_network& d, double conv_tol = 0.0001);

}  // namespace kanmo::test
