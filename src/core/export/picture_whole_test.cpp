// A whole picture of a small made-up network, compared line by line with
// tests/fixtures/picture/small-network.svg: every kind of thing the picture
// draws once (the reservoir, nodes of each kind, a pump, valves, a pipe the
// search changed, a section no loop walks, loops and the legend), so that a
// change of any place, size or text shows.  After a wanted change,
// KANMO_UPDATE_GOLDEN=1 rewrites the file; check it in a browser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "export/network_picture.h"
#include "export/picture_test_model.h"
#include "test_support.h"

namespace kanmo {
namespace {

// The map (m): 1 (0, 0), 2 (200, 0), 3 (200, 150), 4 (0, 150), 5 (380,
// 146.86), 6 (380, 0): 380 x 150 m at scale 2, centred in the room's
// height, so 1 is drawn at (90, 570), 2 at (490, 570), 3 at (490, 270),
// 4 at (90, 270), 5 at (850, 276.28), 6 at (850, 570); section 3 - 5 falls
// by 1 degree on the page.  Node 7 lies 1.5 millionths of a unit right of
// 6, node 8 on 6 itself.
picture_model small_network() {
    picture_model m = test::picture_of(
        8, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {3, 5}, {0, 2}, {3, 0}, {6, 7}, {8, 6}}, {{5, 6}});
    m.title = "配水管網 <試験> & 点検";
    m.case_name = "最大時";
    m.case_no = 2;
    m.data_file = "NET.DAT";
    m.time = "10:00:00";
    m.hwl = 45.5f;
    m.lwl = 42.25f;
    const layout_point places[] = {{0, 0},        {200, 0}, {200, 150},         {0, 150},
                                   {380, 146.86}, {380, 0}, {380 + 0.75e-6, 0}, {380, 0}};
    for (int k = 1; k <= 8; ++k) m.net.places[k] = places[k - 1];

    struct {
        const char* name;
        bool has_row;
        float effective, pressure;
    } const nodes[] = {
        {"配水池", true, 0, 80.5f},    // above 74 m: ringed
        {"A", true, 25, 30},           // band 2
        {"B<1>", false, 0, 0},         // no row: white, dashed
        {"C", true, 14.9996f, 74.0f},  // printed 15.000: band 1; 74 m is not above
        {"D", true, 50, 74.001f},      // band 5, ringed
        {"", false, 0, 0},             // a node named ""
        {"F", true, 39.9999f, 10},     // printed 40.000: band 4
        {"G", true, 19.9994f, 10},     // printed 19.999: band 1
    };
    for (int k = 1; k <= 8; ++k) {
        picture_node& n = m.nodes[static_cast<size_t>(k)];
        n.name = nodes[k - 1].name;
        n.has_row = nodes[k - 1].has_row;
        n.effective = nodes[k - 1].effective;
        n.pressure = nodes[k - 1].pressure;
        if (n.has_row) n.row = n.name + " row";
    }
    // Sections 1 .. 9 walked, 10 (5 - 6) not.
    const float diam[] = {0.3f, 0.2f, 0.15f, 0.1f, 0.1f, 0.1f, 0.1f, 0.075f, 0.075f};
    const double flow[] = {0.0123, -0.004, 0.0000004, 0.002, -0.0005, 0.001, 0.001, 0.0011, 0.001};
    for (size_t k = 0; k < 9; ++k) {
        m.pipes[k].diam = diam[k];
        m.pipes[k].flow = flow[k];
        m.pipes[k].row = "row " + std::to_string(k + 1);
    }
    // Pumps into node 2 on 1 - 2, into 4 on 3 - 4 and into 5 on 3 - 5 (no
    // head change); valves into node 2 on 2 - 3 (against the section's
    // direction) and into node 1 on 4 - 1, which the search also changed.
    // The sections with an end that is no node (6, 7) carry devices too,
    // and are not drawn at all.
    auto device = [&](size_t k, int kind, int node, float dh) {
        m.pipes[k].device = kind;
        m.pipes[k].device_node = node;
        m.pipes[k].device_dh = dh;
    };
    device(0, 1, 2, 12.5f);
    device(1, -1, 2, -5);
    device(2, 1, 4, 0.75f);
    device(3, -1, 1, -0.25f);
    device(4, 1, 5, 0);
    device(5, 1, 2, 3);
    device(6, -1, 3, -3);
    m.pipes[3].changed = true;
    m.pipes[9].changed = true;

    // Loop 1 round the square, loop 2 with a name of no node (0), the last
    // row (8) and a row beyond the table (9), loop 3 an open path, loop 4 of no known node.
    m.loops = {{"1", true, {1, 2, 3, 4, 1}},
               {"2", true, {2, 0, 6, 5, 3, 8, 2, 9}},
               {"3", false, {3, 5}},
               {"4", true, {0, 0}}};
    return m;
}

TEST(NetworkPicture, ASmallNetworkWhole) {
    const std::string want_path = KANMO_FIXTURES "/picture/small-network.svg";
    const std::string svg = network_picture_svg(small_network()).text;
    if (const char* u = std::getenv("KANMO_UPDATE_GOLDEN"); u && std::string(u) == "1")
        test::write_file(want_path, svg);
    const std::string want = test::read_file(want_path);
    ASSERT_FALSE(want.empty());
    if (svg == want) return;
    std::istringstream a(svg), b(want);
    std::string la, lb;
    for (int line = 1; std::getline(b, lb); ++line) {
        if (!std::getline(a, la)) la = "<end of the picture>";
        ASSERT_EQ(la, lb) << "line " << line;
    }
    FAIL() << "the picture is longer than " << want_path;
}

}  // namespace
}  // namespace kanmo
