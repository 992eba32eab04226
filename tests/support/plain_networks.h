// Networks given as plain nodes and pipes for whole runs, and a data file
// around the node table and loop list derived from them.
#pragma once

#include <map>
#include <string>
#include <vector>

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

// A small network written out: nodes "S:0,100 A:0,0 B" (a name, then its
// place in metres when it has one; the supply first) and pipes
// "S-A A-B/250 B-C@-1.5" (100 mm, 100 m long unless a length follows the
// slash, a solved flow from the first node to the second after the @).
plain_network sketch(const std::string& nodes, const std::string& pipes);

// The tables derived from a network as lines: the node table as
// "node > successors (pipes in)", "closed N", then the loop list as the names
// walked.  Fails the test when the tables do not serve the network.
std::vector<std::string> table_lines(const plain_network& net);

// A sketched network and the table lines it must give.
struct tables_case {
    const char* what;
    const char* nodes;
    const char* pipes;
    std::vector<std::string> expected;
};

// Checks each case's table lines, the case named in a failure.
void expect_tables(const std::vector<tables_case>& cases);

}  // namespace kanmo::test
