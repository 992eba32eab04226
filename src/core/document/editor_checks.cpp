/*
 * Checks the editor's JSON document for values a run could not use and returns each as an
 * editor_problem. A problem is placed at a table cell (table, row, column), at a whole table (row
 * -1, empty column), at a node by name, or at a pipe by its two end names. Two fields of cond1
 * decide which checks apply: diam_given 0 (designed diameters) turns on the case limit, the
 * provisional values and the diameter ranges, and flow_given other than 1 turns on the population
 * order, the category names and the hydrant cases. Problems come out in a fixed order, section by
 * section, with rows in order. Node names are all gathered before the pressure-change points are
 * checked against them.
 */
#include "document/editor_checks.h"

#include <set>
#include <string>

#include "data/input_data.h"

namespace kanmo {

namespace {

// Collects the problems in the order they are found; cell places one at a table cell, table at a
// whole table.
struct problems {
    std::vector<editor_problem> list;

    void cell(const char* table, int row, const char* col, std::string text) {
        editor_problem p;
        p.text = std::move(text);
        p.table = table;
        p.row = row;
        p.col = col;
        list.push_back(std::move(p));
    }
    void table(const char* table, std::string text) { cell(table, -1, "", std::move(text)); }
};

std::string num_text(float v) {
    return json_float_text(v);
}

}  // namespace

std::vector<editor_problem> table_problems(const json_value& doc) {
    problems out;
    const json_value& c1 = json_member(doc, "cond1");
    const json_value& c2 = json_member(doc, "cond2");
    // Any value other than 0 counts as given, so the design-only checks are skipped.
    const bool designed = json_int(c1, "diam_given") == 0;
    const int flow_given = json_int(c1, "flow_given");

    // The negated comparison also flags a negative limit and NaN, not only 0.
    if (!(json_float(c2, "conv_tol") > 0)) out.cell("cond2", 0, "conv_tol", "収束限度が 0 です");
    // Equal levels pass; only HWL strictly below LWL is a problem.
    if (json_float(c2, "hwl") < json_float(c2, "lwl"))
        out.cell("cond2", 0, "hwl", "HWL が LWL より低くなっています");

    const auto& cases = json_list(doc, "cases");
    if (cases.empty()) out.table("cases", "ケースがありません: 平常時のケースを入れてください");
    // Applies only to designed diameters; with k_max_design_cases at 20, 21 cases are refused and
    // 20 pass.
    if (designed && cases.size() > static_cast<size_t>(k_max_design_cases))
        out.table("cases", "ケースが " + std::to_string(cases.size()) +
                               " あります: 口径を計算で決めるときは " +
                               std::to_string(k_max_design_cases) + " までです");
    for (size_t i = 0; i < cases.size(); ++i) {
        const int r = static_cast<int>(i);
        // With diameters given the loop ends at once, so no case's provisional values are checked.
        if (!designed) break;
        if (!(json_float(cases[i], "prov_diam") > 0))
            out.cell("cases", r, "prov_diam", "仮口径がありません");
        if (!(json_float(cases[i], "prov_grad") > 0))
            out.cell("cases", r, "prov_grad", "仮動水勾配がありません");
    }

    const auto& types = json_list(doc, "pipe_types");
    for (size_t i = 0; i < types.size(); ++i) {
        const int r = static_cast<int>(i);
        if (json_string(types[i], "name").empty())
            out.cell("pipe_types", r, "name", "管種名がありません");
        // Equal limits pass, so a range of 0 to 0 is accepted.
        if (json_float(types[i], "dmin") > json_float(types[i], "dmax"))
            out.cell("pipe_types", r, "dmax", "最大口径が最小口径より小さくなっています");
    }

    const auto& diams = json_list(doc, "diameters");
    if (diams.empty()) out.table("diameters", "標準口径がありません");
    for (size_t i = 0; i < diams.size(); ++i) {
        const int r = static_cast<int>(i);
        const float d = json_float(diams[i], "diam");
        if (!(d > 0)) out.cell("diameters", r, "diam", "標準口径がありません");
        const auto prices = json_floats(diams[i], "prices");
        // Price 0 is for no pipe type and price k for pipe_types[k - 1]; prices beyond the last
        // type are not checked. With one type, only prices 0 and 1 are looked at.
        for (size_t k = 0; k < prices.size() && k <= types.size(); ++k) {
            // Only positive prices pass; 0, negatives and NaN are reported.
            if (prices[k] > 0) continue;
            const std::string col = "prices." + std::to_string(k);
            const std::string type =
                k == 0 ? std::string("管種なし") : json_string(types[k - 1], "name");
            // Placed like a cell, at column "prices.k", with a text that names the diameter and
            // the type, or 管種なし for price 0.
            out.list.push_back({"口径 " + num_text(d) + " mm の単価（" + type + "）がありません",
                                "", "", "", "diameters", r, col});
        }
        // A lower limit equal to the upper passes.
        if (designed && json_float(diams[i], "lo") > json_float(diams[i], "hi"))
            out.cell("diameters", r, "hi", "口径範囲の上限が下限より小さくなっています");
    }

    if (flow_given != 1) {
        const auto& pop = json_list(doc, "pop_table");
        // Populations must not fall; an equal one passes, and the later row of a falling pair is
        // reported.
        for (size_t i = 1; i < pop.size(); ++i)
            if (json_float(pop[i], "pop") < json_float(pop[i - 1], "pop"))
                out.cell("pop_table", static_cast<int>(i), "pop",
                         "人口が前の行より少なくなっています");
        const auto& misc = json_list(doc, "misc");
        for (size_t i = 0; i < misc.size(); ++i)
            if (json_string(misc[i], "name").empty())
                out.cell("misc", static_cast<int>(i), "name", "雑給水の名称がありません");
    }

    // Names are gathered from every node before the pressure-change points look them up.
    std::set<std::string> names;
    for (const json_value& n : json_list(doc, "nodes")) {
        const std::string name = json_string(n, "name");
        names.insert(name);
        const float fire = json_float(n, "fire_case");
        // 0 means no hydrant; any other value below 1 or above the number of cases is reported at
        // its node, so 0.5 is refused.
        if (flow_given != 1 && fire != 0 && (fire < 1 || fire > static_cast<float>(cases.size()))) {
            editor_problem p;
            p.text = "消火ケース " + num_text(fire) + " はありません（ケースは " +
                     std::to_string(cases.size()) + " まで）";
            p.node = name;
            p.col = "fire_case";
            out.list.push_back(std::move(p));
        }
    }
    for (const json_value& p : json_list(doc, "pipes")) {
        const float t = json_float(p, "type");
        // Types run from 0 to the number of pipe types, matching the price columns; -1 and 1.5
        // with one type are refused, the latter being above 1.
        if (t < 0 || t > static_cast<float>(types.size())) {
            editor_problem q;
            q.text = "管種 " + num_text(t) + " はありません";
            q.pipe_a = json_string(p, "a");
            q.pipe_b = json_string(p, "b");
            out.list.push_back(std::move(q));
        }
    }
    const auto& press = json_list(doc, "press");
    for (size_t i = 0; i < press.size(); ++i) {
        const int r = static_cast<int>(i);
        const std::string node = json_string(press[i], "node");
        if (!names.count(node)) out.cell("press", r, "node", "節点「" + node + "」がありません");
        // A point must change the head; exactly 0 is reported, while any negative or positive
        // value passes.
        if (json_float(press[i], "head") == 0) out.cell("press", r, "head", "加減圧が 0 です");
    }
    return out.list;
}

}  // namespace kanmo
