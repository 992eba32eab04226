/*
 * Tests read_node_attributes, run after the node and loop sections are read quietly. The
 * flow_given switch picks the tables read: 0 reads the attribute table, 1 reads the case-flow
 * table, and 2 reads both, attributes first. The echo switch picks the output: 1 writes the loop
 * listing and the tables with continue questions, 2 writes only the listing, and 0 writes neither.
 * Each run checks the values stored, the transcript and what is left in the input.
 */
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

// Six node rows: C goes out two ways, to A and D. The end row is E, so E1 is a node. The loop
// section lists A-B-C-A and C-D-E1 in one row, separated by an empty field and closed by E.
const std::string k_nodes =
    "*\n"
    "A,B,,,100,0,0,10,0,0,1,1\n"
    "B,C,,,100,0,0,10,0,0,1,1\n"
    "C,A,D,,100,100,0,10,10,0,1,2\n"
    "D,E1,,,100,0,0,10,0,0,1,1\n"
    "E1,,,,0,0,0,0,0,0,1,0\n"
    "E,,,,0,0,0,0,0,0,0,0\n"
    "*\nA,B,C,A,,C,D,E1,E\n";

// Fields are name, current and future population, hydrant flow, ground height, and a last field
// that lands in node_case.
const std::string k_attributes =
    "*\n"
    "A,100,50.5,0,12.3,2\n"
    "B,-20,0,30,12.5,1\n"
    "C,0,0,0,13,0\n"
    "D,0,0,0,13.25,3\n"
    "E1,0,0,0,14,0\n";

// Fields are name, ground height, then one flow per case (n_case is 2): the normal flow and the
// first fire case.
const std::string k_case_flows =
    "*\n"
    "A,22.3,1.5,2.25\n"
    "B,22.5,0,0\n"
    "C,23,0,0\n"
    "D,23.25,0.125,0\n"
    "E1,24,0,1\n";

const std::string k_attr_header = "  節点        現在    未来   消火栓　  ＧＨ  日数 ";
// One decimal, so D's 13.25 is shown as 13.3.
const lines k_attr_rows = {
    "     A       100.0    50.5     0.0    12.3     2",
    "     B       -20.0     0.0    30.0    12.5     1",
    "     C         0.0     0.0     0.0    13.0     0",
    "     D         0.0     0.0     0.0    13.3     3",
    "     E1        0.0     0.0     0.0    14.0     0",
};
const std::string k_flow_header = "    節点      ＧＨ  平常時    火1";
// Two decimals, so D's 0.125 is shown as 0.13.
const lines k_flow_rows = {
    "     A       22.30   1.50   2.25", "     B       22.50   0.00   0.00",
    "     C       23.00   0.00   0.00", "     D       23.25   0.13   0.00",
    "     E1      24.00   0.00   1.00",
};
// Loop listing: title, empty line, one line per loop, empty line, question.
const lines k_listing = {"     管網構成",          "", "       A    B    C    A    ",
                         "       C    D    E1   ", "", k_question};

// Node and loop stages quietly, then the attribute stage with the given
// switches over the sections it reads.
struct attr_stage {
    transcript_platform p;
    run_state st{p};
    attr_stage(int echo, int flow_given, const std::string& tables, int n_case = 2,
               const std::string& nodes = k_nodes) {
        // n_case must be set before the stages start, since it fixes how many flows a case-flow
        // row has.
        st.cond.n_case = n_case;
        test::start_stages(st, nodes + tables + "*\n");
        read_node_table(st);
        read_loops(st);
        // The switches are set only after the node and loop stages, so those stages stay silent
        // and the transcript holds only this stage's output.
        st.cond.echo_input = echo;
        st.cond.flow_given = flow_given;
    }
};

// Takes a by value and appends b, so expected transcripts can be built from shared pieces.
lines operator+(lines a, const lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(NodeAttributes, SectionsAndEchoFollowTheSwitches) {
    const lines attr_echo = lines{k_attr_header} + k_attr_rows + lines{""};
    const lines flow_echo = lines{k_flow_header} + k_flow_rows + lines{"", ""};
    struct {
        int echo;
        int flow_given;
        lines expected;
    } cases[] = {
        {0, 0, {""}},
        {0, 1, {"", ""}},
        {0, 2, {"", "", ""}},
        {1, 0, k_listing + attr_echo + lines{k_question}},
        {1, 1, k_listing + flow_echo + lines{k_question}},
        // The page counter runs on from the first table: no second header.
        {1, 2, k_listing + attr_echo + k_flow_rows + lines{"", "", k_question}},
        {2, 0, k_listing + lines{""}},
        {2, 1, k_listing + lines{"", ""}},
        {2, 2, k_listing + lines{"", "", ""}},
    };
    for (const auto& c : cases) {
        std::string tables;
        // Only flow_given 1 drops the attribute table; both 0 and 2 read it.
        if (c.flow_given != 1) tables += k_attributes;
        if (c.flow_given != 0) tables += k_case_flows;
        attr_stage t(c.echo, c.flow_given, tables);
        read_node_attributes(t.st);
        EXPECT_EQ(t.p.transcript, c.expected)
            << "echo_input " << c.echo << ", flow_given " << c.flow_given;
        // The stage must leave the page-line counter at zero for the next stage.
        EXPECT_EQ(t.st.echo_lines, 0.0f);
        // The closing marker added by attr_stage is the next field, so the stage read exactly its
        // own rows.
        EXPECT_EQ(t.st.in.read_text(), "*");
    }
}

TEST(NodeAttributes, ValuesGoToTheirColumns) {
    attr_stage t(0, 2, k_attributes + k_case_flows);
    read_node_attributes(t.st);
    run_state& st = t.st;
    EXPECT_EQ(st.pop_now(2), -20.0f);
    EXPECT_EQ(st.pop_future(1), 50.5f);
    EXPECT_EQ(st.hydrant_q(2), 30.0f);
    EXPECT_EQ(st.node_case(4), 3.0f);
    // Both tables read: the case-flow table's ground height stays.
    EXPECT_EQ(st.node_gh(4), 23.25f);
    EXPECT_EQ(st.case_demand(1, 2), 2.25f);
    EXPECT_EQ(st.case_demand(5, 2), 1.0f);
}

TEST(NodeAttributes, FlowsGivenLeaveThePopulationEmpty) {
    attr_stage t(0, 1, k_case_flows);
    read_node_attributes(t.st);
    // With flows given, no attribute table is read, so population and node_case keep their zero
    // defaults.
    EXPECT_EQ(t.st.pop_now(1), 0.0f);
    EXPECT_EQ(t.st.node_case(1), 0.0f);
    EXPECT_EQ(t.st.node_gh(1), 22.3f);
}

// A case-flow row cut short by the next section is told with the fields a
// row has: name, ground height and one flow per case.
TEST(NodeAttributes, AShortCaseFlowRowTellsTheFieldsOfARow) {
    for (int cases : {1, 2}) {
        const std::string flows = cases == 1 ? ",0" : ",0,0";
        attr_stage t(0, 1,
                     "*\nA,22.3" + flows + "\nB,22.5" + flows + "\nC,23" + flows + "\nD,23.25" +
                         flows + "\nE1,24\n",
                     cases);
        EXPECT_EQ(test::die_cause([&] { read_node_attributes(t.st); }),
                  "KGA.DAT:15: ケース別流量の項目が足りません。" + std::to_string(2 + cases) +
                      " 項目のところ、2 項目で次の区分になりました。")
            << cases << " cases";
    }
}

TEST(NodeAttributes, RowNamesReplaceTheLabels) {
    attr_stage t(0, 0, "*\nA,0,0,0,0,0\nX,0,0,0,0,0\nC,0,0,0,0,0\nD,0,0,0,0,0\nE1,0,0,0,0,0\n");
    read_node_attributes(t.st);
    // The rows are matched to nodes by position: the second row's name becomes node 2's label, and
    // its node name stays B.
    EXPECT_EQ(t.st.node_label(2), "X");
    EXPECT_EQ(t.st.node_name(2), "B");
}

TEST(NodeAttributes, CaseFlowHeaderShowsTheLastDigitOfTheFireCase) {
    std::string flows = "*\n";
    for (const char* n : {"A", "B", "C", "D", "E1"})
        flows += std::string(n) + ",0,0,0,0,0,0,0,0,0,0,0,0\n";
    // Eleven cases are the normal flow and ten fire cases. Each row has 12 numbers: the ground
    // height and 11 flows.
    attr_stage t(1, 1, flows, 11);
    read_node_attributes(t.st);
    ASSERT_GT(t.p.transcript.size(), 6u);
    // Index 6 follows the six listing lines. The tenth fire case is labelled 0, only its last
    // digit.
    EXPECT_EQ(t.p.transcript[6],
              "    節点      ＧＨ  平常時    火1    火2    火3    火4    火5    火6    火7    火8  "
              "  火9    火0");

    attr_stage one(1, 1, "*\nA,1,2\nB,0,0\nC,0,0\nD,0,0\nE1,0,0\n", 1);
    read_node_attributes(one.st);
    // With one case there is only the normal-flow column and no fire column.
    EXPECT_EQ(one.p.transcript[6], "    節点      ＧＨ  平常時");
    EXPECT_EQ(one.p.transcript[7], "     A        1.00   2.00");
}

// A chain N1 -> N2 -> ... -> N25 listed as 24 one-pipe paths.
std::string long_chain() {
    std::string s = "*\n";
    for (int i = 1; i <= 25; ++i)
        s += "N" + std::to_string(i) + (i < 25 ? ",N" + std::to_string(i + 1) : ",") +
             ",,,100,0,0,10,0,0," + (i > 1 ? "1," : "0,") + (i < 25 ? "1\n" : "0\n");
    s += "E,,,,0,0,0,0,0,0,0,0\n*\n";
    for (int i = 1; i < 25; ++i)
        s += (i > 1 ? ",," : "") + ("N" + std::to_string(i)) + ",N" + std::to_string(i + 1);
    s += ",E\n";
    return s;
}

TEST(NodeAttributes, PagesOfTwentyLoopsAndTwentyRows) {
    std::string attrs = "*\n";
    for (int i = 1; i <= 25; ++i) attrs += "N" + std::to_string(i) + ",0,0,0,0,0\n";
    attr_stage t(1, 0, attrs, 2, long_chain());
    read_node_attributes(t.st);
    const auto& tr = t.p.transcript;
    // Listing: title, empty line, 20 loops, empty line, question, title,
    // empty line, 4 loops, empty line, question.
    ASSERT_GT(tr.size(), 34u);
    EXPECT_EQ(tr[21], "       N20  N21  ");
    EXPECT_EQ(tr[22], "");
    EXPECT_EQ(tr[23], k_question);
    EXPECT_EQ(tr[24], "     管網構成");
    EXPECT_EQ(tr[29], "       N24  N25  ");
    EXPECT_EQ(tr[30], "");
    EXPECT_EQ(tr[31], k_question);
    // Attributes: header, 20 rows, two empty lines, question, header, 5 rows.
    EXPECT_EQ(tr[32], k_attr_header);
    // Rows N1 to N20 fill indexes 33 to 52, then the page breaks with two empty lines and a
    // question.
    EXPECT_EQ(tr[52].substr(0, 10), "     N20  ");
    EXPECT_EQ(tr[53], "");
    EXPECT_EQ(tr[54], "");
    EXPECT_EQ(tr[55], k_question);
    EXPECT_EQ(tr[56], k_attr_header);
    EXPECT_EQ(tr[57].substr(0, 10), "     N21  ");
    // Rows N21 to N25 at 57 to 61, then one empty line and the closing question at 63.
    EXPECT_EQ(tr.size(), 64u);
}

// The case-flow table of flows given per node pages as the attributes do.
TEST(NodeAttributes, CaseFlowsPageEveryTwentyRows) {
    std::string flows = "*\n";
    for (int i = 1; i <= 25; ++i) flows += "N" + std::to_string(i) + ",0,1\n";
    attr_stage t(1, 1, flows, 1, long_chain());
    read_node_attributes(t.st);
    const auto& tr = t.p.transcript;
    const std::string header = "    節点      ＧＨ  平常時";
    // It is one line longer than the attribute run of 64 because the case-flow table ends with two
    // empty lines before its question at 64.
    ASSERT_EQ(tr.size(), 65u);
    EXPECT_EQ(tr[32], header);
    EXPECT_EQ(tr[52].substr(0, 10), "     N20  ");
    EXPECT_EQ(tr[53], "");
    EXPECT_EQ(tr[54], "");
    EXPECT_EQ(tr[55], k_question);
    EXPECT_EQ(tr[56], header);
    EXPECT_EQ(tr[57].substr(0, 10), "     N21  ");
    EXPECT_EQ(tr[61].substr(0, 10), "     N25  ");
    EXPECT_EQ(tr[64], k_question);
}

}  // namespace
}  // namespace kanmo
