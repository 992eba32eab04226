// The search on a small budget: it keeps the pressures, saves money against
// the rule, repeats itself for a seed, and ends with a cause on bad budgets
// and unreachable pressures.
#include "optimize/diameter_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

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

// The two-loop network's best-known design costs 419,000 (1-2 18 in,
// 2-3 10, 2-4 16, 4-5 4, 4-6 16, 6-7 10, 3-5 10, 5-7 1).  With these
// seeds the search reaches it in a few thousand designs; a search that
// evolves or finishes its designs worse does not.
TEST(DiameterSearch, ReachesTheTwoLoopBestKnownDesign) {
    for (const uint64_t seed : {2, 5}) {
        const search_result r = small_search({{{1, 30.0f}}, {}}, seed, 7000);
        EXPECT_EQ(r.best_result.cost, 419000.0f) << "seed " << seed;
        EXPECT_TRUE(r.best_result.feasible()) << "seed " << seed;
    }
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

// A made-up law in place of the network's, quick enough for searches of
// many thousand designs: the designed pipes of the typed-branch network in
// a row, each losing length × (100 mm / D)^4.87 m of head per kilometre,
// must lose no more than `limit` together.  The cost is the pipes' shares.
// Every design solved is noted, batch by batch.
const std::string k_typed_branch = KANMO_FIXTURES "/optimize/typed-branch.dat";

struct made_up_law {
    const design_model& m;
    double limit;
    std::vector<std::vector<int>> solved;
    std::vector<size_t> batches;

    double loss(const std::vector<int>& c) const {
        double h = 0;
        for (size_t p = 0; p < c.size(); ++p) {
            const designed_pipe& d = m.pipes()[p];
            const double mm = m.diameter_mm(d.rows[static_cast<size_t>(c[p])]);
            h += d.length / 1000 * std::pow(100 / mm, 4.87);
        }
        return h;
    }
    double cost(const std::vector<int>& c) const {
        double t = 0;
        for (size_t p = 0; p < c.size(); ++p) t += m.pipe_cost(p, c[p]);
        return t;
    }
    design_result of(const std::vector<int>& c) const {
        design_result r;
        r.solved = true;
        r.cost = static_cast<float>(cost(c));
        r.shortfall = std::max(0.0, loss(c) - limit);
        r.lowest = {{1, "9", static_cast<float>(40 - loss(c)), static_cast<float>(40 - limit)}};
        return r;
    }
    batch_evaluator evaluator() {
        return [this](const std::vector<std::vector<int>>& cs, std::vector<design_result>& rs) {
            batches.push_back(cs.size());
            for (size_t i = 0; i < cs.size(); ++i) {
                solved.push_back(cs[i]);
                rs[i] = of(cs[i]);
            }
        };
    }
    // The cheapest design within the limit, every design tried.
    double cheapest() const {
        std::vector<int> c(m.pipes().size(), 0);
        double best = -1;
        for (;;) {
            if (loss(c) <= limit && (best < 0 || cost(c) < best)) best = cost(c);
            size_t p = 0;
            while (p < c.size() && c[p] + 1 == static_cast<int>(m.pipes()[p].rows.size()))
                c[p++] = 0;
            if (p == c.size()) return best;
            ++c[p];
        }
    }
};

search_options evaluations(long long n, uint64_t seed = 1) {
    search_options o;
    o.seed = seed;
    o.seconds = 0;
    o.max_evaluations = n;
    return o;
}

// The same seed gives the same designs on every platform: the random
// numbers are splitmix64's, whose first outputs for the seed 1234567 are
// published (6457827717110365317, 3203168211198807973, 9817491932198370423,
// 4593380528125082431, 16408922859458223821).  After the rule's design and
// the largest, the search solves its first random population, whose first
// design takes pipe p at u × (choices - 1) rounded, u the output / 2^64:
// 0.350 × 4, 0.174 × 4, 0.532 × 4, 0.249 × 3 (3 → 5 of ductile iron) and
// 0.890 × 4.
TEST(DiameterSearch, TheSeedsRandomNumbersAreSplitmix64s) {
    design_model m("typed-branch.dat", test::read_file(k_typed_branch), {});
    std::vector<std::string> order;
    for (const designed_pipe& d : m.pipes()) order.push_back(d.from + "-" + d.to);
    ASSERT_EQ(order, (std::vector<std::string>{"2-3", "2-4", "2-10", "3-5", "3-6", "4-5", "5-7",
                                               "6-7", "7-8"}));
    made_up_law law{m, 3.0, {}, {}};
    search_diameters(m, law.evaluator(), evaluations(100, 1234567), nullptr);
    ASSERT_GE(law.batches.size(), 2u);
    ASSERT_EQ(law.batches[0], 2u);
    EXPECT_EQ(law.solved[0], m.rule_choice());
    EXPECT_EQ(law.solved[1], m.largest_choice());
    const std::vector<int>& first = law.solved[2];
    EXPECT_EQ(std::vector<int>(first.begin(), first.begin() + 5),
              (std::vector<int>{1, 1, 2, 1, 4}));
    // Nine pipes, so a population of 27: the 25 random ones in one batch.
    EXPECT_LE(law.batches[1], 25u);
    EXPECT_GE(law.batches[1], 20u);
}

// What the search promises whatever it meets: every design it solves is a
// choice of each pipe's own diameters, none is solved twice while the
// memory holds it, the progress counts the designs solved and shows the
// best of them, and the result is the best design it solved.
TEST(DiameterSearch, SolvesEachDesignOnceAndEndsWithTheBestItSolved) {
    design_model m("typed-branch.dat", test::read_file(k_typed_branch), {});
    for (const double limit : {3.0, 0.5}) {  // the second out of reach
        made_up_law law{m, limit, {}, {}};
        std::vector<search_progress> seen;
        std::vector<design_result> bests;
        const auto progress = [&](const search_progress& p) {
            seen.push_back(p);
            bests.push_back(*p.best);
        };
        diameter_search s(m, law.evaluator(), evaluations(6000), progress);
        while (!s.step(0)) {
        }
        std::set<std::vector<int>> once;
        for (const std::vector<int>& c : law.solved) {
            ASSERT_EQ(c.size(), m.pipes().size());
            for (size_t p = 0; p < c.size(); ++p) {
                ASSERT_GE(c[p], 0);
                ASSERT_LT(c[p], static_cast<int>(m.pipes()[p].rows.size()));
            }
            EXPECT_TRUE(once.insert(c).second) << "solved twice";
        }
        ASSERT_EQ(seen.size(), law.batches.size());
        long long count = 0;
        design_result best;
        for (size_t b = 0, at = 0; b < seen.size(); ++b) {
            count += static_cast<long long>(law.batches[b]);
            for (; at < static_cast<size_t>(count); ++at)
                if (at == 0 || better_design(law.of(law.solved[at]), best))
                    best = law.of(law.solved[at]);
            EXPECT_EQ(seen[b].evaluations, count);
            EXPECT_EQ(bests[b].cost, best.cost);
            EXPECT_EQ(bests[b].shortfall, best.shortfall);
        }
        EXPECT_GE(count, 6000);
        if (limit < 1) {
            const std::string cause = test::die_cause([&] { s.result(); });
            EXPECT_NE(cause.find("設計水圧を満たす口径が見つかりません"), std::string::npos)
                << cause;
            continue;
        }
        const search_result r = s.result();
        EXPECT_EQ(r.evaluations, count);
        EXPECT_EQ(r.best_result.cost, best.cost);
        EXPECT_EQ(law.of(r.best).cost, best.cost);
        EXPECT_EQ(r.rule, m.rule_choice());
        EXPECT_EQ(r.rule_result.cost, law.of(m.rule_choice()).cost);
    }
}

// With a small memory the search solves designs again once it has emptied
// it, but never one design twice in a batch.
TEST(DiameterSearch, SolvesDesignsAgainAfterEmptyingItsMemory) {
    design_model m("typed-branch.dat", test::read_file(k_typed_branch), {});
    made_up_law law{m, 3.0, {}, {}};
    search_options o = evaluations(3000);
    o.remembered = 40;
    search_diameters(m, law.evaluator(), o, nullptr);
    law.batches.pop_back();  // the rule's design and the best, solved again for the result
    std::set<std::vector<int>> ever;
    size_t again = 0;
    for (size_t b = 0, at = 0; b < law.batches.size(); at += law.batches[b++]) {
        std::set<std::vector<int>> batch;
        for (size_t i = at; i < at + law.batches[b]; ++i) {
            EXPECT_TRUE(batch.insert(law.solved[i]).second) << "twice in batch " << b;
            if (!ever.insert(law.solved[i]).second) ++again;
        }
    }
    EXPECT_GT(again, 0u);
}

// Searches long enough to finish their local searches find the cheapest
// design of the made-up law, which a count of every design confirms.
TEST(DiameterSearch, FindsTheCheapestDesignOfAMadeUpLaw) {
    design_model m("typed-branch.dat", test::read_file(k_typed_branch), {});
    for (const double limit : {1.5, 2.0, 3.0, 6.0}) {
        made_up_law law{m, limit, {}, {}};
        const search_result r =
            search_diameters(m, law.evaluator(), evaluations(20000, 7), nullptr);
        EXPECT_EQ(r.best_result.cost, static_cast<float>(law.cheapest())) << limit;
        EXPECT_TRUE(r.best_result.feasible()) << limit;
    }
}

// The budget of designs is checked between batches: the search ends at the
// first batch that reaches it, and the first population is always solved.
// With no count given only the time (or 中止) ends it.
TEST(DiameterSearch, SpendsItsBudgetOfDesigns) {
    design_model m("typed-branch.dat", test::read_file(k_typed_branch), {});
    auto spent = [&](const search_options& o, const bool* stop = nullptr) {
        made_up_law law{m, 3.0, {}, {}};
        search_options with = o;
        with.stop = stop;
        const search_result r = search_diameters(m, law.evaluator(), with, nullptr);
        // The last batch: the rule's design and the best solved again for the result.
        EXPECT_EQ(law.batches.back(), 2u);
        law.batches.pop_back();
        EXPECT_EQ(r.evaluations, static_cast<long long>(law.solved.size()) - 2);
        return law.batches;
    };
    // The rule's design and the largest, then the first population.
    const std::vector<size_t> one = spent(evaluations(1));
    ASSERT_EQ(one.size(), 2u);
    const long long first = static_cast<long long>(one[0] + one[1]);
    EXPECT_EQ(spent(evaluations(first)).size(), 2u);
    EXPECT_GT(spent(evaluations(first + 1)).size(), 2u);

    bool stop = false;
    search_options timed;
    timed.seconds = 1e6;
    long long count = 0;
    made_up_law law{m, 3.0, {}, {}};
    timed.stop = &stop;
    const search_result r =
        search_diameters(m, law.evaluator(), timed, [&](const search_progress& p) {
            count = p.evaluations;
            if (p.evaluations >= 500) stop = true;
        });
    EXPECT_GE(r.evaluations, 500);
    EXPECT_EQ(r.evaluations, count);
}

// When no design keeps the pressures, the cause names the node that misses
// by most (the first of a tie), or, when nothing converged, why not.  Every
// design here solves to the same made-up answer.
TEST(DiameterSearch, TheCauseNamesWhereTheBestDesignFallsShort) {
    design_model m("typed-branch.dat", test::read_file(k_typed_branch), {});
    auto short_by = [](std::vector<node_head> lowest) {
        design_result r;
        r.solved = true;
        r.cost = 1000;
        r.shortfall = 1;
        r.lowest = std::move(lowest);
        return r;
    };
    design_result never;
    never.failure = "管網 2 の計算が収束しません";
    struct answer {
        const char* what;
        design_result r;
        std::string cause;
    };
    const std::vector<answer> answers = {
        {"half a metre short", short_by({{1, "4", 29.5f, 30}, {2, "8", 12, 0}}),
         "設計水圧を満たす口径が見つかりません: ケース 1（平常時）の節点 4 で有効水頭 30 m "
         "が必要ですが、最も良い口径でも 29.5 m です"},
        {"two cases 2 m short", short_by({{1, "4", 28, 30}, {2, "8", 38, 40}}),
         "設計水圧を満たす口径が見つかりません: ケース 1（平常時）の節点 4 で有効水頭 30 m "
         "が必要ですが、最も良い口径でも 28 m です"},
        {"the fire case shorter", short_by({{1, "4", 28, 30}, {2, "8", 37.254f, 40}}),
         "設計水圧を満たす口径が見つかりません: ケース 2（火災時）の節点 8 で有効水頭 40 m "
         "が必要ですが、最も良い口径でも 37.25 m です"},
        {"nothing converged", never,
         "どの口径の組み合わせでも管網計算が収束しませんでした（管網 2 の計算が収束しません）"},
    };
    for (const answer& a : answers) {
        const batch_evaluator same = [&](const std::vector<std::vector<int>>& cs,
                                         std::vector<design_result>& rs) {
            for (size_t i = 0; i < cs.size(); ++i) rs[i] = a.r;
        };
        const std::string cause =
            test::die_cause([&] { search_diameters(m, same, evaluations(60), nullptr); });
        EXPECT_EQ(cause, a.cause) << a.what;
    }
}

}  // namespace
}  // namespace kanmo
