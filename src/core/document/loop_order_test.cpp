// The order of the loop list: where each list starts and which way an open
// path goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plain_networks.h"

namespace kanmo {
namespace {

using lines = std::vector<std::string>;

TEST(LoopOrder, ListsChainFromTheSupply) {
    test::expect_tables({
        // The supply on both squares: both lists start there.
        {"supply on two loops",
         "S:100,0 A:0,0 C:200,0 D:0,-100 E2:100,-100 F:200,-100",
         "S-A S-C A-D S-E2 C-F D-E2 E2-F",
         {"S > A C E2 (0)", "A > D (1)", "C > F (1)", "E2 > D F (1)", "D > (2)", "F > (2)",
          "closed 2", "S E2 D A S", "S C F E2 S"}},
        // Without a drawing the second loop is found from the supply too,
        // and listed from there although its walk reaches E2 after it.
        {"supply on two loops, no drawing",
         "S A C D E2 F",
         "S-A S-C A-D S-E2 C-F D-E2 E2-F",
         {"S > A C E2 (0)", "A > D (1)", "C > F (1)", "E2 > D F (1)", "D > (2)", "F > (2)",
          "closed 2", "S A D E2 S", "S E2 F C S"}},
        // The lower square holds the supply and is listed first; the upper
        // one, numbered first, follows from its nearest node.
        {"supply on the lower of two squares",
         "S:0,-100 X:100,-100 P:0,0 Q:100,0 U:0,100 V:100,100",
         "S-X S-P X-Q P-Q P-U Q-V U-V",
         {"S > X P (0)", "X > Q (1)", "P > Q U (1)", "Q > V (2)", "U > V (1)", "V > (2)",
          "closed 2", "S P Q X S", "P U V Q P"}},
        // A pipe off a loop through the supply: a path from the supply.
        {"supply on a loop and a pipe off it",
         "S A B T",
         "S-T S-A A-B B-S",
         {"S > A B T (0)", "A > B (1)", "B > (2)", "T > (1)", "closed 1", "S A B S", "S T"}},
        // The first path takes the pipe to the nearer node; the second walks
        // back through the supply to the other.
        {"supply with two pipes, no loop",
         "S A B",
         "S-B S-A",
         {"S > A B (0)", "A > (1)", "B > (1)", "closed 0", "S A", "A S B"}},
        // Paths go to the node nearest the supply first, whatever the order
        // the pipes were given in.
        {"three pipes out of one node",
         "S A B C D",
         "S-A A-C A-B A-D",
         {"S > A (0)", "A > B C D (1)", "B > (1)", "C > (1)", "D > (1)", "closed 0", "S A B", "A C",
          "A D"}},
        // The nearer node first whatever the order of the pipes, and of the
        // pipes given before and after them.
        {"two pipes out of one node, a pipe elsewhere given between",
         "S A B C X",
         "S-A A-C B-X A-B",
         {"S > A (0)", "A > B C (1)", "B > X (1)", "C > (1)", "X > (1)", "closed 0", "S A B X",
          "A C"}},
        {"the same, the nearer pipe given first",
         "S A B C X",
         "S-A A-B B-X A-C",
         {"S > A (0)", "A > B C (1)", "B > X (1)", "C > (1)", "X > (1)", "closed 0", "S A B X",
          "A C"}},
    });
}

}  // namespace
}  // namespace kanmo
