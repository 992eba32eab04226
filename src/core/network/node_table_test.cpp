#include <gtest/gtest.h>

#include "app/stages.h"
#include "data/run_state.h"
#include "network/network_common.h"
#include "output/run_prompts.h"
#include "stage_harness.h"
#include "test_support.h"

namespace kanmo {
namespace {

using test::k_question;
using test::transcript_platform;
using lines = std::vector<std::string>;

const std::string k_header = "   節点   --後続点---      ---口径----    ---距離----     入  出 ";
const std::string k_header_typed =
    "   節点   --後続点---      ---口径----    ---距離----    ---管種----   入  出 ";

// Three nodes: 1 -> A (150 mm), A -> B (100 mm) and A -> C (slot with a name
// but diameter 0), then the end row.
const std::string k_nodes =
    "comment line\n*\n"
    "1,A,,,150,0,0,100,0,0,0,1\n"
    "A,B,C,,100,0,0,200,300,0,1,2\n"
    "B,,,,0,0,0,0,0,0,1,0\n"
    "E,,,,0,0,0,0,0,0,0,0\n"
    "*\n";

struct node_stage {
    transcript_platform p;
    run_state st{p};
    node_stage(int echo, int n_ptype, const std::string& data) {
        st.cond.echo_input = echo;
        st.cond.n_ptype = n_ptype;
        test::start_stages(st, data);
    }
};

// The chain N1 -> N2 -> ... of n rows, with or without the end row, with
// pipe types or without.
std::string chain(int n, bool end_row, bool typed = false) {
    std::string s = "*\n";
    for (int i = 1; i <= n; ++i)
        s += "N" + std::to_string(i) + ",N" + std::to_string(i + 1) + ",,,100,0,0,10,0,0," +
             (typed ? "1,0,0," : "") + "1,1\n";
    if (end_row) s += "E,,,,0,0,0,0,0,0,0,0\n";
    return s + "*\n";
}

TEST(NodeTable, ReadsRowsCountsNodesAndSections) {
    node_stage t(0, 0, k_nodes);
    read_node_table(t.st);
    EXPECT_EQ(t.st.node_count, 3.0f);
    // The slot A -> C names a successor but has diameter 0: no section.
    EXPECT_EQ(t.st.sect_count, 2.0f);
    EXPECT_EQ(t.st.node_name(2), "A");
    EXPECT_EQ(t.st.succ_name(2, 2), "C");
    EXPECT_EQ(t.st.succ_diam(2, 1), 100.0f);
    EXPECT_EQ(t.st.succ_len(2, 2), 300.0f);
    EXPECT_EQ(t.st.node_in(2), 1.0f);
    EXPECT_EQ(t.st.node_out(2), 2.0f);
    EXPECT_EQ(t.st.echo_lines, 0.0f);
    // The next field read is the marker behind the section.
    EXPECT_EQ(t.st.in.read_text(), "*");
}

// An in or out count beyond three, with no fourth pipe written into the
// node, names the row's node and its count.
TEST(NodeTable, CountsBeyondThreeNameTheirNode) {
    struct {
        std::string a_row;
        std::string cause;
    } const cases[] = {
        {"A,B,C,,100,0,0,200,300,0,4,2",
         "節点 A の 入 が 4 です。1 つの節点に入る管は 3 本まで（入 は 0〜3）です。"},
        {"A,B,C,,100,0,0,200,300,0,1,5",
         "節点 A の 出 が 5 です。1 つの節点から出る管は 3 本まで（出 は 0〜3）です。"},
    };
    for (const auto& c : cases) {
        std::string data = k_nodes;
        data.replace(data.find("A,B,C,"), std::string("A,B,C,,100,0,0,200,300,0,1,2").size(),
                     c.a_row);
        node_stage t(0, 0, data);
        read_node_table(t.st);
        EXPECT_EQ(test::die_cause([&] { check_pipe_counts(t.st); }), c.cause) << c.a_row;
    }
}

// An in count of 4 is told as the pipes written into the node when there
// are four of them (wherever the rows stand, the last row included), else as
// the count; the rows are scanned only as far as their out counts go, also
// when a later row's out count is beyond three itself.
TEST(NodeTable, PipesWrittenIntoANodeNameTheFourth) {
    const std::string p = "P,X,,,100,0,0,10,0,0,0,1\n";
    const std::string q = "Q,X,,,100,0,0,10,0,0,0,1\n";
    const std::string x = "X,,,,0,0,0,0,0,0,4,0\n";
    const std::string r = "R,X,,,100,0,0,10,0,0,0,1\n";
    const std::string s4 = "S,X,,,100,0,0,10,0,0,0,1\n";
    const std::string t4 = "T,,,,0,0,0,0,0,0,0,4\n";
    const std::string count =
        "節点 X の 入 が 4 です。1 つの節点に入る管は 3 本まで（入 は 0〜3）です。";
    struct {
        const char* what;
        std::string rows;
        std::string cause;
    } const cases[] = {
        {"four pipes, the last from the last row", p + q + x + r + s4,
         "節点 X に 4 本以上の管が入ります（P → X、Q → X、R → X、S → X）。1 "
         "つの節点に入る管は 3 本までです。"},
        {"three pipes", p + q + x + r, count},
        {"three pipes and a later row going out four ways", p + q + x + r + t4, count},
    };
    for (const auto& c : cases) {
        node_stage t(0, 0, "*\n" + c.rows + "E,,,,0,0,0,0,0,0,0,0\n*\n");
        read_node_table(t.st);
        EXPECT_EQ(test::die_cause([&] { check_pipe_counts(t.st); }), c.cause) << c.what;
    }
}

// The end row is kept whole, types included, for the document written back:
// after a short table and after a full one of 400 nodes (read in its own way).
TEST(NodeTable, TheEndRowIsKeptWhole) {
    for (int nodes : {1, 400})
        for (int typed : {0, 1}) {
            std::string data = chain(nodes, false, typed);
            data.resize(data.size() - 2);  // the closing marker
            data += typed ? "E,X,,,1,2,3,4,5,6,7,8,9,10,11\n*\n" : "E,X,,,1,2,3,4,5,6,10,11\n*\n";
            node_stage t(0, typed, data);
            read_node_table(t.st);
            const node_table_row& e = t.st.node_end;
            const std::string what =
                std::to_string(nodes) + " nodes, types " + std::to_string(typed);
            EXPECT_EQ(t.st.node_count, static_cast<float>(nodes)) << what;
            EXPECT_EQ(e.name, "E") << what;
            EXPECT_EQ(e.succ[0], "X") << what;
            EXPECT_EQ(e.succ[1], "") << what;
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(e.diam[k], static_cast<float>(1 + k)) << what;
                EXPECT_EQ(e.len[k], static_cast<float>(4 + k)) << what;
                EXPECT_EQ(e.type[k], typed ? static_cast<float>(7 + k) : 0.0f) << what;
            }
            EXPECT_EQ(e.in, 10.0f) << what;
            EXPECT_EQ(e.out, 11.0f) << what;
            EXPECT_EQ(t.st.in.read_text(), "*") << what;
        }
}

// A row cut short by the next section's marker is told with the number of
// fields a row has: 12, or 15 with pipe types; the end row after 400 nodes
// as well.
TEST(NodeTable, AShortEndRowTellsTheFieldsOfARow) {
    for (int nodes : {1, 400})
        for (int typed : {0, 1}) {
            std::string data = chain(nodes, false, typed);
            data.resize(data.size() - 2);
            data += "E,,,,0,0\n*\nA,B\n";
            node_stage t(0, typed, data);
            const std::string cause = test::die_cause([&] { read_node_table(t.st); });
            EXPECT_EQ(cause, "KGA.DAT:" + std::to_string(nodes + 2) +
                                 ": 節点表の項目が足りません。" + (typed ? "15" : "12") +
                                 " 項目のところ、6 項目で次の区分になりました。")
                << nodes << " nodes, types " << typed;
        }
}

TEST(NodeTable, EchoDependsOnTheEchoSwitch) {
    const lines rows = {
        k_header,
        "   1      A               150   0   0    100   0   0      0   1",
        "   A      B    C          100   0   0    200 300   0      1   2",
        "   B                        0   0   0      0   0   0      1   0",
        "   E                        0   0   0      0   0   0      0   0",
    };
    struct {
        int echo;
        lines expected;
    } cases[] = {
        {0, {}},
        {1,
         [&] {
             lines l = rows;
             l.push_back("");
             l.push_back(k_question);
             return l;
         }()},
        {2, rows},
    };
    for (const auto& c : cases) {
        node_stage t(c.echo, 0, k_nodes);
        read_node_table(t.st);
        EXPECT_EQ(t.p.transcript, c.expected) << "echo_input " << c.echo;
    }
}

TEST(NodeTable, PipeTypesMakeRowsOf15Fields) {
    node_stage t(2, 1,
                 "*\n1,A,,,150,0,0,100,0,0,2,0,0,0,1\n"
                 "A,,,,0,0,0,0,0,0,0,0,0,1,0\nE,,,,0,0,0,0,0,0,0,0,0,0,0\n");
    read_node_table(t.st);
    EXPECT_EQ(t.st.node_count, 2.0f);
    EXPECT_EQ(t.st.succ_type(1, 1), 2.0f);
    EXPECT_EQ(t.st.node_out(1), 1.0f);
    EXPECT_EQ(t.st.node_in(2), 1.0f);
    ASSERT_GE(t.p.transcript.size(), 2u);
    EXPECT_EQ(t.p.transcript[0], k_header_typed);
    EXPECT_EQ(t.p.transcript[1],
              "   1      A               150   0   0    100   0   0      2   0   0   0   1");
}

TEST(NodeTable, RowsOf12FieldsWhenTheFileHasNoPipeTypes) {
    // A file written with type columns read without pipe types: the fields
    // shift: the type block becomes node_in and node_out, and the last three
    // fields of the row begin the next one.
    node_stage t(0, 0, "*\n1,A,,,150,0,0,100,0,0,2,0,0,0,1\n,,,,,,,,\nE,,,,0,0,0,0,0,0,0,0\n");
    read_node_table(t.st);
    EXPECT_EQ(t.st.node_in(1), 2.0f);
    EXPECT_EQ(t.st.node_out(1), 0.0f);
    EXPECT_EQ(t.st.node_name(2), "0");
    EXPECT_EQ(t.st.succ_name(2, 2), "1");
    EXPECT_EQ(t.st.node_count, 2.0f);
}

TEST(NodeTable, EndRowFirstGivesAnEmptyNetwork) {
    node_stage t(0, 0, "*\nE,,,,0,0,0,0,0,0,0,0\n");
    read_node_table(t.st);
    EXPECT_EQ(t.st.node_count, 0.0f);
    EXPECT_EQ(t.st.sect_count, 0.0f);
}

TEST(NodeTable, LongNameShiftsItsLine) {
    node_stage t(2, 0, "*\nLONGNAME,A,,,150,0,0,100,0,0,0,1\nE,,,,0,0,0,0,0,0,0,0\n");
    read_node_table(t.st);
    EXPECT_EQ(t.p.transcript[1],
              "   LONGNAME  A               150   0   0    100   0   0      0   1");
}

TEST(NodeTable, Row33StartsANewPageAfterAQuestion) {
    for (int echo : {1, 2}) {
        node_stage t(echo, 0, chain(33, true));
        read_node_table(t.st);
        const auto& tr = t.p.transcript;
        // header, 32 rows, 2 empty lines, question, header, row 33, end row
        ASSERT_GE(tr.size(), 39u) << "echo_input " << echo;
        EXPECT_EQ(tr[0], k_header);
        EXPECT_EQ(tr[32].substr(0, 8), "   N32  ");
        EXPECT_EQ(tr[33], "");
        EXPECT_EQ(tr[34], "");
        EXPECT_EQ(tr[35], k_question);
        EXPECT_EQ(tr[36], k_header);
        EXPECT_EQ(tr[37].substr(0, 8), "   N33  ");
        EXPECT_EQ(tr[38].substr(0, 8), "   E    ");
        // Only echo_input 1 closes the section with an empty line and a question.
        EXPECT_EQ(tr.size(), echo == 1 ? 41u : 39u);
        EXPECT_EQ(t.st.node_count, 33.0f);
    }
}

TEST(NodeTable, NoAtAPageQuestionEndsTheRun) {
    node_stage t(1, 0, chain(33, true));
    t.p.answers.push_back(7);
    EXPECT_THROW(read_node_table(t.st), run_declined);
}

TEST(NodeTable, FourHundredNodesFillTheTable) {
    node_stage t(0, 0, chain(400, true));
    read_node_table(t.st);
    EXPECT_EQ(t.st.node_count, 400.0f);
    EXPECT_EQ(t.st.sect_count, 400.0f);
    EXPECT_EQ(t.st.in.read_text(), "*");
    // Without the echo the end row is not written either.
    EXPECT_TRUE(t.p.transcript.empty());
}

TEST(NodeTable, EndRowAfterFourHundredNodesIsEchoed) {
    node_stage t(2, 0, chain(400, true));
    read_node_table(t.st);
    EXPECT_EQ(t.p.transcript.back().substr(0, 8), "   E    ");
}

TEST(NodeTable, A401stNodeEndsTheRunNamingTheTable) {
    node_stage t(0, 0, chain(401, true));
    try {
        read_node_table(t.st);
        FAIL() << "no error";
    } catch (const die_error& e) {
        const std::string cause = e.cause();
        EXPECT_EQ(cause,
                  "節点表の節点が 400 を超えました（401 番目の節点 N401）。節点は 400 までです。");
    }
}

TEST(NodeTable, EndOfFileInsideARowEndsTheRun) {
    node_stage t(0, 0, "*\n1,A,,,150,0,0\n");
    EXPECT_THROW(read_node_table(t.st), die_error);
}

}  // namespace
}  // namespace kanmo
