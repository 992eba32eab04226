// The node table and loop list derived from small drawn and undrawn
// networks, compared whole: the faces a drawing shows, the loops a network
// without one closes, their order, direction and first node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/derive_tables.h"
#include "network_checks.h"
#include "plain_networks.h"
#include "test_support.h"

namespace kanmo {
namespace {

using lines = std::vector<std::string>;

using test::expect_tables;

// K4 as a triangle A B C with M joined to each corner, S feeding A.
constexpr const char* k4_pipes = "S-A A-B B-C C-A M-A M-B M-C";
const lines k4_rows{"S > A (0)", "A > M B C (1)", "M > B C (1)",
                    "B > C (2)", "C > (3)",       "closed 3"};
lines k4(const lines& loops) {
    lines out = k4_rows;
    out.push_back("S A");
    out.insert(out.end(), loops.begin(), loops.end());
    return out;
}

const char* grid_pipes =
    "S-1.1 1.1-1.2 1.2-1.3 1.1-2.1 2.1-2.2 1.2-2.2 2.2-2.3 1.3-2.3 2.1-3.1 3.1-3.2 2.2-3.2 "
    "3.2-3.3 2.3-3.3";
const lines grid_rows{"S > 1.1 (0)",       "1.1 > 1.2 2.1 (1)", "1.2 > 1.3 2.2 (1)",
                      "2.1 > 2.2 3.1 (1)", "1.3 > 2.3 (1)",     "2.2 > 2.3 3.2 (2)",
                      "3.1 > 3.2 (1)",     "2.3 > 3.3 (2)",     "3.2 > 3.3 (2)",
                      "3.3 > (2)",         "closed 4",          "S 1.1"};
lines grid(const lines& loops) {
    lines out = grid_rows;
    out.insert(out.end(), loops.begin(), loops.end());
    return out;
}

// A drawing without crossings: its inner faces, clockwise, numbered from the
// top down and left to right by their centres, each listed from its node
// nearest the supply once an earlier list has reached it.  A drawing with
// pipes that cross, overlap or meet away from their ends, or with two nodes
// on one spot, is no plan of the faces: its loops are found as without a
// drawing and turned to run clockwise on the whole.
TEST(ClosedLoops, DrawnNetworksGiveTheirFacesClockwise) {
    expect_tables({
        {"3x3 grid, 100 m squares",
         "S:0,100 1.1:0,0 1.2:100,0 1.3:200,0 2.1:0,-100 2.2:100,-100 2.3:200,-100 3.1:0,-200 "
         "3.2:100,-200 3.3:200,-200",
         grid_pipes,
         grid({"1.1 1.2 2.2 2.1 1.1", "1.2 1.3 2.3 2.2 1.2", "2.1 2.2 3.2 3.1 2.1",
               "2.2 2.3 3.3 3.2 2.2"})},
        // The outer triangle is as short as the faces, but no face.
        {"triangle with its centre joined", "S:0,200 A:0,100 B:100,-100 C:-100,-100 M:0,0",
         k4_pipes, k4({"A M C A", "A B M A", "M B C M"})},
        // Mirrored, and with every pipe named from its other end: the
        // faces do not depend on the side a node is drawn on or on which end
        // of a pipe was named first.
        {"triangle with its centre joined, mirrored",
         "S:0,200 A:0,100 B:-100,-100 C:100,-100 M:0,0", k4_pipes,
         k4({"A M B A", "A C M A", "M C B M"})},
        {"the same, pipes named the other way", "S:0,200 A:0,100 B:-100,-100 C:100,-100 M:0,0",
         "A-S B-A C-B A-C A-M B-M C-M", k4({"A M B A", "A C M A", "M C B M"})},
        // Pipes listed the other way round: the part's pipes are compared in
        // another order.
        {"triangle with its centre joined, pipes listed backwards",
         "S:0,200 A:0,100 B:100,-100 C:-100,-100 M:0,0", "M-C M-B M-A C-A B-C A-B S-A",
         k4({"A M C A", "A B M A", "M B C M"})},
        {"the same, mirrored", "S:0,200 A:0,100 B:-100,-100 C:100,-100 M:0,0",
         "M-C M-B M-A C-A B-C A-B S-A", k4({"A M B A", "A C M A", "M C B M"})},
        // A drawing of less than a square metre (pipes drawn short) has its
        // faces all the same.
        {"triangle with its centre joined, drawn small",
         "S:0,0.8 A:0,0.4 B:0.4,-0.4 C:-0.4,-0.4 M:0,0", k4_pipes,
         k4({"A M C A", "A B M A", "M B C M"})},
        {"the same, mirrored", "S:0,0.8 A:0,0.4 B:-0.4,-0.4 C:0.4,-0.4 M:0,0", k4_pipes,
         k4({"A M B A", "A C M A", "M C B M"})},
        // Numbered from the top, but listed once reached from the supply
        // below: the left face waits for the right one.
        {"fed from below",
         "S:0,-200 A:0,100 B:100,-100 C:-100,-100 M:0,0",
         "S-B A-B B-C C-A M-A M-B M-C",
         {"S > B (0)", "B > C M A (1)", "C > M A (1)", "M > A (2)", "A > (3)", "closed 3", "S B",
          "B M A B", "M C A M", "B C M B"}},
        // The same on a five-sided loop, whose pipes lie on the lines of
        // others (F below A-M, G left of D-F, D right of F-G), drawn away
        // from the origin.
        {"triangle with its centre joined, on a loop",
         "S:1000,200 A:1000,100 M:1000,0 B:1100,-100 C:900,-100 D:1100,-200 F:1000,-200 G:900,-200",
         "S-A A-B B-C C-A M-A M-B M-C B-D D-F F-G G-C",
         {"S > A (0)", "A > M B C (1)", "M > B C (1)", "B > C D (2)", "C > G (3)", "D > F (1)",
          "G > F (1)", "F > (2)", "closed 4", "S A", "A M C A", "A B M A", "M B C M",
          "B D F G C B"}},
        {"the same, pipes named the other way",
         "S:1000,200 A:1000,100 M:1000,0 B:1100,-100 C:900,-100 D:1100,-200 F:1000,-200 G:900,-200",
         "A-S B-A C-B A-C A-M B-M C-M D-B F-D G-F C-G",
         {"S > A (0)", "A > M B C (1)", "M > B C (1)", "B > C D (2)", "C > G (3)", "D > F (1)",
          "G > F (1)", "F > (2)", "closed 4", "S A", "A M C A", "A B M A", "M B C M",
          "B D F G C B"}},
        {"the same, mirrored",
         "S:1000,200 A:1000,100 M:1000,0 B:900,-100 C:1100,-100 D:900,-200 F:1000,-200 G:1100,-200",
         "S-A A-B B-C C-A M-A M-B M-C B-D D-F F-G G-C",
         {"S > A (0)", "A > M B C (1)", "M > B C (1)", "B > C D (2)", "C > G (3)", "D > F (1)",
          "G > F (1)", "F > (2)", "closed 4", "S A", "A M B A", "A C M A", "M C B M",
          "B C G F D B"}},
        {"the same, pipes listed backwards",
         "S:1000,200 A:1000,100 M:1000,0 B:1100,-100 C:900,-100 D:1100,-200 F:1000,-200 G:900,-200",
         "G-C F-G D-F B-D M-C M-B M-A C-A B-C A-B S-A",
         {"S > A (0)", "A > M B C (1)", "M > B C (1)", "B > C D (2)", "C > G (3)", "D > F (1)",
          "G > F (1)", "F > (2)", "closed 4", "S A", "A M C A", "A B M A", "M B C M",
          "B D F G C B"}},
        {"the same, mirrored",
         "S:1000,200 A:1000,100 M:1000,0 B:900,-100 C:1100,-100 D:900,-200 F:1000,-200 G:1100,-200",
         "G-C F-G D-F B-D M-C M-B M-A C-A B-C A-B S-A",
         {"S > A (0)", "A > M B C (1)", "M > B C (1)", "B > C D (2)", "C > G (3)", "D > F (1)",
          "G > F (1)", "F > (2)", "closed 4", "S A", "A M B A", "A C M A", "M C B M",
          "B C G F D B"}},
        // Turned a quarter clockwise: numbered from the top, the five-sided
        // loop before the middle triangle, level with it but to its left.
        {"the same, turned",
         "S:200,1000 A:100,1000 M:0,1000 B:-100,900 C:-100,1100 D:-200,900 F:-200,1000 "
         "G:-200,1100",
         "S-A A-B B-C C-A M-A M-B M-C B-D D-F F-G G-C",
         {"S > A (0)", "A > M B C (1)", "M > B C (1)", "B > C D (2)", "C > G (3)", "D > F (1)",
          "G > F (1)", "F > (2)", "closed 4", "S A", "A M C A", "C B D F G C", "M B C M",
          "A B M A"}},
        // F moved up onto the pipe B-C, which it does not join: as without
        // a drawing (the outer triangle instead of M B C).
        {"a node on a pipe it does not join",
         "S:0,200 A:0,100 M:0,0 B:100,-100 C:-100,-100 D:100,-200 F:0,-100 G:-100,-200",
         "S-A A-B B-C C-A M-A M-B M-C B-D D-F F-G G-C",
         {"S > A (0)", "A > M B C (1)", "M > B C (1)", "B > C D (2)", "C > G (3)", "D > F (1)",
          "G > F (1)", "F > (2)", "closed 4", "S A", "A C M A", "A M B A", "A B C A",
          "B D F G C B"}},
        // The same turned a quarter clockwise: B-C upright.  The same loops,
        // numbered from the top.
        {"a node on an upright pipe it does not join",
         "S:200,0 A:100,0 M:0,0 B:-100,-100 C:-100,100 D:-200,-100 F:-100,0 G:-200,100",
         "S-A A-B B-C C-A M-A M-B M-C B-D D-F F-G G-C",
         {"S > A (0)", "A > M B C (1)", "M > B C (1)", "B > C D (2)", "C > G (3)", "D > F (1)",
          "G > F (1)", "F > (2)", "closed 4", "S A", "A C M A", "C B D F G C", "A B C A",
          "A M B A"}},
        // M below the triangle (the farthest node now): M-A crosses B-C.
        // A C B runs counter-clockwise but the three together run clockwise.
        {"a pipe crossing another",
         "S:0,200 A:0,100 B:100,-100 C:-100,-100 M:0,-200",
         k4_pipes,
         {"S > A (0)", "A > B C M (1)", "B > C M (1)", "C > M (2)", "M > (3)", "closed 3", "S A",
          "A C B A", "A M C A", "A B M A"}},
        // M on the pipe A-B: A-M and A-B leave A the same way.
        {"two pipes overlapping", "S:0,200 A:0,100 B:100,-100 C:-100,-100 M:50,0", k4_pipes,
         k4({"A C M A", "A M B A", "A B C A"})},
        // M on the pipe B-C; the loops turn neither way on the whole, so they
        // stay as found.
        {"a node on a pipe", "S:0,200 A:0,100 B:100,-100 C:-100,-100 M:0,-100", k4_pipes,
         k4({"A C M A", "A B C A", "A M B A"})},
        {"two nodes on one spot", "S:0,200 A:0,100 B:100,-100 C:-100,-100 M:0,100", k4_pipes,
         k4({"A C M A", "A M B A", "A B C A"})},
    });
}

// Without a drawing: a basis of short loops, each pipe on at most two of
// them and walked by the two in opposite directions, all turned the way of
// the first loop found; numbered from the supply outwards.
TEST(ClosedLoops, UndrawnNetworksGiveShortLoopsTurnedAlike) {
    expect_tables({
        // The first square found runs from 1.1 down to 2.1; the rest follow.
        {"3x3 grid", "S 1.1 1.2 1.3 2.1 2.2 2.3 3.1 3.2 3.3", grid_pipes,
         grid({"1.1 2.1 2.2 1.2 1.1", "1.2 2.2 2.3 1.3 1.2", "2.1 3.1 3.2 2.2 2.1",
               "2.2 3.2 3.3 2.3 2.2"})},
        // Three of the four triangles; the outer one comes first.
        {"triangle with its centre joined",
         "S A B C M",
         k4_pipes,
         {"S > A (0)", "A > B C M (1)", "B > C M (1)", "C > M (2)", "M > (3)", "closed 3", "S A",
          "A B C A", "A M B A", "A C M A"}},
        // The squares at both ends are found first, then the middle one,
        // which joins them: the end squares turn alike whichever end of a
        // pipe was named first.
        {"three squares in a row",
         "S t0 t3 t1 t2 b0 b1 b2 b3",
         "S-t0 t0-t1 t1-t2 t2-t3 b0-b1 b1-b2 b2-b3 t0-b0 t1-b1 t2-b2 t3-b3",
         {"S > t0 (0)", "t0 > t1 b0 (1)", "t1 > t2 b1 (1)", "b0 > b1 (1)", "t2 > t3 b2 (1)",
          "b1 > b2 (2)", "t3 > b3 (1)", "b2 > b3 (2)", "b3 > (2)", "closed 3", "S t0",
          "t0 b0 b1 t1 t0", "t1 b1 b2 t2 t1", "t2 b2 b3 t3 t2"}},
        {"three squares in a row, a pipe named the other way",
         "S t0 t3 t1 t2 b0 b1 b2 b3",
         "S-t0 t0-t1 t1-t2 t2-t3 b0-b1 b1-b2 b3-b2 t0-b0 t1-b1 t2-b2 t3-b3",
         {"S > t0 (0)", "t0 > t1 b0 (1)", "t1 > t2 b1 (1)", "b0 > b1 (1)", "t2 > t3 b2 (1)",
          "b1 > b2 (2)", "t3 > b3 (1)", "b2 > b3 (2)", "b3 > (2)", "closed 3", "S t0",
          "t0 b0 b1 t1 t0", "t1 b1 b2 t2 t1", "t2 b2 b3 t3 t2"}},
        // X-Y lies on three triangles: the third would be one loop too many
        // on it, so a square takes its place.
        {"three triangles on one pipe",
         "S P X Y Q R",
         "S-P P-X P-Y X-Y X-Q Y-Q X-R Y-R",
         {"S > P (0)", "P > X Y (1)", "X > Y Q R (1)", "Y > Q R (2)", "Q > (2)", "R > (2)",
          "closed 3", "S P", "P X Y P", "P Y Q X P", "X R Y X"}},
    });
}

// A network whose loops are not the faces of any drawing: the cause names
// the nodes of the part, as many as fit in about 60 characters.
TEST(ClosedLoops, NoLoopsWithoutThreeOnAPipeNameTheNodes) {
    auto cause_for = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
        plain_network k33;  // every a joined to every b, the supply feeding a[0]
        k33.nodes.push_back({"S", std::nullopt});
        for (const auto* side : {&a, &b})
            for (const std::string& n : *side) k33.nodes.push_back({n, std::nullopt});
        k33.pipes.push_back({"S", a[0], 100, 100, 0, std::nullopt});
        for (const std::string& x : a)
            for (const std::string& y : b) k33.pipes.push_back({x, y, 100, 100, 0, std::nullopt});
        std::string cause = test::die_cause([&] { derive_tables(k33); });
        return cause.substr(0, cause.find(" の網を"));
    };
    EXPECT_EQ(cause_for({"A1", "A2", "A3"}, {"B1", "B2", "B3"}), "節点 A1, A2, A3, B1, B2, B3");
    // 60 characters after three names: a fourth still comes.
    const std::string a(18, 'a'), b(19, 'b'), c(19, 'c'), d(19, 'd'), e(5, 'e'), f(5, 'f');
    EXPECT_EQ(cause_for({a, b, c}, {d, e, f}), "節点 " + a + ", " + b + ", " + c + ", " + d + " …");
    // 61 after three: the list stops there.
    EXPECT_EQ(cause_for({b, c, d}, {a + "a", e, f}), "節点 " + b + ", " + c + ", " + d + " …");
}

// A part with more pipes than one 64-bit word holds: its loops are still
// the shortest, a unit square each.
TEST(ClosedLoops, LargeUndrawnGridGivesItsSquares) {
    plain_network grid;
    grid.nodes.push_back({"S", std::nullopt});
    grid.pipes.push_back({"S", "1.1", 100, 100, 0, std::nullopt});
    auto name = [](int r, int c) { return std::to_string(r) + "." + std::to_string(c); };
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 19; ++c) {
            grid.nodes.push_back({name(r, c), std::nullopt});
            if (c > 1)
                grid.pipes.push_back({name(r, c - 1), name(r, c), 100, 100, 0, std::nullopt});
            if (r > 1)
                grid.pipes.push_back({name(r - 1, c), name(r, c), 100, 100, 0, std::nullopt});
        }
    ASSERT_EQ(grid.pipes.size(), 130u);  // 129 of them on loops
    const derived_tables t = derive_tables(grid);
    EXPECT_EQ(test::table_faults(grid, t), lines{});
    ASSERT_EQ(t.closed, 3 * 18);
    for (int k = 0; k < t.closed; ++k) EXPECT_EQ(t.loops[1 + k].size(), 5u) << "loop " << k + 1;
}

}  // namespace
}  // namespace kanmo
