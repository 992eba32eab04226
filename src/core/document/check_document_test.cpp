// The checks of a document before it is written: each small broken document
// gives exactly its list of causes, each at its section, row, column and
// node, as the editor shows them.
#include "document/check_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace kanmo {
namespace {

// Quiet NaN written into float cells; the checker reports each such cell as "数値でない値（無限大など）は書けません".
constexpr float k_nan = std::numeric_limits<float>::quiet_NaN();

// Three nodes in a line from the supply "1", two pipe types, two standard
// diameters, the diameters designed, both flow tables (flow_given 2), one
// category of miscellaneous water, a reducing valve, places and design
// pressures: every section of the file holds rows.
data_document full_document() {
    // full_document is the baseline every case starts from, and ASoundDocumentHasNoProblem proves
    // it yields no problem. Each count in the conditions matches the length of the tables it
    // sizes, so a case can break one thing and expect only that thing's lines.
    data_document d;
    calc_cond& c = d.cond;
    // Two pipe types, so each standard diameter needs 1 + 2 = 3 prices, one without a type and one
    // per type.
    c.n_ptype = 2;
    c.n_diam = 2;
    c.flow_given = 2;
    c.diam_given = 0;
    c.diam_floor = 50;
    c.diam_min = 75;
    c.print_opt = 3;
    c.rep_to_file = 1;
    c.conv_tol = 0.001f;
    c.hwl = 65;
    c.lwl = 62;
    // Two cases: case_names, both provisional lists and every row of case_flows each hold two
    // entries.
    c.n_case = 2;
    c.n_misc = 1;
    c.n_press = 1;
    // The third value is the population table's row count (n_pop), matching the two rows below;
    // the second is the peak ratio, checked as column 2 of 家庭用水量.
    d.dom = {350, 1.8f, 2};
    d.population = {{0, 3}, {500, 2.5f}};
    d.title = "小さな町";
    d.case_names = {"平常時", "火災時"};
    d.pipe_types = {{"VP", 0, 100}, {"DIP", 100, 1000}};
    // Three prices per diameter, as the two pipe types require.
    d.diameters = {{50, {20000, 16000, 30000}}, {75, {25000, 20000, 35000}}};
    // Four lists of two: lo and hi are counted by n_diam, prov_diam and prov_grad by n_case, as
    // the row-short case shows.
    d.sizing = {{0, 60}, {60, 85}, {150, 150}, {5, 10}};
    // Rows: name, three successor slots, then diameter, length and type per slot, then the in and
    // out counts. Node 1 has nothing in and one pipe out; node 3 has one in and none out. The end
    // row named E is a separate field and is not in this list.
    d.nodes = {{"1", {"2", "", ""}, {75, 0, 0}, {100, 0, 0}, {1, 0, 0}, 0, 1},
               {"2", {"3", "", ""}, {1, 0, 0}, {80, 0, 0}, {0, 0, 0}, 1, 1},
               {"3", {"", "", ""}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1, 0}};
    d.loops = {{"1", "2", "3"}};
    // Columns 2 to 6 are pop_now, pop_future, hydrant_q, gh and hydrant_case. Node 3 names case 2,
    // which exists because n_case is 2.
    d.attributes = {{"1", 0, 0, 0, 58, 0}, {"2", 300, 50, 0, 32, 0}, {"3", 200, 40, 1440, 24, 2}};
    // Same gh as the attributes, and one flow per case.
    d.case_flows = {{"1", 58, {0, 0}}, {"2", 32, {1.5f, 1.5f}}, {"3", 24, {1, 17.7f}}};
    d.misc_categories = {{"事業所", 100}};
    // One count per node, because n_misc is 1.
    d.misc_counts = {{"1", {0}}, {"2", {80}}, {"3", {0}}};
    d.pressure_points = {{"3", -10}};
    d.has_coordinates = true;
    d.coordinates = {{"1", {0, 0}}, {"2", {100, 0}}, {"3", {100, 80}}};
    // Pairs of case and minimum head. Case 1 lies inside 1..n_case.
    d.pressure.min_head = {{1, 15}};
    d.pressure.exempt = {"1"};
    return d;
}

// A node at the end of the rows of every table a node has, with one pipe to
// `to` of this diameter in slot `slot`.
void add_node(data_document& d, const std::string& name, const std::string& to, float diam,
              int slot = 0) {
    // in 0 and out 1: the new node sends one pipe and receives none. A slot counts as a pipe only
    // when it has both a successor and a nonzero diameter. A call with to "" or diameter 0
    // therefore adds a node with no pipe.
    node_table_row r{name, {}, {}, {}, {}, 0, 1};
    r.succ[slot] = to;
    r.diam[slot] = diam;
    r.len[slot] = 50;
    d.nodes.push_back(r);
    // The node also gets a row in every per-node table, so those tables keep as many rows as the
    // node table. The two flows match full_document's two cases.
    d.attributes.push_back({name, 10, 0, 0, 20, 0});
    d.case_flows.push_back({name, 20, {0.1f, 0.1f}});
    d.misc_counts.push_back({name, {0}});
}

// The load cases, each with its name and provisional values, and its flow
// at every node.
void set_cases(data_document& d, int n) {
    // Every table counted by n_case changes with it. resize fills new entries with the defaults
    // given and truncates when n is smaller, so the document stays consistent for any n.
    d.cond.n_case = n;
    d.case_names.resize(n, "火災時");
    d.sizing.prov_diam.resize(n, 150);
    d.sizing.prov_grad.resize(n, 10);
    for (case_flow_row& f : d.case_flows) f.flow.resize(n, 0);
}

// Comparing whole vectors of place-and-text lines lets a failing test print every missing or extra
// problem at once, in order.
std::vector<std::string> problem_lines(const data_document& d) {
    std::vector<std::string> out;
    for (const document_problem& p : check_document(d)) out.push_back(p.where_and_what());
    return out;
}

TEST(CheckDocument, ASoundDocumentHasNoProblem) {
    EXPECT_EQ(problem_lines(full_document()), std::vector<std::string>{});
}

// Every value of the document not a number: each found at its own cell, in
// the order of the file.
TEST(CheckDocument, EveryValueNotANumberIsFoundAtItsCell) {
    // Every float the format stores is set to NaN. The expected list then fixes both each
    // problem's cell and the order in which the checker walks the file.
    data_document d = full_document();
    calc_cond& c = d.cond;
    for (float* v :
         {&c.diam_floor, &c.diam_min, &c.piping, &c.conv_tol, &c.hwl, &c.lwl, &d.dom.peak_ratio})
        *v = k_nan;
    for (population_row& p : d.population) p.pop = p.hour_ratio = k_nan;
    for (pipe_type& t : d.pipe_types) t.dmin = t.dmax = k_nan;
    for (standard_diameter& s : d.diameters) {
        s.diam = k_nan;
        for (float& p : s.price) p = k_nan;
    }
    for (auto* v : {&d.sizing.lo, &d.sizing.hi, &d.sizing.prov_diam, &d.sizing.prov_grad})
        for (float& x : *v) x = k_nan;
    for (node_table_row& r : d.nodes) {
        // Each slot's diameter, length and type becomes NaN. The expected lines report them slot
        // by slot, ahead of the two counts. The counts carry no column, because their column
        // depends on the number of types.
        r.diam = r.len = r.type = {k_nan, k_nan, k_nan};
        r.in = r.out = k_nan;
    }
    for (node_attribute_row& a : d.attributes)
        a.pop_now = a.pop_future = a.hydrant_q = a.gh = a.hydrant_case = k_nan;
    // Only the two flows the two cases need are set, so columns 2 to 4 are reported.
    for (case_flow_row& f : d.case_flows) f.gh = f.flow[0] = f.flow[1] = k_nan;
    d.misc_categories[0].unit = k_nan;
    for (misc_count_row& m : d.misc_counts) m.count[0] = k_nan;
    d.pressure_points[0].head = k_nan;
    for (placed_node& p : d.coordinates) p.at = {k_nan, k_nan};
    // Only the head, column 2, is not a number; the case number 1 stays valid.
    d.pressure.min_head[0].second = k_nan;

    const std::vector<std::string> want = {
        "計算条件 1 1 行目 5 番目",
        "計算条件 1 1 行目 6 番目",
        "計算条件 1 1 行目 11 番目",
        "計算条件 2 1 行目 1 番目",
        "計算条件 2 1 行目 2 番目",
        "計算条件 2 1 行目 3 番目",
        "家庭用水量 1 行目 2 番目",
        "人口別時間係数 1 行目 1 番目",
        "人口別時間係数 1 行目 2 番目",
        "人口別時間係数 2 行目 1 番目",
        "人口別時間係数 2 行目 2 番目",
        "管種の最小口径 1 行目 1 番目",
        "管種の最大口径 1 行目 1 番目",
        "管種の最小口径 1 行目 2 番目",
        "管種の最大口径 1 行目 2 番目",
        "標準口径・単価 1 行目 1 番目",
        "標準口径・単価 1 行目 2 番目",
        "標準口径・単価 1 行目 3 番目",
        "標準口径・単価 1 行目 4 番目",
        "標準口径・単価 2 行目 1 番目",
        "標準口径・単価 2 行目 2 番目",
        "標準口径・単価 2 行目 3 番目",
        "標準口径・単価 2 行目 4 番目",
        "口径範囲の下限 1 行目 1 番目",
        "口径範囲の下限 1 行目 2 番目",
        "口径範囲の上限 1 行目 1 番目",
        "口径範囲の上限 1 行目 2 番目",
        "仮口径 1 行目 1 番目",
        "仮口径 1 行目 2 番目",
        "仮動水勾配 1 行目 1 番目",
        "仮動水勾配 1 行目 2 番目",
        // Per node: diameter, length and type of each slot, then the in and
        // out counts (the row as a whole: their column depends on the types).
        "節点表 1 行目 5 番目",
        "節点表 1 行目 8 番目",
        "節点表 1 行目 11 番目",
        "節点表 1 行目 6 番目",
        "節点表 1 行目 9 番目",
        "節点表 1 行目 12 番目",
        "節点表 1 行目 7 番目",
        "節点表 1 行目 10 番目",
        "節点表 1 行目 13 番目",
        "節点表 1 行目",
        "節点表 1 行目",
        "節点表 2 行目 5 番目",
        "節点表 2 行目 8 番目",
        "節点表 2 行目 11 番目",
        "節点表 2 行目 6 番目",
        "節点表 2 行目 9 番目",
        "節点表 2 行目 12 番目",
        "節点表 2 行目 7 番目",
        "節点表 2 行目 10 番目",
        "節点表 2 行目 13 番目",
        "節点表 2 行目",
        "節点表 2 行目",
        "節点表 3 行目 5 番目",
        "節点表 3 行目 8 番目",
        "節点表 3 行目 11 番目",
        "節点表 3 行目 6 番目",
        "節点表 3 行目 9 番目",
        "節点表 3 行目 12 番目",
        "節点表 3 行目 7 番目",
        "節点表 3 行目 10 番目",
        "節点表 3 行目 13 番目",
        "節点表 3 行目",
        "節点表 3 行目",
        "節点属性 1 行目 2 番目",
        "節点属性 1 行目 3 番目",
        "節点属性 1 行目 4 番目",
        "節点属性 1 行目 5 番目",
        "節点属性 1 行目 6 番目",
        "節点属性 2 行目 2 番目",
        "節点属性 2 行目 3 番目",
        "節点属性 2 行目 4 番目",
        "節点属性 2 行目 5 番目",
        "節点属性 2 行目 6 番目",
        "節点属性 3 行目 2 番目",
        "節点属性 3 行目 3 番目",
        "節点属性 3 行目 4 番目",
        "節点属性 3 行目 5 番目",
        "節点属性 3 行目 6 番目",
        "ケース別流量 1 行目 2 番目",
        "ケース別流量 1 行目 3 番目",
        "ケース別流量 1 行目 4 番目",
        "ケース別流量 2 行目 2 番目",
        "ケース別流量 2 行目 3 番目",
        "ケース別流量 2 行目 4 番目",
        "ケース別流量 3 行目 2 番目",
        "ケース別流量 3 行目 3 番目",
        "ケース別流量 3 行目 4 番目",
        "雑給水の種別 1 行目 2 番目",
        "雑給水の数 1 行目 2 番目",
        "雑給水の数 2 行目 2 番目",
        "雑給水の数 3 行目 2 番目",
        "加減圧点 1 行目 2 番目",
        "節点座標 1 行目 2 番目",
        "節点座標 1 行目 3 番目",
        "節点座標 2 行目 2 番目",
        "節点座標 2 行目 3 番目",
        "節点座標 3 行目 2 番目",
        "節点座標 3 行目 3 番目",
        "設計水圧 1 行目 2 番目",
    };
    // Only the place before ": " is compared. The text is checked separately, and the node must be
    // empty: numeric problems name no node even in per-node tables.
    std::vector<std::string> got;
    for (const document_problem& p : check_document(d)) {
        EXPECT_EQ(p.text, "数値でない値（無限大など）は書けません") << p.where_and_what();
        EXPECT_EQ(p.node, "") << p.where_and_what();
        const std::string line = p.where_and_what();
        // If ": " were absent, find would return npos and substr would keep the whole line.
        got.push_back(line.substr(0, line.find(": ")));
    }
    EXPECT_EQ(got, want);
}

// Every text the file cannot hold (a character beyond Shift JIS), at its
// cell: the names of nodes with their node.
TEST(CheckDocument, EveryTextTheFileCannotHoldIsFoundAtItsCell) {
    // é is U+00E9, which Shift JIS (CP932) cannot encode, so each changed string becomes
    // unwritable.
    data_document d = full_document();
    const std::string e = "é";
    auto bad = [&](std::string& s) {
        // Empty strings stay empty, so unused successor slots are neither changed nor reported.
        if (!s.empty()) s += e;
    };
    bad(d.title);
    for (std::string& s : d.case_names) bad(s);
    for (pipe_type& t : d.pipe_types) bad(t.name);
    // The successor cells are reported with the row's own node, not the successor. For example,
    // row 1 column 2 holds "2é" but names node 「1é」.
    for (node_table_row& r : d.nodes) {
        bad(r.name);
        for (std::string& s : r.succ) bad(s);
    }
    // The end row takes row 4 of the node table. Its cells carry no node, so their lines have no
    // （節点…） part.
    d.node_end.succ = {"X" + e, "Y" + e, "Z" + e};
    for (loop_walk& w : d.loops)
        for (std::string& s : w) bad(s);
    for (node_attribute_row& a : d.attributes) bad(a.name);
    for (case_flow_row& f : d.case_flows) bad(f.name);
    bad(d.misc_categories[0].name);
    for (misc_count_row& m : d.misc_counts) bad(m.name);
    bad(d.pressure_points[0].name);
    // Coordinates and exempt names are changed too, yet the expected list has no 節点座標 or 設計水圧対象外
    // line for them.
    for (placed_node& p : d.coordinates) bad(p.name);
    for (std::string& s : d.pressure.exempt) bad(s);

    // Builds the expected text: the place, the quoted value, then the offending character and its
    // code point.
    auto line = [](const std::string& where, const std::string& text) {
        return where + ": 「" + text + "」: 文字 \"é\" (U+00E9) はシフトJIS（CP932）で書けません";
    };
    const std::vector<std::string> want = {
        line("表題・ケース名 1 行目 1 番目", "小さな町é"),
        line("表題・ケース名 2 行目 1 番目", "平常時é"),
        line("表題・ケース名 3 行目 1 番目", "火災時é"),
        line("管種名 1 行目 1 番目", "VPé"),
        line("管種名 1 行目 2 番目", "DIPé"),
        line("節点表 1 行目 1 番目（節点「1é」）", "1é"),
        line("節点表 1 行目 2 番目（節点「1é」）", "2é"),
        line("節点表 2 行目 1 番目（節点「2é」）", "2é"),
        line("節点表 2 行目 2 番目（節点「2é」）", "3é"),
        line("節点表 3 行目 1 番目（節点「3é」）", "3é"),
        line("節点表 4 行目 2 番目", "Xé"),
        line("節点表 4 行目 3 番目", "Yé"),
        line("節点表 4 行目 4 番目", "Zé"),
        line("管網 1 行目 1 番目（節点「1é」）", "1é"),
        line("管網 1 行目 2 番目（節点「2é」）", "2é"),
        line("管網 1 行目 3 番目（節点「3é」）", "3é"),
        line("節点属性 1 行目 1 番目（節点「1é」）", "1é"),
        line("節点属性 2 行目 1 番目（節点「2é」）", "2é"),
        line("節点属性 3 行目 1 番目（節点「3é」）", "3é"),
        line("ケース別流量 1 行目 1 番目（節点「1é」）", "1é"),
        line("ケース別流量 2 行目 1 番目（節点「2é」）", "2é"),
        line("ケース別流量 3 行目 1 番目（節点「3é」）", "3é"),
        line("雑給水の種別 1 行目 1 番目", "事業所é"),
        line("雑給水の数 1 行目 1 番目（節点「1é」）", "1é"),
        line("雑給水の数 2 行目 1 番目（節点「2é」）", "2é"),
        line("雑給水の数 3 行目 1 番目（節点「3é」）", "3é"),
        line("加減圧点 1 行目 1 番目（節点「3é」）", "3é"),
    };
    EXPECT_EQ(problem_lines(d), want);
}

// One broken case: a label printed on failure, the change applied to a fresh full_document, and
// the exact problem lines expected.
struct broken {
    const char* what;
    std::function<void(data_document&)> change;
    std::vector<std::string> want;  // where_and_what of every problem, in order
};

// Taking the array by reference deduces N, so each test passes its whole table of cases without a
// separate size.
template <size_t N>
void expect_problems(const broken (&cases)[N]) {
    for (const broken& c : cases) {
        // A fresh document per case keeps one case's change out of the next.
        data_document d = full_document();
        c.change(d);
        EXPECT_EQ(problem_lines(d), c.want) << c.what;
    }
}

// Counts of the conditions against the tables they give the length of.
TEST(CheckDocument, CountsAgainstTheirTables) {
    const broken cases[] = {
        {"no pipe types",
         [](data_document& d) {
             // With no pipe types, the pipe-type table, the price rows and any nonzero type in the
             // node table each become a problem.
             d.cond.n_ptype = 0;
             // These three types are reported at columns 11, 12 and 13 of row 1.
             d.nodes[0].type = {1, 2, 3};
         },
         {"管種名: 管種数が 0 なので、この区分の 2 行は書けません",
          "標準口径・単価 1 行目: 単価は管種なしと管種ごとに 1 個必要ですが、3 個です",
          "標準口径・単価 2 行目: 単価は管種なしと管種ごとに 1 個必要ですが、3 個です",
          "節点表 1 行目 11 番目（節点「1」）: 管種数が 0 なので管種は書けません",
          "節点表 1 行目 12 番目（節点「1」）: 管種数が 0 なので管種は書けません",
          "節点表 1 行目 13 番目（節点「1」）: 管種数が 0 なので管種は書けません"}},
        {"a negative number of pipe types",
         [](data_document& d) { d.cond.n_ptype = -1; },
         {"計算条件 1 1 行目 1 番目: 管種数が負の数です",
          "管種名: 管種数が 0 なので、この区分の 2 行は書けません",
          "標準口径・単価 1 行目: 単価は管種なしと管種ごとに 1 個必要ですが、3 個です",
          "標準口径・単価 2 行目: 単価は管種なしと管種ごとに 1 個必要ですが、3 個です",
          "節点表 1 行目 11 番目（節点「1」）: 管種数が 0 なので管種は書けません"}},
        // A negative count is reported once, not again at each of its tables.
        {"a negative number of diameters",
         [](data_document& d) { d.cond.n_diam = -1; },
         {"計算条件 1 1 行目 2 番目: 口径数が負の数です"}},
        {"a negative number of cases",
         [](data_document& d) { d.cond.n_case = -1; },
         {"計算条件 2 1 行目 4 番目: ケース数が負の数です",
          "設計水圧 1 行目 1 番目: ケース 1 はありません（ケースは 1〜-1）"}},
        {"a negative number of categories",
         [](data_document& d) { d.cond.n_misc = -1; },
         {"計算条件 2 1 行目 5 番目: 雑給水種別数が負の数です",
          "雑給水の種別: 流量区分が 1 か雑給水種別数が 0 なので、この区分の 4 行は書けません"}},
        {"a negative number of points",
         [](data_document& d) { d.cond.n_press = -1; },
         {"計算条件 2 1 行目 6 番目: 加減圧点数が負の数です",
          "加減圧点: 加減圧点数は 0 ですが、表は 1 行です"}},
        {"a negative population table, both flow tables",
         [](data_document& d) { d.dom.n_pop = -1; },
         {"家庭用水量 1 行目 3 番目: 人口表の行数が負の数です"}},
        {"a negative population table, flows derived",
         [](data_document& d) {
             // Flows are derived here, so the per-case flow table must be absent and is cleared.
             // Unlike the flow_given 1 case, the population table is read, so its negative count
             // is reported.
             d.cond.flow_given = 0;
             d.case_flows.clear();
             d.dom.n_pop = -1;
         },
         {"家庭用水量 1 行目 3 番目: 人口表の行数が負の数です"}},
        {"no population table",
         [](data_document& d) {
             // An empty population table with a count of 0 is accepted.
             d.dom.n_pop = 0;
             d.population.clear();
         },
         {}},
        // One pipe type: its prices, and the in count in column 14.
        {"one pipe type, four pipes in",
         [](data_document& d) {
             // One type leaves each diameter two prices; both pipe types and price rows shrink
             // together to stay consistent.
             d.cond.n_ptype = 1;
             d.pipe_types.pop_back();
             for (standard_diameter& s : d.diameters) s.price.pop_back();
             // With one type the in count still stands in column 14, and 4 exceeds the limit of
             // three.
             d.nodes[1].in = 4;
         },
         {"節点表 2 行目 14 番目（節点「2」）: 節点に入る管は 3 本までです"}},
        // Flows given per node: the population, attributes and miscellaneous
        // water are not read, and their count is not asked.
        {"flows given with the tables of derived flows",
         [](data_document& d) {
             // With flows given per node, the population, attribute and miscellaneous tables must
             // be absent. Because they are not read, n_pop of -1 is not reported.
             d.cond.flow_given = 1;
             d.dom.n_pop = -1;
         },
         {"人口別時間係数: 流量区分が 1（節点流量を与える）なので、この区分の 2 行は書けません",
          "節点属性: 流量区分が 1 なので、この区分の 3 行は書けません",
          "雑給水の種別: 流量区分が 1 か雑給水種別数が 0 なので、この区分の 4 行は書けません"}},
        {"flows derived with flows per case",
         [](data_document& d) { d.cond.flow_given = 0; },
         {"ケース別流量: 流量区分が 0 なので、この区分の 3 行は書けません"}},
        {"diameters given with the design tables",
         [](data_document& d) { d.cond.diam_given = 1; },
         {"口径範囲の下限: 口径区分が 0 でない（口径を与える）ので、この区分の 8 行は書けません"}},
        {"no category with its tables",
         [](data_document& d) { d.cond.n_misc = 0; },
         {"雑給水の種別: 流量区分が 1 か雑給水種別数が 0 なので、この区分の 4 行は書けません"}},
        {"no points with a point",
         [](data_document& d) { d.cond.n_press = 0; },
         {"加減圧点: 加減圧点数は 0 ですが、表は 1 行です"}},
        // No case at all: every table of cases has too many rows.
        {"no case",
         [](data_document& d) { d.cond.n_case = 0; },
         {"表題・ケース名: ケース数は 0 ですが、表は 2 行です",
          "仮口径: ケース数は 0 ですが、表は 2 行です",
          "仮動水勾配: ケース数は 0 ですが、表は 2 行です",
          "ケース別流量 1 行目（節点「1」）: 流量はケースごとに 0 個必要ですが、2 個です",
          "ケース別流量 2 行目（節点「2」）: 流量はケースごとに 0 個必要ですが、2 個です",
          "ケース別流量 3 行目（節点「3」）: 流量はケースごとに 0 個必要ですが、2 個です",
          "設計水圧 1 行目 1 番目: ケース 1 はありません（ケースは 1〜0）"}},
        {"every table a row short",
         [](data_document& d) {
             // The node table keeps three rows, so each per-node table is measured against 節点数 3
             // and found at 2.
             d.population.pop_back();
             d.case_names.pop_back();
             d.pipe_types.pop_back();
             d.diameters.pop_back();
             for (auto* v : {&d.sizing.lo, &d.sizing.hi, &d.sizing.prov_diam, &d.sizing.prov_grad})
                 v->pop_back();
             d.attributes.pop_back();
             d.case_flows.pop_back();
             d.misc_categories.pop_back();
             d.misc_counts.pop_back();
             d.pressure_points.pop_back();
         },
         {"人口別時間係数: 人口表の行数は 2 ですが、表は 1 行です",
          "表題・ケース名: ケース数は 2 ですが、表は 1 行です",
          "管種名: 管種数は 2 ですが、表は 1 行です",
          "標準口径・単価: 口径数は 2 ですが、表は 1 行です",
          "口径範囲の下限: 口径数は 2 ですが、表は 1 行です",
          "口径範囲の上限: 口径数は 2 ですが、表は 1 行です",
          "仮口径: ケース数は 2 ですが、表は 1 行です",
          "仮動水勾配: ケース数は 2 ですが、表は 1 行です",
          "節点属性: 節点数は 3 ですが、表は 2 行です",
          "ケース別流量: 節点数は 3 ですが、表は 2 行です",
          "雑給水の種別: 雑給水種別数は 1 ですが、表は 0 行です",
          "雑給水の数: 節点数は 3 ですが、表は 2 行です",
          "加減圧点: 加減圧点数は 1 ですが、表は 0 行です"}},
        {"rows with a value too many or too few",
         [](data_document& d) {
             // Prices are counted per row against 1 + n_ptype = 3: this row has 4 and the next 2.
             d.diameters[0].price.push_back(1);
             d.diameters[1].price.pop_back();
             d.case_flows[1].flow.pop_back();
             d.misc_counts[2].count.push_back(3);
         },
         {"標準口径・単価 1 行目: 単価は管種なしと管種ごとに 3 個必要ですが、4 個です",
          "標準口径・単価 2 行目: 単価は管種なしと管種ごとに 3 個必要ですが、2 個です",
          "ケース別流量 2 行目（節点「2」）: 流量はケースごとに 2 個必要ですが、1 個です",
          "雑給水の数 3 行目（節点「3」）: 数は雑給水の種別ごとに 1 個必要ですが、2 個です"}},
    };
    expect_problems(cases);
}

// What the format holds at most, and one more.
TEST(CheckDocument, LimitsOfTheFormat) {
    // Adds pipeless nodes named N3, N4, … until the node table holds n rows. 400 is accepted and
    // 401 is one too many.
    auto grow = [](data_document& d, size_t n) {
        for (size_t i = d.nodes.size(); i < n; ++i) add_node(d, "N" + std::to_string(i), "", 0);
    };
    const broken cases[] = {
        {"400 nodes", [&](data_document& d) { grow(d, 400); }, {}},
        {"401 nodes",
         [&](data_document& d) { grow(d, 401); },
         {"節点表: 節点は 400 までです（401 あります）"}},
        {"500 loops", [](data_document& d) { d.loops.assign(500, {"1"}); }, {}},
        {"501 loops",
         [](data_document& d) { d.loops.assign(501, {"1"}); },
         {"管網: 管網と路線は合わせて 500 までです",
          "管網: 管網の欄（節点名と区切りと E）は 1000 までです（1002 あります）"}},
        {"1000 fields of the loop list", [](data_document& d) { d.loops[0].resize(999, "2"); }, {}},
        {"1001 fields of the loop list",
         [](data_document& d) { d.loops[0].resize(1000, "2"); },
         {"管網: 管網の欄（節点名と区切りと E）は 1000 までです（1001 あります）"}},
        {"three pipes in and out",
         [](data_document& d) { d.nodes[1].in = d.nodes[1].out = 3; },
         {}},
        // With pipe types the counts stand in columns 14 and 15.
        {"four pipes in and out",
         [](data_document& d) { d.nodes[1].in = d.nodes[1].out = 4; },
         {"節点表 2 行目 14 番目（節点「2」）: 節点に入る管は 3 本までです",
          "節点表 2 行目 15 番目（節点「2」）: 節点から出る管は 3 本までです"}},
        {"three pipes into a node",
         [](data_document& d) {
             // Node 3 already receives 2→3. Pipes from 4 and from 5 (in slot 1) bring it to three,
             // the most allowed; a diameter of 1 still counts as a pipe.
             add_node(d, "4", "3", 1);
             add_node(d, "5", "3", 100, 1);
         },
         {}},
        {"four pipes into a node",
         [](data_document& d) {
             // A fourth pipe into node 3 gives one problem, listing all four pipes in the order
             // their source rows stand.
             add_node(d, "4", "3", 1);
             add_node(d, "5", "3", 100);
             add_node(d, "6", "3", 100, 1);
         },
         {"節点表（節点「3」）: 節点「3」に入る管が 4 本あります（3 本まで）: "
          "2→3、4→3、5→3、6→3"}},
        // A slot without a diameter or without a node is no pipe.
        {"slots that are no pipes",
         [](data_document& d) {
             // Three slots of diameter 0 toward node 3 and four with a diameter but no successor
             // add no pipe, so node 3 keeps one pipe in.
             for (const char* n : {"4", "5", "6"}) add_node(d, n, "3", 0);
             for (const char* n : {"7", "8", "9", "10"}) add_node(d, n, "", 100);
         },
         {}},
        {"20 cases when the diameters are designed",
         [](data_document& d) { set_cases(d, 20); },
         {}},
        {"21 cases when the diameters are designed",
         [](data_document& d) { set_cases(d, 21); },
         {"計算条件 2 1 行目 4 番目: 口径を計算で決めるときのケース数は 20 までです"}},
        {"21 cases when the diameters are given",
         [](data_document& d) {
             // With diameters given, the sizing tables must be absent, so they are cleared. The
             // 20-case limit then no longer applies.
             set_cases(d, 21);
             d.cond.diam_given = 1;
             d.sizing = {};
         },
         {}},
    };
    expect_problems(cases);
}

// The pipes into a node beyond three are shown at the last of them.
TEST(CheckDocument, TooManyPipesIntoANodeAreShownAtTheLast) {
    // Node 2 already receives 1→2; three more make four. The single problem points at the last
    // pipe, 6→2.
    data_document d = full_document();
    for (const char* n : {"4", "5", "6"}) add_node(d, n, "2", 100);
    const auto problems = check_document(d);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].node, "2");
    EXPECT_EQ(problems[0].pipe_from, "6");
    EXPECT_EQ(problems[0].pipe_to, "2");
}

// Names and places that the file's markers or its node table forbid.
TEST(CheckDocument, NamesAndPlaces) {
    const broken cases[] = {
        {"the end row renamed",
         [](data_document& d) { d.node_end.name = "F"; },
         {"節点表 4 行目 1 番目: 節点表の最後の行の名前は E です"}},
        {"loops empty, with an empty name, with E",
         [](data_document& d) {
             // An empty loop has no node. Inside a loop, an empty name would act as the separator
             // and E as the end marker, so both are refused.
             d.loops.push_back({});
             d.loops.push_back({"", "E"});
         },
         {"管網 2 行目: 節点のない管網は書けません",
          "管網 3 行目 1 番目: 空の節点名は管網の区切りになるので使えません",
          "管網 3 行目 2 番目（節点「E」）: 節点名 E は管網の終わりの印なので使えません"}},
        // The row of E is not read further: its place is not asked.
        {"places of E, of no node, twice, too far",
         [](data_document& d) {
             // The E row is refused as a name and not read further, so its NaN x is never
             // reported. "4" is not in the node table. The second "2" is the duplicate. 2e15
             // exceeds the 1e15 limit on each axis.
             d.coordinates = {{"E", {k_nan, 0}},
                              {"4", {0, 0}},
                              {"2", {1, 2}},
                              {"2", {3, 4}},
                              {"3", {2e15, -2e15}}};
         },
         {"節点座標 1 行目 1 番目（節点「E」）: 節点名 E は座標の終わりの印なので使えません",
          "節点座標 2 行目 1 番目（節点「4」）: 節点「4」は節点表にありません",
          "節点座標 4 行目 1 番目（節点「2」）: 節点「2」が2回あります",
          "節点座標 5 行目 2 番目（節点「3」）: x が大きすぎます（座標は絶対値 1e15 m まで）",
          "節点座標 5 行目 3 番目（節点「3」）: y が大きすぎます（座標は絶対値 1e15 m まで）"}},
        {"design pressures of cases not there, twice, not a number",
         [](data_document& d) {
             // Cases 0 and 3 fall outside 1..2. The NaN head is reported at column 2, and the
             // later {2, 20} is still reported as a second case 2.
             d.pressure.min_head = {{0, 10}, {3, 10}, {2, k_nan}, {2, 20}};
         },
         {"設計水圧 1 行目 1 番目: ケース 0 はありません（ケースは 1〜2）",
          "設計水圧 2 行目 1 番目: ケース 3 はありません（ケースは 1〜2）",
          "設計水圧 3 行目 2 番目: 数値でない値（無限大など）は書けません",
          "設計水圧 4 行目 1 番目: ケース 2 が2回あります"}},
        {"exempt nodes of E, of no node, twice",
         [](data_document& d) {
             // Unlike coordinates, an exempt E is reported only as absent from the node table. The
             // later "1" is the duplicate.
             d.pressure.exempt = {"1", "E", "9", "1"};
         },
         {"設計水圧対象外 2 行目 1 番目（節点「E」）: 節点「E」は節点表にありません",
          "設計水圧対象外 3 行目 1 番目（節点「9」）: 節点「9」は節点表にありません",
          "設計水圧対象外 4 行目 1 番目（節点「1」）: 節点「1」が2回あります"}},
    };
    expect_problems(cases);
}

// A text with a quote can stand only where it needs no quotes: with a
// comma or a space or tab at either end it cannot be written.
TEST(CheckDocument, TextsThatCannotStandAsAField) {
    // Each case sets only the title and expects either nothing or one problem at its cell.
    const struct {
        const char* title;
        const char* fault;  // empty: the title can be written
    } cases[] = {
        {"町\xff", "文字として読めないバイトを含んでいます"},
        {"町\x1A", "改行や 0x1A の文字は書けません"},
        {"町\r", ""},
        {"a\"b", ""},
        {"a,b", ""},
        {" a b\t", ""},
        {"a\"b,", "引用符（\"）とコンマや前後の空白を一緒に含む文字列は書けません"},
        {" a\"b", "引用符（\"）とコンマや前後の空白を一緒に含む文字列は書けません"},
        {"\ta\"b", "引用符（\"）とコンマや前後の空白を一緒に含む文字列は書けません"},
        {"a\"b ", "引用符（\"）とコンマや前後の空白を一緒に含む文字列は書けません"},
        {"a\"b\t", "引用符（\"）とコンマや前後の空白を一緒に含む文字列は書けません"},
    };
    for (const auto& c : cases) {
        data_document d = full_document();
        d.title = c.title;
        std::vector<std::string> want;
        // An empty fault string means the title must pass with no problem at all.
        if (*c.fault)
            want.push_back("表題・ケース名 1 行目 1 番目: 「" + std::string(c.title) +
                           "」: " + c.fault);
        EXPECT_EQ(problem_lines(d), want) << c.title;
    }
}

}  // namespace
}  // namespace kanmo
