// The editor's table checks: each value a run could not use is found at its
// cell, node or pipe, and a sound document has none.
#include "document/editor_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kanmo {
namespace {

// A sound document as 新規作成 makes it (with a pressure-change point).
const char* const k_base = R"({
 "title":"t",
 "cond1":{"flow_given":0,"diam_given":0,"diam_floor":50,"diam_min":75,"show_progress":0,
          "print_opt":3,"stmt_opt":1,"echo_input":1,"piping":0,"rep_to_file":1},
 "cond2":{"conv_tol":0.001,"hwl":65,"lwl":62},
 "domestic":{"unit_supply":350,"peak_ratio":1.8},
 "pop_table":[{"pop":0,"ratio":3},{"pop":500,"ratio":2.5}],
 "cases":[{"name":"平常時","prov_diam":150,"prov_grad":5}],
 "pipe_types":[{"name":"VP","dmin":0,"dmax":100}],
 "diameters":[{"diam":50,"prices":[20000,16000],"lo":0,"hi":60},
              {"diam":75,"prices":[25000,20000],"lo":60,"hi":85}],
 "misc":[{"name":"事業所","unit":100}],
 "press":[{"node":"2","head":-10}],
 "nodes":[{"name":"1","gh":50,"fire_case":0},{"name":"2","gh":20,"fire_case":0}],
 "pipes":[{"a":"1","b":"2","diam":1,"len":300,"type":0}]})";

// Finds a member by key in the parallel keys and items. A missing key throws, so a mistyped key
// fails the test instead of editing nothing.
json_value& at(json_value& o, const std::string& key) {
    for (size_t i = 0; i < o.keys.size(); ++i)
        if (o.keys[i] == key) return o.items[i];
    throw std::out_of_range(key);
}

// The base document gives no problem; each fault below gives exactly one, at the expected table,
// row, column, node or pipe.
TEST(EditorChecks, EachUnusableValueIsFoundAtItsPlace) {
    EXPECT_TRUE(table_problems(parse_json(k_base)).empty());
    struct fault {
        const char* what;
        std::function<void(json_value&)> edit;
        std::string table;
        int row;
        std::string col, node, pipe_a;
    };
    const fault faults[] = {
        {"a missing price",
         [](json_value& d) { at(at(d, "diameters").items[1], "prices").items[1].num = 0; },
         "diameters", 1, "prices.1", "", ""},
        {"21 load cases when the diameters are designed",
         [](json_value& d) {
             // Copies of the first case bring valid provisional values, so the only problem is the
             // count, reported at the whole table with row -1.
             auto& c = at(d, "cases").items;
             while (c.size() < 21) c.push_back(c[0]);
         },
         "cases", -1, "", "", ""},
        {"no provisional gradient",
         [](json_value& d) { at(at(d, "cases").items[0], "prov_grad").num = 0; }, "cases", 0,
         "prov_grad", "", ""},
        {"a diameter range upside down",
         [](json_value& d) { at(at(d, "diameters").items[0], "hi").num = -1; }, "diameters", 0,
         "hi", "", ""},
        {"a pipe type's range upside down",
         [](json_value& d) { at(at(d, "pipe_types").items[0], "dmax").num = -1; }, "pipe_types", 0,
         "dmax", "", ""},
        {"a population table out of order",
         [](json_value& d) { at(at(d, "pop_table").items[1], "pop").num = -5; }, "pop_table", 1,
         "pop", "", ""},
        {"a pressure-change point at no node",
         [](json_value& d) { at(at(d, "press").items[0], "node").text = "9"; }, "press", 0, "node",
         "", ""},
        {"HWL below LWL", [](json_value& d) { at(at(d, "cond2"), "hwl").num = 10; }, "cond2", 0,
         "hwl", "", ""},
        {"a hydrant in a case that is not there",
         [](json_value& d) { at(at(d, "nodes").items[1], "fire_case").num = 2; }, "", -1,
         "fire_case", "2", ""},
        {"a pipe type that is not there",
         [](json_value& d) { at(at(d, "pipes").items[0], "type").num = 2; }, "", -1, "", "", "1"},
    };
    // Each fault starts from a fresh parse, so edits never accumulate.
    for (const auto& f : faults) {
        json_value d = parse_json(k_base);
        f.edit(d);
        const auto ps = table_problems(d);
        ASSERT_EQ(ps.size(), 1u) << f.what;
        EXPECT_EQ(ps[0].table, f.table) << f.what << ": " << ps[0].text;
        EXPECT_EQ(ps[0].row, f.row) << f.what << ": " << ps[0].text;
        EXPECT_EQ(ps[0].col, f.col) << f.what << ": " << ps[0].text;
        EXPECT_EQ(ps[0].node, f.node) << f.what << ": " << ps[0].text;
        EXPECT_EQ(ps[0].pipe_a, f.pipe_a) << f.what << ": " << ps[0].text;
    }
    // Without designed diameters, the load cases and provisional values are
    // not limited.
    json_value d = parse_json(k_base);
    // With diameters given, 25 cases and a gradient of 0 are not reported, since both checks apply
    // only to designed diameters.
    at(at(d, "cond1"), "diam_given").num = 1;
    auto& c = at(d, "cases").items;
    while (c.size() < 25) c.push_back(c[0]);
    at(c[0], "prov_grad").num = 0;
    EXPECT_TRUE(table_problems(d).empty());
}

// A problem as the editor places it: its table, row and column, or its
// node or pipe, then its text.
std::string placed(const editor_problem& p) {
    // Joins the non-empty parts of the place with spaces (row -1 leaves its part out), then the
    // text after ": ". A pipe at 1 and 2 reads "管 1-2: …".
    std::string s;
    auto part = [&](const std::string& t) { s += (s.empty() ? "" : " ") + t; };
    if (!p.table.empty()) part(p.table);
    if (p.row >= 0) part(std::to_string(p.row));
    if (!p.col.empty()) part(p.col);
    if (!p.node.empty()) part("節点 " + p.node);
    if (!p.pipe_a.empty() || !p.pipe_b.empty()) part("管 " + p.pipe_a + "-" + p.pipe_b);
    return s + ": " + p.text;
}

// Each small broken document gives exactly its problems, in the user's
// words; values at the edge of what a run can use give none.
TEST(EditorChecks, EachDocumentGivesItsProblemsInWords) {
    // Grows a list by copies of its last item until index i exists, and returns that item, so a
    // fault can edit a second row the base lacks.
    auto item = [](json_value& d, const char* list, size_t i) -> json_value& {
        auto& items = at(d, list).items;
        while (items.size() <= i) items.push_back(items.back());
        return items[i];
    };
    struct fault {
        const char* what;
        std::function<void(json_value&)> edit;
        std::vector<std::string> want;
    };
    // Each fault lists its problems in full and in order; an empty list means the edit stays
    // within what a run can use.
    const fault faults[] = {
        {"no convergence limit",
         [](json_value& d) { at(at(d, "cond2"), "conv_tol").num = 0; },
         {"cond2 0 conv_tol: 収束限度が 0 です"}},
        {"HWL at LWL", [](json_value& d) { at(at(d, "cond2"), "hwl").num = 62; }, {}},
        {"no case",
         [](json_value& d) { at(d, "cases").items.clear(); },
         {"cases: ケースがありません: 平常時のケースを入れてください"}},
        {"20 cases when the diameters are designed",
         [&](json_value& d) { item(d, "cases", 19); },
         {}},
        {"21 cases when the diameters are designed",
         [&](json_value& d) { item(d, "cases", 20); },
         {"cases: ケースが 21 あります: 口径を計算で決めるときは 20 までです"}},
        {"provisional values of the second case missing, of 1 in the first",
         [&](json_value& d) {
             // A value of 1 passes, as the checks ask only for more than 0; the copied second case
             // then gets 0 and -1, both reported.
             at(item(d, "cases", 0), "prov_diam").num = 1;
             at(item(d, "cases", 0), "prov_grad").num = 1;
             at(item(d, "cases", 1), "prov_diam").num = 0;
             at(item(d, "cases", 1), "prov_grad").num = -1;
         },
         {"cases 1 prov_diam: 仮口径がありません", "cases 1 prov_grad: 仮動水勾配がありません"}},
        {"a second pipe type without a name, the first of no range",
         [&](json_value& d) {
             // The first type's range 0 to 0 passes. The second, copied after that edit, keeps
             // dmax 0 and gets dmin 200, so it is reported for name and range, in that order.
             at(item(d, "pipe_types", 0), "dmax").num = 0;
             at(item(d, "pipe_types", 1), "name").text = "";
             at(item(d, "pipe_types", 1), "dmin").num = 200;
         },
         {"pipe_types 1 name: 管種名がありません",
          "pipe_types 1 dmax: 最大口径が最小口径より小さくなっています"}},
        {"no standard diameter",
         [](json_value& d) { at(d, "diameters").items.clear(); },
         {"diameters: 標準口径がありません"}},
        {"a diameter of 0 and prices missing",
         [](json_value& d) {
             // Diameter 1 and price 1 pass in the first row. The second row's diameter and both
             // prices fail, and its prices' texts show "0 mm". Its lo of 85 equals its hi of 85,
             // so the range passes.
             auto& rows = at(d, "diameters").items;
             at(rows[0], "diam").num = 1;
             at(rows[0], "prices").items[1].num = 1;
             at(rows[1], "diam").num = 0;
             at(rows[1], "prices").items[0].num = 0;
             at(rows[1], "prices").items[1].num = -5;
             at(rows[1], "lo").num = 85;
         },
         {"diameters 1 diam: 標準口径がありません",
          "diameters 1 prices.0: 口径 0 mm の単価（管種なし）がありません",
          "diameters 1 prices.1: 口径 0 mm の単価（VP）がありません"}},
        // Prices beyond the pipe types are not asked for.
        {"a price of no pipe type",
         [](json_value& d) {
             // A third price with one pipe type lies beyond the checked prices, so its 0 goes
             // unreported.
             at(at(d, "diameters").items[0], "prices").items.push_back(json_value::of_int(0));
         },
         {}},
        {"a range upside down, diameters given",
         [](json_value& d) {
             // With diameters given, an upside-down range is not checked.
             at(at(d, "cond1"), "diam_given").num = 1;
             at(at(d, "diameters").items[1], "hi").num = 10;
         },
         {}},
        {"a population table out of order, flows derived and given",
         [](json_value& d) {
             // flow_given 2 still checks the population. The rows become 500, 500, 499: the equal
             // pair passes and only row 2 is reported.
             at(at(d, "cond1"), "flow_given").num = 2;
             at(at(d, "pop_table").items[0], "pop").num = 500;
             auto& rows = at(d, "pop_table").items;
             rows.push_back(rows[0]);
             at(rows[2], "pop").num = 499;
         },
         {"pop_table 2 pop: 人口が前の行より少なくなっています"}},
        {"a population table out of order, flows given",
         [](json_value& d) {
             // flow_given 1 skips both the population order and the category names.
             at(at(d, "cond1"), "flow_given").num = 1;
             at(at(d, "pop_table").items[1], "pop").num = -5;
             at(at(d, "misc").items[0], "name").text = "";
         },
         {}},
        {"the second category without a name",
         [&](json_value& d) { at(item(d, "misc", 1), "name").text = ""; },
         {"misc 1 name: 雑給水の名称がありません"}},
        {"the first category without a name",
         [](json_value& d) { at(at(d, "misc").items[0], "name").text = ""; },
         {"misc 0 name: 雑給水の名称がありません"}},
        {"hydrants in a case between and beyond",
         [](json_value& d) {
             // With one case, 0.5 is below 1 and reported at node 1, while 1 is the last case and
             // passes.
             at(at(d, "cond1"), "flow_given").num = 2;
             at(at(d, "nodes").items[0], "fire_case").num = 0.5;
             at(at(d, "nodes").items[1], "fire_case").num = 1;
         },
         {"fire_case 節点 1: 消火ケース 0.5 はありません（ケースは 1 まで）"}},
        {"a hydrant beyond the cases, flows given",
         [](json_value& d) {
             // With flows given, hydrant cases are not checked, so case 3 of one passes.
             at(at(d, "cond1"), "flow_given").num = 1;
             at(at(d, "nodes").items[0], "fire_case").num = 3;
         },
         {}},
        {"pipe types below and beyond",
         [](json_value& d) {
             // With one pipe type, -1 and 1.5 are refused and 1 passes; the reversed ends of the
             // third pipe show in its place as 2-1.
             auto& pipes = at(d, "pipes").items;
             at(pipes[0], "type").num = -1;
             pipes.push_back(pipes[0]);
             at(pipes[1], "type").num = 1;
             pipes.push_back(pipes[0]);
             at(pipes[2], "type").num = 1.5;
             at(pipes[2], "a").text = "2";
             at(pipes[2], "b").text = "1";
         },
         {"管 1-2: 管種 -1 はありません", "管 2-1: 管種 1.5 はありません"}},
        {"the second point of no node and no head, the first of 1 m",
         [&](json_value& d) {
             // A head of 1 passes; the copied second point gets an empty node, which no node is
             // named, and a head of 0.
             at(item(d, "press", 0), "head").num = 1;
             at(item(d, "press", 1), "node").text = "";
             at(item(d, "press", 1), "head").num = 0;
         },
         {"press 1 node: 節点「」がありません", "press 1 head: 加減圧が 0 です"}},
    };
    // The problems are turned into placed text and compared as a whole, so missing, extra or
    // reordered problems all fail.
    for (const auto& f : faults) {
        json_value d = parse_json(k_base);
        f.edit(d);
        std::vector<std::string> got;
        for (const editor_problem& p : table_problems(d)) got.push_back(placed(p));
        EXPECT_EQ(got, f.want) << f.what;
    }
}

}  // namespace
}  // namespace kanmo
