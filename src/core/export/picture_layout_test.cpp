// Where the network picture puts the nodes that kanmo's layout leaves out:
// the supply, nodes on sections that no loop walks, nodes without a section.
#include "export/picture_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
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

// Chains of unwalked sections are followed to their end (node 5 hangs off
// node 4, which hangs off 3, whatever the order of the sections); a node's
// first hung node lies straight away from the middle of the network, each
// further one turned 0.7 radian more, anticlockwise; the step is the median
// length of the walked sections (here 300 m of 100, 400, 200 and 300);
// sections with an end that is no node (row 0) are left out.
TEST(PlaceNodes, ChainsAndFansOfUnwalkedSections) {
    picture_model m = picture_of(11, {{1, 2}, {2, 3}, {3, 7}, {7, 1}},
                                 {{5, 4}, {4, 3}, {0, 3}, {3, 0}, {3, 6}, {2, 9}, {10, 1}});
    const float lengths[] = {100, 400, 200, 300};
    for (size_t k = 0; k < 4; ++k) m.net.pipes[k].length = lengths[k];
    const picture_places at = place_nodes(m, nullptr);
    layout_point mid;
    for (int r : {1, 2, 3, 7}) mid = {mid.x + at.at[r].x / 4, mid.y + at.at[r].y / 4};
    auto angle = [&](int base, int node) {
        return std::atan2(at.at[node].y - at.at[base].y, at.at[node].x - at.at[base].x);
    };
    auto outward = [&](int base) {
        return std::atan2(at.at[base].y - mid.y, at.at[base].x - mid.x);
    };
    for (const auto& [base, node, turn] : std::vector<std::tuple<int, int, double>>{
             {3, 4, 0}, {4, 5, 0}, {3, 6, 0.7}, {2, 9, 0}, {1, 10, 0}}) {
        EXPECT_NEAR(dist(at.at[node], at.at[base]), 300, 1e-6) << "node " << node;
        EXPECT_NEAR(std::remainder(angle(base, node) - outward(base) - turn, 2 * std::numbers::pi),
                    0, 1e-9)
            << "node " << node;
    }
    // Nodes 8 and 11, joined to nothing, in the row below.
    double minx = 1e300, miny = 1e300;
    for (int r : {1, 2, 3, 4, 5, 6, 7, 9, 10}) {
        minx = std::min(minx, at.at[r].x);
        miny = std::min(miny, at.at[r].y);
    }
    EXPECT_NEAR(at.at[8].x, minx, 1e-9);
    EXPECT_NEAR(at.at[8].y, miny - 300, 1e-9);
    EXPECT_NEAR(at.at[11].x, minx + 300, 1e-9);
    EXPECT_NEAR(at.at[11].y, miny - 300, 1e-9);
    EXPECT_EQ(at.by_layout, 11);
    EXPECT_EQ(at.from_file, 0);
}

// The middle of the network counts every node of the walked sections, the
// last row too; a walked section shorter than 1 m counts as 1 m.
TEST(PlaceNodes, TheMiddleAndTheStepOfASmallNetwork) {
    picture_model m = picture_of(5, {{1, 2}, {2, 5}, {5, 1}}, {{2, 3}});
    const float lengths[] = {0.5f, 0.25f, 0.75f};
    for (size_t k = 0; k < 3; ++k) m.net.pipes[k].length = lengths[k];
    const picture_places at = place_nodes(m, nullptr);
    layout_point mid;
    for (int r : {1, 2, 5}) mid = {mid.x + at.at[r].x / 3, mid.y + at.at[r].y / 3};
    EXPECT_NEAR(dist(at.at[3], at.at[2]), 1, 1e-9);
    EXPECT_NEAR(dist(at.at[3], mid), dist(at.at[2], mid) + 1, 1e-9);
    double minx = 1e300, miny = 1e300;
    for (int r : {1, 2, 3, 5}) {
        minx = std::min(minx, at.at[r].x);
        miny = std::min(miny, at.at[r].y);
    }
    EXPECT_NEAR(at.at[4].x, minx, 1e-9);
    EXPECT_NEAR(at.at[4].y, miny - 1, 1e-9);
}

// Coordinates read from an EPANET file place the nodes they name, by name
// or by the ID that kanmo's export gives the node, in place of the data
// file's own coordinates block; the layout, fitted to the named nodes
// (here moved, turned a quarter and doubled), places the rest.
TEST(PlaceNodes, CoordinatesPlaceTheNamedNodesAndTheLayoutIsFitted) {
    picture_model m = picture_of(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}});
    m.nodes[2].name = m.net.nodes[2].name = "A B";  // an ID other than its name
    const std::string id = epanet_inp(m.net).node_id[2];
    ASSERT_NE(id, "A B");
    m.net.places[4] = {-7, -7};  // the data file's block: not used here
    const std::vector<layout_point> lay = epanet_layout(m.net);
    auto moved = [&](int r) { return layout_point{1000 - 2 * lay[r].y, 500 + 2 * lay[r].x}; };
    node_coordinates coords;
    coords.at["N1"] = moved(1);
    coords.at[id] = moved(2);
    coords.at["N3"] = moved(3);
    const picture_places at = place_nodes(m, &coords);
    EXPECT_EQ(at.from_file, 3);
    EXPECT_EQ(at.by_layout, 1);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_NEAR(at.at[r].x, moved(r).x, 1e-6) << "node " << r;
        EXPECT_NEAR(at.at[r].y, moved(r).y, 1e-6) << "node " << r;
    }
}

// A node that the EPANET file leaves out (node 2, on an unwalked section
// only) has no ID; the nodes beside it in the table (1 and 3, whose names
// are not IDs) are still found by theirs.
TEST(PlaceNodes, NodesFoundByIdBesideANodeWithout) {
    picture_model m = picture_of(4, {{1, 3}, {3, 4}}, {{2, 3}});
    m.nodes[1].name = m.net.nodes[1].name = "S T";
    m.nodes[3].name = m.net.nodes[3].name = "C D";
    const epanet_file ids = epanet_inp(m.net);
    ASSERT_EQ(ids.node_id[2], "");
    ASSERT_NE(ids.node_id[1], "S T");
    ASSERT_NE(ids.node_id[3], "C D");
    node_coordinates coords;
    coords.at[ids.node_id[1]] = {0, 0};
    coords.at[ids.node_id[3]] = {100, 0};
    coords.at["N4"] = {100, 100};
    const picture_places at = place_nodes(m, &coords);
    EXPECT_EQ(at.from_file, 3);
    EXPECT_EQ(at.at[1].x, 0);
    EXPECT_EQ(at.at[3].x, 100);
    EXPECT_EQ(at.at[3].y, 0);
}

// The data file's own coordinates block places the nodes of its rows; a row
// that is no node (0, or beyond the table) is passed over.  A network of
// one node is placed too.
TEST(PlaceNodes, TheDataFilesBlockByRow) {
    picture_model m = picture_of(3, {{1, 2}, {2, 3}});
    m.net.places[0] = {5, 5};
    m.net.places[2] = {100, 200};
    m.net.places[4] = {9, 9};
    picture_places at = place_nodes(m, nullptr);
    EXPECT_EQ(at.from_file, 1);
    EXPECT_EQ(at.by_layout, 2);
    EXPECT_EQ(at.at[2].x, 100);
    EXPECT_EQ(at.at[2].y, 200);

    picture_model one = picture_of(1, {});
    one.net.places[1] = {30, 40};
    at = place_nodes(one, nullptr);
    EXPECT_EQ(at.from_file, 1);
    EXPECT_EQ(at.by_layout, 0);
    EXPECT_EQ(at.at[1].x, 30);
    EXPECT_EQ(at.at[1].y, 40);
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
