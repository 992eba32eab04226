// Where the network picture puts the nodes that kanmo's layout leaves out:
// the supply, nodes on sections that no loop walks, nodes without a section.
#include "export/picture_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "export/picture_test_model.h"

namespace kanmo {
namespace {

using test::picture_of;

double dist(layout_point a, layout_point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The supply is placed by the layout even when only unwalked sections
// join it; the nodes of the walked sections are the layout's own places.
TEST(PlaceNodes, SupplyAndWalkedNodesFromTheLayout) {
    const picture_model m = picture_of(4, {{2, 3}, {3, 4}}, {{1, 2}});
    const std::vector<layout_point> lay = epanet_layout(m.net);
    const picture_places at = place_nodes(m, nullptr);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(at.at[r].x, lay[r].x) << "node " << r;
        EXPECT_EQ(at.at[r].y, lay[r].y) << "node " << r;
    }
}

// A node on an unwalked section sits one step (the median section length)
// from the node at its other end, away from the middle of the network; at
// the middle itself, to the east.
TEST(PlaceNodes, NodesOfUnwalkedSectionsBesideTheirNeighbour) {
    const picture_places lone = place_nodes(picture_of(2, {}, {{1, 2}}), nullptr);
    EXPECT_EQ(lone.at[1].x, 0);
    EXPECT_EQ(lone.at[1].y, 0);
    EXPECT_NEAR(lone.at[2].x, 100, 1e-9);
    EXPECT_NEAR(lone.at[2].y, 0, 1e-9);

    // A square 1-2-3-4 with a node hung off each corner: outside the square.
    const picture_places sq = place_nodes(
        picture_of(8, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, {{1, 5}, {2, 6}, {7, 3}, {4, 8}}), nullptr);
    layout_point mid;
    for (int r = 1; r <= 4; ++r) mid = {mid.x + sq.at[r].x / 4, mid.y + sq.at[r].y / 4};
    for (const auto& [corner, hung] :
         std::vector<std::pair<int, int>>{{1, 5}, {2, 6}, {3, 7}, {4, 8}}) {
        EXPECT_NEAR(dist(sq.at[hung], sq.at[corner]), 100, 1e-6) << "node " << hung;
        EXPECT_NEAR(dist(sq.at[hung], mid), dist(sq.at[corner], mid) + 100, 1e-6)
            << "node " << hung;
    }
}

// Nodes that no section joins: a row one step below the lowest node, from
// the leftmost, one step apart, also when the lowest and leftmost nodes are
// the ones hung off the network.
TEST(PlaceNodes, NodesWithoutASectionInARowBelow) {
    // Square 1-2-3-4, nodes 6, 8, 10, 12 hung off its corners, 5, 7, 9, 11
    // joined to nothing.
    const picture_places at = place_nodes(
        picture_of(12, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, {{1, 6}, {2, 8}, {3, 10}, {4, 12}}),
        nullptr);
    double minx = 1e300, miny = 1e300;
    for (int r : {1, 2, 3, 4, 6, 8, 10, 12}) {
        minx = std::min(minx, at.at[r].x);
        miny = std::min(miny, at.at[r].y);
    }
    ASSERT_LT(minx, 0);  // a hung node lies left of the layout
    ASSERT_LT(miny, 0);
    int k = 0;
    for (int r : {5, 7, 9, 11}) {
        EXPECT_NEAR(at.at[r].x, minx + 100 * k++, 1e-9) << "node " << r;
        EXPECT_NEAR(at.at[r].y, miny - 100, 1e-9) << "node " << r;
    }
}

// Places by node name, as the browser page passes the data file's
// coordinates block: a node named "" (a quoted empty name is a name) is
// placed, and nothing else takes its place.
TEST(PlaceNodes, ANodeWithAnEmptyNameIsPlacedByName) {
    picture_model m = picture_of(4, {{1, 2}, {2, 3}, {3, 4}});
    m.nodes[3].name = "";
    node_coordinates coords;
    coords.at[""] = {1000, 500};
    coords.at["N2"] = {1400, 500};
    const picture_places at = place_nodes(m, &coords);
    EXPECT_EQ(at.from_file, 2);
    EXPECT_EQ(at.by_layout, 2);
    EXPECT_EQ(at.at[3].x, 1000);
    EXPECT_EQ(at.at[3].y, 500);
    EXPECT_EQ(at.at[2].x, 1400);
}

}  // namespace
}  // namespace kanmo
