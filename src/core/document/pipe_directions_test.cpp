// The order of the node table and the direction of each pipe: nearer the
// supply along the network first, then nearer on the drawing, then as given;
// a solved flow decides a pipe's direction where it can.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plain_networks.h"

namespace kanmo {
namespace {

using lines = std::vector<std::string>;

TEST(PipeDirections, NodeOrderFollowsDistanceDrawingAndFlow) {
    const lines triangle_ab{"S > A B (0)", "A > B (1)", "B > (2)", "closed 1", "S A B S"};
    const lines triangle_ba{"S > B A (0)", "B > A (1)", "A > (2)", "closed 1", "S B A S"};
    test::expect_tables({
        // C is 110 m away through A, 510 m through B; D 210 m through B.
        {"distance along the shortest way",
         "S A B C D",
         "B-C/500 S-A/100 S-B/10 A-C/10 B-D/200",
         {"S > B A (0)", "B > C D (1)", "A > C (1)", "C > (2)", "D > (1)", "closed 1", "S A C B S",
          "B D"}},
        {"lengths under a metre count", "S B A", "S-A/0.5 S-B/0.7 A-B", triangle_ab},
        {"a pipe of no length", "S B A", "S-A/0 S-B/0.5 A-B", triangle_ab},
        {"a pipe of endless length counts as none", "S B A", "S-A/inf S-B/0.5 A-B", triangle_ab},
        // Equally far along the pipes: nearer the supply on the drawing.
        {"drawing, across",
         "S:100,100 B:100,180 A:160,100",
         "S-A S-B A-B",
         {"S > A B (0)", "A > B (1)", "B > (2)", "closed 1", "S B A S"}},
        {"drawing, up", "S:100,100 B:100,150 A:190,100", "S-A S-B A-B", triangle_ba},
        // Not every node has a place: no drawing, the order given decides.
        {"drawing unfinished",
         "S:0,0 A:0,100 B:0,10 C",
         "S-A S-B A-C",
         {"S > A B (0)", "A > C (1)", "B > (1)", "C > (1)", "closed 0", "S A C", "A S B"}},
        // A solved flow from A to B turns the pipe the order given would not.
        {"flow of half a litre", "S B A", "S-A S-B A-B@0.5", triangle_ab},
        {"flow of one litre", "S B A", "S-A S-B A-B@1", triangle_ab},
        // An endless flow says nothing.
        {"flow endless", "S B A", "S-A S-B B-A@-inf", triangle_ba},
        // C would rather be fed from B, which only C reaches: W, which waits
        // for nothing, comes first though farther.
        {"a node waiting for its feeder",
         "S A C B W",
         "C-B/10@-1 S-A A-C/10@-1 A-W",
         {"S > A (0)", "A > W C (1)", "W > (1)", "C > B (1)", "B > (1)", "closed 0", "S A W",
          "A C B"}},
    });
}

}  // namespace
}  // namespace kanmo
