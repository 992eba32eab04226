// What the engineer reads of a search: the summary table of the rule's
// design against the optimised one, and the progress line, for search
// results made by hand so that every figure is known.
#include "optimize/optimize_summary.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace kanmo {
namespace {

const std::string k_two_loop = KANMO_FIXTURES "/optimize/two-loop.dat";
const std::string k_example = KANMO_EXAMPLES "/KGA.DAT";

design_result result_of(bool solved, float cost, double shortfall, std::vector<node_head> lowest) {
    design_result r;
    r.solved = solved;
    r.cost = cost;
    r.shortfall = shortfall;
    r.lowest = std::move(lowest);
    return r;
}

// The two-loop network: eight pipes of 1,000 m in the order of the node
// table (1-2, 2-3, 2-4, 3-5, 4-5, 4-6, 5-7, 6-7); every pipe may take all
// fourteen diameters, choice k being the table's row k + 1.
search_result two_loop_result() {
    search_result r;
    r.rule = {10, 8, 9, 5, 9, 6, 6, 2};
    r.best = {10, 6, 9, 3, 9, 6, 5, 0};
    r.rule_result = result_of(true, 500000, 0, {{1, "7", 31.234f, 30}});
    r.best_result = result_of(true, 419000, 0, {{1, "6", 30.047f, 30}});
    r.evaluations = 12345;
    r.seconds = 12.34;
    return r;
}

TEST(OptimizeSummary, RuleAgainstTheOptimisedDesignWithTheChangedPipes) {
    design_model m("two-loop.dat", test::read_file(k_two_loop), {{{1, 30.0f}}, {}});
    const search_result r = two_loop_result();
    const std::vector<std::string> want = {
        "＊＊ 最適口径 ＊＊",
        "  評価 12,345 回、12.3 秒",
        "  規則による設計の工事費     500,000",
        "  最適化した設計の工事費     419,000",
        "  節減額                     81,000  (16.2 %)",
        "",
        "  最低有効水頭   ケース        設計水圧    規則による設計          最適化した設計",
        "                 平常時             30.00 m   31.23 m（節点 7）           30.05 m（節点 "
        "6）",
        "",
        "  口径を変えた管路: 4 本（設計する管路 8 本のうち）",
        "    管路                      延長 (m)   規則 (mm)   最適 (mm)",
        "    2 → 3                     1,000      378.9      270.6",
        "    3 → 5                     1,000      216.5      108.3",
        "    5 → 7                     1,000      270.6      216.5",
        "    6 → 7                     1,000       81.2       27.1",
    };
    EXPECT_EQ(optimize_summary(m, r), want);

    // The same four pipes for the picture and the page.
    const std::vector<changed_pipe> changed = changed_pipes(m, r);
    ASSERT_EQ(changed.size(), 4u);
    EXPECT_EQ(changed[3].from, "6");
    EXPECT_EQ(changed[3].to, "7");
    EXPECT_EQ(changed[3].length, 1000.0f);
    EXPECT_FLOAT_EQ(changed[3].rule_mm, 81.192f);
    EXPECT_FLOAT_EQ(changed[3].best_mm, 27.064f);
}

// The rule's design does not always give a saving to claim: it may miss the
// pressures, not converge at all, or cost nothing.  Lines 3 to 5 and the
// case row tell which.
TEST(OptimizeSummary, NoSavingClaimedAgainstARuleDesignThatFails) {
    design_model m("two-loop.dat", test::read_file(k_two_loop), {{{1, 30.0f}}, {}});
    struct kind {
        const char* what;
        design_result rule;
        design_result best;
        std::vector<std::string> lines;  // lines 3 to 5
        std::string row;                 // the case row
    };
    const std::string no_saving =
        "  （規則による設計が設計水圧を満たさないので、節減額はありません）";
    const std::vector<kind> kinds = {
        {"misses the pressure",
         result_of(true, 500000, 1.5, {{1, "7", 28.5f, 30}}),
         result_of(true, 419000, 0, {{1, "6", 30.25f, 30}}),
         {"  規則による設計の工事費     500,000  （設計水圧を満たしません）",
          "  最適化した設計の工事費     419,000", no_saving},
         "                 平常時             30.00 m   28.50 m（節点 7）           30.25 m（節点 "
         "6）"},
        {"does not converge",
         result_of(false, 0, 0, {}),
         result_of(true, 419000, 0, {}),
         {"  規則による設計は収束しません", "  最適化した設計の工事費     419,000", no_saving},
         "                 平常時             30.00 m   収束せず                    —"},
        {"costs nothing",
         result_of(true, 0, 0, {{1, "7", 31.0f, 30}}),
         result_of(true, 0, 0, {{1, "7", 31.0f, 30}}),
         {"  規則による設計の工事費     0", "  最適化した設計の工事費     0", no_saving},
         "                 平常時             30.00 m   31.00 m（節点 7）           31.00 m（節点 "
         "7）"},
    };
    for (const kind& k : kinds) {
        search_result r = two_loop_result();
        r.rule_result = k.rule;
        r.best_result = k.best;
        const std::vector<std::string> out = optimize_summary(m, r);
        ASSERT_GE(out.size(), 8u) << k.what;
        EXPECT_EQ(std::vector<std::string>(out.begin() + 2, out.begin() + 5), k.lines) << k.what;
        EXPECT_EQ(out[7], k.row) << k.what;
    }

    // The same design: no pipe changed, and no table of them.
    search_result same = two_loop_result();
    same.best = same.rule;
    const std::vector<std::string> out = optimize_summary(m, same);
    EXPECT_EQ(out.back(), "  口径を変えた管路: 0 本（設計する管路 8 本のうち）");
    EXPECT_TRUE(changed_pipes(m, same).empty());
}

// The example has two cases (平常時 15 m, 火災時 0 m): a row each, with the
// lowest node of that case, or a dash for a case with no node checked.
TEST(OptimizeSummary, ARowPerCase) {
    design_model m("KGA.DAT", test::read_file(k_example), {});
    search_result r;
    r.rule = m.rule_choice();
    r.best = r.rule;
    r.rule_result = result_of(true, 9000000, 0, {{1, "5", 16.5f, 15}, {2, "7", 2.25f, 0}});
    r.best_result = result_of(true, 9000000, 0, {{2, "8", 1.75f, 0}});
    const std::vector<std::string> out = optimize_summary(m, r);
    ASSERT_EQ(out.size(), 11u);
    EXPECT_EQ(out[7],
              "                 平常時             15.00 m   16.50 m（節点 5）           —");
    EXPECT_EQ(out[8],
              "                 火災時              0.00 m   2.25 m（節点 7）            1.75 "
              "m（節点 8）");
    EXPECT_EQ(out[9], "");
}

// The progress line: designs solved, whole seconds, the best cost, and the
// node nearest its design pressure over all cases (the first of a tie).
TEST(OptimizeSummary, ProgressLine) {
    design_model m("KGA.DAT", test::read_file(k_example), {});
    const design_result unsolved = result_of(false, 0, 0, {});
    const design_result keeps =
        result_of(true, 1234567, 0, {{1, "5", 16.5f, 15}, {2, "7", 4.25f, 0}});
    const design_result misses =
        result_of(true, 765432, 2, {{1, "4", 14, 15}, {2, "8", 10.5f, 13}});
    const design_result tie = result_of(true, 99, 0, {{1, "4", 16, 15}, {2, "8", 1, 0}});
    const design_result no_node = result_of(true, 99, 0, {});
    struct line {
        const design_result* best;
        long long evaluations;
        double seconds;
        const char* want;
    };
    const std::vector<line> lines = {
        {nullptr, 0, 0.4, "最適化: 評価 0 回  0 秒  (収束した設計なし)"},
        {&unsolved, 24, 1.99, "最適化: 評価 24 回  1 秒  (収束した設計なし)"},
        {&keeps, 1234567, 65.9,
         "最適化: 評価 1,234,567 回  65 秒  最安 1,234,567  最低有効水頭 16.50 m（平常時 節点 5）"},
        {&misses, 300, 3,
         "最適化: 評価 300 回  3 秒  設計水圧に届かない最良 765,432  最低有効水頭 "
         "10.50 m（火災時 節点 8）"},
        {&tie, 300, 3, "最適化: 評価 300 回  3 秒  最安 99  最低有効水頭 16.00 m（平常時 節点 4）"},
        {&no_node, 300, 3, "最適化: 評価 300 回  3 秒  最安 99"},
    };
    for (const line& l : lines) {
        search_progress p;
        p.best = l.best;
        p.evaluations = l.evaluations;
        p.seconds = l.seconds;
        EXPECT_EQ(progress_line(m, p), l.want);
    }
}

}  // namespace
}  // namespace kanmo
