/*
 * Tests read_sizing_data over small data files held in memory: the four design sections it reads
 * when diam_design is 1, the lines it logs and the continue questions it asks for each echo
 * switch, the warning on a zero last provisional gradient, the one-digit fire-case captions and
 * the limit of 20 designed cases. prepare sets diam_design, echo_input, n_case and n_diam before
 * create_shared_tables, and each test compares the log and prompts recorded by stage_run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "input/stage_test_fixture.h"

namespace kanmo::test {
namespace {

using lines = std::vector<std::string>;

constexpr const char* k_warning = "   警告   ********** 仮動水勾配が足りません **********";

// Three standard diameters and two load cases.
constexpr const char* k_design =
    "口径範囲 下限\n*\n0, 90, 125\n"
    "上限\n*\n90, 125, 175\n"
    "仮口径\n*\n150, 100\n"
    "仮動水勾配\n*\n5, 10\n"
    "*\nNEXT\n";

void prepare(stage_run& r, int diam_design, int echo, int n_case = 2, int n_diam = 3) {
    r.st.cond.diam_design = diam_design;
    r.st.cond.echo_input = echo;
    r.st.cond.n_case = n_case;
    r.st.cond.n_diam = n_diam;
    create_shared_tables(r.st);
}

TEST(SizingData, ReadsTheFourDesignSections) {
    stage_run r(k_design);
    prepare(r, 1, 0);
    read_sizing_data(r.st);
    EXPECT_EQ(r.st.diam_lo(2), 90.0f);
    EXPECT_EQ(r.st.diam_lo(3), 125.0f);
    EXPECT_EQ(r.st.diam_hi(1), 90.0f);
    EXPECT_EQ(r.st.diam_hi(3), 175.0f);
    EXPECT_EQ(r.st.prov_diam(1), 150.0f);
    EXPECT_EQ(r.st.prov_diam(2), 100.0f);
    EXPECT_EQ(r.st.prov_grad(1), 5.0f);
    EXPECT_EQ(r.st.prov_grad(2), 10.0f);
    skip_to_mark(r.st);
    EXPECT_EQ(r.st.in.read_text(), "NEXT");
}

TEST(SizingData, EchoAndQuestionsByTheEchoSwitch) {
    // cases_part is the caption row, the two value rows and the three blanks that close the case
    // table.
    const lines cases_part = {
        "             平常   火1", "   　仮口径   150   100", "   　仮勾配   5.0  10.0", "", "", "",
    };
    // With echo 1 the log is the Dmin and Dmax rows, the blank after Dmax, one blank after each
    // provisional section, the case table, then the two closing blanks of read_sizing_data.
    lines echo1 = {"      Ｄmin    0   90  125", "      Ｄmax   90  125  175", "", "", ""};
    echo1.insert(echo1.end(), cases_part.begin(), cases_part.end());
    echo1.insert(echo1.end(), {"", ""});
    // With echo 2 the range rows are left out, but the blanks after sections 12 and 13 are still
    // written.
    lines echo2 = {"", ""};
    echo2.insert(echo2.end(), cases_part.begin(), cases_part.end());
    echo2.insert(echo2.end(), {"", ""});
    struct {
        int echo;
        lines expected;
        size_t questions;
    } cases[] = {{0, {"", ""}, 0}, {1, echo1, 1}, {2, echo2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.echo);
        stage_run r(k_design);
        prepare(r, 1, c.echo);
        read_sizing_data(r.st);
        EXPECT_EQ(r.log(), c.expected);
        EXPECT_EQ(r.questions(), c.questions);
    }
}

// With diam_design 0 no section is read, so an empty file is enough; each switch gives just the
// two closing blanks and one question, and the tables keep 0.
TEST(SizingData, GivenDiametersReadNothingButAlwaysAsk) {
    for (int echo : {0, 1, 2}) {
        SCOPED_TRACE(echo);
        stage_run r("");  // the design sections are absent
        prepare(r, 0, echo);
        read_sizing_data(r.st);
        EXPECT_EQ(r.log(), (lines{"", ""}));
        EXPECT_EQ(r.questions(), 1u);
        EXPECT_EQ(r.st.diam_lo(1), 0.0f);
        EXPECT_EQ(r.st.prov_grad(1), 0.0f);
    }
}

TEST(SizingData, WarnsWhenTheLastProvisionalGradientIsZero) {
    struct {
        const char* grads;
        int echo;
        bool warned;
    } cases[] = {
        {"5, 0", 1, true},   // last case without gradient
        {"0, 5", 1, false},  // only the last case is looked at
        {"5, 0", 2, false},  // the warning needs exactly 1
        {"5, 0", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grads) + " echo " + std::to_string(c.echo));
        stage_run r(std::string("*\n0,90,125\n*\n90,125,175\n*\n150,100\n*\n") + c.grads + "\n");
        prepare(r, 1, c.echo);
        read_sizing_data(r.st);
        const auto& log = r.log();
        const bool warned = std::find(log.begin(), log.end(), k_warning) != log.end();
        EXPECT_EQ(warned, c.warned);
        // The log ends with the case table's three blanks, the warning, then the two closing
        // blanks, so the warning sits third from the end with a blank before it.
        if (c.warned) {
            // After the three empty lines of the case table, before the closing two.
            ASSERT_GE(log.size(), 3u);
            EXPECT_EQ(log[log.size() - 3], k_warning);
            EXPECT_EQ(log[log.size() - 4], "");
        }
        EXPECT_EQ(r.questions(), c.echo == 0 ? 0u : 1u);  // the run goes on
    }
}

// Eleven cases give ten fire cases; the caption is one digit wide, so the tenth shows 火0 while
// every value stays in its six columns.
TEST(SizingData, ElevenCasesShowTheTenthFireCaseAsZero) {
    std::string text = "*\n0\n*\n100\n*\n";
    for (int k = 1; k <= 11; ++k) text += (k > 1 ? "," : "") + std::to_string(100 + k);
    text += "\n*\n";
    for (int k = 1; k <= 11; ++k) text += (k > 1 ? "," : "") + std::to_string(k);
    text += "\n";
    stage_run r(text);
    prepare(r, 1, 2, 11, 1);
    read_sizing_data(r.st);
    ASSERT_GE(r.log().size(), 5u);
    EXPECT_EQ(r.log()[2],
              "             平常   火1   火2   火3   火4   火5   火6   火7   火8   火9   火0");
    EXPECT_EQ(r.log()[3],
              "   　仮口径   101   102   103   104   105   106   107   108   109   110   111");
    EXPECT_EQ(r.log()[4],
              "   　仮勾配   1.0   2.0   3.0   4.0   5.0   6.0   7.0   8.0   9.0  10.0  11.0");
}

// Twenty-one provisional diameters (101 to 121) and a single gradient: the run ends at the 21st
// diameter, before section 13 is reached.
TEST(SizingData, MoreThanTwentyDesignedCasesEndTheRun) {
    std::string text = "*\n0\n*\n100\n*\n";
    for (int k = 1; k <= 21; ++k) text += (k > 1 ? "," : "") + std::to_string(100 + k);
    text += "\n*\n1\n";
    {
        stage_run r(text);
        prepare(r, 1, 0, 21, 1);
        const std::string cause = die_cause([&] { read_sizing_data(r.st); });
        EXPECT_EQ(cause, "口径を計算で決めるときのケース数は 20 までです。");
        // The first 20 were taken.
        EXPECT_EQ(r.st.prov_diam(20), 120.0f);
    }
    {
        // With given diameters the provisional values are not read at all.
        stage_run r("");
        prepare(r, 0, 0, 21, 1);
        // An empty cause means the stage returned normally.
        EXPECT_EQ(die_cause([&] { read_sizing_data(r.st); }), "");
    }
}

}  // namespace
}  // namespace kanmo::test
