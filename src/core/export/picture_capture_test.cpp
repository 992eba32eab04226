// What the picture copies of a run: the case, the data file's name without
// its folders, the loops through their nodes (the supply's too).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/run.h"
#include "data/run_state.h"
#include "export/network_picture.h"
#include "test_support.h"

namespace kanmo {
namespace {

// two_loops.dat: loop 1 walks 1 - 2 - 5 - 4 - 1 (through the supply, node
// 1), loop 2 walks 2 - 3 - 6 - 5 - 2; one load case.  Each loop's number
// stands at the middle of its four nodes as the picture draws them.
TEST(PictureCapture, TheCaseOfTheRunWithItsLoops) {
    test::scripted_platform p;
    p.clock = "10:00:00";
    run_options o;
    o.data_file = "C:\\work\\nets/two_loops.dat";
    o.data_bytes = test::read_file(KANMO_FIXTURES "/epanet/two_loops.dat");
    picture_capture capture;
    o.observer = &capture;
    run_state st(p, o);
    ASSERT_EQ(run_calc(st).status, run_status::completed);
    EXPECT_EQ(capture.cases(), std::vector<int>{1});
    EXPECT_EQ(capture.model(2), nullptr);
    const picture_model* m = capture.model(1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->data_file, "two_loops.dat");
    EXPECT_EQ(m->time, "10:00:00");
    EXPECT_EQ(m->case_no, 1);
    EXPECT_EQ(m->hwl, 48.0f);
    EXPECT_EQ(m->lwl, 45.0f);
    ASSERT_EQ(m->nodes.size(), 7u);
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(m->nodes[static_cast<size_t>(r)].name, std::to_string(r));

    const std::string svg = network_picture_svg(*m).text;
    EXPECT_NE(svg.find("class=\"title-value\">two_loops.dat</text>"), std::string::npos);
    auto node_at = [&](int r) {
        const size_t g = svg.find("id=\"kanmo-node-" + std::to_string(r) + "\"");
        std::smatch at;
        const std::string group = svg.substr(g, svg.find("</g>", g) - g);
        if (r == 1) {  // the reservoir, 28 x 20
            EXPECT_TRUE(std::regex_search(
                group, at, std::regex(R"re(class="tank" x="([-0-9.]+)" y="([-0-9.]+)")re")));
            return std::pair<double, double>{std::stod(at[1]) + 14, std::stod(at[2]) + 10};
        }
        EXPECT_TRUE(
            std::regex_search(group, at, std::regex(R"re(cx="([-0-9.]+)" cy="([-0-9.]+)")re")));
        return std::pair<double, double>{std::stod(at[1]), std::stod(at[2])};
    };
    for (const auto& [number, rows] : std::vector<std::pair<std::string, std::vector<int>>>{
             {"1", {1, 2, 5, 4}}, {"2", {2, 3, 6, 5}}}) {
        double x = 0, y = 0;
        for (int r : rows) {
            x += node_at(r).first / 4;
            y += node_at(r).second / 4;
        }
        std::smatch at;
        ASSERT_TRUE(std::regex_search(
            svg, at,
            std::regex("data-loop=\"" + number +
                       R"re("><circle class="loop-mark" cx="([-0-9.]+)" cy="([-0-9.]+)")re")))
            << number;
        // The places print with one decimal: the middle within 0.1.
        EXPECT_NEAR(std::stod(at[1]), x, 0.1) << "loop " << number;
        EXPECT_NEAR(std::stod(at[2]), y, 0.1) << "loop " << number;
    }
}

}  // namespace
}  // namespace kanmo
