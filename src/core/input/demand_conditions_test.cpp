/*
 * Tests read_demand_conditions on small data files run through a stage_run fixture, whose st is
 * the run state the function fills, with log() and questions() recording what it wrote and asked.
 * The cases cover the domestic and population sections, the echo, and the millimetre-to-metre
 * change of the diameter limits under every flow switch. They also cover an empty population
 * table, both sections on one line, a negative row count and a file that ends too soon.
 */
#include <gtest/gtest.h>

#include "input/stage_test_fixture.h"

namespace kanmo::test {
namespace {

using lines = std::vector<std::string>;

// Domestic demand conditions and a population table of three rows, with text
// after each section that the next skip passes over.
constexpr const char* k_domestic =
    "家庭用水量\n"
    "*\n"
    "250, 1.5, 3\n"
    "人口別時間係数\n"
    "*\n"
    "0, 3.0\n"
    "1000, 2.5\n"
    "20000, 1.8\n"
    "*\n"
    "NEXT\n";

// Widths come from the fmt_right patterns: "#####0" and "##0.#0" give "   250", "  1.50" and "
// 3"; each population row is a blank, then "####0.0", three blanks and "####0.0".
const lines k_domestic_echo = {
    "    給    最    時",  "    水    大    比", "   250  1.50     3", "",
    "    人口    時間比 ", "     0.0       3.0", "  1000.0       2.5", " 20000.0       1.8",
};

TEST(DemandConditions, ReadsTheConditionsAndThePopulationTable) {
    stage_run r(k_domestic);
    read_demand_conditions(r.st);
    EXPECT_EQ(r.st.dom.unit_supply, 250);
    EXPECT_EQ(r.st.dom.peak_ratio, 1.5f);
    EXPECT_EQ(r.st.dom.n_pop, 3);
    EXPECT_EQ(r.st.pop.hi(), 3);
    EXPECT_EQ(r.st.pop(1), 0.0f);
    EXPECT_EQ(r.st.pop(2), 1000.0f);
    EXPECT_EQ(r.st.hour_ratio(2), 2.5f);
    EXPECT_EQ(r.st.pop(3), 20000.0f);
    EXPECT_EQ(r.st.hour_ratio(3), 1.8f);
    // The reading loop fills rows from 1, so row 0 is never written; the test expects it to read
    // as zero.
    EXPECT_EQ(r.st.pop(0), 0.0f);
    // Exactly the two sections were read: the next marker is still ahead.
    skip_to_mark(r.st);
    EXPECT_EQ(r.st.in.read_text(), "NEXT");
}

TEST(DemandConditions, EchoesForAnyNonzeroEchoSwitchAndAsksNothing) {
    struct {
        int echo;
        lines expected;
    } cases[] = {{0, {}}, {1, k_domestic_echo}, {2, k_domestic_echo}, {-1, k_domestic_echo}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.echo);
        stage_run r(k_domestic);
        r.st.cond.echo_input = c.echo;
        read_demand_conditions(r.st);
        EXPECT_EQ(r.log(), c.expected);
        EXPECT_EQ(r.questions(), 0u);
    }
}

TEST(DemandConditions, TurnsTheDiameterLimitsIntoMetresWhateverTheFlowSwitch) {
    for (int flow_given : {0, 1, 2}) {
        SCOPED_TRACE(flow_given);
        // With flow_given 1 the file is empty, so any read would end the run; passing proves
        // nothing is read.
        stage_run r(flow_given == 1 ? "" : k_domestic);
        r.st.cond.flow_given = flow_given;
        r.st.cond.echo_input = 1;
        r.st.cond.diam_min = 75;
        r.st.cond.diam_floor = 50;
        read_demand_conditions(r.st);
        // 75 / 1000 is computed in double and then narrowed, giving exactly 0.075f.
        EXPECT_EQ(r.st.cond.diam_min, 0.075f);
        EXPECT_EQ(r.st.cond.diam_floor, 0.05f);
        // Flows given per node: the domestic sections are absent, nothing is
        // read (the file here is empty) and nothing is logged.
        EXPECT_EQ(r.log().empty(), flow_given == 1);
        EXPECT_EQ(r.st.pop.created(), flow_given != 1);
    }
}

TEST(DemandConditions, AnEmptyPopulationTableStillNeedsItsMarker) {
    // With n_pop 0 no rows are read, but the second "*" is still taken as the population marker,
    // which leaves the third "*" for the skip below.
    stage_run r("*\n250,1.5,0\n*\n*\nNEXT\n");
    r.st.cond.echo_input = 1;
    read_demand_conditions(r.st);
    EXPECT_EQ(r.st.pop.hi(), 0);
    EXPECT_EQ(r.log(), (lines{"    給    最    時", "    水    大    比", "   250  1.50     0", "",
                              "    人口    時間比 "}));
    skip_to_mark(r.st);
    EXPECT_EQ(r.st.in.read_text(), "NEXT");

    // Without that marker the error comes while searching for it, even though no rows follow.
    stage_run missing("*\n250,1.5,0\n");
    EXPECT_NE(die_cause([&] { read_demand_conditions(missing.st); }).find("人口別時間係数の区切り記号 * を探すうちに"), std::string::npos);
}

TEST(DemandConditions, SectionsOnOneLineReadAlike) {
    stage_run r("*,250,1.5,3,*,0,3.0,1000,2.5,20000,1.8,*,NEXT");
    r.st.cond.echo_input = 1;
    read_demand_conditions(r.st);
    EXPECT_EQ(r.log(), k_domestic_echo);
}

TEST(DemandConditions, NegativeRowCountEndsTheRun) {
    // The message names the third field of the domestic section and its value, -2.
    stage_run r("*\n250,1.5,-2\n*\n");
    const std::string cause = die_cause([&] { read_demand_conditions(r.st); });
    EXPECT_EQ(cause, "人口表の行数（家庭用水量の 3 項目目）が負の数 -2 です。");
}

TEST(DemandConditions, TooFewRowsRunIntoTheEndOfTheFile) {
    stage_run r("*\n250,1.5,4\n*\n0,3.0\n1000,2.5\n");
    EXPECT_EQ(die_cause([&] { read_demand_conditions(r.st); }),
              "KGA.DAT:6: 1 項目目: 人口別時間係数の給水人口を読む前にデータファイルが終わりました。");
}

}  // namespace
}  // namespace kanmo::test
