#include <gtest/gtest.h>

#include "app/stages.h"
#include "data/run_state.h"
#include "network/loop_pipes.h"
#include "output/progress_log.h"
#include "stage_harness.h"

namespace kanmo {
namespace {

using test::k_question;
using test::transcript_platform;
using lines = std::vector<std::string>;

// A -> B, B -> C, C -> A and C -> D, D -> E1.
const std::string k_nodes =
    "*\n"
    "A,B,,,100,0,0,10,0,0,1,1\n"
    "B,C,,,100,0,0,10,0,0,1,1\n"
    "C,A,D,,100,100,0,10,10,0,1,2\n"
    "D,E1,,,100,0,0,10,0,0,1,1\n"
    "E1,,,,0,0,0,0,0,0,1,0\n"
    "E,,,,0,0,0,0,0,0,0,0\n";

const std::string k_ok = "   節点の記入は正常でした ";

// Runs the node stage quietly, then the loop stage with the given echo switch.
struct loop_stage {
    transcript_platform p;
    run_state st{p};
    explicit loop_stage(const std::string& loops, int echo = 0,
                        const std::string& nodes = k_nodes) {
        st.cond.n_case = 2;
        st.cond.n_misc = 3;
        test::start_stages(st, nodes + "*\n" + loops + "\n*\n");
        read_node_table(st);
        st.cond.echo_input = echo;
    }
};

std::string missing_line(const std::string& from, const std::string& to) {
    return "      " + pad_text(6, from) + "  -     " + pad_text(6, to) + "  の接続管路は有りません";
}

TEST(LoopList, EmptyFieldSplitsLoopsIntoPipes) {
    // The same list on separate lines and on one line.
    for (const std::string list : {"A\nB\nC\nA\n\nC\nD\nE1\nE", "A,B,C,A,,C,D,E1,E"}) {
        loop_stage t(list);
        read_loops(t.st);
        run_state& st = t.st;
        ASSERT_EQ(st.loop_count, 2) << list;
        EXPECT_EQ(st.loop_pipes(1), 3.0f);
        EXPECT_EQ(st.loop_pipes(2), 2.0f);
        EXPECT_EQ(st.loop_no(2), 2.0f);
        EXPECT_EQ(st.loop_maxpipe, 3.0f);
        const lines from1 = {st.lp_from(1, 1), st.lp_from(1, 2), st.lp_from(1, 3)};
        const lines to1 = {st.lp_to(1, 1), st.lp_to(1, 2), st.lp_to(1, 3)};
        EXPECT_EQ(from1, (lines{"A", "B", "C"}));
        EXPECT_EQ(to1, (lines{"B", "C", "A"}));
        EXPECT_EQ(st.lp_from(2, 1), "C");
        EXPECT_EQ(st.lp_to(2, 2), "E1");
        EXPECT_EQ(st.loop_open(1), 0.0f);
        EXPECT_EQ(st.loop_open(2), 1.0f);
        EXPECT_EQ(st.node_label(5), "E1");
        EXPECT_EQ(st.miss_count, 0.0f);
        EXPECT_TRUE(t.p.transcript.empty());
    }
}

TEST(LoopList, CreatesTheTablesOfTheLaterStages) {
    loop_stage t("A,B,C,A,,C,D,E1,E");
    read_loops(t.st);
    run_state& st = t.st;
    EXPECT_EQ(st.lp_dir.hi1(), 2);
    EXPECT_EQ(st.lp_sec.hi2(), 3);
    EXPECT_EQ(st.in_sec.hi1(), 5);
    EXPECT_EQ(st.out_sec.hi2(), 3);
    EXPECT_EQ(st.node_gh.hi(), 5);
    EXPECT_EQ(st.misc_total.hi(), 5);
    EXPECT_EQ(st.case_demand.hi2(), 2);
    EXPECT_EQ(st.misc_count.hi2(), 3);
    EXPECT_EQ(st.misc_name.hi(), 3);
    EXPECT_EQ(st.loop_open.hi(), 2);
}

TEST(LoopList, EchoOfACleanList) {
    for (int echo : {0, 1, 2}) {
        loop_stage t("A,B,C,A,,C,D,E1,E", echo);
        read_loops(t.st);
        const lines expected = echo == 1 ? lines{k_ok, "", "", k_question} : lines{};
        EXPECT_EQ(t.p.transcript, expected) << "echo_input " << echo;
    }
}

TEST(LoopList, PipeListedAgainstTheNodeTableIsFound) {
    loop_stage t("B,A,E", 1);
    read_loops(t.st);
    EXPECT_EQ(t.p.transcript, (lines{k_ok, "", "", k_question}));
    EXPECT_EQ(t.st.loop_open(1), 1.0f);
}

// The plain scan of the connection check: a pipe is found from either of its
// nodes, in any used slot of any row (the first row and a third slot
// included); two nodes that each have pipes, but not between them, have none.
TEST(LoopConnection, TheScanFindsAPipeFromEitherNode) {
    const std::string nodes =
        "*\n"
        "A,B,,,100,0,0,10,0,0,1,1\n"
        "B,C,,,100,0,0,10,0,0,1,1\n"
        "C,A,D,E1,100,100,100,10,10,10,1,3\n"
        "D,E1,,,100,0,0,10,0,0,1,1\n"
        "E1,,,,0,0,0,0,0,0,2,0\n"
        "E,,,,0,0,0,0,0,0,0,0\n";
    loop_stage t("A,B,C,A,,C,D,E1,E", 0, nodes);
    read_loops(t.st);
    struct {
        const char* from;
        const char* to;
        bool found;
    } const cases[] = {
        {"A", "B", true},  {"B", "A", true},   {"C", "A", true},   {"A", "C", true},
        {"E1", "C", true}, {"C", "E1", true},  {"D", "E1", true},  {"D", "A", false},
        {"A", "D", false}, {"B", "E1", false}, {"E1", "B", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pipe_exists_scan(t.st, c.from, c.to), c.found) << c.from << " - " << c.to;
}

// A row going out four ways ends the scan that reaches it, naming its count.
TEST(LoopConnection, TheScanEndsTheRunAtARowWithFourOutgoingPipes) {
    const std::string nodes =
        "*\n"
        "A,B,,,100,0,0,10,0,0,1,1\n"
        "B,A,,,100,0,0,10,0,0,1,1\n"
        "G,,,,0,0,0,0,0,0,0,4\n"
        "E,,,,0,0,0,0,0,0,0,0\n";
    loop_stage t("A,B,A,E", 0, nodes);
    read_loops(t.st);
    EXPECT_TRUE(pipe_exists_scan(t.st, "B", "A"));
    EXPECT_EQ(test::die_cause([&] { pipe_exists_scan(t.st, "A", "G"); }),
              "節点 G の 出 が 4 です。1 つの節点から出る管は 3 本まで（出 は 0〜3）です。");
}

// The connection check counts only the slots a row's out count covers: a
// successor written beyond it, also behind a negative count, is no pipe.
// A first row going out four ways ends the check, naming its count.
TEST(LoopConnection, TheCheckTakesTheSlotsTheOutCountCovers) {
    struct {
        const char* a_row;
        const char* cause;  // empty: the run goes on
        float missing;
    } const cases[] = {
        {"A,B,,,100,0,0,10,0,0,0,1", "", 0},
        {"A,B,,,100,0,0,10,0,0,0,0", "", 1},
        {"A,B,,,100,0,0,10,0,0,0,-1", "", 1},
        {"A,B,,,100,0,0,10,0,0,0,4",
         "節点 A の 出 が 4 です。1 つの節点から出る管は 3 本まで（出 は 0〜3）です。", 0},
    };
    for (const auto& c : cases) {
        loop_stage t(
            "A,B,E", 0,
            "*\n" + std::string(c.a_row) + "\nB,,,,0,0,0,0,0,0,1,0\nE,,,,0,0,0,0,0,0,0,0\n");
        EXPECT_EQ(test::die_cause([&] { read_loops(t.st); }), c.cause) << c.a_row;
        EXPECT_EQ(t.st.miss_count, c.missing) << c.a_row;
    }
}

TEST(LoopList, MissingPipesAreReportedAndTheRunGoesOn) {
    loop_stage t("A,B,D,A,E", 1);
    read_loops(t.st);
    EXPECT_EQ(t.p.transcript,
              (lines{missing_line("B", "D"), missing_line("D", "A"), k_ok, "", "", k_question}));
    EXPECT_EQ(t.st.miss_count, 2.0f);
    EXPECT_EQ(t.st.loop_open(1), 0.0f);
}

// A path X1, X2, ..., X(n+1) of n pipes that the node table does not hold.
std::string unknown_path(int n) {
    std::string s;
    for (int i = 1; i <= n + 1; ++i) s += "X" + std::to_string(i) + ",";
    return s + "E";
}

TEST(LoopList, EveryTwentiethMissingPipeAsksToContinue) {
    // Without echo: no line, one question after the 20th missing pipe.
    for (int n : {19, 20, 21, 40}) {
        loop_stage t(unknown_path(n), 0);
        read_loops(t.st);
        EXPECT_EQ(t.p.transcript, lines(n / 20, k_question)) << n;
    }
    // With echo 1 the question follows the 20th line.
    loop_stage t(unknown_path(21), 1);
    read_loops(t.st);
    const auto& tr = t.p.transcript;
    ASSERT_EQ(tr.size(), 21u + 1 + 4);
    EXPECT_EQ(tr[19], missing_line("X20", "X21"));
    EXPECT_EQ(tr[20], k_question);
    EXPECT_EQ(tr[21], missing_line("X21", "X22"));
    EXPECT_EQ(tr[22], k_ok);
    EXPECT_EQ(t.st.miss_count, 1.0f);
}

TEST(LoopList, ListsThatEndTheRun) {
    struct {
        const char* list;
        const char* cause;
    } cases[] = {
        // Two empty fields in a row make a loop without names: the line of
        // the second one is named.
        {"A,B,C,A\n\n\nC,D,E1\nE", "KGA.DAT:11: 管網 2 に節点名がありません。"},
        {"A,B,C,A,,E", "KGA.DAT:9: 管網 2 に節点名がありません。"},
        {"E", "KGA.DAT:9: 管網 1 に節点名がありません。"},
        // A list of one name has no pipe, and no loop has one.
        {"A,E", "計算の途中で表の大きさを超えました。"},
    };
    for (const auto& c : cases) {
        loop_stage t(c.list);
        try {
            read_loops(t.st);
            ADD_FAILURE() << "no error for " << c.list;
        } catch (const die_error& e) {
            EXPECT_TRUE(e.cause().starts_with(c.cause)) << c.list << ": " << e.cause();
        }
    }
}

TEST(LoopList, NoNamesLoopEndsTheRunAfterTheCheckAndItsQuestion) {
    // The empty loop still moves the walk on by one name, so the next loop
    // loses its first name and its last pipe ends nowhere.
    loop_stage t("A,B,C,A\n\n\nC,D,E1\nE", 1);
    EXPECT_THROW(read_loops(t.st), die_error);
    EXPECT_EQ(t.p.transcript, (lines{missing_line("E1", ""), k_ok, "", "", k_question}));
}

// n fields alternating A and B, then "E".
std::string alternating(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i % 2 ? "B," : "A,");
    return s + "E";
}

TEST(LoopList, ThousandFieldsFitTheList) {
    loop_stage t(alternating(999));
    read_loops(t.st);
    EXPECT_EQ(t.st.loop_count, 1);
    EXPECT_EQ(t.st.loop_pipes(1), 998.0f);
    EXPECT_EQ(t.st.lp_to(1, 998), "A");
}

TEST(LoopList, CapacitiesEndTheRunNamingTableAndIndex) {
    struct {
        std::string list;
        const char* table;
        const char* index;
    } cases[] = {
        {alternating(1000), "管網の項目が 1000 を超えました。", ""},
        {std::string(500, ',') + "E", "管網と路線の数が 500 を超えました。", ""},
    };
    for (const auto& c : cases) {
        loop_stage t(c.list);
        try {
            read_loops(t.st);
            ADD_FAILURE() << "no error for " << c.table;
        } catch (const die_error& e) {
            EXPECT_NE(e.cause().find(c.table), std::string::npos) << e.cause();
            EXPECT_NE(e.cause().find(c.index), std::string::npos) << e.cause();
        }
    }
}

}  // namespace
}  // namespace kanmo
