// From a network as nodes and pipes to its node table and loop list.
#pragma once

#include "document/network_tables.h"

namespace kanmo {

// Directs every pipe (the water leaves the supply, reaches every node and
// never runs in a circle; each node with a combination of pipes in and out
// that the flow accumulation can split), orders the node table from the
// supply outwards and lists the loops: the closed loops (the faces of the
// drawing when the nodes have places and no pipes cross, else short loops)
// and open paths over every other pipe, each list starting where an earlier
// one ended a pipe.  Every pipe lies on some list.  A network the data file
// cannot hold ends with a die_error whose cause names the node or pipe.
derived_tables derive_tables(const plain_network& net);

}  // namespace kanmo
