// Where things stand on the page of the network picture: the map fitted into
// the network's part of the page, the places a node's name may take, the
// legend's diameters and the title block's values.  The page's network part
// is (40, 40) to (900, 800) with a margin of 50 inside it: the map gets the
// room from (90, 90), 760 wide and 660 high, y turned downwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "export/network_picture.h"
#include "export/picture_labels.h"
#include "export/picture_test_model.h"

namespace kanmo {
namespace {

std::string one_decimal(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Where node k is drawn, "x,y": its circle's centre, or the middle of the
// reservoir (28 x 20) for the supply.
std::string node_spot(const std::string& svg, int k) {
    const size_t g = svg.find("id=\"kanmo-node-" + std::to_string(k) + "\"");
    if (g == std::string::npos) return "none";
    const std::string group = svg.substr(g, svg.find("</g>", g) - g);
    std::smatch m;
    if (k == 1) {
        if (!std::regex_search(
                group, m,
                std::regex(R"re(<rect class="tank" x="([-0-9.e+]+)" y="([-0-9.e+]+)")re")))
            return "no reservoir";
        return one_decimal(std::stod(m[1]) + 14) + "," + one_decimal(std::stod(m[2]) + 10);
    }
    if (!std::regex_search(
            group, m,
            std::regex(R"re(<circle class="node-mark[^"]*" cx="([^"]+)" cy="([^"]+)")re")))
        return "no circle";
    return m[1].str() + "," + m[2].str();
}

// The map, whatever its size and place, is scaled to fill the room in one
// direction and centred in the other; a map with no spread (all nodes within
// a nanometre) is drawn 1 : 1 in the middle; a place that is no number puts
// its node at the map's origin.
TEST(PicturePage, TheMapFillsItsPartOfThePage) {
    const double inf = std::numeric_limits<double>::infinity();
    struct {
        const char* what;
        std::vector<layout_point> places;  // nodes 1, 2, 3
        std::vector<std::string> want;
    } const cases[] = {
        // 380 x 100 m: scale 2 (the width), 200 high, centred from y 320.
        {"wide, far from the origin",
         {{1000, 2000}, {1380, 2000}, {1190, 2100}},
         {"90.0,520.0", "850.0,520.0", "470.0,320.0"}},
        // 100 x 220 m: scale 3 (the height), 300 wide, centred from x 320.
        {"tall, below and left of the origin",
         {{-500, -300}, {-400, -300}, {-450, -80}},
         {"320.0,750.0", "620.0,750.0", "470.0,90.0"}},
        {"on one line across",
         {{0, 5}, {200, 5}, {50, 5}},
         {"90.0,420.0", "850.0,420.0", "280.0,420.0"}},
        {"on one line upwards",
         {{7, 0}, {7, -330}, {7, -165}},
         {"470.0,90.0", "470.0,750.0", "470.0,420.0"}},
        {"on one spot", {{3, 4}, {3, 4}, {3, 4}}, {"470.0,420.0", "470.0,420.0", "470.0,420.0"}},
        {"a spread of a nanometre each way is one spot",
         {{0, 0}, {0, 1e-9}, {1e-9, 0}},
         {"470.0,420.0", "470.0,420.0", "470.0,420.0"}},
        {"a spread of 1.5 nanometres across is stretched",
         {{0, 0}, {1.5e-9, 0}, {0, 0}},
         {"90.0,420.0", "850.0,420.0", "90.0,420.0"}},
        {"a spread of 1.5 nanometres upwards is stretched",
         {{0, 0}, {0, 1.5e-9}, {0, 0}},
         {"470.0,750.0", "470.0,90.0", "470.0,750.0"}},
        // 1.1 nm across and 1 nm up: the width gives the scale (760 / 1.1 nm),
        // the height is not counted, being no spread.
        {"stretched by its width when its height is a nanometre",
         {{0, 0}, {1.1e-9, 1e-9}, {0, 0}},
         {"90.0,765.5", "850.0,74.5", "90.0,765.5"}},
        // Node 3 at (0, 0): 200 x 100 m, scale 3.8, centred from y 230.
        {"a place of no number",
         {{100, 0}, {200, 100}, {inf, 50}},
         {"470.0,610.0", "850.0,230.0", "90.0,610.0"}},
    };
    for (const auto& c : cases) {
        picture_model m = test::picture_of(3, {});
        for (int k = 1; k <= 3; ++k) m.net.places[k] = c.places[static_cast<size_t>(k - 1)];
        const std::string svg = network_picture_svg(m).text;
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(node_spot(svg, k), c.want[static_cast<size_t>(k - 1)])
                << c.what << ", node " << k;
    }
}

// A value of the title block wider than its room of 150 units is squeezed
// into it: at 11 units a half-width character takes 6.05, so 24 of them fit
// and 25 do not.
TEST(PicturePage, LongTitleBlockValuesAreSqueezed) {
    for (const auto& [cols, squeezed] :
         std::vector<std::pair<int, bool>>{{24, false}, {25, true}, {200, true}}) {
        picture_model m = test::picture_of(2, {{1, 2}});
        m.title = std::string(static_cast<size_t>(cols), 'T');
        m.data_file = "NET.DAT";
        const std::string svg = network_picture_svg(m).text;
        const size_t at = svg.find(">" + m.title + "</text>");
        ASSERT_NE(at, std::string::npos) << cols;
        const std::string el = svg.substr(svg.rfind("<text", at), at - svg.rfind("<text", at));
        EXPECT_EQ(el,
                  std::string("<text x=\"1006.0\" y=\"697.9\" class=\"title-value\"") +
                      (squeezed ? " textLength=\"150.0\" lengthAdjust=\"spacingAndGlyphs\"" : ""))
            << cols;
        // The data file's name is short: never squeezed.
        EXPECT_NE(svg.find("class=\"title-value\">NET.DAT</text>"), std::string::npos) << cols;
    }
}

// The legend shows the line width of at most six of the diameters drawn,
// spread from the smallest to the largest; sections that no loop walks have
// no diameter.  A line is 1 unit plus 1 per 50 mm, at most 14.
TEST(PicturePage, LegendShowsUpToSixDiameters) {
    struct {
        const char* what;
        std::vector<float> diams;  // walked sections 1-2, 2-3, ...
        std::string want;
    } const cases[] = {
        // Eight diameters (one twice): the 1st, 2nd, 3rd, 5th, 6th and 8th.
        {"eight",
         {0.3f, 0.1f, 0.2f, 0.1f, 0.15f, 0.25f, 0.8f, 0.4f, 0.075f},
         "75:2.5 100:3.0 150:4.0 250:6.0 300:7.0 800:14.0"},
        {"three", {0.2f, 0.15f, 0.1f}, "100:3.0 150:4.0 200:5.0"},
        {"one", {0.65f}, "650:14.0"},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, int>> walked;
        const int rows = static_cast<int>(c.diams.size()) + 1;
        for (int k = 1; k < rows; ++k) walked.push_back({k, k + 1});
        picture_model m = test::picture_of(rows + 1, walked, {{rows, rows + 1}});
        for (size_t k = 0; k < c.diams.size(); ++k) m.pipes[k].diam = c.diams[k];
        const std::string svg = network_picture_svg(m).text;
        const std::string legend = svg.substr(svg.find("id=\"kanmo-legend\""));
        const std::regex line(
            R"re(stroke-width="([0-9.]+)"/><text x="998.0" y="[0-9.]+" class="legend-text">φ([0-9,]+) mm<)re");
        std::string got;
        for (auto it = std::sregex_iterator(legend.begin(), legend.end(), line);
             it != std::sregex_iterator(); ++it)
            got += (got.empty() ? "" : " ") + (*it)[2].str() + ":" + (*it)[1].str();
        EXPECT_EQ(got, c.want) << c.what;
    }
}

// A node's name goes to the first of eight places around its mark that
// covers nothing: north-east, east, south-east, north, south, north-west,
// west, south-west.  Node 3 stands at (470.02, 420.02) on the page (the
// corner nodes 1 and 2 make the map 760 x 660 m, drawn 1 : 1); other nodes
// a few units from it cover the places before the one wanted (a node's mark
// counts with a radius of 8.5).  "N3" at 11 units makes a box 14.1 x 13.2;
// its centre is 9.5 + 7.05 from the mark's centre east and west, 9.5 + 6.6
// north and south, 6.84 + the half box each way on the slants.
TEST(PicturePage, NodeNamesTakeTheFirstFreePlaceAroundTheMark) {
    struct {
        const char* where;
        std::vector<std::pair<int, int>> others;  // page offsets from node 3
        int copies;
        std::string want;  // the name's text position
    } const cases[] = {
        {"north-east", {}, 1, "483.9,410.4"},
        {"east", {{0, -3}}, 1, "486.6,423.9"},
        {"south-east", {{2, -2}}, 1, "483.9,437.3"},
        {"north", {{3, 0}}, 1, "470.0,407.8"},
        {"south", {{2, -2}, {3, 0}}, 1, "470.0,440.0"},
        {"north-west", {{2, -2}, {2, 2}}, 1, "456.1,410.4"},
        {"west", {{2, -2}, {2, 2}, {0, -3}}, 1, "453.5,423.9"},
        {"south-west", {{-2, -2}, {2, 2}, {2, -2}}, 1, "456.1,437.3"},
        // Six nodes on each side: every place covers six marks or more, the
        // east one least; still beside the node, never off in a corner.
        {"east, buried", {{2, 0}, {-2, 0}, {0, -2}, {0, 2}}, 6, "486.6,423.9"},
    };
    for (const auto& c : cases) {
        const int rows = 3 + static_cast<int>(c.others.size()) * c.copies;
        picture_model m = test::picture_of(rows, {});
        m.net.places[1] = {0, 0};
        m.net.places[2] = {760, 660};
        m.net.places[3] = {380.02, 329.98};
        int r = 4;
        for (int k = 0; k < c.copies; ++k)
            for (const auto& [dx, dy] : c.others) m.net.places[r++] = {380.02 + dx, 329.98 - dy};
        const std::string svg = network_picture_svg(m).text;
        std::smatch at;
        ASSERT_TRUE(std::regex_search(
            svg, at,
            std::regex(
                R"re(<text x="([-0-9.]+)" y="([-0-9.]+)" class="node-label" text-anchor="middle">N3<)re")))
            << c.where;
        EXPECT_EQ(at[1].str() + "," + at[2].str(), c.want) << c.where;
    }
}

// What stands at a fixed place keeps the names clear: the reservoir with a
// radius of 17, a loop's number and a pump or valve with a radius of 10.
// Node 3's first place for its name (north-east, a box 14.1 x 13.2 centred
// at (483.91, 406.58)) with such a thing `gap` units east of the box: when
// the gap is under the radius, that place and the next (east) are covered
// and the name goes south-east; a unit more and it stays.
TEST(PicturePage, NamesKeepClearOfReservoirLoopNumbersAndDevices) {
    enum thing { reservoir, loop_number, pump };
    struct {
        thing what;
        double gap;
        std::string want;
    } const cases[] = {
        {reservoir, 16.5, "483.9,437.3"},  {reservoir, 17.5, "483.9,410.4"},
        {loop_number, 9.5, "483.9,437.3"}, {loop_number, 10.5, "483.9,410.4"},
        {pump, 9.5, "483.9,437.3"},        {pump, 10.5, "483.9,410.4"},
    };
    for (const auto& c : cases) {
        picture_model m =
            test::picture_of(6, c.what == pump ? std::vector<std::pair<int, int>>{{5, 6}}
                                               : std::vector<std::pair<int, int>>{});
        m.net.places[2] = {0, 0};
        m.net.places[4] = {760, 660};
        m.net.places[3] = {380.02, 329.98};  // page (470.02, 420.02)
        const layout_point at = {380.02 + 6.84 + 14.1 + c.gap, 329.98 + 6.84 + 6.6};
        m.net.places[1] = {700, 50};  // far off, unless the reservoir is the thing
        m.net.places[5] = {700, 600};
        m.net.places[6] = {700, 100};
        if (c.what == reservoir) m.net.places[1] = at;
        if (c.what == loop_number) {
            // A loop of two nodes 200 m above and below: its number between them.
            m.net.places[5] = {at.x, at.y + 200};
            m.net.places[6] = {at.x, at.y - 200};
            m.loops = {{"1", true, {5, 6}}};
        }
        if (c.what == pump) {
            // A pump 0.7 of the way along a pipe upwards on the map, 100 m long.
            m.net.places[5] = {at.x, at.y + 70};
            m.net.places[6] = {at.x, at.y - 30};
            m.pipes[0].device = 1;
            m.pipes[0].device_node = 6;
            m.pipes[0].device_dh = 10;
        }
        const std::string svg = network_picture_svg(m).text;
        std::smatch got;
        ASSERT_TRUE(std::regex_search(
            svg, got,
            std::regex(
                R"re(<text x="([-0-9.]+)" y="([-0-9.]+)" class="node-label" text-anchor="middle">N3<)re")));
        EXPECT_EQ(got[1].str() + "," + got[2].str(), c.want) << c.what << " " << c.gap;
    }
}

// A pipe's label tries the middle of the pipe, then 0.32, 0.68, 0.2 and
// 0.8 of the way, above it first: nodes standing on the pipe cover the
// places before the one taken.  The pipe 3 - 4 runs from (90, 420) to (850,
// 420) on the page; a label's centre is 11.675 above it.  A pipe's line
// covers the labels of the other pipes: the label of the pipe 5 - 6 crossing
// it at (700, 420) goes from the crossing to 0.32 of its way, left of it.
TEST(PicturePage, PipeLabelsTryTheirPlacesInTurn) {
    struct {
        std::vector<double> nodes_at;  // nodes on the pipe 3 - 4, as parts of its length
        bool crossing;
        std::string want;  // the last label's centre
    } const cases[] = {
        {{}, false, "470.0 408.3"},          {{0.5}, false, "333.2 408.3"},
        {{0.5, 0.32}, false, "606.8 408.3"}, {{0.5, 0.32, 0.68}, false, "242.0 408.3"},
        {{}, true, "688.3 376.8"},
    };
    for (const auto& c : cases) {
        const int rows = 6 + static_cast<int>(c.nodes_at.size());
        std::vector<std::pair<int, int>> pipes = {{3, 4}};
        if (c.crossing) pipes.push_back({5, 6});
        picture_model m = test::picture_of(rows, pipes);
        m.net.places[1] = {0, 0};
        m.net.places[2] = {760, 660};
        m.net.places[3] = {0, 330};
        m.net.places[4] = {760, 330};
        m.net.places[5] = {610, 450};  // page (700, 300) to (700, 540)
        m.net.places[6] = {610, 210};
        int k = 7;
        for (double t : c.nodes_at) m.net.places[k++] = {760 * t, 330};
        const std::string svg = network_picture_svg(m).text;
        const std::regex label(R"re(class="pipe-label"[^>]*translate\(([-0-9.]+) ([-0-9.]+)\))re");
        std::string last;
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label);
             it != std::sregex_iterator(); ++it)
            last = (*it)[1].str() + " " + (*it)[2].str();
        EXPECT_EQ(last, c.want) << c.nodes_at.size() << (c.crossing ? " crossing" : "");
    }
}

// Label sizes follow the median length on the page of the walked sections
// with both ends known: 300 units give the largest (9 and 11), 50 units the
// smallest (6 and 8).  The map is drawn 1 : 1 (nodes 6 and 7 at its
// corners), page (x, y) being map (x - 90, 750 - y).
TEST(PicturePage, LabelSizesFollowTheTypicalWalkedSection) {
    auto map = [](double x, double y) { return layout_point{x - 90, 750 - y}; };
    struct {
        const char* what;
        std::vector<layout_point> nodes;  // page places of nodes 1 ..
        std::vector<std::pair<int, int>> walked, unwalked;
        std::string want;
        std::string baseline;  // the y of a pipe label's text, and its closing quote
    } const cases[] = {
        // 300, 300, 50, 50: the sections at the supply count.
        {"two long at the supply, two short",
         {{90, 420}, {390, 420}, {90, 720}, {390, 470}, {390, 520}},
         {{1, 2}, {3, 1}, {2, 4}, {4, 5}},
         {},
         "9.0 11.0",
         "3.2\""},
        // 300, 50, 50, 50; unwalked sections and ends that are no node
        // (row 0) are not counted.
        {"one long, three short",
         {{90, 420}, {390, 420}, {390, 470}, {390, 520}, {390, 570}},
         {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {0, 3}, {0, 4}, {3, 0}, {5, 0}},
         {{1, 5}, {2, 5}},
         "6.0 8.0",
         "2.1\""},
    };
    for (const auto& c : cases) {
        picture_model m = test::picture_of(7, c.walked, c.unwalked);
        for (size_t k = 0; k < c.nodes.size(); ++k)
            m.net.places[static_cast<int>(k) + 1] = map(c.nodes[k].x, c.nodes[k].y);
        m.net.places[6] = {0, 0};
        m.net.places[7] = {760, 660};
        const std::string svg = network_picture_svg(m).text;
        auto size_of = [&](const std::string& cls) {
            const size_t at = svg.find(".kanmo-picture ." + cls + " { font-size: ");
            if (at == std::string::npos) return std::string("none");
            const size_t from = svg.find(": ", at) + 2;
            return svg.substr(from, svg.find("px", from) - from);
        };
        EXPECT_EQ(size_of("pipe-label") + " " + size_of("node-label"), c.want) << c.what;
        // A pipe label's text stands 0.35 of its size below its centre.
        const size_t label = svg.find("<text class=\"pipe-label\"");
        ASSERT_NE(label, std::string::npos) << c.what;
        EXPECT_EQ(svg.substr(svg.find(" y=\"", label) + 4, 4), c.baseline) << c.what;
    }
}

// A pipe leaning from the vertical by more than a billionth of a radian
// counts as leaning: its label reads along it as the other leaning pipes'
// do (down the page when it leans right, up when it leans left); only
// within a billionth does a vertical pipe's label read from bottom to top.
// Pipe 3 - 4 runs down the page from (470, 90) to (470 + lean * 660, 750).
TEST(PicturePage, PipeLabelsOfNearlyVerticalPipes) {
    for (const auto& [lean, want] : std::vector<std::pair<double, std::string>>{
             {1.5e-9, "90.0"}, {-1.5e-9, "-90.0"}, {0.5e-9, "-90.0"}, {0, "-90.0"}}) {
        picture_model m = test::picture_of(4, {{3, 4}});
        m.net.places[1] = {0, 0};
        m.net.places[2] = {760, 660};
        m.net.places[3] = {380, 660};
        m.net.places[4] = {380 + lean * 660, 0};
        const std::string svg = network_picture_svg(m).text;
        std::smatch at;
        ASSERT_TRUE(std::regex_search(
            svg, at, std::regex(R"re(class="pipe-label"[^>]*rotate\(([-0-9.]+)\))re")));
        EXPECT_EQ(at[1].str(), want) << lean;
    }
}

}  // namespace
}  // namespace kanmo
