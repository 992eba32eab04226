#include <gtest/gtest.h>

#include "app/stages.h"
#include "data/run_state.h"
#include "output/progress_log.h"
#include "stage_harness.h"

namespace kanmo {
namespace {

using test::k_question;
using test::transcript_platform;
using lines = std::vector<std::string>;

// Five nodes, five sections, two loops, and the node-attribute table.
const std::string k_network =
    "*\n"
    "A,B,,,100,0,0,10,0,0,1,1\n"
    "B,C,,,100,0,0,10,0,0,1,1\n"
    "C,A,D,,100,100,0,10,10,0,1,2\n"
    "D,E1,,,100,0,0,10,0,0,1,1\n"
    "E1,,,,0,0,0,0,0,0,1,0\n"
    "E,,,,0,0,0,0,0,0,0,0\n"
    "*\nA,B,C,A,,C,D,E1,E\n"
    "*\nA,0,0,0,0,0\nB,0,0,0,0,0\nC,0,0,0,0,0\nD,0,0,0,0,0\nE1,0,0,0,0,0\n";

const std::string k_categories = "*\n家庭,250\n事務所等,5\n\"店 舗\",4\n";
const std::string k_counts = "*\nA,3,0,0\nB,0,1,0\nC,0,0,1\nD,2,2,2\nE1,-1,0,0\n";
const std::string k_points = "*\nB,-40\nD,60\n";

const lines k_summary = {"", "    節点数      管網数    区間数    ",
                         "", "         5         2         5",
                         "", k_question};

struct misc_stage {
    transcript_platform p;
    run_state st{p};
    misc_stage(int echo, int flow_given, int n_misc, int n_press, const std::string& sections) {
        st.cond.n_case = 1;
        st.cond.n_misc = n_misc;
        st.cond.n_press = n_press;
        test::start_stages(st, k_network + sections + "*\n");
        read_node_table(st);
        read_loops(st);
        read_node_attributes(st);
        p.transcript.clear();
        st.cond.echo_input = echo;
        st.cond.flow_given = flow_given;
    }
};

lines operator+(lines a, const lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MiscWater, QuantitiesAreRoundedHalfUpToHundredths) {
    misc_stage t(0, 0, 3, 0, k_categories + k_counts);
    read_demands_and_points(t.st);
    run_state& st = t.st;
    EXPECT_EQ(st.misc_unit(1), 250.0f);
    EXPECT_EQ(st.misc_name(3), "店 舗");
    EXPECT_EQ(st.misc_qty(1, 1), 0.75f);  // 3 units at 250 L/day
    EXPECT_EQ(st.misc_qty(2, 2), 0.01f);  // 1 at 5 L/day: 0.005 rounds up
    EXPECT_EQ(st.misc_qty(3, 3), 0.0f);   // 1 at 4 L/day
    EXPECT_EQ(st.misc_qty(4, 1), 0.5f);
    EXPECT_EQ(st.misc_qty(4, 2), 0.01f);  // 0.01 exactly
    EXPECT_EQ(st.misc_qty(4, 3), 0.01f);  // 0.008
    EXPECT_EQ(st.misc_qty(5, 1), -0.25f);
    EXPECT_EQ(st.misc_count(5, 1), -1.0f);
    EXPECT_EQ(st.misc_total(1), 0.75f);
    EXPECT_EQ(st.misc_total(4), 0.5f + 0.01f + 0.01f);
    EXPECT_EQ(st.misc_total(5), -0.25f);
    EXPECT_EQ(st.page_rows, 0);
}

TEST(MiscWater, EchoOfCategoriesCountsAndSummary) {
    misc_stage t(1, 0, 3, 0, k_categories + k_counts);
    read_demands_and_points(t.st);
    const lines expected =
        lines{
            "        家庭      250",
            "    事務所等       05",
            "      店 舗       04",
            " ",
            k_question,
            "    節点      1    2    3",
            "",
            "A             3    0    0",
            "B             0    1    0",
            "C             0    0    1",
            "D             2    2    2",
            "E1           -1    0    0",
            "",
            k_question,
        } +
        k_summary;
    EXPECT_EQ(t.p.transcript, expected);
}

TEST(MiscWater, CountTablePagesAfterTwentyRows) {
    std::string nodes = "*\n";
    std::string attrs = "*\n";
    std::string counts = "*\n";
    for (int i = 1; i <= 21; ++i) {
        const std::string n = "N" + std::to_string(i);
        nodes +=
            n +
            (i < 21 ? ",N" + std::to_string(i + 1) + ",,,100,0,0,10,0,0," : ",,,,0,0,0,0,0,0,") +
            (i > 1 ? "1," : "0,") + (i < 21 ? "1\n" : "0\n");
        attrs += n + ",0,0,0,0,0\n";
        counts += n + ",1\n";
    }
    transcript_platform p;
    run_state st{p};
    st.cond.n_case = 1;
    st.cond.n_misc = 1;
    test::start_stages(
        st, nodes + "E,,,,0,0,0,0,0,0,0,0\n*\nN1,N2,E\n" + attrs + "*\n家庭,250\n" + counts);
    read_node_table(st);
    read_loops(st);
    read_node_attributes(st);
    p.transcript.clear();
    st.cond.echo_input = 1;
    read_demands_and_points(st);
    const auto& tr = p.transcript;
    ASSERT_GT(tr.size(), 30u);
    // categories: line, " ", question; then header, empty line, 20 rows
    EXPECT_EQ(tr[3], "    節点      1");
    EXPECT_EQ(tr[24], "N20           1");
    EXPECT_EQ(tr[25], "");
    EXPECT_EQ(tr[26], "");
    EXPECT_EQ(tr[27], k_question);
    EXPECT_EQ(tr[28], "    節点      1");
    EXPECT_EQ(tr[29], "");
    EXPECT_EQ(tr[30], "N21           1");
}

TEST(MiscWater, SectionsAndEchoFollowTheSwitches) {
    const lines points = {"    節点  加減圧  ", "B            -40", "D             60"};
    struct {
        int echo;
        int flow_given;
        int n_misc;
        int n_press;
        std::string sections;
        lines expected;
    } cases[] = {
        // No miscellaneous water, no points: the summary alone, also without echo.
        {0, 0, 0, 0, "", k_summary},
        {2, 0, 0, 0, "", k_summary},
        // Points without echo: nothing at all, not even the summary.
        {0, 0, 0, 2, k_points, {}},
        {1, 0, 0, 2, k_points, points + k_summary},
        {2, 0, 0, 2, k_points, points + k_summary},
        // Flows given: no category or count table even with categories.
        {0, 1, 3, 2, k_points, {}},
        {2, 1, 3, 0, "", k_summary},
        // Without echo the count table still ends with an empty line.
        {0, 0, 3, 0, k_categories + k_counts, lines{""} + k_summary},
        // echo_input 2: the categories are echoed, the count table is not.
        // ("##0,##0" keeps two digits: the pattern has two zero placeholders.)
        {2, 0, 3, 0, k_categories + k_counts,
         lines{"        家庭      250", "    事務所等       05", "      店 舗       04", " ",
               k_question, ""} +
             k_summary},
    };
    for (const auto& c : cases) {
        misc_stage t(c.echo, c.flow_given, c.n_misc, c.n_press, c.sections);
        read_demands_and_points(t.st);
        EXPECT_EQ(t.p.transcript, c.expected)
            << "echo " << c.echo << ", flow_given " << c.flow_given << ", n_misc " << c.n_misc
            << ", n_press " << c.n_press;
        EXPECT_EQ(t.st.in.read_text(), "*");
        EXPECT_EQ(t.st.pchg_name.hi(), c.n_press);
    }
}

// A count row cut short by the next section is told with the fields a row
// has: the name and one count per category.
TEST(MiscWater, AShortCountRowTellsTheFieldsOfARow) {
    misc_stage t(0, 0, 3, 0, k_categories + "*\nA,3,0,0\nB,0,1,0\nC,0,0,1\nD,2,2,2\nE1,-1\n");
    EXPECT_EQ(
        test::die_cause([&] { read_demands_and_points(t.st); }),
        "KGA.DAT:25: 雑給水の数の項目が足りません。4 項目のところ、2 項目で次の区分になりました。");
}

// A point row cut short by a marker is told with the two fields of a row.
TEST(MiscWater, AShortPointRowTellsTheFieldsOfARow) {
    misc_stage t(0, 0, 0, 2, "*\nB,-40\nD\n");
    EXPECT_EQ(
        test::die_cause([&] { read_demands_and_points(t.st); }),
        "KGA.DAT:18: 加減圧点の項目が足りません。2 項目のところ、1 項目で次の区分になりました。");
}

TEST(MiscWater, PressureChangePoints) {
    misc_stage t(0, 0, 0, 2, k_points);
    read_demands_and_points(t.st);
    EXPECT_EQ(t.st.pchg_name(1), "B");
    EXPECT_EQ(t.st.pchg_head(1), -40.0f);
    EXPECT_EQ(t.st.pchg_head(2), 60.0f);
}

}  // namespace
}  // namespace kanmo
