#include <gtest/gtest.h>

#include <algorithm>

#include "app/input_stages.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "network/assembly_steps.h"
#include "network/loop_pipes.h"
#include "output/progress_log.h"
#include "stage_harness.h"
#include "test_support.h"

namespace kanmo {
namespace {

using test::transcript_platform;

// Reads a network through the input stages (no echo, demands derived, no
// miscellaneous water) and assembles it.  `labels` replaces the names of the
// attribute table when given.
struct assembled {
    transcript_platform p;
    run_state st{p};
    assembled(const std::vector<std::string>& rows, const std::string& loops,
              std::vector<std::string> labels = {}, int diam_design = 1, int n_ptype = 0,
              const std::string& points = "") {
        st.cond.n_case = 1;
        st.cond.n_ptype = n_ptype;
        st.cond.diam_design = diam_design;
        st.cond.n_press =
            points.empty() ? 0
                           : 1 + static_cast<int>(std::count(points.begin(), points.end(), '\n'));
        std::string data = "*\n";
        std::vector<std::string> names;
        for (const auto& r : rows) {
            data += r + "\n";
            names.push_back(r.substr(0, r.find(',')));
        }
        data += n_ptype > 0 ? "E,,,,0,0,0,0,0,0,0,0,0,0,0\n" : "E,,,,0,0,0,0,0,0,0,0\n";
        data += "*\n" + loops + "\n*\n";
        if (labels.empty()) labels = names;
        for (const auto& l : labels) data += "\"" + l + "\",0,0,0,0,0\n";
        if (!points.empty()) data += "*\n" + points + "\n";
        test::start_stages(st, data);
        run_point at;
        read_network(st, at);  // the run's own sequence
    }
    void run() { assemble_model(st); }
};

TEST(ModelAssembly, SectionsAreNumberedInRowAndSlotOrder) {
    // 1 -> B (150 mm), 1 -> C (diameter 0), B -> D (100 mm).
    assembled a({"1,B,C,,150,0,0,100,50,0,0,2", "B,D,,,100,0,0,80,0,0,1,1", "C,,,,0,0,0,0,0,0,1,0",
                 "D,,,,0,0,0,0,0,0,1,0"},
                "1,B,D,E");
    a.run();
    run_state& st = a.st;
    EXPECT_EQ(st.out_sec(1, 1), 1.0f);
    EXPECT_EQ(st.out_sec(1, 2), 0.0f);
    EXPECT_EQ(st.out_sec(2, 1), 2.0f);
    EXPECT_EQ(st.in_sec(2, 1), 1.0f);
    EXPECT_EQ(st.in_sec(4, 1), 2.0f);
    // The slot without diameter still counts as a pipe entering C.
    EXPECT_EQ(st.in_sec(3, 1), 0.0f);
    EXPECT_EQ(st.sec_last, 2);
    EXPECT_EQ(st.lp_sec(1, 1), 1.0f);
    EXPECT_EQ(st.lp_sec(1, 2), 2.0f);
    EXPECT_EQ(st.lp_len(1, 2), 80.0f);
}

TEST(ModelAssembly, LoopWalkedAgainstAPipeGetsDirectionOne) {
    // 1 -> B, B -> D, 1 -> D; the loop walks 1, B, D, 1 (D -> 1 is held as 1 -> D).
    assembled a(
        {"1,B,D,,200,150,0,100,120,0,0,2", "B,D,,,100,0,0,80,0,0,1,1", "D,,,,0,0,0,0,0,0,2,0"},
        "1,B,D,1,E");
    a.run();
    run_state& st = a.st;
    EXPECT_EQ(st.lp_dir(1, 1), 0.0f);
    EXPECT_EQ(st.lp_dir(1, 2), 0.0f);
    EXPECT_EQ(st.lp_dir(1, 3), 1.0f);
    EXPECT_EQ(st.lp_sec(1, 3), 2.0f);
    EXPECT_EQ(st.lp_len(1, 3), 120.0f);
    // Diameters in m, as 32-bit floats.
    EXPECT_EQ(st.lp_diam_in(1, 1), 0.2f);
    EXPECT_EQ(st.lp_diam(1, 1), 0.2f);
    EXPECT_EQ(st.lp_diam(1, 3), 0.15f);
}

TEST(ModelAssembly, PipeSharedByTwoLoopsKeepsOneSection) {
    // Two loops sharing B -> C, walked forward by loop 1 and backward by loop 2.
    assembled a({"A,B,D,,100,100,0,10,10,0,0,2", "B,C,,,100,0,0,10,0,0,1,1",
                 "C,A,,,100,0,0,10,0,0,2,1", "D,C,,,100,0,0,10,0,0,1,1"},
                "A,B,C,A,,C,B,A,D,C,E");
    a.run();
    run_state& st = a.st;
    EXPECT_EQ(st.lp_sec(1, 2), st.lp_sec(2, 1));
    EXPECT_EQ(st.lp_dir(1, 2), 0.0f);
    EXPECT_EQ(st.lp_dir(2, 1), 1.0f);
    EXPECT_EQ(st.lp_sec(1, 1), st.lp_sec(2, 2));
    EXPECT_EQ(st.lp_dir(2, 2), 1.0f);
}

TEST(ModelAssembly, DiametersFixedUnlessDesigned) {
    for (int design : {0, 1}) {
        assembled a({"A,B,,,100,0,0,10,0,0,0,1", "B,,,,0,0,0,0,0,0,1,0"}, "A,B,E", {}, design);
        a.run();
        EXPECT_EQ(a.st.diam_fixed, design == 1 ? 0.0f : 1.0f);
    }
}

TEST(ModelAssembly, ReleasesTheInputOnlyTables) {
    assembled a({"A,B,,,100,0,0,10,0,0,0,1", "B,,,,0,0,0,0,0,0,1,0"}, "A,B,E");
    a.run();
    run_state& st = a.st;
    EXPECT_FALSE(st.succ_diam.created());
    EXPECT_FALSE(st.succ_len.created());
    EXPECT_FALSE(st.succ_type.created());
    EXPECT_FALSE(st.loop_field.created());
    EXPECT_FALSE(st.loop_members.created());
    EXPECT_FALSE(st.loop_names.created());
    EXPECT_EQ(st.succ_name(1, 1), "B");
    EXPECT_EQ(st.lp_tname.hi2(), 1);
    EXPECT_EQ(st.lp_dmax.hi1(), 1);
}

TEST(ModelAssembly, PipeTypesAreCopied) {
    assembled a({"A,B,,,100,0,0,10,0,0,3,0,0,0,1", "B,,,,0,0,0,0,0,0,0,0,0,1,0"}, "A,B,E", {}, 1,
                3);
    a.run();
    EXPECT_EQ(a.st.lp_type(1, 1), 3.0f);
}

TEST(ModelAssembly, AFourthPipeIntoANodeEndsTheRun) {
    assembled a({"A,D,,,100,0,0,10,0,0,0,1", "B,D,,,100,0,0,10,0,0,0,1", "C,D,,,100,0,0,10,0,0,0,1",
                 "F,D,,,100,0,0,10,0,0,0,1", "D,,,,0,0,0,0,0,0,3,0"},
                "A,D,E");
    try {
        a.run();
        FAIL() << "no error";
    } catch (const die_error& e) {
        EXPECT_EQ(
            e.cause(),
            "節点 D に 4 本以上の管が入ります（A → D、B → D、C → D、F → D）。1 つの節点に入る管は "
            "3 本までです。");
    }
}

TEST(ModelAssembly, MissingPipeTakesTheDataOfTheLastSlotWithoutSection) {
    // A -> B is a section; A -> C (diameter 0, length 77) is none.  The loop
    // lists B -> C, which the node table does not hold.
    assembled a({"A,B,C,,100,0,0,10,77,0,0,2", "B,,,,0,0,0,0,0,0,1,0", "C,,,,0,0,0,0,0,0,1,0"},
                "A,B,C,E");
    a.run();
    run_state& st = a.st;
    EXPECT_EQ(st.lp_sec(1, 2), 0.0f);
    EXPECT_EQ(st.lp_len(1, 2), 77.0f);
    EXPECT_EQ(st.lp_diam(1, 2), 0.0f);
}

TEST(ModelAssembly, LabelDifferentFromTheNameGivesNoSection) {
    assembled a({"A,B,,,100,0,0,10,0,0,0,1", "B,C,,,100,0,0,10,0,0,1,1", "C,,,,0,0,0,0,0,0,1,0"},
                "A,B,C,E", {"A", "X", "C"});
    a.run();
    run_state& st = a.st;
    EXPECT_EQ(st.out_sec(1, 1), 0.0f);
    EXPECT_EQ(st.out_sec(2, 1), 0.0f);
    EXPECT_EQ(st.in_sec(2, 1), 0.0f);
    EXPECT_EQ(st.lp_sec(1, 1), 0.0f);
}

TEST(ModelAssembly, RepeatedLabelsCountEveryPair) {
    // Two rows labelled B (C's row too): the pipe A -> B matches two label
    // pairs, and B -> C matches none.
    assembled a({"A,B,,,100,0,0,10,0,0,0,1", "B,C,,,100,0,0,10,0,0,1,1", "C,,,,0,0,0,0,0,0,1,0"},
                "A,B,C,E", {"A", "B", "B"});
    a.run();
    EXPECT_EQ(a.st.out_sec(1, 1), 2.0f);
    EXPECT_EQ(a.st.out_sec(2, 1), 0.0f);
    EXPECT_EQ(a.st.sec_last, 2);
}

// Names repeated so often that the section numbers pass a million end the
// run, naming the first name the node table holds a second time; a million
// itself is still taken.
TEST(ModelAssembly, SectionNumbersBeyondAMillionNameTheFirstRepeatedNode) {
    // `head` rows first, then rows named A up to 400; the first `pipes` of
    // them hold a pipe A -> `to`, each numbered count(A) x count(to).
    auto table = [](std::vector<std::string> head, int pipes, const std::string& to) {
        std::vector<std::string> rows;
        for (const auto& h : head) rows.push_back(h + ",,,,0,0,0,0,0,0,0,0");
        while (rows.size() < 400)
            rows.push_back(pipes-- > 0 ? "A," + to + ",,,100,0,0,10,0,0,0,1"
                                       : "A,,,,0,0,0,0,0,0,0,0");
        return rows;
    };
    struct {
        const char* what;
        std::vector<std::string> rows;
        std::string cause;  // empty: no error
        long long last;
    } const cases[] = {
        // 396 A, 7 pipes A -> A: 7 x 156816 numbers; A comes back in row 4.
        {"a unique name first", table({"C", "A", "B", "A", "B", "B"}, 7, "A"), "A", 0},
        // 398 A: A comes back in row 3, B in row 4.
        {"the first row repeated", table({"A", "B", "A", "B"}, 7, "A"), "A", 0},
        // 200 A and 200 B, 25 pipes A -> B: 25 x 40000.
        {"a million", table(std::vector<std::string>(200, "B"), 25, "B"), "", 1000000},
    };
    for (const auto& c : cases) {
        assembled a(c.rows, "A,B,E");
        const std::string cause = test::die_cause([&] { number_sections(a.st); });
        EXPECT_EQ(cause, c.cause.empty() ? ""
                                         : "節点名 " + c.cause +
                                               " が節点表に何度も書かれています。節点名は重ならない"
                                               "ようにします。")
            << c.what;
        if (c.cause.empty()) {
            EXPECT_EQ(a.st.sec_last, c.last) << c.what;
        }
    }
}

// ---- Derived indexes ---------------------------------------------------------
// Each index against the scan it stands for, written out as the plain scan.

struct pos {
    long long l = 0, j = 0;
    bool operator==(const pos&) const = default;
};

void check_indexes(run_state& st) {
    const long long n = as_index(st.node_count);
    const long long lc = st.loop_count;
    auto pipes = [&](long long L) { return as_index(st.loop_pipes(L)); };

    for (long long s = 0; s <= st.sec_last; ++s) {
        pos first;
        for (long long L = 1; L <= lc && first.l == 0; ++L)
            for (long long j = 1; j <= pipes(L); ++j)
                if (as_index(st.lp_sec(L, j)) == s) {
                    first = {L, j};
                    break;
                }
        EXPECT_EQ((pos{st.sec_first_loop(s), st.sec_first_pos(s)}), first) << "section " << s;

        pos up, down, in_last;
        for (long long m = 1; m <= n && up.l == 0; ++m)
            for (long long k = 1; k <= as_index(st.node_out(m)); ++k)
                if (as_index(st.out_sec(m, k)) == s) {
                    up = {m, k};
                    break;
                }
        for (long long m = 1; m <= n && down.l == 0; ++m)
            for (long long k = 1; k <= as_index(st.node_in(m)); ++k)
                if (as_index(st.in_sec(m, k)) == s) {
                    down = {m, k};
                    break;
                }
        for (long long m = 1; m <= n; ++m)
            for (long long k = 1; k <= 3; ++k)
                if (as_index(st.in_sec(m, k)) == s) in_last = {m, k};
        EXPECT_EQ((pos{st.sec_up_node(s), st.sec_up_slot(s)}), up) << "section " << s;
        EXPECT_EQ((pos{st.sec_down_node(s), st.sec_down_slot(s)}), down) << "section " << s;
        EXPECT_EQ((pos{st.sec_in_last_node(s), st.sec_in_last_slot(s)}), in_last)
            << "section " << s;
    }

    for (long long L = 1; L <= lc; ++L)
        for (long long j = 1; j <= pipes(L); ++j) {
            const std::string at = std::to_string(L) + "," + std::to_string(j);
            pos same, prev, link;
            long long next = 0;
            for (long long m = 1; m <= lc; ++m)
                for (long long k = 1; k <= pipes(m); ++k) {
                    const bool after = m > L || (m == L && k > j);
                    if (st.lp_sec(m, k) == st.lp_sec(L, j)) {
                        if (after && same.l == 0) same = {m, k};
                        if (m < L && prev.l == 0) prev = {m, k};
                        if (m > L && next == 0) next = m;
                    }
                    if (m < L && link.l == 0 && st.lp_to(m, k) == st.lp_from(L, j)) link = {m, k};
                }
            EXPECT_EQ((pos{st.lp_same_loop(L, j), st.lp_same_pos(L, j)}), same) << at;
            EXPECT_EQ((pos{st.lp_prev_loop(L, j), st.lp_prev_pos(L, j)}), prev) << at;
            EXPECT_EQ(st.lp_next_loop(L, j), next) << at;
            EXPECT_EQ((pos{st.lp_link_loop(L, j), st.lp_link_pos(L, j)}), link) << at;

            long long start = 0, end = 0;
            for (long long i = n; i >= 1; --i) {
                if (st.node_label(i) == st.lp_from(L, j)) start = i;
                if (st.node_label(i) == st.lp_to(L, j)) end = i;
            }
            EXPECT_EQ(st.lp_start_node(L, j), start) << at;
            EXPECT_EQ(st.lp_end_node(L, j), end) << at;

            long long to_point = 0, from_point = 0;
            for (long long p = st.cond.n_press; p >= 1; --p) {
                if (st.pchg_name(p) == st.lp_to(L, j)) to_point = p;
                if (st.pchg_name(p) == st.lp_from(L, j)) from_point = p;
            }
            EXPECT_EQ(st.lp_to_point(L, j), to_point) << at;
            EXPECT_EQ(st.lp_from_point(L, j), from_point) << at;
        }
}

TEST(ModelAssembly, DerivedIndexesGiveWhatTheScansFind) {
    // Three closed loops sharing pipes (B -> C lies on all three walks), an
    // open path that repeats loop pipes, a missing pipe (F -> A) and a slot
    // without diameter (D -> F), a node whose label differs (G), and two
    // points of the same name.
    assembled a(
        {
            "S,A,,,300,0,0,100,0,0,0,1",
            "A,B,D,,200,150,0,100,100,0,1,2",
            "B,C,H,,150,100,0,100,100,0,1,2",
            "C,D,F,,100,100,0,100,100,0,2,2",
            "D,C,F,,100,0,0,100,100,0,2,2",
            "H,C,,,100,0,0,100,0,0,1,1",
            "F,G,,,75,0,0,100,0,0,2,1",
            "G,,,,0,0,0,0,0,0,1,0",
        },
        "A,B,C,D,A,,B,H,C,B,,C,B,H,C,,S,A,B,C,F,G,,F,A,E",
        {"S", "A", "B", "C", "D", "H", "F", "Gx"}, 1, 0, "C,-30\nD,40\nC,50");
    a.run();
    run_state& st = a.st;
    ASSERT_EQ(st.loop_count, 5);
    EXPECT_EQ(st.lp_sec(5, 1), 0.0f);     // F -> A is no pipe
    EXPECT_EQ(st.lp_next_loop(1, 2), 2);  // C -> B of loop 2 is B -> C of loop 1
    check_indexes(st);
}

TEST(ModelAssembly, DerivedIndexesOfThePlainExamples) {
    assembled a(
        {"1,B,D,,200,150,0,100,120,0,0,2", "B,D,,,100,0,0,80,0,0,1,1", "D,,,,0,0,0,0,0,0,2,0"},
        "1,B,D,1,,D,B,E");
    a.run();
    check_indexes(a.st);
    EXPECT_EQ(a.st.lp_prev_loop(2, 1), 1);
    EXPECT_EQ(a.st.lp_prev_pos(2, 1), 2);
    EXPECT_EQ(a.st.lp_link_loop(2, 1), 1);
    EXPECT_EQ(a.st.lp_link_pos(2, 1), 2);
    EXPECT_EQ(a.st.label_row.at("D"), 3);
}

// The path A, B, A, B walks one pipe three times before the path A, B walks
// it again: the next loop of its first position is found past the other two.
TEST(ModelAssembly, DerivedIndexesOfAPipeWalkedOverAndOver) {
    assembled a({"1,A,,,200,0,0,100,0,0,0,1", "A,B,,,150,0,0,100,0,0,1,1", "B,,,,0,0,0,0,0,0,1,0"},
                "1,A,,A,B,A,B,,A,B,E");
    a.run();
    check_indexes(a.st);
    EXPECT_EQ(a.st.lp_next_loop(2, 1), 3);
    EXPECT_EQ(a.st.lp_next_loop(2, 2), 3);
    EXPECT_EQ(a.st.lp_same_loop(2, 3), 3);
}

// ---- Lookups against the plain scans ------------------------------------------
// Repeated names make the first and the last match differ, a pair held in
// both directions makes the direction depend on the order, and slots beyond
// node_out count for the direction but not for the pipe data.

// The outcome of a step: the tables it leaves, or the error it ends with.
template <class F>
std::string outcome(F&& step) {
    try {
        step();
        return "";
    } catch (const die_error& e) {
        return "error: " + e.cause();
    }
}

void expect_same_assembly(run_state& a, run_state& b) {
    for (long long L = 1; L <= a.loop_count; ++L)
        for (long long j = 1; j <= as_index(a.loop_pipes(L)); ++j) {
            const std::string at = std::to_string(L) + "," + std::to_string(j);
            EXPECT_EQ(a.lp_dir(L, j), b.lp_dir(L, j)) << at;
            EXPECT_EQ(a.lp_sec(L, j), b.lp_sec(L, j)) << at;
            EXPECT_EQ(a.lp_diam_in(L, j), b.lp_diam_in(L, j)) << at;
            EXPECT_EQ(a.lp_diam(L, j), b.lp_diam(L, j)) << at;
            EXPECT_EQ(a.lp_len(L, j), b.lp_len(L, j)) << at;
            EXPECT_EQ(a.lp_type(L, j), b.lp_type(L, j)) << at;
        }
    for (long long i = 1; i <= as_index(a.node_count); ++i)
        for (long long c = 1; c <= 3; ++c) EXPECT_EQ(a.in_sec(i, c), b.in_sec(i, c)) << i;
}

// Every step from its lookups and from its scan, on two copies of the input.
void check_steps_against_scans(const std::vector<std::string>& rows, const std::string& loops,
                               const std::string& want_error = "") {
    assembled fast(rows, loops, {}, 1, 1), slow(rows, loops, {}, 1, 1);
    number_sections(fast.st);
    number_sections(slow.st);
    tie_loop_pipes(fast.st);
    tie_loop_pipes_scan(slow.st);
    const std::string e1 = outcome([&] { copy_pipe_data(fast.st); });
    const std::string e2 = outcome([&] { copy_pipe_data_scan(slow.st); });
    EXPECT_EQ(e1, e2);
    const std::string e3 = outcome([&] { collect_incoming(fast.st); });
    const std::string e4 = outcome([&] { collect_incoming_scan(slow.st); });
    EXPECT_EQ(e3, e4);
    EXPECT_EQ(e1 + e3, want_error);
    if (e1.empty()) expect_same_assembly(fast.st, slow.st);
}

const std::vector<std::string> k_repeated = {
    // Two rows named B and two named C; A -> B and B -> A are both held;
    // D's row names a second successor beyond its node_out of 1; C -> D is
    // held by both C rows, and B -> A by both B rows; the second C row holds
    // a pipe to itself.
    "A,B,C,,100,150,0,10,20,0,1,2,0,1,2", "B,C,A,,200,250,0,30,40,0,1,2,0,2,2",
    "C,A,D,,50,75,0,50,55,0,2,1,0,2,2",   "B,D,A,,100,125,0,60,70,0,1,1,0,0,2",
    "D,B,A,,75,80,0,80,85,0,1,1,0,3,1",   "C,D,C,,300,60,0,90,10,0,3,1,0,0,2",
};

TEST(ModelAssembly, LookupsGiveWhatTheScansGiveWithRepeatedNames) {
    check_steps_against_scans(k_repeated, "A,B,C,A,,B,D,B,,C,D,C,,D,A,B,A,,C,X,A,,C,C,E");
}

TEST(ModelAssembly, LookupsGiveWhatTheScansGiveAtTheEdgesOfTheTable) {
    // Pipes walked against the table in the first row and in every slot of
    // the last row (Z, three successors), Z <-> R held both ways, P's second
    // slot used but without a section (W is no node; 77 m long), and a
    // missing pipe P -> R that takes that slot's data.
    const std::vector<std::string> rows = {
        "P,Q,W,,100,0,0,10,77,0,1,0,0,1,2",
        "Q,R,,,100,0,0,10,0,0,1,0,0,2,1",
        "R,Z,,,100,0,0,10,0,0,1,0,0,2,1",
        "Z,P,Q,R,100,125,150,10,20,30,1,2,3,1,3",
    };
    const std::string loops = "Q,P,Z,Q,,R,Z,Q,,Z,R,,P,R,E";
    check_steps_against_scans(rows, loops);
    assembled a(rows, loops, {}, 1, 1);
    a.run();
    const run_state& st = a.st;
    struct {
        long long L, j;
        float dir, diam_mm, len;
    } const want[] = {
        {1, 1, 1, 100, 10},  // Q -> P: P -> Q of the first row
        {1, 2, 1, 100, 10},  // P -> Z: slot 1 of Z
        {1, 3, 0, 125, 20},  // Z -> Q: slot 2 of Z
        {2, 1, 1, 150, 30},  // R -> Z: the later of R -> Z and Z -> R decides
        {3, 1, 0, 150, 30},  // Z -> R
        {4, 1, 0, 0, 77},    // P -> R: no pipe
    };
    for (const auto& w : want) {
        const std::string at = std::to_string(w.L) + "," + std::to_string(w.j);
        EXPECT_EQ(st.lp_dir(w.L, w.j), w.dir) << at;
        EXPECT_EQ(st.lp_diam(w.L, w.j), w.diam_mm / 1000) << at;
        EXPECT_EQ(st.lp_len(w.L, w.j), w.len) << at;
    }
}

TEST(ModelAssembly, LookupsEndTheRunAsTheScansDo) {
    // A fourth pipe into D (both ways), and a row whose node_out the slots
    // cannot hold.
    check_steps_against_scans({"A,D,,,100,0,0,10,0,0,0,1,0,0,1", "B,D,,,100,0,0,10,0,0,0,1,0,0,1",
                               "C,D,,,100,0,0,10,0,0,0,1,0,0,1", "F,D,,,100,0,0,10,0,0,0,1,0,0,1",
                               "D,,,,0,0,0,0,0,0,0,0,0,3,0"},
                              "A,D,E",
                              "error: 節点 D に 4 本以上の管が入ります（A → D、B → D、C → D、F → "
                              "D）。1 つの節点に入る管は 3 本までです。");
    std::vector<std::string> rows = k_repeated;
    rows.push_back("G,H,,,100,0,0,10,0,0,1,0,0,0,4");
    const std::string loops = "A,B,C,A,E";
    assembled fast(rows, loops, {}, 1, 1), slow(rows, loops, {}, 1, 1);
    number_sections(fast.st);
    number_sections(slow.st);
    tie_loop_pipes(fast.st);
    tie_loop_pipes_scan(slow.st);
    const std::string e1 = outcome([&] { copy_pipe_data(fast.st); });
    EXPECT_EQ(e1, "error: " + cause_text(cause_id::table_overrun));
    EXPECT_EQ(e1, outcome([&] { copy_pipe_data_scan(slow.st); }));
    const std::string e2 = outcome([&] { collect_incoming(fast.st); });
    EXPECT_EQ(e2, "error: " + cause_text(cause_id::table_overrun));
    EXPECT_EQ(e2, outcome([&] { collect_incoming_scan(slow.st); }));
}

TEST(LoopConnection, FinderGivesWhatTheScanGives) {
    // The rows of k_repeated and, last, a row with node_out 4: a pipe found
    // before it is found; one that is not ends the run in the scan.
    std::vector<std::string> rows = k_repeated;
    rows.push_back("G,A,B,,100,0,0,10,0,0,1,0,0,0,4");
    assembled a(rows, "A,B,E", {}, 1, 1);
    const run_state& st = a.st;
    const pipe_finder finder(st);
    const std::vector<std::string> names = {"A", "B", "C", "D", "G", "X", ""};
    int found = 0, errors = 0;
    for (const std::string& from : names)
        for (const std::string& to : names) {
            auto answer = [&](auto&& f) {
                std::string r;
                const std::string e = outcome([&] { r = f() ? "yes" : "no"; });
                return e.empty() ? r : e;
            };
            const std::string want = answer([&] { return pipe_exists_scan(st, from, to); });
            EXPECT_EQ(answer([&] { return finder.exists(from, to); }), want) << from << "-" << to;
            found += want == "yes";
            errors += want.starts_with("error");
        }
    EXPECT_GT(found, 5);
    EXPECT_GT(errors, 5);
}

}  // namespace
}  // namespace kanmo
