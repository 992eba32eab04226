// The layout fitted onto places given for some of its nodes.
#include "export/epanet_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "export/epanet_export.h"

namespace kanmo {
namespace {

// The layout of five nodes (row 0 unused) moved onto a map that has three of
// them, turned by 30 degrees, twice as large, moved and (the second time)
// mirrored: every node, named or not, lands where the same turn, scale and
// move take it.
TEST(FitLayout, EveryNodeFollowsTheNamedOnes) {
    const std::vector<layout_point> layout = {{0, 0},    {0, 0},    {120, 10},
                                              {60, 140}, {-30, 70}, {200, 90}};
    const std::vector<int> named = {1, 2, 4};
    const double turn = 30 * 3.14159265358979323846 / 180, scale = 2;
    for (const double mirror : {1.0, -1.0}) {
        SCOPED_TRACE(mirror > 0 ? "turned" : "turned and mirrored");
        auto map_of = [&](layout_point p) {
            const double x = p.x, y = mirror * p.y;
            return layout_point{1000 + scale * (x * std::cos(turn) - y * std::sin(turn)),
                                500 + scale * (x * std::sin(turn) + y * std::cos(turn))};
        };
        std::vector<layout_point> given;
        for (int r : named) given.push_back(map_of(layout[static_cast<size_t>(r)]));
        std::vector<layout_point> at = layout;
        fit_layout(at, named, given);
        for (size_t r = 1; r < layout.size(); ++r) {
            const layout_point want = map_of(layout[r]);
            EXPECT_NEAR(at[r].x, want.x, 1e-6) << "row " << r;
            EXPECT_NEAR(at[r].y, want.y, 1e-6) << "row " << r;
        }
    }
}

// The layout lies in the quadrant of positive x and y and touches both axes,
// whichever node is lowest or leftmost: chains, a star, a loop.
TEST(EpanetLayout, TouchesBothAxesFromThePositiveSide) {
    const std::vector<std::vector<std::pair<int, int>>> networks = {
        {{1, 2}},
        {{1, 2}, {2, 3}},
        {{1, 2}, {2, 3}, {3, 4}},
        {{1, 2}, {1, 3}, {1, 4}, {1, 5}},
        {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {3, 5}},
        {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}},
    };
    for (const auto& pipes : networks) {
        epanet_model m;
        int rows = 0;
        for (const auto& [a, b] : pipes) rows = std::max({rows, a, b});
        m.nodes.resize(static_cast<size_t>(rows) + 1);
        int sect = 0;
        for (const auto& [a, b] : pipes) {
            epanet_pipe p;
            p.sect = ++sect;
            p.from = a;
            p.to = b;
            p.length = static_cast<float>(80 + 30 * sect);
            m.pipes.push_back(p);
        }
        const std::vector<layout_point> at = epanet_layout(m);
        double minx = 1e300, miny = 1e300;
        for (int r = 1; r <= rows; ++r) {
            minx = std::min(minx, at[static_cast<size_t>(r)].x);
            miny = std::min(miny, at[static_cast<size_t>(r)].y);
        }
        EXPECT_EQ(minx, 0) << pipes.size() << " pipes";
        EXPECT_EQ(miny, 0) << pipes.size() << " pipes";
    }
}

// A pipe shorter than a metre is drawn a metre long; one of a metre and a
// half keeps its length.
TEST(EpanetLayout, ShortPipesFromOneMetre) {
    for (const auto& [length, drawn] :
         std::vector<std::pair<float, double>>{{0.25f, 1.0}, {1.5f, 1.5}}) {
        epanet_model m;
        m.nodes.resize(3);
        epanet_pipe p;
        p.sect = 1;
        p.from = 1;
        p.to = 2;
        p.length = length;
        m.pipes.push_back(p);
        const std::vector<layout_point> at = epanet_layout(m);
        EXPECT_NEAR(std::hypot(at[2].x - at[1].x, at[2].y - at[1].y), drawn, 1e-9) << length;
    }
}

// One named node only: the layout is moved, neither turned nor scaled.
TEST(FitLayout, OneNamedNodeMovesTheLayout) {
    std::vector<layout_point> at = {{0, 0}, {10, 20}, {40, 20}};
    fit_layout(at, {2}, {{1000, 500}});
    EXPECT_NEAR(at[1].x, 970, 1e-9);
    EXPECT_NEAR(at[1].y, 500, 1e-9);
    EXPECT_NEAR(at[2].x, 1000, 1e-9);
    EXPECT_NEAR(at[2].y, 500, 1e-9);
}

// Two named nodes fit any layout without mirroring it: the third node keeps
// its side.  Named nodes given one and the same place move the layout there,
// neither turned nor scaled.  One named node moves it, offsets kept in both
// directions.
TEST(FitLayout, FewNamedNodes) {
    struct {
        const char* what;
        std::vector<int> named;
        std::vector<layout_point> given;
        layout_point third;  // where row 3, at (50, 30) in the layout, lands
    } const cases[] = {
        // (0, 0) -> (1000, 500) and (100, 0) -> (1000, 600): a quarter turn left.
        {"two nodes", {1, 2}, {{1000, 500}, {1000, 600}}, {970, 550}},
        {"two nodes on one place", {1, 2}, {{1000, 500}, {1000, 500}}, {1000, 530}},
        {"one node", {2}, {{1000, 500}}, {950, 530}},
    };
    for (const auto& c : cases) {
        std::vector<layout_point> at = {{0, 0}, {0, 0}, {100, 0}, {50, 30}};
        fit_layout(at, c.named, c.given);
        EXPECT_NEAR(at[3].x, c.third.x, 1e-9) << c.what;
        EXPECT_NEAR(at[3].y, c.third.y, 1e-9) << c.what;
    }
}

// The places of the coordinates block: nodes without one follow the layout
// fitted to those that have one; a place for row 0 or for a row beyond the
// node table is passed over.  A straight chain of two pipes of 100 m, its
// first two nodes placed 100 m apart, has its third node where the chain
// goes on (within a metre: the layout leaves the chain bent by a fraction
// of a degree).
TEST(EpanetPlaces, NodesWithoutAPlaceFollowThePlacedOnes) {
    epanet_model m;
    m.nodes.resize(4);
    for (int r = 1; r <= 2; ++r) {
        epanet_pipe p;
        p.sect = r;
        p.from = r;
        p.to = r + 1;
        p.length = 100;
        m.pipes.push_back(p);
    }
    m.places = {{0, {5, 5}}, {1, {1000, 500}}, {2, {1000, 600}}, {4, {7, 7}}};
    const std::vector<layout_point> at = epanet_places(m);
    ASSERT_EQ(at.size(), 4u);
    EXPECT_EQ(at[1].x, 1000);
    EXPECT_EQ(at[1].y, 500);
    EXPECT_EQ(at[2].x, 1000);
    EXPECT_EQ(at[2].y, 600);
    EXPECT_NEAR(at[3].x, 1000, 1);
    EXPECT_NEAR(at[3].y, 700, 1);

    // Only places that name no row: the layout as it is.
    m.places = {{0, {5, 5}}, {4, {7, 7}}};
    const std::vector<layout_point> plain = epanet_layout(m), placed = epanet_places(m);
    for (size_t r = 1; r < plain.size(); ++r) {
        EXPECT_EQ(placed[r].x, plain[r].x) << r;
        EXPECT_EQ(placed[r].y, plain[r].y) << r;
    }
}

// Two nodes and a pipe of 100 m, worked through by hand.  The classical
// scaling puts them at x = 50 and -50 on its first axis (the second is 0);
// the spread (0.1 m times sin(2i + 0.3) along x, cos(3i + 0.7) along y)
// moves them to (50.02955, 0.07648) and (-49.92543, -0.08481); the first
// pass of the majorisation puts row 1 at 100 m from row 2 along the line
// between them, which no later pass changes; the shift into the positive
// quadrant then gives (99.99987, 0.16137) and (0, 0).
TEST(EpanetLayout, TwoNodesByHand) {
    epanet_model m;
    m.nodes.resize(3);
    epanet_pipe p;
    p.sect = 1;
    p.from = 1;
    p.to = 2;
    p.length = 100;
    m.pipes.push_back(p);
    const std::vector<layout_point> at = epanet_layout(m);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[1].x, 99.99987, 1e-5);
    EXPECT_NEAR(at[1].y, 0.16137, 1e-5);
    EXPECT_NEAR(at[2].x, 0, 1e-12);
    EXPECT_NEAR(at[2].y, 0, 1e-12);
}

}  // namespace
}  // namespace kanmo
