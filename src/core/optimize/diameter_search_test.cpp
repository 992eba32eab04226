// The search on a small budget: it keeps the pressures, saves money against
// the rule, repeats itself for a seed, and ends with a cause on bad budgets
// and unreachable pressures.
#include "optimize/diameter_search.h"

#include <gtest/gtest.h>

#include "optimize/optimize_summary.h"
#include "test_support.h"

namespace kanmo {
namespace {

const std::string k_two_loop = KANMO_FIXTURES "/optimize/two-loop.dat";

search_result small_search(const design_pressure& p, uint64_t seed, long long evaluations,
                           size_t remembered = 2000000) {
    design_model m("two-loop.dat", test::read_file(k_two_loop), p);
    search_options o;
    o.seed = seed;
    o.seconds = 0;
    o.max_evaluations = evaluations;
    o.remembered = remembered;
    return search_diameters(m, serial_evaluator(m), o, nullptr);
}

TEST(DiameterSearch, KeepsThePressuresCheaperThanTheRuleAndRepeatsForASeed) {
    const design_pressure p{{{1, 30.0f}}, {}};
    const search_result a = small_search(p, 7, 1500);
    ASSERT_TRUE(a.best_result.feasible());
    EXPECT_GE(a.best_result.lowest.at(0).head, 30.0f);
    ASSERT_TRUE(a.rule_result.solved);
    EXPECT_LT(a.best_result.cost, a.rule_result.cost);
    EXPECT_GE(a.evaluations, 1500);

    const search_result b = small_search(p, 7, 1500);
    EXPECT_EQ(a.best, b.best);
    EXPECT_EQ(a.evaluations, b.evaluations);
    EXPECT_EQ(a.best_result.cost, b.best_result.cost);
}

// A long search empties its memory of solved designs now and then; a batch
// that holds designs solved before the memory was emptied must be solved
// again, not looked up.
TEST(DiameterSearch, GoesOnWhenItsMemoryOfSolvedDesignsIsEmptied) {
    const design_pressure p{{{1, 30.0f}}, {}};
    const search_result forgetful = small_search(p, 7, 1500, 50);
    ASSERT_TRUE(forgetful.best_result.feasible());
    EXPECT_LE(forgetful.best_result.cost, small_search(p, 7, 1500).best_result.cost * 1.25f);
}

// Two designed pipes of fourteen diameters: 196 designs.  A budget
// of far more evaluations must not keep the search going round the designs
// it has solved.
TEST(DiameterSearch, EndsWhenEveryDesignItCanReachIsSolved) {
    const std::string file = KANMO_FIXTURES "/optimize/two-designed-pipes.dat";
    design_model m("two-designed-pipes.dat", test::read_file(file), {});
    ASSERT_EQ(m.pipes().size(), 2u);
    search_options o;
    o.seconds = 0;
    o.max_evaluations = 100000;
    const search_result r = search_diameters(m, serial_evaluator(m), o, nullptr);
    EXPECT_LE(r.evaluations, 196);
    EXPECT_TRUE(r.best_result.feasible());
    EXPECT_LE(r.best_result.cost, r.rule_result.cost);
}

// The web page runs the search in slices, giving its window back between
// them: stopped after every batch and resumed, the search must solve the
// same designs in the same order and find the same design as one run
// through, also across an emptied memory and on the example's two cases.
TEST(DiameterSearch, FindsTheSameDesignsWhenSteppedOneBatchAtATime) {
    struct run {
        const char* what;
        std::string file;
        design_pressure pressure;
        long long evaluations;
        size_t remembered;
    };
    const std::vector<run> runs = {
        {"two loops", k_two_loop, {{{1, 30.0f}}, {}}, 1500, 2000000},
        {"memory emptied", k_two_loop, {{{1, 30.0f}}, {}}, 1500, 50},
        {"the example", KANMO_EXAMPLES "/KGA.DAT", {}, 600, 2000000},
    };
    for (const run& c : runs) {
        design_model m("t.dat", test::read_file(c.file), c.pressure);
        search_options o;
        o.seconds = 0;
        o.max_evaluations = c.evaluations;
        o.remembered = c.remembered;
        // Each batch as the progress sees it: designs solved so far, best cost.
        using trace = std::vector<std::pair<long long, float>>;
        const auto recorder = [](trace& t) {
            return [&t](const search_progress& p) { t.emplace_back(p.evaluations, p.best->cost); };
        };
        trace whole, stepped;
        const search_result a = search_diameters(m, serial_evaluator(m), o, recorder(whole));

        diameter_search s(m, serial_evaluator(m), o, recorder(stepped));
        int steps = 1;
        while (!s.step(0)) ++steps;
        const search_result b = s.result();
        EXPECT_EQ(stepped, whole) << c.what;
        EXPECT_EQ(b.best, a.best) << c.what;
        EXPECT_EQ(b.evaluations, a.evaluations) << c.what;
        EXPECT_EQ(b.best_result.cost, a.best_result.cost) << c.what;
        // One step per batch of new designs, and one more that ends.
        EXPECT_EQ(steps, static_cast<int>(whole.size()) + 1) << c.what;
        EXPECT_TRUE(s.step(0)) << c.what << ": an ended search stays ended";
    }
}

// A search given up half-way (the page closed, a new search started) leaves
// nothing behind; its result is only asked for at its end.
TEST(DiameterSearch, CanBeGivenUpBetweenTwoSlices) {
    design_model m("two-loop.dat", test::read_file(k_two_loop), {{{1, 30.0f}}, {}});
    search_options o;
    o.seconds = 0;
    o.max_evaluations = 1500;
    long long seen = 0;
    {
        diameter_search s(m, serial_evaluator(m), o,
                          [&](const search_progress& p) { seen = p.evaluations; });
        for (int i = 0; i < 20; ++i) ASSERT_FALSE(s.step(0));
    }
    EXPECT_GT(seen, 0);
    EXPECT_LT(seen, 1500);
}

// 中止: the front end's flag, set from the progress callback, ends the
// search with the best design found so far.
TEST(DiameterSearch, StopsWhenTheFrontEndSaysSo) {
    design_model m("two-loop.dat", test::read_file(k_two_loop), {{{1, 30.0f}}, {}});
    bool stop = false;
    search_options o;
    o.seconds = 0;
    o.max_evaluations = 100000;
    o.stop = &stop;
    long long asked = 0;
    const search_result r =
        search_diameters(m, serial_evaluator(m), o, [&](const search_progress& p) {
            if (p.evaluations >= 300) stop = true;
            ++asked;
        });
    EXPECT_GE(r.evaluations, 300);
    EXPECT_LT(r.evaluations, 1000);
    EXPECT_TRUE(r.best_result.feasible());
    EXPECT_GT(asked, 0);
}

TEST(DiameterSearch, ProgressAndSummaryNameTheCostsAndTheChangedPipes) {
    design_model m("two-loop.dat", test::read_file(k_two_loop), {{{1, 30.0f}}, {}});
    search_options o;
    o.seconds = 0;
    o.max_evaluations = 300;
    int calls = 0;
    std::string last;
    const search_result r =
        search_diameters(m, serial_evaluator(m), o, [&](const search_progress& p) {
            ++calls;
            last = progress_line(m, p);
        });
    EXPECT_GT(calls, 0);
    EXPECT_NE(last.find("最低有効水頭"), std::string::npos) << last;
    std::string all;
    for (const std::string& line : optimize_summary(m, r)) all += line + "\n";
    // The rule's design of the fixture misses 30 m: no saving is claimed.
    EXPECT_FALSE(r.rule_result.feasible());
    EXPECT_NE(all.find("節減額はありません"), std::string::npos) << all;
    EXPECT_NE(all.find("口径を変えた管路"), std::string::npos) << all;
    EXPECT_NE(all.find("平常時"), std::string::npos) << all;
}

TEST(DiameterSearch, EndsWithACause) {
    struct bad {
        const char* what;
        std::string file;
        design_pressure pressure;
        double seconds;
        long long evaluations;
        std::vector<const char*> cause;
    };
    const std::string example = KANMO_EXAMPLES "/KGA.DAT";
    const std::vector<bad> cases = {
        {"no budget", k_two_loop, {{{1, 30.0f}}, {}}, 0, 0, {"0 秒"}},
        {"pressure out of reach",
         k_two_loop,
         {{{1, 80.0f}}, {}},
         0,
         400,
         {"設計水圧を満たす口径が見つかりません", "ケース 1", "節点 ", "80 m が必要"}},
        // Both cases of the example fall short (the best heads are about
        // 28 m): the cause names the case that misses by more.
        {"the case that misses most",
         example,
         {{{1, 30.0f}, {2, 40.0f}}, {}},
         0,
         300,
         {"ケース 2（火災時）の節点 ", "40 m が必要"}},
    };
    for (const bad& c : cases) {
        design_model m("t.dat", test::read_file(c.file), c.pressure);
        search_options o;
        o.seconds = c.seconds;
        o.max_evaluations = c.evaluations;
        const std::string cause =
            test::die_cause([&] { search_diameters(m, serial_evaluator(m), o, nullptr); });
        for (const char* part : c.cause)
            EXPECT_NE(cause.find(part), std::string::npos) << c.what << ": " << cause;
    }
}

}  // namespace
}  // namespace kanmo
