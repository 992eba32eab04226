// The design model solves a choice of diameters exactly as a run of the data
// file with those diameters given: the same effective heads and the same
// cost total, whatever it solved before.
#include "optimize/design_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/run.h"
#include "data/run_state.h"
#include "document/read_document.h"
#include "optimize/optimised_file.h"
#include "reports/reports.h"
#include "test_support.h"

namespace kanmo {
namespace {

std::string fixture(const std::string& path) {
    return test::read_file(path);
}

const std::string k_two_loop = KANMO_FIXTURES "/optimize/two-loop.dat";
const std::string k_example = KANMO_EXAMPLES "/KGA.DAT";

// What a whole run shows: per case the effective head of every node but the
// supply (node data table), and the cost total of the report.
struct run_view : case_observer {
    std::map<int, std::map<std::string, float>> heads;
    float cost = 0;
    void heads_computed(const run_state& st) override {
        if (st.diam_fixed != 1) return;
        auto& h = heads[st.case_no];
        for (long long k = 2; k <= static_cast<long long>(st.node_count); ++k)
            if (auto d = node_data_of(st, k)) h[d->name] = d->effective;
    }
    void case_reported(const run_state& st) override {
        if (st.diam_fixed == 1 && st.case_no == 1) cost = st.cost_total;
    }
};

run_view whole_run(const std::string& bytes) {
    test::scripted_platform plat;
    run_view view;
    run_options o;
    o.data_file = "OUT.DAT";
    o.data_bytes = bytes;
    o.observer = &view;
    run_state st(plat, o);
    const run_outcome r = run_calc(st);
    EXPECT_EQ(r.status, run_status::completed) << r.cause;
    return view;
}

// The lowest head per case of a whole run, as the model reports it.
void expect_same_lowest(const design_result& r, const run_view& v) {
    ASSERT_TRUE(r.solved) << r.failure;
    ASSERT_EQ(r.lowest.size(), v.heads.size());
    for (const node_head& h : r.lowest) {
        const auto& all = v.heads.at(h.case_no);
        const auto low = std::min_element(all.begin(), all.end(),
                                          [](auto& a, auto& b) { return a.second < b.second; });
        EXPECT_EQ(h.head, low->second) << "case " << h.case_no;
        EXPECT_EQ(all.at(h.node), h.head);
    }
    EXPECT_EQ(r.cost, v.cost);
}

// The choice of each pipe by its nodes, as diameter-table rows.
std::vector<int> choice_of(const design_model& m, const std::map<std::string, int>& row) {
    std::vector<int> c;
    for (const designed_pipe& p : m.pipes()) {
        const int want = row.at(p.from + "-" + p.to);
        const auto it = std::find(p.rows.begin(), p.rows.end(), want);
        EXPECT_NE(it, p.rows.end());
        c.push_back(static_cast<int>(it - p.rows.begin()));
    }
    return c;
}

TEST(DesignModel, TwoLoopBestKnownDesignAsTheLiteratureCostsIt) {
    const std::string bytes = fixture(k_two_loop);
    design_model m("two-loop.dat", bytes, {{{1, 30.0f}}, {}});
    ASSERT_EQ(m.pipes().size(), 8u);
    // 18, 10, 16, 4, 16, 10, 10 and 1 inch: rows 11, 7, 10, 4, 10, 7, 7, 1.
    const auto best = choice_of(m, {{"1-2", 11},
                                    {"2-3", 7},
                                    {"2-4", 10},
                                    {"4-5", 4},
                                    {"4-6", 10},
                                    {"6-7", 7},
                                    {"3-5", 7},
                                    {"5-7", 1}});
    const design_result r = m.evaluate(best);
    ASSERT_TRUE(r.solved) << r.failure;
    EXPECT_EQ(r.cost, 419000.0f);
    ASSERT_EQ(r.lowest.size(), 1u);
    EXPECT_EQ(r.lowest[0].need, 30.0f);
    EXPECT_GE(r.lowest[0].head, 30.0f);
    EXPECT_TRUE(r.feasible());

    // The same design given in the data file runs to the same heads and cost.
    const std::string out = optimised_data_file(m, "two-loop.dat", bytes, best);
    expect_same_lowest(r, whole_run(out));
}

TEST(DesignModel, RuleDesignOfTheExampleSolvesAsItsOwnRun) {
    // The example has two cases, pipe types and a reducing valve; the rule's
    // design, solved again after other designs, gives the designed run's
    // heads and cost, and so does the file with that design given.
    const std::string bytes = fixture(k_example);
    design_model m("KGA.DAT", bytes, {});
    const design_result rule = m.evaluate(m.rule_choice());
    m.evaluate(m.largest_choice());
    std::vector<int> small(m.pipes().size(), 0);
    m.evaluate(small);
    const design_result again = m.evaluate(m.rule_choice());
    ASSERT_TRUE(rule.solved) << rule.failure;
    EXPECT_EQ(again.cost, rule.cost);
    EXPECT_EQ(again.shortfall, rule.shortfall);
    ASSERT_EQ(again.lowest.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(again.lowest[i].head, rule.lowest[i].head);
        EXPECT_EQ(again.lowest[i].node, rule.lowest[i].node);
    }
    EXPECT_EQ(rule.lowest[0].need, 15.0f);
    EXPECT_EQ(rule.lowest[1].need, 0.0f);

    expect_same_lowest(rule, whole_run(bytes));
    const std::string given = optimised_data_file(m, "KGA.DAT", bytes, m.rule_choice());
    expect_same_lowest(rule, whole_run(given));
}

TEST(DesignModel, DesignPressureBlocksUnderTheFrontEndsSettings) {
    // The file asks 30 m in the normal case and exempts node 7; the front
    // end adds node 6.  The written design keeps the blocks the search used.
    const std::string bytes =
        fixture(k_two_loop) +
        test::to_cp932("*設計水圧\r\n1, 30\r\nE\r\n*設計水圧対象外\r\n7\r\nE\r\n");
    design_model m("two-loop.dat", bytes, {{}, {"6"}});
    EXPECT_EQ(m.need(1), 30.0f);
    EXPECT_EQ(m.pressure().exempt, (std::vector<std::string>{"7", "6"}));
    const design_result r = m.evaluate(m.largest_choice());
    ASSERT_EQ(r.lowest.size(), 1u);
    EXPECT_NE(r.lowest[0].node, "7");
    EXPECT_NE(r.lowest[0].node, "6");

    design_model over("two-loop.dat", bytes, {{{1, 20.0f}}, {}});
    EXPECT_EQ(over.need(1), 20.0f);

    const std::string out = optimised_data_file(m, "two-loop.dat", bytes, m.largest_choice());
    EXPECT_EQ(read_document("OUT.DAT", out).pressure, m.pressure());
}

// The search ranks its moves by each pipe's share of the cost (unit price of
// the pipe's own type × whole metres): between two designs of the example
// (two pipe types) the shares must change the total as the cost table does.
TEST(DesignModel, PipeSharesOfTheCostFollowTheCostTable) {
    const std::string bytes = fixture(k_example);
    design_model m("KGA.DAT", bytes, {});
    const std::vector<int> a = m.rule_choice(), b = m.largest_choice();
    double share_a = 0, share_b = 0;
    for (size_t p = 0; p < m.pipes().size(); ++p) {
        share_a += m.pipe_cost(p, a[p]);
        share_b += m.pipe_cost(p, b[p]);
    }
    const design_result ra = m.evaluate(a), rb = m.evaluate(b);
    ASSERT_TRUE(ra.solved && rb.solved);
    EXPECT_NEAR(static_cast<double>(rb.cost) - ra.cost, share_b - share_a, 1e-6 * rb.cost);
    EXPECT_NE(share_a, share_b);
}

// The standard diameters may be listed in any order: each pipe's choices
// still run from the smallest to the largest, and the rule's design is the
// same design.
TEST(DesignModel, DiameterTableInDescendingOrder) {
    const std::string bytes = fixture(k_two_loop);
    // Section 9's rows and the bounds of sections 10 and 11 reversed.
    std::vector<std::string> lines;
    for (size_t at = 0; at < bytes.size();) {
        const size_t e = bytes.find('\n', at);
        lines.push_back(bytes.substr(at, e == std::string::npos ? std::string::npos : e + 1 - at));
        at = e == std::string::npos ? bytes.size() : e + 1;
    }
    auto reversed_fields = [](std::string line) {
        const bool crlf = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0;
        line.erase(line.find_last_not_of("\r\n") + 1);
        std::vector<std::string> f;
        for (size_t at = 0;;) {
            const size_t c = line.find(',', at);
            f.push_back(line.substr(at, c == std::string::npos ? std::string::npos : c - at));
            if (c == std::string::npos) break;
            at = c + 1;
        }
        std::string out;
        for (size_t i = f.size(); i-- > 0;) out += f[i] + (i > 0 ? "," : "");
        return out + (crlf ? "\r\n" : "\n");
    };
    size_t first = 0;
    while (lines[first].rfind("27.064,", 0) != 0) ++first;
    std::reverse(lines.begin() + static_cast<long>(first),
                 lines.begin() + static_cast<long>(first) + 14);
    for (std::string& l : lines)
        if (l.rfind("0, 38.274", 0) == 0 || l.rfind("38.274, 66.293", 0) == 0)
            l = reversed_fields(l);
    std::string turned;
    for (const std::string& l : lines) turned += l;

    design_model up("two-loop.dat", bytes, {}), down("turned.dat", turned, {});
    ASSERT_EQ(down.pipes().size(), up.pipes().size());
    for (const designed_pipe& p : down.pipes())
        for (size_t k = 1; k < p.rows.size(); ++k)
            EXPECT_LT(down.diameter_mm(p.rows[k - 1]), down.diameter_mm(p.rows[k])) << p.from;
    EXPECT_EQ(down.rule_choice(), up.rule_choice());
    EXPECT_EQ(down.evaluate(down.rule_choice()).cost, up.evaluate(up.rule_choice()).cost);
}

TEST(DesignModel, FilesItCannotOptimise) {
    const std::string two_loop = fixture(k_two_loop);
    const std::string given = [&] {
        design_model m("two-loop.dat", two_loop, {});
        return optimised_data_file(m, "two-loop.dat", two_loop, m.rule_choice());
    }();
    std::string none = two_loop;  // every pipe kept at 300 mm
    for (size_t p; (p = none.find(", 1, 0, 0, 1000")) != std::string::npos;)
        none.replace(p, 15, ", 300, 0, 0, 1000");
    for (size_t p; (p = none.find(", 1, 1, 0, 1000")) != std::string::npos;)
        none.replace(p, 15, ", 300, 300, 0, 1000");
    std::string missing = two_loop;  // node 4 leads to "5K"; the loops still walk 4 - 5
    missing.replace(missing.find("4, 5, 6, "), 9, "4, 5K, 6, ");
    struct bad {
        const char* what;
        std::string bytes;
        design_pressure pressure;
        const char* cause;
    };
    const std::vector<bad> cases = {
        {"diameters given", given, {}, "最適化する管路がありません"},
        {"no designed pipe", none, {}, "設計する管路（口径 1〜10 mm）がありません"},
        {"a walked pipe the node table lacks",
         missing,
         {},
         "管網 2 の管（節点 5 → 4）は節点表にないので"},
        {"case beyond the file", two_loop, {{{2, 30.0f}}, {}}, "ケース 2 はありません"},
        {"exempt node not in the file", two_loop, {{}, {"99"}}, "節点 99 はありません"},
        {"block of a case the file lacks",
         two_loop + test::to_cp932("*設計水圧\n2, 30\nE\n"),
         {},
         "設計水圧: ケース「2」はありません"},
    };
    for (const bad& c : cases) {
        const std::string cause =
            test::die_cause([&] { design_model m("t.dat", c.bytes, c.pressure); });
        EXPECT_NE(cause.find(c.cause), std::string::npos) << c.what << ": " << cause;
    }
}

}  // namespace
}  // namespace kanmo
