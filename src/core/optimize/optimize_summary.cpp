/*
 * Formats search results as report text: a one-line status while the search runs, and a summary
 * comparing the rule-based design with the best design found. Both draw their cost and head
 * figures from design_result. The summary also uses changed_pipes to list each pipe whose chosen
 * row differs between the two designs.
 */
#include "optimize/optimize_summary.h"

#include <cmath>

#include "output/fmt.h"

namespace kanmo {

namespace {

std::string yen(float v) {
    return fmt_pattern("###,###,###,##0", static_cast<double>(v));
}

std::string metres(float v) {
    return fmt_pattern("###0.#0", static_cast<double>(v));
}

// A case with no lowest-head entry shows a dash when the design solved, otherwise the
// not-converged text.
std::string low_text(const design_result& r, int case_no) {
    for (const node_head& h : r.lowest)
        if (h.case_no == case_no) return metres(h.head) + " m（節点 " + h.node + "）";
    return r.solved ? "—" : "収束せず";
}

}  // namespace

std::vector<changed_pipe> changed_pipes(const design_model& m, const search_result& r) {
    std::vector<changed_pipe> out;
    for (size_t p = 0; p < m.pipes().size(); ++p) {
        // rule and best hold indices into each pipe's rows. Only pipes whose indices differ are
        // listed, with both diameters in mm.
        if (r.rule[p] == r.best[p]) continue;
        const designed_pipe& d = m.pipes()[p];
        out.push_back({d.from, d.to, d.length,
                       m.diameter_mm(d.rows[static_cast<size_t>(r.rule[p])]),
                       m.diameter_mm(d.rows[static_cast<size_t>(r.best[p])])});
    }
    return out;
}

std::string progress_line(const design_model& m, const search_progress& p) {
    std::string s = "最適化: 評価 " + fmt_pattern("###,###,##0", p.evaluations) + " 回  " +
                    fmt_pattern("####0", static_cast<double>(std::floor(p.seconds))) + " 秒";
    const design_result* b = p.best;
    // With no best design, or an unsolved one, the line shows only the evaluation count and
    // seconds.
    if (b == nullptr || !b->solved) return s + "  (収束した設計なし)";
    s += b->feasible() ? "  最安 " + yen(b->cost) : "  設計水圧に届かない最良 " + yen(b->cost);
    const node_head* low = nullptr;
    // Picks the node with the smallest margin of head over need across all cases, but shows its
    // head. Head 25 with need 24 (margin 1) wins over head 32 with need 30 (margin 2).
    for (const node_head& h : b->lowest)
        if (low == nullptr || h.head - h.need < low->head - low->need) low = &h;
    if (low != nullptr)
        s += "  最低有効水頭 " + metres(low->head) + " m（" + m.case_name(low->case_no) + " 節点 " +
             low->node + "）";
    return s;
}

std::vector<std::string> optimize_summary(const design_model& m, const search_result& r) {
    std::vector<std::string> out;
    const float rule = r.rule_result.cost, best = r.best_result.cost;
    out.push_back("＊＊ 最適口径 ＊＊");
    out.push_back("  評価 " + fmt_pattern("###,###,##0", r.evaluations) + " 回、" +
                  fmt_pattern("###0.0", r.seconds) + " 秒");
    if (r.rule_result.solved) {
        out.push_back("  規則による設計の工事費     " + yen(rule) +
                      (r.rule_result.feasible() ? "" : "  （設計水圧を満たしません）"));
    } else {
        out.push_back("  規則による設計は収束しません");
    }
    out.push_back("  最適化した設計の工事費     " + yen(best));
    // The saving is shown only when the rule design is feasible and costs more than 0. For
    // example, rule 1,000,000 and best 850,000 give 150,000 and (1,000,000 − 850,000) / 1,000,000
    // × 100 = 15.0 %. Any other case prints the line saying there is no saving.
    if (r.rule_result.feasible() && rule > 0) {
        out.push_back("  節減額                     " + yen(rule - best) + "  (" +
                      fmt_pattern("##0.0", 100.0 * (static_cast<double>(rule) - best) / rule) +
                      " %)");
    } else {
        out.push_back("  （規則による設計が設計水圧を満たさないので、節減額はありません）");
    }
    out.push_back("");
    out.push_back(
        "  最低有効水頭   ケース        設計水圧    規則による設計          最適化した設計");
    // Cases are numbered from 1 to case_count, and each row sets the case's need beside the lowest
    // head of both designs.
    for (int c = 1; c <= m.case_count(); ++c)
        out.push_back("                 " + pad_text(12, m.case_name(c)) + "  " +
                      fmt_right("###0.#0", m.need(c)) + " m   " +
                      pad_text(22, low_text(r.rule_result, c)) + "  " + low_text(r.best_result, c));
    out.push_back("");
    const std::vector<changed_pipe> changed = changed_pipes(m, r);
    out.push_back("  口径を変えた管路: " + std::to_string(changed.size()) + " 本（設計する管路 " +
                  std::to_string(m.pipes().size()) + " 本のうち）");
    // The heading of the pipe table is printed only when at least one pipe changed.
    if (!changed.empty())
        out.push_back("    管路                      延長 (m)   規則 (mm)   最適 (mm)");
    for (const changed_pipe& c : changed)
        out.push_back("    " + pad_text(24, c.from + " → " + c.to) +
                      fmt_right("###,##0", static_cast<double>(c.length)) + "   " +
                      fmt_right("#####0.0", c.rule_mm) + "   " + fmt_right("#####0.0", c.best_mm));
    return out;
}

}  // namespace kanmo
