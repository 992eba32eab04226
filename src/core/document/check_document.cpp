/*
 * Checks a data document for everything that would keep it from being written out and read back as
 * a data file, collecting every problem instead of stopping at the first. A checker holds the
 * growing problem list, and each check_ function walks one part of the document, comparing table
 * lengths with the counts in the calculation conditions and requiring tables that the conditions
 * rule out to be empty. Each problem carries the section, and where known the row, column and
 * node, for where_and_what to print. check_document runs the parts in a fixed order, so problems
 * come out grouped by part.
 */
#include "document/check_document.h"

#include <cmath>
#include <map>
#include <set>

#include "data/input_data.h"
#include "input/optional_blocks.h"
#include "output/cp932.h"

namespace kanmo {

namespace {

// Limits checked below: node rows, loops and routes together, loop fields (names plus separators),
// and pipes entering or leaving one node.
constexpr size_t k_max_nodes = 400;
constexpr size_t k_max_loops = 500;
constexpr size_t k_max_loop_fields = 1000;
constexpr size_t k_max_pipes_per_side = 3;

// Why a text cannot stand as one field, or nullptr when it can.
std::optional<std::string> text_fault(const std::string& s) {
    // A line feed ends the line and 0x1A the file; a carriage return alone
    // stays part of the line.
    for (char c : s)
        if (c == '\n' || c == '\x1A') return "改行や 0x1A の文字は書けません";
    // The byte checks run before the empty test, but an empty text passes them all.
    if (!is_valid_utf8(s)) return "文字として読めないバイトを含んでいます";
    if (const auto c = first_non_cp932(s))
        return "文字 " + describe_char(*c) + " はシフトJIS（CP932）で書けません";
    // Every test after this one reads s[0], front() or back(), so the text must have at least one
    // character.
    if (s.empty()) return std::nullopt;
    if (s[0] == '"') return "引用符（\"）で始まる文字列は書けません";
    // A text needs quotes when it holds a comma or starts or ends with a space or tab; "a,b" and
    // "a\"b" pass, but "a,\"b" is refused because a text that must be quoted cannot also hold a
    // quote.
    const bool needs_quotes = s.find(',') != std::string::npos || s.front() == ' ' ||
                              s.front() == '\t' || s.back() == ' ' || s.back() == '\t';
    if (s.find('"') != std::string::npos && needs_quotes)
        return "引用符（\"）とコンマや前後の空白を一緒に含む文字列は書けません";
    return std::nullopt;
}

// Gathers problems in the order the checks find them; add returns a reference to the stored
// problem so that callers can set node or pipe fields on it, and that reference holds only until
// the next add, because push_back may move the vector's contents.
struct checker {
    std::vector<document_problem> out;

    document_problem& add(std::string text, const char* section, int row = 0, int column = 0) {
        document_problem p;
        p.text = std::move(text);
        p.section = section;
        p.row = row;
        p.column = column;
        out.push_back(std::move(p));
        return out.back();
    }

    void text(const std::string& s, const char* section, int row, int column,
              const std::string& node = {}) {
        // Empty texts are never reported here; where an empty name is wrong, the caller checks for
        // it itself, as check_loops does.
        if (s.empty()) return;
        if (auto f = text_fault(s)) add("「" + s + "」: " + *f, section, row, column).node = node;
    }

    // Only values that are not finite (NaN or infinity) are flagged; ranges are not checked here.
    void number(double v, const char* section, int row, int column) {
        if (!std::isfinite(v)) add("数値でない値（無限大など）は書けません", section, row, column);
    }

    void numbers(const std::vector<float>& v, const char* section, int row, int first_column) {
        for (size_t i = 0; i < v.size(); ++i)
            number(v[i], section, row, first_column + static_cast<int>(i));
    }

    // A table whose length a count of the conditions gives.
    void count(size_t have, long long want, const char* section, const std::string& count_name) {
        // A negative count is already reported by check_conditions; skipping it here also keeps
        // the negative value out of the size_t comparison.
        if (want < 0) return;  // reported with the count itself
        if (have != static_cast<size_t>(want))
            add(count_name + "は " + std::to_string(want) + " ですが、表は " +
                    std::to_string(have) + " 行です",
                section);
    }

    // Used for tables the conditions rule out; `have` may be the sum of several tables' rows, and
    // any nonzero total gives one problem.
    void absent(size_t have, const char* section, const std::string& why) {
        if (have != 0)
            add(why + "ので、この区分の " + std::to_string(have) + " 行は書けません", section);
    }
};

void check_conditions(checker& ck, const data_document& d) {
    const calc_cond& c = d.cond;
    const struct {
        long long v;
        const char* name;
        const char* section;
        int column;
    } counts[] = {
        {c.n_ptype, "管種数", doc_section::conditions_1, 1},
        {c.n_diam, "口径数", doc_section::conditions_1, 2},
        {c.n_case, "ケース数", doc_section::conditions_2, 4},
        {c.n_misc, "雑給水種別数", doc_section::conditions_2, 5},
        {c.n_press, "加減圧点数", doc_section::conditions_2, 6},
    };
    for (const auto& n : counts)
        if (n.v < 0) ck.add(std::string(n.name) + "が負の数です", n.section, 1, n.column);
    // The population row count is checked only when flow_given is not 1, the same condition under
    // which check_design_tables reads the population table.
    if (c.flow_given != 1 && d.dom.n_pop < 0)
        ck.add("人口表の行数が負の数です", doc_section::demand, 1, 3);
    ck.number(c.diam_floor, doc_section::conditions_1, 1, 5);
    ck.number(c.diam_min, doc_section::conditions_1, 1, 6);
    ck.number(c.piping, doc_section::conditions_1, 1, 11);
    ck.number(c.conv_tol, doc_section::conditions_2, 1, 1);
    ck.number(c.hwl, doc_section::conditions_2, 1, 2);
    ck.number(c.lwl, doc_section::conditions_2, 1, 3);
    // When diameters are computed (diam_given 0), the number of cases is capped.
    if (c.diam_given == 0 && c.n_case > k_max_design_cases)
        ck.add("口径を計算で決めるときのケース数は " + std::to_string(k_max_design_cases) +
                   " までです",
               doc_section::conditions_2, 1, 4);
}

void check_design_tables(checker& ck, const data_document& d) {
    const calc_cond& c = d.cond;
    // With flow_given 1 the population table must be empty; any other value requires the peak
    // ratio and n_pop population rows.
    if (c.flow_given != 1) {
        ck.number(d.dom.peak_ratio, doc_section::demand, 1, 2);
        ck.count(d.population.size(), d.dom.n_pop, doc_section::population, "人口表の行数");
        for (size_t i = 0; i < d.population.size(); ++i) {
            ck.number(d.population[i].pop, doc_section::population, static_cast<int>(i + 1), 1);
            ck.number(d.population[i].hour_ratio, doc_section::population, static_cast<int>(i + 1),
                      2);
        }
    } else {
        ck.absent(d.population.size(), doc_section::population,
                  "流量区分が 1（節点流量を与える）な");
    }
    ck.text(d.title, doc_section::titles, 1, 1);
    ck.count(d.case_names.size(), c.n_case, doc_section::titles, "ケース数");
    for (size_t k = 0; k < d.case_names.size(); ++k)
        ck.text(d.case_names[k], doc_section::titles, static_cast<int>(k + 2), 1);

    // A zero or negative n_ptype sends any pipe-type rows to absent; their fields are still
    // checked in the loop below.
    if (c.n_ptype > 0)
        ck.count(d.pipe_types.size(), c.n_ptype, doc_section::ptype_names, "管種数");
    else
        ck.absent(d.pipe_types.size(), doc_section::ptype_names, "管種数が 0 な");
    for (size_t t = 0; t < d.pipe_types.size(); ++t) {
        const int col = static_cast<int>(t + 1);
        ck.text(d.pipe_types[t].name, doc_section::ptype_names, 1, col);
        ck.number(d.pipe_types[t].dmin, doc_section::ptype_dmin, 1, col);
        ck.number(d.pipe_types[t].dmax, doc_section::ptype_dmax, 1, col);
    }

    ck.count(d.diameters.size(), c.n_diam, doc_section::diameters, "口径数");
    // One price without a pipe type plus one for each type: n_ptype 2 needs 3 prices per diameter
    // row, and n_ptype 0 or less needs 1.
    const size_t prices = c.n_ptype > 0 ? static_cast<size_t>(c.n_ptype) + 1 : 1;
    for (size_t i = 0; i < d.diameters.size(); ++i) {
        const int row = static_cast<int>(i + 1);
        ck.number(d.diameters[i].diam, doc_section::diameters, row, 1);
        if (d.diameters[i].price.size() != prices)
            ck.add("単価は管種なしと管種ごとに " + std::to_string(prices) + " 個必要ですが、" +
                       std::to_string(d.diameters[i].price.size()) + " 個です",
                   doc_section::diameters, row);
        // Prices are checked even when their number is wrong, from column 2 on.
        ck.numbers(d.diameters[i].price, doc_section::diameters, row, 2);
    }

    const sizing_data& s = d.sizing;
    // Computed diameters need n_diam lower and upper bounds and n_case provisional diameters and
    // gradients; given diameters allow none of the four, and any rows there are reported together
    // under range_lo.
    if (c.diam_given == 0) {
        ck.count(s.lo.size(), c.n_diam, doc_section::range_lo, "口径数");
        ck.count(s.hi.size(), c.n_diam, doc_section::range_hi, "口径数");
        ck.count(s.prov_diam.size(), c.n_case, doc_section::prov_diam, "ケース数");
        ck.count(s.prov_grad.size(), c.n_case, doc_section::prov_grad, "ケース数");
        ck.numbers(s.lo, doc_section::range_lo, 1, 1);
        ck.numbers(s.hi, doc_section::range_hi, 1, 1);
        ck.numbers(s.prov_diam, doc_section::prov_diam, 1, 1);
        ck.numbers(s.prov_grad, doc_section::prov_grad, 1, 1);
    } else {
        ck.absent(s.lo.size() + s.hi.size() + s.prov_diam.size() + s.prov_grad.size(),
                  doc_section::range_lo, "口径区分が 0 でない（口径を与える）");
    }
}

void check_nodes(checker& ck, const data_document& d) {
    const char* sec = doc_section::nodes;
    if (d.nodes.size() > k_max_nodes)
        ck.add("節点は " + std::to_string(k_max_nodes) + " までです（" +
                   std::to_string(d.nodes.size()) + " あります）",
               sec);
    // Only pipes with a positive diameter and a named successor count as feeding a node.
    std::map<std::string, std::vector<std::string>> feeders;  // node -> nodes with a pipe into it
    for (size_t i = 0; i < d.nodes.size(); ++i) {
        const node_table_row& r = d.nodes[i];
        const int row = static_cast<int>(i + 1);
        if (r.name == "E")
            ck.add("節点名 E は節点表の終わりの印なので使えません", sec, row, 1).node = r.name;
        ck.text(r.name, sec, row, 1, r.name);
        for (int k = 0; k < 3; ++k) {
            ck.text(r.succ[k], sec, row, 2 + k, r.name);
            ck.number(r.diam[k], sec, row, 5 + k);
            ck.number(r.len[k], sec, row, 8 + k);
            ck.number(r.type[k], sec, row, 11 + k);
            if (r.diam[k] > 0 && !r.succ[k].empty()) feeders[r.succ[k]].push_back(r.name);
        }
        // Column 0 makes where_and_what leave out the column.
        ck.number(r.in, sec, row, 0);
        ck.number(r.out, sec, row, 0);
        if (d.cond.n_ptype <= 0)
            for (int k = 0; k < 3; ++k)
                if (r.type[k] != 0)
                    ck.add("管種数が 0 なので管種は書けません", sec, row, 11 + k).node = r.name;
        // The in and out counts sit after the three type columns (14 and 15) when there are pipe
        // types, and at 11 and 12 when there are none.
        const int in_col = d.cond.n_ptype > 0 ? 14 : 11;
        if (r.in > static_cast<float>(k_max_pipes_per_side))
            ck.add("節点に入る管は 3 本までです", sec, row, in_col).node = r.name;
        if (r.out > static_cast<float>(k_max_pipes_per_side))
            ck.add("節点から出る管は 3 本までです", sec, row, in_col + 1).node = r.name;
    }
    // The end-marker row comes right after the last node row.
    const int end_row = static_cast<int>(d.nodes.size()) + 1;
    if (d.node_end.name != "E") ck.add("節点表の最後の行の名前は E です", sec, end_row, 1);
    for (int k = 0; k < 3; ++k) ck.text(d.node_end.succ[k], sec, end_row, 2 + k);
    // The map is ordered by name, so the over-fed nodes are reported in name order.
    for (const auto& [node, from] : feeders)
        if (from.size() > k_max_pipes_per_side) {
            std::string list;
            // With feeders A, B, D and F of node C, the list reads "A→C、B→C、D→C、F→C".
            for (const std::string& f : from) list += (list.empty() ? "" : "、") + f + "→" + node;
            document_problem& p =
                ck.add("節点「" + node + "」に入る管が " + std::to_string(from.size()) +
                           " 本あります（3 本まで）: " + list,
                       sec);
            p.node = node;
            // The problem points at the last feeder in node-row order.
            p.pipe_from = from.back();
            p.pipe_to = node;
        }
}

void check_loops(checker& ck, const data_document& d) {
    const char* sec = doc_section::loops;
    if (d.loops.size() > k_max_loops)
        ck.add("管網と路線は合わせて " + std::to_string(k_max_loops) + " までです", sec);
    size_t fields = 0;
    for (size_t L = 0; L < d.loops.size(); ++L) {
        const int row = static_cast<int>(L + 1);
        const loop_walk& w = d.loops[L];
        // Loops of 3 and 4 names use 4 + 5 = 9 fields.
        fields += w.size() + 1;  // the names and the separator or "E" after them
        if (w.empty()) ck.add("節点のない管網は書けません", sec, row);
        for (size_t j = 0; j < w.size(); ++j) {
            const int col = static_cast<int>(j + 1);
            // An empty name would be read as the separator that ends the loop.
            if (w[j].empty()) ck.add("空の節点名は管網の区切りになるので使えません", sec, row, col);
            if (w[j] == "E")
                ck.add("節点名 E は管網の終わりの印なので使えません", sec, row, col).node = "E";
            ck.text(w[j], sec, row, col, w[j]);
        }
    }
    if (fields > k_max_loop_fields)
        ck.add("管網の欄（節点名と区切りと E）は " + std::to_string(k_max_loop_fields) +
                   " までです（" + std::to_string(fields) + " あります）",
               sec);
}

// flow_given 0 needs only node attributes, 1 needs only case flows, and any other value needs
// both; each of these tables must have one row per node row.
void check_node_data(checker& ck, const data_document& d) {
    const calc_cond& c = d.cond;
    const long long n = static_cast<long long>(d.nodes.size());
    if (c.flow_given != 1) {
        ck.count(d.attributes.size(), n, doc_section::attributes, "節点数");
        for (size_t i = 0; i < d.attributes.size(); ++i) {
            const node_attribute_row& a = d.attributes[i];
            const int row = static_cast<int>(i + 1);
            ck.text(a.name, doc_section::attributes, row, 1, a.name);
            const float v[] = {a.pop_now, a.pop_future, a.hydrant_q, a.gh, a.hydrant_case};
            for (int k = 0; k < 5; ++k) ck.number(v[k], doc_section::attributes, row, 2 + k);
        }
    } else {
        ck.absent(d.attributes.size(), doc_section::attributes, "流量区分が 1 な");
    }
    if (c.flow_given != 0) {
        ck.count(d.case_flows.size(), n, doc_section::case_flows, "節点数");
        for (size_t i = 0; i < d.case_flows.size(); ++i) {
            const case_flow_row& f = d.case_flows[i];
            const int row = static_cast<int>(i + 1);
            ck.text(f.name, doc_section::case_flows, row, 1, f.name);
            ck.number(f.gh, doc_section::case_flows, row, 2);
            // A negative n_case is already reported in the conditions, so no per-row count is
            // demanded here.
            if (c.n_case >= 0 && f.flow.size() != static_cast<size_t>(c.n_case))
                ck.add("流量はケースごとに " + std::to_string(c.n_case) + " 個必要ですが、" +
                           std::to_string(f.flow.size()) + " 個です",
                       doc_section::case_flows, row)
                    .node = f.name;
            ck.numbers(f.flow, doc_section::case_flows, row, 3);
        }
    } else {
        ck.absent(d.case_flows.size(), doc_section::case_flows, "流量区分が 0 な");
    }
    // Miscellaneous water takes the category table plus one count row per node, each row with
    // n_misc counts; otherwise both tables must be empty.
    if (c.flow_given != 1 && c.n_misc > 0) {
        ck.count(d.misc_categories.size(), c.n_misc, doc_section::misc_categories, "雑給水種別数");
        for (size_t m = 0; m < d.misc_categories.size(); ++m) {
            ck.text(d.misc_categories[m].name, doc_section::misc_categories,
                    static_cast<int>(m + 1), 1);
            ck.number(d.misc_categories[m].unit, doc_section::misc_categories,
                      static_cast<int>(m + 1), 2);
        }
        ck.count(d.misc_counts.size(), n, doc_section::misc_counts, "節点数");
        for (size_t i = 0; i < d.misc_counts.size(); ++i) {
            const misc_count_row& r = d.misc_counts[i];
            const int row = static_cast<int>(i + 1);
            ck.text(r.name, doc_section::misc_counts, row, 1, r.name);
            if (r.count.size() != static_cast<size_t>(c.n_misc))
                ck.add("数は雑給水の種別ごとに " + std::to_string(c.n_misc) + " 個必要ですが、" +
                           std::to_string(r.count.size()) + " 個です",
                       doc_section::misc_counts, row)
                    .node = r.name;
            ck.numbers(r.count, doc_section::misc_counts, row, 2);
        }
    } else {
        ck.absent(d.misc_categories.size() + d.misc_counts.size(), doc_section::misc_categories,
                  "流量区分が 1 か雑給水種別数が 0 な");
    }
    // A negative n_press counts as 0 here, so any point rows are reported as a mismatch with 0.
    ck.count(d.pressure_points.size(), c.n_press > 0 ? c.n_press : 0, doc_section::pressure_points,
             "加減圧点数");
    for (size_t k = 0; k < d.pressure_points.size(); ++k) {
        const int row = static_cast<int>(k + 1);
        ck.text(d.pressure_points[k].name, doc_section::pressure_points, row, 1,
                d.pressure_points[k].name);
        ck.number(d.pressure_points[k].head, doc_section::pressure_points, row, 2);
    }
}

void check_coordinates(checker& ck, const data_document& d) {
    const char* sec = doc_section::coordinates;
    // Without a coordinate block, any coordinate rows are reported together.
    if (!d.has_coordinates) {
        ck.absent(d.coordinates.size(), sec, "座標のブロックがない");
        return;
    }
    std::set<std::string> nodes;
    for (const node_table_row& r : d.nodes) nodes.insert(r.name);
    std::set<std::string> seen;
    for (size_t i = 0; i < d.coordinates.size(); ++i) {
        const placed_node& p = d.coordinates[i];
        const int row = static_cast<int>(i + 1);
        // A row named E gets only this problem; its values are not checked.
        if (p.name == "E") {
            ck.add("節点名 E は座標の終わりの印なので使えません", sec, row, 1).node = p.name;
            continue;
        }
        // Duplicates are counted only among names found in the node table, so an unknown name is
        // reported once for each row it appears in.
        if (!nodes.count(p.name))
            ck.add("節点「" + p.name + "」は節点表にありません", sec, row, 1).node = p.name;
        else if (!seen.insert(p.name).second)
            ck.add("節点「" + p.name + "」が2回あります", sec, row, 1).node = p.name;
        ck.number(p.at.x, sec, row, 2);
        ck.number(p.at.y, sec, row, 3);
        // The run refuses a place farther out: the file would not read back.
        const double xy[] = {p.at.x, p.at.y};
        // Values that are not finite were reported just above, so only finite ones are checked
        // against the limit.
        for (int k = 0; k < 2; ++k)
            if (std::isfinite(xy[k]) && std::fabs(xy[k]) > k_max_coordinate)
                ck.add(std::string(k == 0 ? "x" : "y") +
                           " が大きすぎます（座標は絶対値 1e15 m まで）",
                       sec, row, 2 + k)
                    .node = p.name;
    }
}

void check_design_pressure(checker& ck, const data_document& d) {
    std::set<int> cases;
    for (size_t i = 0; i < d.pressure.min_head.size(); ++i) {
        const auto [c, m] = d.pressure.min_head[i];
        const int row = static_cast<int>(i + 1);
        // Case numbers must lie in 1..n_case; out-of-range rows do not enter `cases`, so a repeat
        // is reported only for valid cases, and with n_case 0 every row is out of range.
        if (c < 1 || c > d.cond.n_case)
            ck.add("ケース " + std::to_string(c) + " はありません（ケースは 1〜" +
                       std::to_string(d.cond.n_case) + "）",
                   doc_section::design_pressure, row, 1);
        else if (!cases.insert(c).second)
            ck.add("ケース " + std::to_string(c) + " が2回あります", doc_section::design_pressure,
                   row, 1);
        ck.number(m, doc_section::design_pressure, row, 2);
    }
    std::set<std::string> nodes;
    for (const node_table_row& r : d.nodes) nodes.insert(r.name);
    std::set<std::string> seen;
    for (size_t i = 0; i < d.pressure.exempt.size(); ++i) {
        const std::string& n = d.pressure.exempt[i];
        const int row = static_cast<int>(i + 1);
        // E is refused as an exemption even if the node table has a row named E, which check_nodes
        // reports as well.
        if (n == "E" || !nodes.count(n))
            ck.add("節点「" + n + "」は節点表にありません", doc_section::pressure_exempt, row, 1)
                .node = n;
        else if (!seen.insert(n).second)
            ck.add("節点「" + n + "」が2回あります", doc_section::pressure_exempt, row, 1).node = n;
    }
}

}  // namespace

// Builds the section, then " 3 行目" and " 5 番目" for row 3 and column 5 when they are above 0, the
// node in brackets when set, then ": " and the text.
std::string document_problem::where_and_what() const {
    std::string s = section;
    if (row > 0) s += " " + std::to_string(row) + " 行目";
    if (column > 0) s += " " + std::to_string(column) + " 番目";
    if (!node.empty()) s += "（節点「" + node + "」）";
    return s + ": " + text;
}

// The parts run in this order and their problems keep it; an empty result means no check found
// anything.
std::vector<document_problem> check_document(const data_document& doc) {
    checker ck;
    check_conditions(ck, doc);
    check_design_tables(ck, doc);
    check_nodes(ck, doc);
    check_loops(ck, doc);
    check_node_data(ck, doc);
    check_coordinates(ck, doc);
    check_design_pressure(ck, doc);
    return ck.out;
}

}  // namespace kanmo
