// The steps of the derivation of the node table and the loop list from plain
// nodes and pipes (derive_tables): the network as a graph of node and pipe
// numbers, the direction of each pipe, the closed loops and the order of the
// lists.  Internal to the document folder.
#pragma once

#include <string>
#include <vector>

#include "document/network_tables.h"

namespace kanmo::derive {

// A pipe of the graph: node numbers (the supply is node 0), as drawn.
struct graph_pipe {
    int a = 0;
    int b = 0;
    int other(int n) const { return n == a ? b : a; }
};

// The network by numbers: nodes in the order given (the supply first) and,
// per node, the pipes that touch it.
struct net_graph {
    const plain_network* net = nullptr;
    std::vector<graph_pipe> pipes;
    std::vector<std::vector<int>> at;  // pipes touching each node
    bool placed = false;               // every node has a place on the drawing

    int node_count() const { return static_cast<int>(at.size()); }
    const std::string& name(int n) const { return net->nodes[n].name; }
};

// Checks names and pipes and builds the graph; a die_error names what is
// wrong (an empty network, a duplicate or reserved name, a pipe from a node
// to itself, two pipes between the same nodes, a node the supply cannot reach,
// a node with too many pipes).
net_graph make_graph(const plain_network& net);

// The direction of every pipe and the order of the node table.
struct pipe_directions {
    std::vector<int> order;  // node numbers, the supply first, every node after its feeders
    std::vector<int> rank;   // position of each node in `order`
    std::vector<int> from;   // per pipe: the node the water leaves (the other end receives)
};

// Directs the pipes so that every node is fed from the supply, no water runs
// in a circle and every node has a combination of pipes in and out that the
// flow accumulation can split.  Prefers the direction of a solved flow, else
// the direction away from the supply along the network.
pipe_directions direct_pipes(const net_graph& g);

// A closed loop: nodes in walking order, the first not repeated at the end.
using closed_loop = std::vector<int>;

// The independent closed loops of the network, each pipe on at most two of
// them, a pipe shared by two walked in opposite directions by them; in the
// order an engineer would number them.  On a planar drawing the loops are the
// drawing's faces, walked clockwise.
std::vector<closed_loop> find_closed_loops(const net_graph& g, const pipe_directions& dirs);

// The lists of the loop list (closed loops and open paths), in file order,
// as node numbers; `closed` receives the number of closed loops.
std::vector<std::vector<int>> order_lists(const net_graph& g, const pipe_directions& dirs,
                                          const std::vector<closed_loop>& loops);

// The pipe between two nodes, or -1.
int pipe_between(const net_graph& g, int a, int b);

// "A-B, A-C": a node's pipes by the names of their ends, for causes.
std::string pipes_text(const net_graph& g, int n);

}  // namespace kanmo::derive
