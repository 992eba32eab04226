// The copy of a solved load case that the EPANET export takes: a small data
// file with given flows and diameters is run, and what the capture holds is
// compared with the data file and with the laws of the solution (the water
// of every node arrives, the head falls along a pipe by its loss).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/run.h"
#include "data/run_state.h"
#include "export/epanet_export.h"
#include "test_support.h"

namespace kanmo {
namespace {

// Three closed loops 1-2-5-4, 2-3-6-5 and 4-5-6-7 (node 6 fed from 3, 5 and
// 7), a path 6-8-9 with a reducing valve at 9 wanting 35 m of head, and two
// sections that no loop or path walks: the third out of the supply, 1-11,
// and the first out of node 8, 8-10.  Flows and diameters are given.
const char* const k_data =
    "Capture test\r\n"
    "[1]\r\n*\r\n0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1\r\n"
    "[2]\r\n*\r\n0.001, 48.0, 45.0, 2, 0, 1\r\n"
    "[5]\r\n*\r\n三つの管網, 平常時, 火災時\r\n"
    "[9]\r\n*\r\n150, 30000\r\n"
    "[14]\r\n*\r\n"
    "1, 2, 4, 11, 200, 150, 50, 300, 350, 90, 0, 3\r\n"
    "2, 3, 5, , 150, 100, 0, 280, 250, 0, 1, 2\r\n"
    "3, 6,  , , 100,   0, 0, 260,   0, 0, 1, 1\r\n"
    "4, 5, 7, , 150, 100, 0, 310, 220, 0, 1, 2\r\n"
    "5, 6,  , , 100,   0, 0, 270,   0, 0, 2, 1\r\n"
    "6, 8,  , , 100,   0, 0, 400,   0, 0, 3, 1\r\n"
    "7, 6,  , , 100,   0, 0, 240,   0, 0, 1, 1\r\n"
    "8, 10, 9, , 50,  75, 0, 120, 150, 0, 1, 2\r\n"
    "9,  ,  , ,   0,   0, 0,   0,   0, 0, 1, 0\r\n"
    "10, ,  , ,   0,   0, 0,   0,   0, 0, 1, 0\r\n"
    "11, ,  , ,   0,   0, 0,   0,   0, 0, 1, 0\r\n"
    "E,  ,  , ,   0,   0, 0,   0,   0, 0, 0, 0\r\n"
    "[15]\r\n*\r\n"
    "1, 2, 5, 4, 1\r\n\r\n"
    "2, 3, 6, 5, 2\r\n\r\n"
    "4, 5, 6, 7, 4\r\n\r\n"
    "6, 8, 9\r\nE\r\n"
    "[17]\r\n*\r\n"
    "1, 20.0, 0, 0\r\n2, 18.5, 4.0, 4.0\r\n3, 17.0, 6.5, 6.5\r\n4, 19.0, 3.0, 3.0\r\n"
    "5, 16.5, 5.5, 5.5\r\n6, 15.0, 8.0, 8.0\r\n7, 16.0, 2.5, 12.5\r\n8, 14.0, 1.5, 1.5\r\n"
    "9, 10.0, 2.0, 2.0\r\n10, 12.0, 0.5, 0.5\r\n11, 21.0, 1.0, 1.0\r\n"
    "[20]\r\n*\r\n9, -35.0\r\n"
    "[coordinates]\r\n*節点座標\r\n1, 0, 0\r\n2, 300, 0\r\n6, 600, 300.5\r\nE\r\n";

// Runs the data file and captures load case `case_no`.
struct captured {
    bool done = false;
    epanet_model model;
};

captured run_and_capture(int case_no) {
    const std::string dir = test::make_temp_dir("epanet_capture");
    test::scripted_platform p;
    epanet_capture capture(case_no);
    run_options o;
    o.data_file = dir + "/capture.dat";
    o.data_bytes = test::to_cp932(k_data);
    o.report_file = dir + "/report.txt";
    o.observer = &capture;
    run_state st(p, o);
    const run_outcome r = run_calc(st);
    EXPECT_EQ(r.status, run_status::completed) << r.cause;
    EXPECT_EQ(capture.want_case(), case_no);
    return {capture.captured(), capture.captured() ? capture.model() : epanet_model{}};
}

// The lines of a section of an exported file, blanks squeezed, comments cut.
std::vector<std::string> section(const std::string& text, const std::string& name) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            inside = line == "[" + name + "]";
            continue;
        }
        if (const size_t semi = line.find(';'); semi != std::string::npos) line.resize(semi);
        std::istringstream words(line);
        std::string w, squeezed;
        while (words >> w) squeezed += (squeezed.empty() ? "" : " ") + w;
        if (inside && !squeezed.empty()) out.push_back(squeezed);
    }
    return out;
}

// What the data file says, case by case: the names, ground heights, the
// sections in the node table's order and direction, which of them the
// closed loops walk, the valve, the section no loop walks, the places of
// the coordinates block; and the draws of the case, node 8 drawing for
// node 10 too.  A case the file does not have is not captured.
TEST(EpanetCapture, HoldsTheWantedCaseAsTheDataFileGivesIt) {
    EXPECT_FALSE(run_and_capture(3).done);
    for (const int case_no : {1, 2}) {
        SCOPED_TRACE("case " + std::to_string(case_no));
        const captured c = run_and_capture(case_no);
        ASSERT_TRUE(c.done);
        const epanet_model& m = c.model;
        EXPECT_EQ(m.title, "三つの管網");
        EXPECT_EQ(m.case_no, case_no);
        EXPECT_EQ(m.case_name, case_no == 1 ? "平常時" : "火災時");
        EXPECT_EQ(m.lwl, 45.0f);
        EXPECT_EQ(m.conv_tol, 0.001f);
        EXPECT_EQ(m.loop_count, 4);

        std::vector<std::pair<std::string, float>> nodes;
        for (size_t i = 1; i < m.nodes.size(); ++i)
            nodes.push_back({m.nodes[i].name, m.nodes[i].ground});
        EXPECT_EQ(nodes, (std::vector<std::pair<std::string, float>>{{"1", 20.0f},
                                                                     {"2", 18.5f},
                                                                     {"3", 17.0f},
                                                                     {"4", 19.0f},
                                                                     {"5", 16.5f},
                                                                     {"6", 15.0f},
                                                                     {"7", 16.0f},
                                                                     {"8", 14.0f},
                                                                     {"9", 10.0f},
                                                                     {"10", 12.0f},
                                                                     {"11", 21.0f}}));

        // section, from, to, length, diameter (mm), on a closed loop, point
        using pipe_row = std::tuple<int, int, int, float, int, bool, int>;
        std::vector<pipe_row> pipes;
        for (const epanet_pipe& p : m.pipes)
            pipes.push_back({p.sect, p.from, p.to, p.length,
                             static_cast<int>(std::lround(p.diam * 1000)), p.on_closed_loop,
                             p.point});
        EXPECT_EQ(pipes, (std::vector<pipe_row>{{1, 1, 2, 300.0f, 200, true, 0},
                                                {2, 1, 4, 350.0f, 150, true, 0},
                                                {4, 2, 3, 280.0f, 150, true, 0},
                                                {5, 2, 5, 250.0f, 100, true, 0},
                                                {6, 3, 6, 260.0f, 100, true, 0},
                                                {7, 4, 5, 310.0f, 150, true, 0},
                                                {8, 4, 7, 220.0f, 100, true, 0},
                                                {9, 5, 6, 270.0f, 100, true, 0},
                                                {10, 6, 8, 400.0f, 100, false, 0},
                                                {11, 7, 6, 240.0f, 100, true, 0},
                                                {13, 8, 9, 150.0f, 75, false, 1}}));
        EXPECT_EQ(m.pipes.back().point_setting, -35.0f);
        for (const epanet_pipe& p : m.pipes)  // one diameter per section, at every position
            EXPECT_TRUE(p.other_diams.empty()) << p.sect;
        EXPECT_TRUE(m.missing.empty());
        EXPECT_EQ(m.unwalked, (std::map<int, std::pair<int, int>>{{3, {1, 11}}, {12, {8, 10}}}));
        ASSERT_EQ(m.places.size(), 3u);
        EXPECT_EQ(m.places.at(1).x, 0);
        EXPECT_EQ(m.places.at(2).x, 300);
        EXPECT_EQ(m.places.at(6).x, 600);
        EXPECT_EQ(m.places.at(6).y, 300.5);

        const std::string fire = case_no == 1 ? "2.5" : "12.5";
        EXPECT_EQ(
            section(epanet_inp(m).text, "JUNCTIONS"),
            (std::vector<std::string>{"2 18.5 4", "3 17 6.5", "4 19 3", "5 16.5 5.5", "6 15 8",
                                      "7 16 " + fire, "8 14 2", "9 10 2", "9_in 10 0"}));
    }
}

// The loop positions in the order the loops walk them, each naming its
// pipe; the pipe holds the flow and loss of its first position in the node
// table's direction, every position the same along its walk; the head falls
// along a pipe by its loss, except through the valve, where the pipe keeps
// the heads on either side of it.
TEST(EpanetCapture, PositionsFollowTheLoopsAndTheSolution) {
    const captured c = run_and_capture(2);
    ASSERT_TRUE(c.done);
    const epanet_model& m = c.model;
    // loop, position, from, to, forward, closed, section
    using pos_row = std::tuple<int, int, int, int, bool, bool, int>;
    std::vector<pos_row> positions;
    for (const epanet_position& q : m.positions) {
        ASSERT_GE(q.pipe, 0);
        positions.push_back({q.loop, q.pos, q.from, q.to, q.forward, q.closed,
                             m.pipes[static_cast<size_t>(q.pipe)].sect});
    }
    EXPECT_EQ(positions, (std::vector<pos_row>{{1, 1, 1, 2, true, true, 1},
                                               {1, 2, 2, 5, true, true, 5},
                                               {1, 3, 5, 4, false, true, 7},
                                               {1, 4, 4, 1, false, true, 2},
                                               {2, 1, 2, 3, true, true, 4},
                                               {2, 2, 3, 6, true, true, 6},
                                               {2, 3, 6, 5, false, true, 9},
                                               {2, 4, 5, 2, false, true, 5},
                                               {3, 1, 4, 5, true, true, 7},
                                               {3, 2, 5, 6, true, true, 9},
                                               {3, 3, 6, 7, false, true, 11},
                                               {3, 4, 7, 4, false, true, 8},
                                               {4, 1, 6, 8, true, false, 10},
                                               {4, 2, 8, 9, true, false, 13}}));
    for (const epanet_position& q : m.positions) {
        SCOPED_TRACE("loop " + std::to_string(q.loop) + " position " + std::to_string(q.pos));
        const epanet_pipe& p = m.pipes[static_cast<size_t>(q.pipe)];
        const double sign = q.forward ? 1 : -1;
        EXPECT_NEAR(sign * q.flow, p.flow, 1e-9);
        EXPECT_NEAR(sign * q.loss, p.loss, 1e-9);
        EXPECT_GT(std::fabs(q.loss), 0.1);
        if (p.point == 0) {
            EXPECT_NEAR(q.head_s - q.head_e, q.loss, 0.002);
        } else {
            EXPECT_EQ(p.head_from, q.head_s);
            EXPECT_EQ(p.head_to, q.head_e);
        }
    }
    // The design flow of every section that a loop walks: the draws below it.
    EXPECT_NEAR(m.pipes[10].design_flow, 0.002, 1e-7);  // 8 -> 9
    EXPECT_NEAR(m.pipes[8].design_flow, 0.004, 1e-7);   // 6 -> 8: 9, 8 and 10
    EXPECT_NEAR(m.pipes[0].design_flow + m.pipes[1].design_flow, 0.0435, 1e-7);  // all of it
}

}  // namespace
}  // namespace kanmo
