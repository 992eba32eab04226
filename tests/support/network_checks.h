// Checks of a node table and loop list made from plain nodes and pipes: what
// the run needs of them, independent of how they were made.
#pragma once

#include <string>
#include <vector>

#include "document/network_tables.h"

namespace kanmo::test {

// Every fault found, one line each; empty when the tables serve the network:
// the same nodes and pipes, the supply first and every node after its
// feeders, slots and counts that agree, combinations of pipes in and out that
// the flow accumulation splits, every pipe on a list, lists that chain from
// the supply, closed loops that number as many as the network has independent
// loops, and a pipe walked by several lists walked by all later ones against
// the first (so by at most two closed loops), closed loops before the open
// paths over their pipes.
std::vector<std::string> table_faults(const plain_network& net, const derived_tables& t);

}  // namespace kanmo::test
