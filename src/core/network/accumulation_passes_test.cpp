#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/flow_accumulation.h"
#include "solver/solver_test_net.h"

namespace kanmo {
namespace {

using test::die_cause;
using test::net_run;

// Node rows: name, successors (up to three, 100 mm, 10 m), in, out.
struct row {
    std::string name;
    std::vector<std::string> succ;
    int in;
};

std::string node_rows(const std::vector<row>& rows) {
    std::string s;
    for (const row& r : rows) {
        std::string names, diams, lens;
        for (int k = 0; k < 3; ++k) {
            const bool used = k < static_cast<int>(r.succ.size());
            names += (used ? r.succ[static_cast<size_t>(k)] : "") + ",";
            diams += used ? "100," : "0,";
            lens += used ? "10," : "0,";
        }
        s += r.name + "," + names + diams + lens + std::to_string(r.in) + "," +
             std::to_string(r.succ.size()) + "\n";
    }
    return s + "E,,,,0,0,0,0,0,0,0,0\n";
}

std::string zero_attrs(const std::vector<row>& rows) {
    std::string s;
    for (const row& r : rows) s += r.name + ",0,0,0,0,0\n";
    return s;
}

// A model of the rows with one path over the first two rows (every network
// needs a loop or path), ready for an accumulation.
struct acc_run : net_run {
    explicit acc_run(const std::vector<row>& rows) {
        load(node_rows(rows), rows[0].name + "," + rows[0].succ.at(0) + "\nE\n", zero_attrs(rows));
        const long long n = static_cast<long long>(rows.size());
        st.node_demand.create(n);
        st.in_flow.create(n, 3);
        st.out_flow.create(n, 3);
        st.node_thru.create(n);
    }
    // Accumulates the demands given by node name (others 0, replaced by 1e-12).
    void run(const std::vector<std::pair<std::string, float>>& demand, float kind = 1) {
        for (int n = 1; n <= static_cast<int>(st.node_count); ++n) st.node_demand(n) = 1e-12f;
        for (const auto& [name, q] : demand) st.node_demand(node(name)) = q;
        reset_flow_slots(st);
        st.acc_kind = kind;
        accumulate_flows(st);
    }
};

TEST(FlowAccumulation, ChainInRowOrderTakesOnePass) {
    acc_run t({{"1", {"2"}, 0}, {"2", {"3"}, 1}, {"3", {}, 1}});
    t.run({{"2", 5}, {"3", 7}});
    EXPECT_EQ(t.st.in_flow(3, 1), 7.0f);
    EXPECT_EQ(t.st.out_flow(2, 1), 7.0f);
    EXPECT_EQ(t.st.in_flow(2, 1), 12.0f);
    EXPECT_EQ(t.st.out_flow(1, 1), 12.0f);
    EXPECT_EQ(t.st.node_thru(1), 12.0f);
    EXPECT_EQ(t.st.acc_passes, 1.0f);
}

TEST(FlowAccumulation, DownstreamNodeListedFirstTakesTwoPasses) {
    // Node 2 is in row 3 and node 3 in row 2: the first pass reaches node 2
    // before its outgoing flow is known.
    acc_run t({{"1", {"2"}, 0}, {"3", {}, 1}, {"2", {"3"}, 1}});
    t.run({{"2", 5}, {"3", 7}});
    EXPECT_EQ(t.st.out_flow(1, 1), 12.0f);
    EXPECT_EQ(t.st.acc_passes, 2.0f);
}

TEST(FlowAccumulation, SplitsAmongIncomingPipes) {
    // X ends three pipes and leaves none: 0.3, 0.3 and the remainder.
    acc_run t3({{"1", {"A", "B", "C"}, 0},
                {"A", {"X"}, 1},
                {"B", {"X"}, 1},
                {"C", {"X"}, 1},
                {"X", {}, 3}});
    t3.run({{"X", 10}});
    const int x = t3.node("X");
    EXPECT_EQ(t3.st.in_flow(x, 1), 3.0f);
    EXPECT_EQ(t3.st.in_flow(x, 2), 3.0f);
    EXPECT_EQ(t3.st.in_flow(x, 3), 4.0f);
    EXPECT_FLOAT_EQ(t3.st.node_thru(1), 10.0f);

    // Two incoming pipes: halves.
    acc_run t2({{"1", {"A", "B"}, 0}, {"A", {"X"}, 1}, {"B", {"X"}, 1}, {"X", {}, 2}});
    t2.run({{"X", 10}});
    EXPECT_EQ(t2.st.in_flow(t2.node("X"), 1), 5.0f);
    EXPECT_EQ(t2.st.in_flow(t2.node("X"), 2), 5.0f);
}

TEST(FlowAccumulation, TinyTotalMakesNoPass) {
    acc_run t({{"1", {"2"}, 0}, {"2", {}, 1}});
    t.run({});
    EXPECT_EQ(t.st.acc_passes, 0.0f);
    EXPECT_EQ(t.st.node_thru(1), 0.0001f);
    EXPECT_EQ(t.st.in_flow(2, 1), 0.0f);
    EXPECT_EQ(t.st.out_flow(1, 1), 0.0f);
}

TEST(FlowAccumulation, ThirtyTwoBitSumsShortOfTheTotalStillEnd) {
    // Twenty nodes of 12.34 in a chain: the 32-bit running sums reach node 1
    // slightly below the 64-bit total less 0.00001, so the passes would never
    // end on that test alone.
    std::vector<row> rows = {{"1", {"N1"}, 0}};
    for (int i = 1; i <= 20; ++i)
        rows.push_back({"N" + std::to_string(i),
                        i < 20 ? std::vector<std::string>{"N" + std::to_string(i + 1)}
                               : std::vector<std::string>{},
                        1});
    acc_run t(rows);
    std::vector<std::pair<std::string, float>> d;
    for (int i = 1; i <= 20; ++i) d.emplace_back("N" + std::to_string(i), 12.34f);
    t.run(d, 2);
    const float target = static_cast<float>(t.st.demand_sum - 0.00001);
    EXPECT_GT(target, t.st.node_thru(1)) << "the chain no longer shows the shortfall";
    EXPECT_NEAR(t.st.node_thru(1), 246.8, 0.001);
    // One pass carries everything, the second changes nothing.
    EXPECT_EQ(t.st.acc_passes, 2.0f);
}

// What node 1 does not deliver (here its own demand) is let go up to a ten
// thousandth of the total and 0.00001 more; beyond that the run ends.
TEST(FlowAccumulation, AShortfallWithinTheRoundingAllowanceLetsTheRunGoOn) {
    struct {
        float own, rest;  // node 1's demand and that of the node behind it
        bool ends;
    } const cases[] = {
        {0.005f, 100, false},  // allowance 0.0100105
        {0.015f, 100, true},
        {1e-4f, 1, false},  // allowance 0.000110001
        {1.15e-4f, 1, true},
    };
    for (const auto& c : cases) {
        acc_run t({{"1", {"2"}, 0}, {"2", {}, 1}});
        const std::string cause = test::die_cause([&] { t.run({{"1", c.own}, {"2", c.rest}}); });
        EXPECT_EQ(cause.empty(), !c.ends) << c.own << " of " << c.rest << ": " << cause;
        EXPECT_EQ(t.st.node_thru(1), c.rest) << c.own << " of " << c.rest;
    }
}

TEST(FlowAccumulation, WaterThatCannotReachNodeOneEndsTheRun) {
    struct guard_case {
        const char* what;
        std::vector<row> rows;
        std::vector<std::pair<std::string, float>> demand;
        std::string named;
        float passes;     // the last pass shown in the progress lines
        float delivered;  // what node 1 sends out in the end
    };
    const std::vector<guard_case> cases = {
        {"a node with two outgoing and three incoming pipes has no split",
         {{"1", {"P", "Q", "R"}, 0},
          {"P", {"Y"}, 1},
          {"Q", {"Y"}, 1},
          {"R", {"Y"}, 1},
          {"Y", {"S", "T"}, 3},
          {"S", {}, 1},
          {"T", {}, 1}},
         {{"S", 5}, {"T", 5}},
         "Y",
         2,
         0},
        {"a node with two incoming and three outgoing pipes has no split",
         {{"1", {"P", "Q"}, 0},
          {"P", {"X"}, 1},
          {"Q", {"X"}, 1},
          {"X", {"R", "S", "T"}, 2},
          {"R", {}, 1},
          {"S", {}, 1},
          {"T", {}, 1}},
         {{"R", 1}, {"S", 2}, {"T", 3}},
         "X",
         2,
         0},
        {"node 1 draws water itself",
         {{"1", {"2"}, 0}, {"2", {}, 1}},
         {{"1", 10}, {"2", 5}},
         "1",
         2,
         5},
        {"node 1 draws water, and a second supply node too",
         {{"1", {"2"}, 0}, {"Z", {"2"}, 0}, {"2", {}, 2}},
         {{"1", 10}, {"2", 10}, {"Z", 4}},
         "1",
         2,
         5},
        {"node 1 draws just over the rounding allowance",
         {{"1", {"2"}, 0}, {"Z", {"2"}, 0}, {"2", {}, 2}},
         {{"1", 0.000015f}, {"2", 10}, {"Z", 4}},
         "1",
         2,
         5},
        {"node 1 draws just the rounding allowance",
         {{"1", {"2"}, 0}, {"Z", {"2"}, 0}, {"2", {}, 2}},
         {{"1", 0.00001f}, {"2", 10}, {"Z", 4}},
         "Z",
         2,
         5},
        {"a second supply node",
         {{"1", {"2"}, 0}, {"Z", {"2"}, 0}, {"2", {}, 2}},
         {{"2", 10}, {"Z", 4}},
         "Z",
         2,
         5},
        {"a second supply node without demand of its own, after a node without pipes",
         {{"1", {"2"}, 0}, {"W", {}, 0}, {"Z", {"2"}, 0}, {"2", {}, 2}},
         {{"2", 10}},
         "Z",
         2,
         5},
        {"a node without pipes that draws water",
         {{"1", {"2"}, 0}, {"W", {}, 0}, {"2", {"3"}, 1}, {"3", {}, 1}},
         {{"W", 3}, {"3", 10}},
         "W",
         2,
         10},
        {"a sub-sum of exactly 0 under a node with two outgoing pipes",
         {{"1", {"P"}, 0}, {"P", {"2", "4"}, 1}, {"2", {"3"}, 1}, {"3", {}, 1}, {"4", {}, 1}},
         {{"2", -5}, {"3", 5}, {"4", 10}},
         "2",
         2,
         0},
        {"the same behind the second of two outgoing pipes",
         {{"1", {"P"}, 0}, {"P", {"4", "2"}, 1}, {"2", {"3"}, 1}, {"3", {}, 1}, {"4", {}, 1}},
         {{"2", -5}, {"3", 5}, {"4", 10}},
         "2",
         2,
         0},
        {"a sub-sum of exactly 0 under a node with three outgoing pipes",
         {{"1", {"P"}, 0},
          {"P", {"4", "5", "2"}, 1},
          {"2", {"3"}, 1},
          {"3", {}, 1},
          {"4", {}, 1},
          {"5", {}, 1}},
         {{"2", -5}, {"3", 5}, {"4", 10}, {"5", 3}},
         "2",
         2,
         0},
        {"the same behind the first of three outgoing pipes",
         {{"1", {"P"}, 0},
          {"P", {"2", "4", "5"}, 1},
          {"2", {"3"}, 1},
          {"3", {}, 1},
          {"4", {}, 1},
          {"5", {}, 1}},
         {{"2", -5}, {"3", 5}, {"4", 10}, {"5", 3}},
         "2",
         2,
         0},
        {"the same behind the second of three outgoing pipes",
         {{"1", {"P"}, 0},
          {"P", {"4", "2", "5"}, 1},
          {"2", {"3"}, 1},
          {"3", {}, 1},
          {"4", {}, 1},
          {"5", {}, 1}},
         {{"2", -5}, {"3", 5}, {"4", 10}, {"5", 3}},
         "2",
         2,
         0},
    };
    for (const guard_case& c : cases) {
        acc_run t(c.rows);
        const std::string cause = die_cause([&] { t.run(c.demand); });
        EXPECT_EQ(cause, "節点 " + c.named +
                             " の水が起点の節点 1 まで届きません。その節点の設計流量を送れません。")
            << c.what << ": " << cause;
        ASSERT_FALSE(t.log().empty()) << c.what;
        EXPECT_EQ(t.log().back(), "   警告   ********** 節点 " + c.named +
                                      " の流量が節点 1 に届きません **********")
            << c.what;
        EXPECT_EQ(t.st.acc_passes, c.passes) << c.what;
        EXPECT_FLOAT_EQ(t.st.node_thru(1), c.delivered) << c.what;
    }
}

// One line per node and pass with what the node sends up its pipes.
TEST(FlowAccumulation, ProgressLinesPerNodeAndPass) {
    acc_run t({{"1", {"2"}, 0}, {"2", {"3"}, 1}, {"3", {}, 1}});
    t.st.cond.show_progress = 1;
    t.run({{"2", 5}, {"3", 7}});
    const std::vector<std::string> people = {
        "計算回数 =  1    TOTAL Q =    12.0    節点 3     の人員 =       0.0",
        "計算回数 =  1    TOTAL Q =    12.0    節点 2     の人員 =       7.0",
        "計算回数 =  1    TOTAL Q =    12.0    節点 1     の人員 =      12.0",
    };
    EXPECT_EQ(std::vector<std::string>(t.log().end() - 3, t.log().end()), people);

    t.run({{"2", 5}, {"3", 7}}, 2);
    EXPECT_EQ(t.log().back(),
              "計算回数 =  1    TOTAL Q =    12.00    節点 1     の流出量 =    12.00");

    // Given flows are m3/s and shown in L/s.
    t.st.cond.flow_given = 1;
    t.run({{"2", 0.005f}, {"3", 0.007f}});
    EXPECT_EQ(t.log().back(),
              "計算回数 =  1    TOTAL Q =    12.00    節点 1     の流出量 =      12.00");
}

// Nodes that pass on what their outgoing pipes carry: three incoming pipes
// and one outgoing share 0.3, 0.3 and the remainder; two incoming and two
// outgoing take halves.  The node's own demand is part of what is shared.
TEST(FlowAccumulation, SharesOfNodesWithOutgoingPipes) {
    struct split_case {
        const char* what;
        std::vector<row> rows;
        std::vector<std::pair<std::string, float>> demand;
        std::string node;
        std::vector<float> in;  // the node's incoming slots
        float total;
    };
    const std::vector<split_case> cases = {
        {"three in, one out",
         {{"1", {"A", "B", "C"}, 0},
          {"A", {"X"}, 1},
          {"B", {"X"}, 1},
          {"C", {"X"}, 1},
          {"X", {"Y"}, 3},
          {"Y", {}, 1}},
         {{"X", 2}, {"Y", 8}},
         "X",
         {3, 3, 4},
         10},
        {"two in, two out",
         {{"1", {"P", "Q"}, 0},
          {"P", {"Z"}, 1},
          {"Q", {"Z"}, 1},
          {"Z", {"S", "T"}, 2},
          {"S", {}, 1},
          {"T", {}, 1}},
         {{"Z", 2}, {"S", 4}, {"T", 6}},
         "Z",
         {6, 6},
         12},
        {"one in, three out",
         {{"1", {"W"}, 0}, {"W", {"R", "S", "T"}, 1}, {"R", {}, 1}, {"S", {}, 1}, {"T", {}, 1}},
         {{"W", 1}, {"R", 2}, {"S", 4}, {"T", 8}},
         "W",
         {15},
         15},
    };
    for (const split_case& c : cases) {
        acc_run t(c.rows);
        t.run(c.demand, 2);
        const int n = t.node(c.node);
        for (size_t k = 0; k < c.in.size(); ++k)
            EXPECT_EQ(t.st.in_flow(n, static_cast<int>(k + 1)), c.in[k])
                << c.what << ", pipe " << k + 1;
        EXPECT_FLOAT_EQ(t.st.node_thru(1), c.total) << c.what;
    }
}

}  // namespace
}  // namespace kanmo
