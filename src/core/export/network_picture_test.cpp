// Pieces of the network picture: the effective-head bands, the text put into
// the SVG, and the [COORDINATES] of an EPANET input file read as untrusted
// input.  (Whole pictures against the report: tests/picture_test.cpp.)
#include "export/network_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "export/picture_labels.h"
#include "export/picture_test_model.h"

namespace kanmo {
namespace {

TEST(NetworkPicture, HeadBands) {
    struct {
        double m;
        int band;
    } const cases[] = {{-3.0, 0}, {14.999, 0}, {15.0, 1}, {19.999, 1}, {20.0, 2}, {29.999, 2},
                       {30.0, 3}, {39.999, 3}, {40.0, 4}, {49.999, 4}, {50.0, 5}, {120.0, 5}};
    for (const auto& c : cases) EXPECT_EQ(head_band(c.m), c.band) << c.m;
}

TEST(NetworkPicture, XmlText) {
    const std::string bad3 = "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", bad4 = bad3 + "\xEF\xBF\xBD";
    struct {
        std::string in, out;
    } const cases[] = {
        {"配水池", "配水池"},
        {"A&<B>\"'", "A&amp;&lt;B&gt;&quot;&apos;"},
        {"a\tb\x01",
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD"},                                         // control characters
        {"\x82\xA0", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // CP932 bytes, not UTF-8
        {"\xE3\x81", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // a sequence cut short
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xF0\x9F\x92\xA7", "\xF0\x9F\x92\xA7"},                  // outside the BMP
        // The edges of each length: the first and last of each kept, the
        // ones just beyond (overlong, surrogate, past U+10FFFF) replaced.
        {"\xC2\x80", "\xC2\x80"},                  // U+0080
        {"\xE0\xA0\x80", "\xE0\xA0\x80"},          // U+0800
        {"\xE0\x9F\xBF", bad3},                    // overlong U+07FF
        {"\xED\x9F\xBF", "\xED\x9F\xBF"},          // U+D7FF
        {"\xED\xBF\xBF", bad3},                    // U+DFFF, a surrogate
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},          // U+FFFD
        {"\xEF\xBF\xBE", bad3},                    // U+FFFE, no character
        {"\xEF\xBF\xBF", bad3},                    // U+FFFF, no character
        {"\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},  // U+10000
        {"\xF0\x80\x80\x80", bad4},                // overlong U+0000
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},  // U+10FFFF
        {"\xF4\x90\x80\x80", bad4},                // U+110000
        {"\xF8\x90\x80\x80", bad4},                // no lead byte of UTF-8
        {"\xE3\x41\x42",
         "\xEF\xBF\xBD"
         "AB"},  // a lead byte before plain text
    };
    for (const auto& c : cases) EXPECT_EQ(xml_text(c.in), c.out) << c.in;
}

// Pipe labels read from left to right, never upside down, and a vertical
// one from bottom to top: a star of eight pipes from its middle, one in each
// direction of the compass, placed by the data file's coordinates.
TEST(NetworkPicture, PipeLabelsAreUpright) {
    std::vector<std::pair<int, int>> pipes;
    for (int k = 2; k <= 9; ++k) pipes.push_back({1, k});
    picture_model m = test::picture_of(9, pipes);
    m.net.places[1] = {0, 0};
    for (int k = 2; k <= 9; ++k) {
        const double a = (k - 2) * 45 * 3.14159265358979323846 / 180;
        m.net.places[k] = {std::round(100 * std::cos(a)), std::round(100 * std::sin(a))};
    }
    const std::string svg = network_picture_svg(m).text;
    const std::regex label(
        R"re(<g class="pipe"[^>]*data-to="(\d+)"[^<]*<line[^>]*/>(<path[^>]*/>)?<text class="pipe-label"[^>]*rotate\((-?[0-9.]+)\))re");
    std::vector<double> angles(10, 999);
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label);
         it != std::sregex_iterator(); ++it)
        angles[static_cast<size_t>(std::stoi((*it)[1]))] = std::stod((*it)[3]);
    // On the page (y down) the pipe to node k points at -45 (k - 2) degrees;
    // its label is turned by that, or half a turn more, into [-90, 90).
    for (int k = 2; k <= 9; ++k) {
        double want = -45.0 * (k - 2);
        while (want < -90) want += 180;
        EXPECT_NEAR(angles[static_cast<size_t>(k)], want, 0.05) << "pipe 1-" << k;
    }
}

// A pipe label's box is its text and one unit around it: a node whose mark
// is 1.25 units beyond the end of the text leaves the label in its first
// place (the middle of the pipe, above it); at 0.75 units the label goes
// below the pipe.  The corner nodes 1 and 2 make the map 760 x 660 m, which
// is drawn 1 : 1 from (90, 90) on the page.
TEST(NetworkPicture, PipeLabelKeepsAMarginRoundItsText) {
    for (const auto& [clear, want_y] :
         std::vector<std::pair<double, std::string>>{{1.25, "408.3"}, {0.75, "431.7"}}) {
        picture_model m = test::picture_of(5, {{3, 4}});
        m.net.places[1] = {0, 0};
        m.net.places[2] = {760, 660};
        m.net.places[3] = {200, 330};  // the pipe 3 - 4: page (290, 420) to (650, 420)
        m.net.places[4] = {560, 330};
        // The label, 9 units high, centred 11.675 above the pipe's middle; a
        // node's mark counts with a radius of 8.5.
        const double half_text = text_width("φ100 1.000 L/s", 9) / 2;
        m.net.places[5] = {380 + half_text + clear + 8.5, 330 + 11.675};
        const std::string svg = network_picture_svg(m).text;
        ASSERT_NE(svg.find("cx=\"290.0\" cy=\"420.0\""), std::string::npos);  // node 3
        std::smatch at;
        ASSERT_TRUE(std::regex_search(
            svg, at, std::regex(R"(class="pipe-label"[^>]*translate\(([-0-9.]+) ([-0-9.]+)\))")));
        EXPECT_EQ(at[1].str(), "470.0") << clear;
        EXPECT_EQ(at[2].str(), want_y) << clear;
    }
}

// A valve is drawn at its full size (16 units along the pipe) however short
// the pipe is on the page: here its two ends lie about a billionth of a
// unit apart, the map being 1 m wide.
TEST(NetworkPicture, AValveOnAVeryShortPipeKeepsItsSize) {
    picture_model m = test::picture_of(3, {{1, 2}, {1, 3}});
    m.net.places[1] = {0, 0};
    m.net.places[2] = {1.5e-12, 0};
    m.net.places[3] = {1, 0};
    m.pipes[0].device = -1;
    m.pipes[0].device_node = 2;
    m.pipes[0].device_dh = -5;
    const std::string svg = network_picture_svg(m).text;
    std::smatch v;
    ASSERT_TRUE(std::regex_search(
        svg, v,
        std::regex(R"(class="valve" d="M([-0-9.]+),([-0-9.]+) L[-0-9.,]+ L([-0-9.]+),([-0-9.]+))")))
        << svg;
    EXPECT_NEAR(std::hypot(std::stod(v[3]) - std::stod(v[1]), std::stod(v[4]) - std::stod(v[2])),
                16, 0.15);
}

// When nodes stand on the pipe at the middle and at 0.2, 0.32 and 0.68 of
// its length, its label goes to the last place it tries: 0.8 of the way,
// above the pipe.  (The map is drawn 1 : 1 as above.)
TEST(NetworkPicture, PipeLabelTriesFourFifthsOfTheWayLast) {
    picture_model m = test::picture_of(8, {{3, 4}});
    m.net.places[1] = {0, 0};
    m.net.places[2] = {760, 660};
    m.net.places[3] = {0, 330};  // page (90, 420) to (850, 420)
    m.net.places[4] = {760, 330};
    int k = 5;
    for (double t : {0.5, 0.32, 0.68, 0.2}) m.net.places[k++] = {760 * t, 330};
    const std::string svg = network_picture_svg(m).text;
    std::smatch at;
    ASSERT_TRUE(std::regex_search(
        svg, at, std::regex(R"(class="pipe-label"[^>]*translate\(([-0-9.]+) ([-0-9.]+)\))")));
    EXPECT_EQ(at[1].str() + " " + at[2].str(), "698.0 408.3");
}

// A red ring marks a static pressure above 74 m, as the node data table
// prints it.
TEST(NetworkPicture, StaticPressureAbove74MetresIsRinged) {
    picture_model m = test::picture_of(4, {{1, 2}, {2, 3}, {3, 4}});
    const float pressures[] = {0, 73.999f, 74.0f, 74.001f, 74.9f};
    for (int k = 1; k <= 4; ++k) {
        m.nodes[static_cast<size_t>(k)].has_row = true;
        m.nodes[static_cast<size_t>(k)].pressure = pressures[k];
    }
    const std::string svg = network_picture_svg(m).text;
    for (const auto& [k, high] :
         std::vector<std::pair<int, const char*>>{{1, "0"}, {2, "0"}, {3, "1"}, {4, "1"}}) {
        const std::string g = "data-node=\"" + std::to_string(k) + "\"";
        const size_t at = svg.find(g);
        ASSERT_NE(at, std::string::npos) << k;
        EXPECT_EQ(svg.substr(svg.find("data-static-high=\"", at) + 18, 1), high) << "node " << k;
    }
}

// What a label may cover, from the worst: a corner off the page, a node (or
// a loop number or device), a pipe's line or another label; the first try
// wins a tie.  Two tries, the first at (100, 100) and the second at
// (300, 100), each 40 x 10; what each covers, and which is taken.
TEST(LabelScene, PlacesTheLabelWhereItCoversLeast) {
    enum thing { node, line, label, off_page };
    struct {
        const char* what;
        std::vector<thing> first, second;
        int taken;
    } const cases[] = {
        {"a line before a node", {node}, {line}, 1},
        {"a node before a label partly off the page", {off_page}, {node}, 1},
        {"a line and a label alike: the first", {line}, {label}, 0},
        {"a label and a line alike: the first", {label}, {line}, 0},
        {"a node before two labels", {label, label}, {node}, 1},
        {"a node before two lines", {line, line}, {node}, 1},
        {"nothing before a label", {label}, {}, 1},
    };
    for (const auto& c : cases) {
        label_scene scene({0, 0, 1000, 1000});
        std::vector<label_box> tries = {{{100, 100}, {1, 0}, 20, 5}, {{300, 100}, {1, 0}, 20, 5}};
        for (int t = 0; t < 2; ++t) {
            const vec at = tries[static_cast<size_t>(t)].c;
            double shift = 0;
            for (thing k : t == 0 ? c.first : c.second) {
                shift += 4;
                if (k == node) scene.add_disc({at.x + shift, at.y}, 3);
                if (k == line) scene.add_segment({at.x + shift, 0}, {at.x + shift, 200}, 1);
                if (k == label) scene.place({{{at.x + shift, at.y + 2}, {1, 0}, 20, 5}}, -1);
                if (k == off_page) tries[static_cast<size_t>(t)].c.y = 3;
            }
        }
        const label_box b = scene.place(tries, -1);
        EXPECT_EQ(b.c.x, tries[static_cast<size_t>(c.taken)].c.x) << c.what;
    }
}

// Where what a label covers begins and ends.  Two tries: the first (A) a
// box 40 x 10 at (100, 100) unless said otherwise, the second (B) far off
// with what the case puts there; what A touches exactly at its edge, or
// just inside it, decides which is taken.  The page is (0, 0) to (1000, 1000).
TEST(LabelScene, WhatALabelCoversEndsAtItsEdges) {
    struct obstacle {
        enum { disc, segment, label } kind;
        vec a, b;
        double size;  // a disc's radius, a segment's half width
    };
    struct {
        const char* what;
        vec at;  // A's centre
        std::vector<obstacle> near_a, near_b;
        int taken;
    } const cases[] = {
        // On the page's edge is on the page.
        {"left edge", {20, 100}, {}, {{obstacle::segment, {500, 0}, {500, 1000}, 1}}, 0},
        {"right edge", {980, 100}, {}, {{obstacle::segment, {500, 0}, {500, 1000}, 1}}, 0},
        {"top edge", {100, 5}, {}, {{obstacle::segment, {0, 500}, {1000, 500}, 1}}, 0},
        {"bottom edge", {100, 995}, {}, {{obstacle::segment, {0, 500}, {1000, 500}, 1}}, 0},
        // Half a label off the page (two corners) weighs less than three
        // nodes and more than two.
        {"half off the page before three nodes",
         {3, 100},
         {},
         {{obstacle::disc, {500, 500}, {}, 3},
          {obstacle::disc, {504, 500}, {}, 3},
          {obstacle::disc, {508, 500}, {}, 3}},
         0},
        {"two nodes before half off the page",
         {3, 100},
         {},
         {{obstacle::disc, {500, 500}, {}, 3}, {obstacle::disc, {504, 500}, {}, 3}},
         1},
        // A node's mark touching the box does not cover it; a thousandth
        // inside does, straight across or along the box.
        {"a mark touching",
         {100, 100},
         {{obstacle::disc, {100, 108}, {}, 3}},
         {{obstacle::segment, {500, 0}, {500, 1000}, 1}},
         0},
        {"a mark just inside across",
         {100, 100},
         {{obstacle::disc, {100, 107.999}, {}, 3}},
         {{obstacle::segment, {500, 0}, {500, 1000}, 1}},
         1},
        {"a mark just inside along",
         {100, 100},
         {{obstacle::disc, {122.999, 100}, {}, 3}},
         {{obstacle::segment, {500, 0}, {500, 1000}, 1}},
         1},
        // A line touching the box (with its half width) covers it: lying
        // along its edge, or ending on it.
        {"a line along the edge",
         {100, 100},
         {{obstacle::segment, {0, 106}, {200, 106}, 1}},
         {},
         1},
        {"a line ending on the edge",
         {100, 100},
         {{obstacle::segment, {100, 0}, {100, 94}, 1}},
         {},
         1},
        // A line leaning by less than a trillionth is taken as lying along
        // the edge where it starts; one leaning by a trillionth is not.
        {"a line leaning by a tenth of a trillionth",
         {100, 100},
         {{obstacle::segment, {0, 106}, {200, 106 + 1e-13}, 1}},
         {},
         1},
        {"a line leaning by a trillionth",
         {100, 0},
         {{obstacle::segment, {0, 0}, {200, 1e-12}, 0}},
         {},
         0},
        // Labels that only touch do not overlap.
        {"labels touching", {100, 100}, {{obstacle::label, {140, 100}, {}, 0}}, {}, 0},
    };
    for (const auto& c : cases) {
        label_scene scene({0, 0, 1000, 1000});
        const double hh = c.at.y == 0 ? 0 : 5;  // the case on the page's top edge: no height
        const std::vector<label_box> tries = {{c.at, {1, 0}, 20, hh}, {{500, 500}, {1, 0}, 20, 5}};
        for (const auto* list : {&c.near_a, &c.near_b})
            for (const obstacle& o : *list) {
                if (o.kind == obstacle::disc) scene.add_disc(o.a, o.size);
                if (o.kind == obstacle::segment) scene.add_segment(o.a, o.b, o.size);
                if (o.kind == obstacle::label) scene.place({{o.a, {1, 0}, 20, 5}}, -1);
            }
        EXPECT_EQ(scene.place(tries, -1).c.x, tries[static_cast<size_t>(c.taken)].c.x) << c.what;
    }
}

// A pump and a valve on pipes whose two ends lie on one spot (or so near
// that the page cannot tell them apart) keep their symbols at full size
// there: the valve's diagonal of 16 units, the pump's triangle across its
// circle.
TEST(NetworkPicture, DevicesOnPipesOfNoLengthAreDrawnWhole) {
    for (const double gap : {0.0, 1e-13}) {
        picture_model m = test::picture_of(4, {{1, 2}, {1, 3}, {1, 4}});
        m.net.places[1] = {0, 0};
        m.net.places[2] = {gap, 0};
        m.net.places[3] = {0, gap};
        m.net.places[4] = {1, 0};
        m.pipes[0].device = -1;
        m.pipes[0].device_node = 2;
        m.pipes[0].device_dh = -5;
        m.pipes[1].device = 1;
        m.pipes[1].device_node = 3;
        m.pipes[1].device_dh = 12;
        const std::string svg = network_picture_svg(m).text;
        const std::string num = "([-0-9.]+),([-0-9.]+)";
        std::smatch v, p;
        ASSERT_TRUE(std::regex_search(
            svg, v, std::regex("class=\"valve\" d=\"M" + num + " L[-0-9.,]+ L" + num)))
            << gap << "\n"
            << svg;
        EXPECT_NEAR(
            std::hypot(std::stod(v[3]) - std::stod(v[1]), std::stod(v[4]) - std::stod(v[2])), 16,
            0.15)
            << gap;
        ASSERT_TRUE(std::regex_search(
            svg, p, std::regex("class=\"pump-mark\" d=\"M" + num + " L" + num + " L" + num)))
            << gap << "\n"
            << svg;
        // Tip to one corner of the base: 8.5 along, 4.5 across.
        EXPECT_NEAR(
            std::hypot(std::stod(p[3]) - std::stod(p[1]), std::stod(p[4]) - std::stod(p[2])),
            std::hypot(8.5, 4.5), 0.15)
            << gap;
    }
}

// The pipes the search changed are found by the names at their ends, either
// way round; a node may be named "" (row 2 here), but an end that is no
// node (row 0, or a row beyond the table) never matches.
TEST(NetworkPicture, ChangedPipesAreMarkedByTheirEnds) {
    picture_model m = test::picture_of(3, {{1, 2}, {2, 3}, {0, 3}, {3, 1}, {4, 3}});
    m.nodes[2].name = "";
    mark_changed_pipes(m, {{"N3", ""}, {"N1", "N3"}});
    std::string got;
    for (const picture_pipe& p : m.pipes) got += p.changed ? '1' : '0';
    EXPECT_EQ(got, "01010");
}

TEST(InpCoordinates, ReadsTheSection) {
    const std::string text =
        "\xEF\xBB\xBF[TITLE]\r\n1 2 3 4\r\n[coordinates]\r\n;Node  X-Coord  Y-Coord\r\n"
        " 1\t100.5\t-20 ;supply\r\n N12  1e3  +7\r\n\r\n[VERTICES]\r\n 1-2 5 5\r\n";
    const node_coordinates c = read_inp_coordinates(text, "net.inp");
    EXPECT_EQ(c.error, "");
    ASSERT_EQ(c.at.size(), 2u);
    EXPECT_EQ(c.at.at("1").x, 100.5);
    EXPECT_EQ(c.at.at("1").y, -20);
    EXPECT_EQ(c.at.at("N12").x, 1000);
    EXPECT_EQ(c.at.at("N12").y, 7);
}

// The section wherever it stands: right after a byte-order mark, after
// lines that belong to no section, as the last line of a file without a
// line end.
TEST(InpCoordinates, FindsTheSectionAnywhere) {
    for (const std::string text : {"\xEF\xBB\xBF[COORDINATES]\n A 1 2\n",
                                   " 1 2 3 4\n[Coordinates]\n A 1 2\n", "[COORDINATES]\n A 1 2"}) {
        const node_coordinates c = read_inp_coordinates(text, "net.inp");
        EXPECT_EQ(c.error, "") << text;
        ASSERT_EQ(c.at.size(), 1u) << text;
        EXPECT_EQ(c.at.at("A").x, 1) << text;
        EXPECT_EQ(c.at.at("A").y, 2) << text;
    }
}

TEST(InpCoordinates, BadLinesSayWhere) {
    struct {
        std::string text, error;
    } const cases[] = {
        {"[COORDINATES]\n A 1\n",
         "m.inp:2: [COORDINATES]: 行は節点 ID と 2 つの数値（X Y）です（\" A 1\" があります）"},
        {"[COORDINATES]\n A 1 2 3\n",
         "m.inp:2: [COORDINATES]: 行は節点 ID と 2 つの数値（X Y）です（\" A 1 2 3\" があります）"},
        {"[COORDINATES]\n A 1O0 2\n",
         "m.inp:2: [COORDINATES]: 節点「A」の X 座標に数値でない \"1O0\" があります"},
        {"[COORDINATES]\n A 1 nan\n",
         "m.inp:2: [COORDINATES]: 節点「A」の Y 座標に数値でない \"nan\" があります"},
        {"[COORDINATES]\n A 1 1e999\n",
         "m.inp:2: [COORDINATES]: 節点「A」の Y 座標に数値でない \"1e999\" があります"},
        {"[COORDINATES]\n A -1e300 0\n",
         "m.inp:2: [COORDINATES]: 節点「A」の座標（-1e300 0）は大きすぎます（座標は絶対値 1e15 "
         "まで）"},
        {"[COORDINATES]\n A 1 2\n B 0 0\n A 3 4\n",
         "m.inp:4: [COORDINATES]: 節点「A」が二度あります"},
        {"[JUNCTIONS]\n A 1 2\n", "m.inp: [COORDINATES] セクションがありません"},
        {"", "m.inp: [COORDINATES] セクションがありません"},
        {std::string("[COORDINATES]\n A\x01\x02 1 x\n"),
         "m.inp:2: [COORDINATES]: 節点「A??」の Y 座標に数値でない \"x\" があります"},
        {"[COORDINATES]\n A + 2\n",
         "m.inp:2: [COORDINATES]: 節点「A」の X 座標に数値でない \"+\" があります"},
        // A field is shown to 40 bytes, a longer one cut there with "...".
        {"[COORDINATES]\n" + std::string(40, 'N') + " 1 x\n",
         "m.inp:2: [COORDINATES]: 節点「" + std::string(40, 'N') +
             "」の Y 座標に数値でない \"x\" があります"},
        {"[COORDINATES]\n" + std::string(41, 'N') + " 1 x\n",
         "m.inp:2: [COORDINATES]: 節点「" + std::string(40, 'N') +
             "...」の Y 座標に数値でない \"x\" があります"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_inp_coordinates(c.text, "m.inp").error, c.error) << c.text;
}

}  // namespace
}  // namespace kanmo
