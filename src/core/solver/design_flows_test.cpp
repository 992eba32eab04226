#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/solver_test_net.h"

namespace kanmo {
namespace {

using test::net_run;

// A path 1 -> A -> B and a closed loop A -> C -> D -> A hanging off A (the
// node table holds A -> C, C -> D and A -> D).
const std::string k_nodes =
    "1,A,,,150,0,0,100,0,0,0,1\n"
    "A,B,C,D,100,100,100,100,100,100,1,3\n"
    "B,,,,0,0,0,0,0,0,1,0\n"
    "C,D,,,100,0,0,100,0,0,1,1\n"
    "D,,,,0,0,0,0,0,0,2,0\n"
    "E,,,,0,0,0,0,0,0,0,0\n";
const std::string k_loops = "1,A,B\n\nA,C,D,A\nE\n";

// Attribute rows: name, present and future population, hydrant m3/day,
// ground height, case of the hydrant.
std::string attrs(float pop_b, float pop_a = 20, const std::string& d_row = "D,0,0,0,0,0") {
    return "1,0,0,0,0,0\nA," + std::to_string(pop_a) + ",0,0,0,0\nB," + std::to_string(pop_b) +
           ",0,0,0,0\nC,0,0,0,0,0\n" + d_row + "\n";
}

struct flows : net_run {
    explicit flows(const std::string& attr_rows, int n_case = 1) {
        st.cond.n_case = n_case;
        load(k_nodes, k_loops, attr_rows);
        population(250, 1.5f, {{0, 2.0f}, {500, 1.8f}, {1000, 1.5f}});
    }
};

TEST(DesignFlows, PeakRatioOfAnOpenPathFromThePopulationTable) {
    // B serves 480 persons: ratio 2.0; 1 -> A serves 500: ratio 1.8 (a row
    // applies from its population up).
    flows t(attrs(480));
    t.begin_case(1);
    design_flows(t.st);
    EXPECT_EQ(t.st.in_ratio(t.node("B"), 1), 2.0f);
    EXPECT_EQ(t.st.in_ratio(t.node("A"), 1), 1.8f);
    EXPECT_EQ(t.st.in_pop(t.node("A"), 1), 500.0f);
    // The values are filed upstream too.
    EXPECT_EQ(t.st.out_ratio(1, 1), 1.8f);
    EXPECT_EQ(t.st.out_pop(1, 1), 500.0f);
}

TEST(DesignFlows, ClosedLoopsTakeTheFixedRatioAndFireCasesRatioOne) {
    flows t(attrs(0, 0, "D,300,0,0,0,0"), 2);
    t.begin_case(1);
    design_flows(t.st);
    const int d = t.node("D");
    EXPECT_EQ(t.st.in_ratio(d, 1), 1.5f);
    EXPECT_EQ(t.st.in_ratio(d, 2), 1.5f);
    // 150 persons each way, 250 L, ratio 1.5: 56.25 m3/day -> 56.25 rounded.
    EXPECT_EQ(t.st.in_qdom(d, 1), 56.25f);

    t.begin_case(2);
    design_flows(t.st);
    EXPECT_EQ(t.st.in_ratio(d, 1), 1.0f);
    EXPECT_EQ(t.st.in_ratio(t.node("A"), 1), 1.0f);
}

TEST(DesignFlows, SupplyTotalOverEveryPipeLeavingTheSupply) {
    // The supply feeds A (300 persons) and B (100) by pipes of their own:
    // 250 L per person and day at ratio 1.5, 112.5 + 37.5 m3/day.
    net_run t;
    t.load(
        "1,A,B,,100,100,0,10,10,0,0,2\nA,,,,0,0,0,0,0,0,1,0\nB,,,,0,0,0,0,0,0,1,0\n"
        "E,,,,0,0,0,0,0,0,0,0\n",
        "1,A\n\n1,B\nE\n", "1,0,0,0,0,0\nA,300,0,0,0,0\nB,100,0,0,0,0\n");
    t.population(250, 1.5f, {{0, 1.5f}});
    t.begin_case(1);
    design_flows(t.st);
    EXPECT_FLOAT_EQ(t.st.q_source, 150.0f);
    EXPECT_FLOAT_EQ(t.st.q_total, 150.0f);
}

TEST(DesignFlows, DailyVolumeToCubicMetresPerSecond) {
    // 300 persons, 250 L per person and day, ratio 1.5: 112.5 m3/day, that
    // is 0.001302 m3/s (112.5 / 86400 = 0.00130208).
    flows t(attrs(300));
    t.population(250, 1.5f, {{0, 1.5f}});
    t.begin_case(1);
    design_flows(t.st);
    const int b = t.node("B");
    EXPECT_EQ(t.st.in_qdom(b, 1), 112.5f);
    EXPECT_EQ(t.st.in_flow(b, 1), 0.001302f);
    EXPECT_EQ(t.st.q_source, t.st.out_flow(1, 1));
}

TEST(DesignFlows, HydrantsDischargeInTheirFireCase) {
    // D's hydrant belongs to case 3; B has a negative present population and
    // discharges in every fire case.
    flows t("1,0,0,0,0,0\nA,0,0,0,0,0\nB,-100,0,50,0,1\nC,0,0,0,0,0\nD,1000,0,200,0,3\n", 3);
    const int b = t.node("B");
    const int d = t.node("D");
    struct row {
        int c;
        float fire_b, fire_d;
    };
    for (row r : {row{1, 0, 0}, row{2, 50, 0}, row{3, 50, 100}}) {
        t.begin_case(r.c);
        design_flows(t.st);
        // (A node without discharge draws 1e-12 in the accumulation.)
        EXPECT_NEAR(t.st.in_qfire(b, 1), r.fire_b, 1e-9) << "case " << r.c;
        EXPECT_NEAR(t.st.in_qfire(d, 1), r.fire_d, 1e-9) << "case " << r.c;
        EXPECT_NEAR(t.st.in_qfire(d, 2), r.fire_d, 1e-9) << "case " << r.c;
    }
    // The negative domestic flow of B counts with its absolute value in the
    // total supply.
    t.begin_case(1);
    design_flows(t.st);
    EXPECT_EQ(t.st.in_qdom(b, 1), -50.0f);
    EXPECT_EQ(t.st.q_negpop, 50.0f);
    EXPECT_EQ(t.st.q_total, t.st.q_source + 50.0f);
}

// The accumulation of the served population shows one line per node (from
// the last row up) with the persons each node sends up its pipes.
TEST(DesignFlows, ProgressLinesOfThePopulationServed) {
    flows t(attrs(300));
    t.st.cond.show_progress = 1;
    t.begin_case(1);
    design_flows(t.st);
    const std::vector<std::string> want = {
        "計算回数 =  1    TOTAL Q =   320.0    節点 D     の人員 =       0.0",
        "計算回数 =  1    TOTAL Q =   320.0    節点 C     の人員 =       0.0",
        "計算回数 =  1    TOTAL Q =   320.0    節点 B     の人員 =       0.0",
        "計算回数 =  1    TOTAL Q =   320.0    節点 A     の人員 =     300.0",
        "計算回数 =  1    TOTAL Q =   320.0    節点 1     の人員 =     320.0",
    };
    ASSERT_GE(t.log().size(), want.size());
    EXPECT_EQ(std::vector<std::string>(t.log().end() - 5, t.log().end()), want);
}

// The supply node S (row 1) fed by a pipe from Y, listed last, on the path
// Y, S, A: the pipe into S carries the same 300 persons as S -> A, with the
// same peak ratio, and so the same design flow.
TEST(DesignFlows, APipeIntoTheSupplyNodeIsDesignedLikeAnyOther) {
    net_run t;
    t.load(
        "S,A,,,150,0,0,100,0,0,1,1\nA,,,,0,0,0,0,0,0,1,0\nY,S,,,150,0,0,100,0,0,0,1\n"
        "E,,,,0,0,0,0,0,0,0,0\n",
        "Y,S,A\nE\n", "S,0,0,0,0,0\nA,300,0,0,0,0\nY,0,0,0,0,0\n");
    t.population(250, 1.5f, {{0, 2.0f}, {250, 1.8f}});
    t.begin_case(1);
    design_flows(t.st);
    const int s = t.node("S"), a = t.node("A");
    ASSERT_EQ(s, 1);
    EXPECT_EQ(t.st.in_pop(s, 1), 300.0f);
    EXPECT_EQ(t.st.in_ratio(s, 1), 1.8f);
    EXPECT_EQ(t.st.in_qdom(s, 1), 135.0f);
    EXPECT_EQ(t.st.in_flow(s, 1), t.st.in_flow(a, 1));
}

// X at the end of three paths: its 1000 persons come by 0.3, 0.3 and the
// rest, 250 L at the ratio 2.0: 150, 150 and 200 m3/day.
TEST(DesignFlows, ANodeWithThreeIncomingPipes) {
    net_run t;
    t.load(
        "1,A,B,C,100,100,100,10,10,10,0,3\nA,X,,,100,0,0,10,0,0,1,1\nB,X,,,100,0,0,10,0,0,1,1\n"
        "C,X,,,100,0,0,10,0,0,1,1\nX,,,,0,0,0,0,0,0,3,0\nE,,,,0,0,0,0,0,0,0,0\n",
        "1,A,X\n\n1,B,X\n\n1,C,X\nE\n",
        "1,0,0,0,0,0\nA,0,0,0,0,0\nB,0,0,0,0,0\nC,0,0,0,0,0\nX,1000,0,0,0,0\n");
    t.population(250, 1.5f, {{0, 2.0f}});
    t.begin_case(1);
    design_flows(t.st);
    const int x = t.node("X");
    EXPECT_EQ(t.st.in_qdom(x, 1), 150.0f);
    EXPECT_EQ(t.st.in_qdom(x, 2), 150.0f);
    EXPECT_EQ(t.st.in_qdom(x, 3), 200.0f);
    EXPECT_FLOAT_EQ(t.st.q_source, 500.0f);
}

TEST(DesignFlows, GivenFlowsAreLitresPerSecond) {
    net_run t;
    t.st.cond.flow_given = 1;
    t.load(k_nodes, k_loops, "1,0,0\nA,0,0\nB,0,2.5\nC,0,0\nD,0,0\n");
    t.begin_case(1);
    design_flows(t.st);
    EXPECT_EQ(t.st.in_flow(t.node("B"), 1), 0.0025f);
    EXPECT_EQ(t.st.in_ratio(t.node("B"), 1), 0.0f);
    EXPECT_EQ(t.st.pop_sum, 0.0f);
}

TEST(DesignFlows, DailyDomesticFlowRoundedToTheHundredth) {
    // B alone on its path at the ratio 2.0: the daily volume in m3 is
    // rounded to 0.01, a half up.
    struct row {
        float pop_b;
        int unit_supply;
        float qdom;
    };
    for (row r : {row{3, 251, 1.51f}, row{1, 251, 0.50f}, row{1.25f, 250, 0.63f}}) {
        flows t(attrs(r.pop_b, 0));
        t.population(r.unit_supply, 1.5f, {{0, 2.0f}});
        t.begin_case(1);
        design_flows(t.st);
        EXPECT_EQ(t.st.in_qdom(t.node("B"), 1), r.qdom)
            << r.pop_b << " persons, " << r.unit_supply << " L";
    }
}

}  // namespace
}  // namespace kanmo
