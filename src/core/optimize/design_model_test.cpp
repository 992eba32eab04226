// The design model solves a choice of diameters exactly as a run of the data
// file with those diameters given: the same effective heads and the same
// cost total, whatever it solved before.
#include "optimize/design_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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
    // Without blocks: the normal case's own design pressure, 15 m.
    EXPECT_EQ(design_model("two-loop.dat", fixture(k_two_loop), {}).need(1), 15.0f);
    // Every node exempt: no node to show per case.
    design_model none("two-loop.dat", fixture(k_two_loop), {{}, {"2", "3", "4", "5", "6", "7"}});
    EXPECT_TRUE(none.evaluate(none.largest_choice()).lowest.empty());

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

// The example town with pipe types and a branch (typed-branch.dat): 3 → 5
// is ductile iron (100 mm up), 4 → 5 PVC (below 100 mm), the others take
// their type from their diameter; node 2 feeds a third pipe to the branch
// node 10; 6 → 7 is coded 10 mm (designed, like those coded 1); 8 → 9 is kept at 60 mm, under the
// minimum of 75 mm, and sits in the node table's last row.
const std::string k_typed_branch = KANMO_FIXTURES "/optimize/typed-branch.dat";

TEST(DesignModel, PipeTypesLimitTheDiametersAndPriceThem) {
    design_model m("typed-branch.dat", fixture(k_typed_branch), {});
    // Unit prices (yen/m) by diameter: PVC up to 100 mm, ductile iron from it.
    const std::map<int, double> pvc = {{75, 20000}},
                                iron = {{100, 40000}, {150, 48000}, {200, 58000}, {250, 70000}};
    std::map<int, double> by_diameter = iron;
    by_diameter.insert(pvc.begin(), pvc.end());
    struct want {
        float length;
        const std::map<int, double>* prices;  // the diameters it may take and their prices
    };
    const std::map<std::string, want> pipes = {
        {"2-3", {320, &by_diameter}}, {"2-4", {280, &by_diameter}}, {"2-10", {150, &by_diameter}},
        {"3-5", {290, &iron}},        {"3-6", {350, &by_diameter}}, {"4-5", {330, &pvc}},
        {"5-7", {360, &by_diameter}}, {"6-7", {270, &by_diameter}}, {"7-8", {400, &by_diameter}},
    };
    ASSERT_EQ(m.pipes().size(), pipes.size());
    for (size_t p = 0; p < m.pipes().size(); ++p) {
        const designed_pipe& d = m.pipes()[p];
        const std::string name = d.from + "-" + d.to;
        ASSERT_TRUE(pipes.count(name)) << name;
        const want& w = pipes.at(name);
        EXPECT_EQ(d.length, w.length) << name;
        std::vector<int> mm;
        for (int row : d.rows) mm.push_back(static_cast<int>(m.diameter_mm(row)));
        std::vector<int> allowed;
        for (const auto& [diameter, price] : *w.prices) allowed.push_back(diameter);
        EXPECT_EQ(mm, allowed) << name;
        for (size_t k = 0; k < d.rows.size() && k < allowed.size(); ++k)
            EXPECT_EQ(m.pipe_cost(p, static_cast<int>(k)), w.prices->at(allowed[k]) * w.length)
                << name << " " << allowed[k] << " mm";
    }
}

// The diameters written per node-table row and slot: the chosen ones for
// the designed pipes, 75 mm for 8 → 9 (the rule raised it to the minimum),
// nothing for the pipe the file gives (1 → 2) and for rows without pipes.
TEST(DesignModel, SlotDiametersOfEveryRowOfTheNodeTable) {
    const std::string bytes = fixture(k_typed_branch);
    design_model m("typed-branch.dat", bytes, {});
    using row = std::array<float, 3>;
    // Row 0 unused, then the node table's rows: nodes 1 to 7, 9, 10, 8.
    const slot_diameters largest = {{0, 0, 0},  {0, 0, 0},   {250, 250, 250}, {250, 250, 0},
                                    {75, 0, 0}, {250, 0, 0}, {250, 0, 0},     {250, 0, 0},
                                    {0, 0, 0},  {0, 0, 0},   {75, 0, 0}};
    EXPECT_EQ(m.slot_diameters_mm(m.largest_choice()), largest);
    const std::vector<int> smallest(m.pipes().size(), 0);
    slot_diameters small = largest;
    for (row* r : {&small[2], &small[5], &small[6], &small[7]})
        for (float& d : *r)
            if (d == 250) d = 75;
    small[3] = {100, 75, 0};  // 3 → 5 of ductile iron, from 100 mm
    EXPECT_EQ(m.slot_diameters_mm(smallest), small);

    // The written file gives those diameters (the kept 250 mm of 1 → 2 as it
    // was), says so in its conditions, and runs to the model's heads.
    const std::string out = optimised_data_file(m, "typed-branch.dat", bytes, m.largest_choice());
    const data_document doc = read_document("OUT.DAT", out);
    EXPECT_EQ(doc.cond.diam_given, 1);
    ASSERT_EQ(doc.nodes.size(), 10u);
    for (size_t i = 0; i < doc.nodes.size(); ++i) {
        row want = largest[i + 1];
        if (i == 0) want[0] = 250;
        EXPECT_EQ(doc.nodes[i].diam, want) << doc.nodes[i].name;
    }
    expect_same_lowest(m.evaluate(m.largest_choice()), whole_run(out));

    // Node 8, in the last row, is checked like any other.
    design_model only_8("typed-branch.dat", bytes, {{}, {"2", "3", "4", "5", "6", "7", "9", "10"}});
    const design_result r = only_8.evaluate(only_8.largest_choice());
    ASSERT_EQ(r.lowest.size(), 2u);
    EXPECT_EQ(r.lowest[0].node, "8");
    EXPECT_EQ(r.lowest[1].node, "8");
}

// The smallest pipes of the two-loop network do not converge: the design
// is not solved, says why, and leaves nothing behind for the next one.
TEST(DesignModel, ADesignThatDoesNotConverge) {
    design_model m("two-loop.dat", fixture(k_two_loop), {{{1, 30.0f}}, {}});
    const design_result before = m.evaluate(m.largest_choice());
    const design_result r = m.evaluate(std::vector<int>(m.pipes().size(), 0));
    EXPECT_FALSE(r.solved);
    EXPECT_NE(r.failure.find("収束しません"), std::string::npos) << r.failure;
    EXPECT_EQ(r.cost, 0.0f);
    EXPECT_EQ(r.shortfall, 0.0);
    EXPECT_TRUE(r.lowest.empty());
    const design_result after = m.evaluate(m.largest_choice());
    ASSERT_TRUE(after.solved) << after.failure;
    EXPECT_EQ(after.cost, before.cost);
    ASSERT_EQ(after.lowest.size(), 1u);
    EXPECT_EQ(after.lowest[0].head, before.lowest[0].head);
    EXPECT_EQ(after.lowest[0].node, before.lowest[0].node);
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
        {"case 0", two_loop, {{{0, 30.0f}}, {}}, "ケース 0 はありません"},
        {"a line it cannot read",
         [&] {
             std::string b = two_loop;
             b.replace(b.find("0.001, 210, 210"), 15, "0.001, 210, HWL");
             return b;
         }(),
         {},
         "t.dat:"},
        {"no number", two_loop, {{{1, INFINITY}}, {}}, "ケース 1 の値が数ではありません"},
        {"a pipe of a type no diameter fits",
         [] {  // 4 → 5 is of PVC, below 100 mm, and the minimum is made 100 mm
             std::string b = fixture(k_typed_branch);
             b.replace(b.find("2, 6, 0, 0, 50, 75,"), 19, "2, 6, 0, 0, 50, 100,");
             return b;
         }(),
         {},
         "管路 4 → 5"},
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
