// A network as plain nodes and pipes, and the two tables of the data file
// that describe its shape: the node table (section 14) and the loop list
// (section 15).  The data document holds the tables; the derivation
// (derive_tables) makes them from the nodes and pipes, so that nobody has to
// write successor slots, in/out counts or loops by hand.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kanmo {

// One row of the node table: the node and the pipes that leave it.
struct node_table_row {
    std::string name;
    std::array<std::string, 3> succ;  // successor node per slot; empty = no pipe
    std::array<float, 3> diam{};      // mm; 0 = no pipe, 1 = designed, 10 = designed from 10 mm
    std::array<float, 3> len{};       // m
    std::array<float, 3> type{};      // pipe-type code (row of the pipe types); 0 = by diameter
    float in = 0;                     // pipes that end at the node
    float out = 0;                    // pipes that leave it (slots 1..out)

    bool operator==(const node_table_row&) const = default;
};

// One list of the loop list: node names walked along pipes.  A list that
// returns to its first node is a closed loop, any other an open path.
using loop_walk = std::vector<std::string>;

// A node's place on the drawing, metres.
struct node_place {
    double x = 0;
    double y = 0;

    bool operator==(const node_place&) const = default;
};

// A network as an engineer draws it.
struct plain_node {
    std::string name;
    std::optional<node_place> place;
};
struct plain_pipe {
    std::string a, b;               // end nodes, in no particular direction
    float diam = 0;                 // mm as in the node table (1 = designed)
    float len = 0;                  // m
    float type = 0;                 // pipe-type code
    std::optional<double> flow_ab;  // a solved flow from a to b, when known (negative: b to a)
};
struct plain_network {
    std::vector<plain_node> nodes;  // the supply first
    std::vector<plain_pipe> pipes;
};

// The node table and the loop list of a plain network.  `rows` is in the
// order the node table must have (the supply first, every node after the
// nodes that feed it); `closed` is the number of closed loops, which come
// first in `loops`.
struct derived_tables {
    std::vector<node_table_row> rows;
    std::vector<loop_walk> loops;
    int closed = 0;
};

}  // namespace kanmo
