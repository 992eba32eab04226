// Bad data files, one row each: every one ends the run through die_error
// (unless the row says the run goes on), with
//   - the error message as the last message of the run,
//   - the report file, once it was opened, closed and holding every line
//     written before the failure (compared with the same run reported to
//     memory), and no report file when the failure came before it opened,
//   - the batch runner exiting with status 1 and naming the cause on stderr,
//     for a data-file error with its line and field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/file_path.h"
#include "app/run.h"
#include "data/run_state.h"
#include "test_support.h"

namespace kanmo {
namespace {

namespace fs = std::filesystem;
using test::scripted_platform;

// ---- Data files as sections ------------------------------------------------
// A file is a list of sections, each a heading line, the marker and its
// lines (UTF-8, one string per line); rows change a few of them.

using section = std::vector<std::string>;
using data_file = std::vector<section>;

// Flows derived from population, diameters given, one miscellaneous-water
// category, report file, echo with questions.  The network: supply node 1,
// a path 1-A and a closed loop A-B-D-C-A.
const data_file k_base = {
    {"計算条件 その１", "*", "0,3,0,1,50,75,0,1,1,1,0,1"},
    {"計算条件 その２", "*", "0.001,50,45,2,1,0"},
    {"給水条件", "*", "300,1.5,3"},
    {"人口と時間係数", "*", "0,3.0", "1000,2.5", "10000,2.0"},
    {"表題と資料名", "*", "\"テスト水道　配水管網\",平常時,火災時"},
    {"口径と単価", "*", "75,30000", "100,35000", "150,45000"},
    {"節点", "*", "1,A,,,150,0,0,100,0,0,0,1", "A,B,C,,100,100,0,200,150,0,1,2",
     "B,D,,,100,0,0,150,0,0,1,1", "C,D,,,75,0,0,200,0,0,1,1", "D,,,,0,0,0,0,0,0,2,0",
     "E,,,,0,0,0,0,0,0,0,0"},
    {"管網", "*", "1,A", "", "A,B,D,C,A", "E"},
    {"節点属性", "*", "1,0,0,0,40,0", "A,100,50,0,20,0", "B,200,100,0,18,0", "C,150,50,0,15,0",
     "D,300,100,1440,12,2"},
    {"雑給水", "*", "学校,50"},
    {"雑給水数", "*", "1,0", "A,10", "B,0", "C,0", "D,0"},
};
// Designed diameters, two pipe types, both demand tables, a booster pump.
const data_file k_designed = {
    {"計算条件 その１", "*", "2,4,2,0,50,75,0,2,1,1,0,1"},
    {"計算条件 その２", "*", "0.001,50,45,2,0,1"},
    {"給水条件", "*", "250,1.5,2"},
    {"人口と時間係数", "*", "0,3.0", "500,2.5"},
    {"表題と資料名", "*", "\"設計例\",平常時,火災時"},
    {"管種名", "*", "ＤＩＰ,ＶＰ"},
    {"管種の最小口径", "*", "75,50"},
    {"管種の最大口径", "*", "400,150"},
    {"口径と単価", "*", "75,30000,32000,21000", "100,35000,37000,25000", "150,45000,47000,33000",
     "200,55000,57000,0"},
    {"口径範囲の下限", "*", "0,90,125,175"},
    {"口径範囲の上限", "*", "90,125,175,250"},
    {"仮口径", "*", "100,150"},
    {"仮動水勾配", "*", "5,10"},
    {"節点", "*", "1,A,,,150,0,0,100,0,0,1,0,0,0,1", "A,B,C,,1,100,0,200,150,0,1,2,0,1,2",
     "B,D,,,100,0,0,150,0,0,1,0,0,1,1", "C,D,,,1,0,0,200,0,0,2,0,0,1,1",
     "D,,,,0,0,0,0,0,0,0,0,0,2,0", "E,,,,0,0,0,0,0,0,0,0,0,0,0"},
    {"管網", "*", "1,A,B,D", "", "A,C,D,B,A", "E"},
    {"節点属性", "*", "1,0,0,0,40,0", "A,100,50,0,20,0", "B,200,100,0,18,0", "C,150,50,0,15,0",
     "D,300,100,1440,12,2"},
    {"ケース流量", "*", "1,40,0,0", "A,20,1.5,1.5", "B,18,2.0,2.0", "C,15,1.0,1.0",
     "D,12,3.0,20.0"},
    {"加減圧", "*", "B,30"},
};
enum designed_section {
    d_cond1,
    d_cond2,
    d_dom,
    d_pop,
    d_title,
    d_ptype,
    d_ptype_min,
    d_ptype_max,
    d_diam,
    d_lo,
    d_hi,
    d_prov_diam,
    d_prov_grad,
    d_node,
    d_loop,
    d_attr,
    d_case_flow,
    d_points
};

enum base_section {
    s_cond1,
    s_cond2,
    s_dom,
    s_pop,
    s_title,
    s_diam,
    s_node,
    s_loop,
    s_attr,
    s_misc,
    s_misc_count
};

// The sections' names as the causes give them, in the order of each file.
const std::vector<std::string> k_base_names = {
    "計算条件 1", "計算条件 2", "家庭用水量", "人口別時間係数", "表題・ケース名", "標準口径・単価",
    "節点表", "管網", "節点属性", "雑給水の種別", "雑給水の数"};
const std::vector<std::string> k_designed_names = {
    "計算条件 1", "計算条件 2", "家庭用水量", "人口別時間係数", "表題・ケース名", "管種名",
    "管種の最小口径", "管種の最大口径", "標準口径・単価", "口径範囲の下限", "口径範囲の上限",
    "仮口径", "仮動水勾配", "節点表", "管網", "節点属性", "ケース別流量", "加減圧点"};

std::string text_of(const data_file& f) {
    std::string s;
    for (const auto& sec : f)
        for (const auto& line : sec) s += line + "\r\n";
    return s;
}

// The sections before `k`, then the first `lines` lines of section k (its
// heading and marker included): the file ends inside that section.
data_file cut(const data_file& f, size_t k, size_t lines) {
    data_file out(f.begin(), f.begin() + static_cast<long>(k));
    out.push_back(section(f[k].begin(), f[k].begin() + static_cast<long>(lines)));
    return out;
}

// Section k's line i (counting the heading as 0) replaced.
data_file with_line(data_file f, size_t k, size_t i, const std::string& line) {
    f[k][i] = line;
    return f;
}

data_file with_section_lines(data_file f, size_t k, section s) {
    f[k] = std::move(s);
    return f;
}

size_t line_count(const data_file& f) {
    size_t n = 0;
    for (const auto& s : f) n += s.size();
    return n;
}

// ---- The rows ----------------------------------------------------------------

struct bad_row {
    std::string name;
    std::optional<std::string> bytes;  // the data file; none: no file at all
    std::string cause;                 // must appear in the cause on stderr
    bool report_file = true;           // the report file was opened before the end
    run_status status = run_status::failed;
    std::string log_line;       // a line the log must hold, when not empty
    bool block_report = false;  // the report file cannot be created
};

bad_row raw_row(std::string name, std::optional<std::string> bytes, std::string cause,
                bool report_file = true) {
    bad_row r;
    r.name = std::move(name);
    r.bytes = std::move(bytes);
    r.cause = std::move(cause);
    r.report_file = report_file;
    return r;
}

bad_row row(std::string name, const data_file& f, std::string cause, bool report_file = true) {
    return raw_row(std::move(name), test::to_cp932(text_of(f)), std::move(cause), report_file);
}

// The cause of a file that ends where a field is expected: the line after
// the last one, and the section being read.
std::string ends_at(const data_file& f) {
    return "KGA.DAT:" + std::to_string(line_count(f) + 1) + ": 1 項目目: ";
}

bad_row ends_inside(std::string name, size_t k, size_t lines, const data_file& base = k_base) {
    const data_file f = cut(base, k, lines);
    const auto& names = &base == &k_base ? k_base_names : k_designed_names;
    return row(std::move(name), f, ends_at(f) + names[k] + "の", k > s_cond1);
}

// The loop list of the base network with its own lines.
data_file with_loops(data_file f, size_t k, const std::vector<std::string>& lines) {
    section s = {"管網", "*"};
    s.insert(s.end(), lines.begin(), lines.end());
    f[k] = s;
    return f;
}

std::vector<bad_row> bad_rows() {
    std::vector<bad_row> rows;
    rows.push_back(raw_row("missing file", std::nullopt, "KGA.DAT がありません。", false));
    rows.push_back(raw_row("empty file", std::string(),
                           "KGA.DAT:1: 1 項目目: 計算条件 1の区切り記号 * を探すうちにデータファイルが"
                           "終わりました。",
                           false));
    {
        bad_row r = row("no marker at all", {{"計算条件", "0,3,0,1,50,75,0,1,1,1,0,1"}},
                        "KGA.DAT:3: 1 項目目: 計算条件 1の区切り記号 * を探すうちに", false);
        rows.push_back(r);
    }
    rows.push_back(ends_inside("end of file before the first marker", s_cond1, 1));
    rows.push_back(ends_inside("end of file inside the calculation conditions 1", s_cond1, 2));
    rows.push_back(ends_inside("end of file inside the calculation conditions 2", s_cond2, 2));
    rows.push_back(ends_inside("end of file inside the domestic conditions", s_dom, 2));
    rows.push_back(ends_inside("end of file inside the population table", s_pop, 3));
    rows.push_back(ends_inside("end of file inside the title", s_title, 2));
    rows.push_back(ends_inside("end of file inside the pipe-type names", d_ptype, 2, k_designed));
    rows.push_back(
        ends_inside("end of file inside the pipe-type minimum", d_ptype_min, 2, k_designed));
    rows.push_back(
        ends_inside("end of file inside the pipe-type maximum", d_ptype_max, 2, k_designed));
    rows.push_back(ends_inside("end of file inside the diameter table", s_diam, 4));
    rows.push_back(ends_inside("end of file inside the range lower bounds", d_lo, 2, k_designed));
    rows.push_back(ends_inside("end of file inside the range upper bounds", d_hi, 2, k_designed));
    rows.push_back(
        ends_inside("end of file inside the provisional diameters", d_prov_diam, 2, k_designed));
    rows.push_back(
        ends_inside("end of file inside the provisional gradients", d_prov_grad, 2, k_designed));
    rows.push_back(ends_inside("end of file inside the node table", s_node, 5));
    rows.push_back(ends_inside("end of file inside the loop list", s_loop, 4));
    rows.push_back(ends_inside("end of file inside the node attributes", s_attr, 4));
    rows.push_back(ends_inside("end of file inside the case flows", d_case_flow, 4, k_designed));
    rows.push_back(ends_inside("end of file inside the water categories", s_misc, 2));
    rows.push_back(ends_inside("end of file inside the category counts", s_misc_count, 4));
    rows.push_back(
        ends_inside("end of file inside the pressure-change points", d_points, 2, k_designed));
    {
        data_file f = k_base;
        f[s_misc_count].erase(f[s_misc_count].begin() + 1);  // its marker
        rows.push_back(row("a missing marker before the last section", f,
                           ends_at(f) + "雑給水の数の区切り記号 * を探すうちにデータファイルが"
                                        "終わりました。"));
    }
    {
        // The population table's marker is missing: its skip runs on to the
        // title section, whose title is then read as a population.
        data_file f = k_base;
        f[s_pop].erase(f[s_pop].begin() + 1);
        rows.push_back(row("a missing marker shifts the sections", f,
                           "KGA.DAT:16: 1 項目目: 人口別時間係数の給水人口が入るところに "
                           "\"テスト水道　配水管網\" があります。"));
    }
    {
        data_file f = cut(k_base, s_cond2, 3);
        f.back()[2] = "0.001,50,45";  // 3 of the 6 fields
        rows.push_back(row("end of file after half of a section", f,
                           ends_at(f) + "計算条件 2のケース数を読む前にデータファイルが終わりました。"));
    }
    {
        // The file stops right before the second section's marker.
        data_file f = cut(k_base, s_cond2, 1);
        rows.push_back(row("end of file looking for a marker", f,
                           ends_at(f) + "計算条件 2の区切り記号 * を探すうちに"));
    }
    rows.push_back(row("a non-number in a count",
                       with_line(k_base, s_cond1, 2, "0,1O0,0,1,50,75,0,1,1,1,0,1"),
                       "KGA.DAT:3: 2 項目目: 計算条件 1の口径数が入るところに \"1O0\" があります。"
                       "数値として読めません。",
                       false));
    rows.push_back(row("a non-number in a level",
                       with_line(k_base, s_cond2, 2, "0.001,5O,45,2,1,0"),
                       "KGA.DAT:6: 2 項目目: 計算条件 2の高水位 HWL（m）が入るところに \"5O\" "
                       "があります。"));
    rows.push_back(row("a stray quote in a number",
                       with_line(k_base, s_cond2, 2, "0.001,50,\"45,2,1,0"),
                       "KGA.DAT:6: 3 項目目: 計算条件 2の低水位 LWL（m）が入るところに"));
    rows.push_back(row("a count beyond a 32-bit integer",
                       with_line(k_base, s_cond1, 2, "0,3,0,1,50,75,0,1,1,1,0,1e10"),
                       "KGA.DAT:3: 12 項目目: 計算条件 1の結果出力 \"1e10\" は大きすぎます。",
                       false));
    rows.push_back(row("a non-number in the node table",
                       with_line(k_base, s_node, 3, "A,B,C,,100,1OO,0,200,150,0,1,2"),
                       "KGA.DAT:26: 6 項目目: 節点表の口径（mm）が入るところに \"1OO\" があります。"
                       "数値として読めません。"));
    rows.push_back(row("the letter l typed for the digit 1",
                       with_line(k_base, s_node, 3, "A,B,C,,l00,100,0,200,150,0,1,2"),
                       "KGA.DAT:26: 5 項目目: 節点表の口径（mm）が入るところに \"l00\" があります。"
                       "数値として読めません。"));
    rows.push_back(row("a row short of a field before the next heading",
                       with_line(k_base, s_cond2, 2, "0.001,50,45,2,1"),
                       "KGA.DAT:6: 計算条件 2の項目が足りません。6 項目のところ、5 項目で次の区分に"
                       "なりました。"));
    rows.push_back(row("the domestic conditions short of a field",
                       with_section_lines(k_base, s_dom, {"*", "300,1.5"}),
                       "KGA.DAT:8: 家庭用水量の項目が足りません。3 項目のところ、2 項目で次の区分に"
                       "なりました。"));
    rows.push_back(row("a negative n_pop", with_line(k_base, s_dom, 2, "300,1.5,-1"),
                       "KGA.DAT:9: 人口表の行数（家庭用水量の 3 項目目）が負の数 -1 です。"));
    rows.push_back(row("a huge n_pop", with_line(k_base, s_dom, 2, "300,1.5,2000000000"),
                       "人口表の行数（家庭用水量の 3 項目目） 2000000000 は大きすぎます。"));
    {
        // 401 node rows: the node table holds 400.
        section nodes = {"節点", "*", "N1,N2,,,150,0,0,100,0,0,0,1"};
        for (int i = 2; i <= 401; ++i)
            nodes.push_back("N" + std::to_string(i) + ",N" + std::to_string(i + 1) +
                            ",,,100,0,0,100,0,0,1,1");
        nodes.push_back("E,,,,0,0,0,0,0,0,0,0");
        rows.push_back(row("401 node rows", with_section_lines(k_base, s_node, nodes),
                           "節点表の節点が 400 を超えました（401 番目の節点 N401）。"));
    }
    {
        // 1001 names and no "E".
        std::vector<std::string> names;
        for (int i = 0; i < 1001; ++i) names.push_back(i % 2 ? "A" : "B");
        rows.push_back(row("1001 loop fields", with_loops(k_base, s_loop, names),
                           "管網の項目が 1000 を超えました。"));
    }
    {
        // One name, then 500 empty fields: each begins a loop of its own.
        std::vector<std::string> lines = {"A"};
        for (int i = 0; i < 500; ++i) lines.push_back("");
        lines.push_back("E");
        rows.push_back(row("501 loops", with_loops(k_base, s_loop, lines),
                           "管網と路線の数が 500 を超えました。"));
    }
    rows.push_back(row("two empty fields in the loop list",
                       with_loops(k_base, s_loop, {"1,A", "", "", "A,B,D,C,A", "E"}),
                       "KGA.DAT:35: 管網 2 に節点名がありません。空行が 2 つ続いているか、E の直前に"
                       "空行があります。"));
    {
        // 21 designed cases: the provisional tables hold 20.
        data_file f = with_line(k_designed, d_cond2, 2, "0.001,50,45,21,0,1");
        std::string names = "\"設計例\"", diams, grads, flows;
        for (int c = 1; c <= 21; ++c) {
            names += ",ケース" + std::to_string(c);
            diams += std::string(c > 1 ? "," : "") + "100";
            grads += std::string(c > 1 ? "," : "") + "5";
        }
        f = with_line(f, d_title, 2, names);
        f = with_line(f, d_prov_diam, 2, diams);
        f = with_line(f, d_prov_grad, 2, grads);
        rows.push_back(row("21 designed cases", f, "口径を計算で決めるときのケース数は 20 までです。"));
    }
    {
        // Node D is reached by a fourth pipe (from X).
        section nodes = {"節点",
                         "*",
                         "1,A,X,,150,100,0,100,100,0,0,2",
                         "A,B,C,D,100,100,100,200,150,100,1,3",
                         "B,D,,,100,0,0,150,0,0,1,1",
                         "C,D,,,75,0,0,200,0,0,1,1",
                         "X,D,,,75,0,0,200,0,0,1,1",
                         "D,,,,0,0,0,0,0,0,4,0",
                         "E,,,,0,0,0,0,0,0,0,0"};
        data_file f = with_section_lines(k_base, s_node, nodes);
        f[s_attr].push_back("X,0,0,0,30,0");
        std::swap(f[s_attr][6], f[s_attr][7]);  // node-table order: X before D
        f[s_misc_count].insert(f[s_misc_count].end() - 1, "X,0");
        rows.push_back(row("a fourth pipe into a node", f,
                           "節点 D に 4 本以上の管が入ります（A → D、B → D、C → D、X → D）。1 つの"
                           "節点に入る管は 3 本までです。"));
        // The same node with the count of three it should have: the pipes
        // written into it still name the mistake.
        f = with_line(f, s_node, 7, "D,,,,0,0,0,0,0,0,3,0");
        rows.push_back(row("a fourth pipe into a node counted as three", f,
                           "節点 D に 4 本以上の管が入ります（A → D、B → D、C → D、X → D）。"));
    }
    {
        bad_row r = row("a loop pipe missing from the node table",
                        with_loops(k_base, s_loop, {"1,A", "", "A,B,D,C,A", "", "A,D", "E"}),
                        "管網 3 の管（節点 A → D）が節点表にありません。接続の検査で「接続管路は"
                        "有りません」と警告した管です。");
        r.log_line = "      A       -     D       の接続管路は有りません";
        rows.push_back(r);
    }
    rows.push_back(row("a zero diameter on a loop pipe",
                       with_line(k_base, s_node, 4, "B,D,,,0,0,0,150,0,0,1,1"),
                       "管網 2 の管（節点 B → D）の口径が 0 です。"));
    rows.push_back(row("a node row with five outgoing pipes",
                       with_line(k_base, s_node, 4, "B,D,,,100,0,0,150,0,0,1,5"),
                       "節点 B の 出 が 5 です。1 つの節点から出る管は 3 本まで（出 は 0〜3）です。"));
    rows.push_back(row("a zero provisional gradient",
                       with_line(k_designed, d_prov_grad, 2, "0,10"), "を計算できません（0 での割り算か、"));
    {
        // X draws water but no pipe brings it any: a second source.
        section nodes = k_base[s_node];
        nodes.insert(nodes.end() - 1, "X,D,,,75,0,0,100,0,0,0,1");
        data_file f = with_section_lines(k_base, s_node, nodes);
        f = with_line(f, s_node, 6, "D,,,,0,0,0,0,0,0,3,0");
        f[s_attr].push_back("X,100,0,0,30,0");
        f[s_misc_count].push_back("X,0");
        rows.push_back(row("a network that cannot drain to node 1", f,
                           "節点 X の水が起点の節点 1 まで届きません。その節点の設計流量を送れません。"));
    }
    rows.push_back(row("people at the supply node", with_line(k_base, s_attr, 2, "1,100,0,0,40,0"),
                       "節点 1 の水が起点の節点 1 まで届きません。"));
    rows.push_back(row("a loop that cannot converge",
                       with_line(k_base, s_cond2, 2, "0.00001,50,45,2,1,0"),
                       "の計算が収束しません（最後の損失水頭の合計"));
    rows.push_back(row("a negative n_case", with_line(k_base, s_cond2, 2, "0.001,50,45,-2,1,0"),
                       "ケース数（計算条件 2 の 4 項目目）が負の数 -2 です。"));
    rows.push_back(row("a negative n_diam",
                       with_line(k_base, s_cond1, 2, "0,-3,0,1,50,75,0,1,1,1,0,1"),
                       "口径数（計算条件 1 の 2 項目目）が負の数 -3 です。"));
    rows.push_back(row("a huge n_case",
                       with_line(k_base, s_cond2, 2, "0.001,50,45,2000000000,1,0"),
                       "ケース数（計算条件 2 の 4 項目目） 2000000000 は大きすぎます。"));
    rows.push_back(row("a huge n_diam",
                       with_line(k_base, s_cond1, 2, "0,99999999,0,1,50,75,0,1,1,1,0,1"),
                       "口径数（計算条件 1 の 2 項目目） 99999999 は大きすぎます。"));
    rows.push_back(row("a huge price table",
                       with_line(k_base, s_cond1, 2, "3000,3000,0,1,50,75,0,1,1,1,0,1"),
                       "口径数（計算条件 1 の 2 項目目） 3000 は大きすぎます。"));
    {
        // 0x81 0x20 is no character of the Japanese code page.
        std::string bytes = test::to_cp932(text_of(k_base));
        const size_t at = bytes.find("0.001");
        bytes.replace(at, 5, std::string("0.0\x81\x20", 5));
        rows.push_back(raw_row("bytes that are not CP932", bytes,
                               "KGA.DAT:6: この行に Shift_JIS（CP932）の文字として正しくないバイトが"
                               "あります。"));
    }
    {
        bad_row r = row("an unwritable report folder", k_base, "を作れません（書き込めないフォルダか",
                        false);
        r.block_report = true;
        rows.push_back(r);
    }
    return rows;
}

// ---- Running a row -----------------------------------------------------------

struct cli_result {
    int status = -1;
    std::string err;
};

[[maybe_unused]] cli_result run_cli(const std::string& dir) {
    const std::string cmd = "cd '" + dir +
                            "' && '" KANMO_CLI
                            "' --yes --fixed-time 12:00:00 </dev/null >stdout.txt 2>stderr.txt";
    const int rc = std::system(cmd.c_str());
    cli_result r;
    r.status = test::exit_status(rc);
    r.err = test::read_file(dir + "/stderr.txt");
    return r;
}

// A folder holding the row's data file as KGA.DAT, and a folder named like
// the report file when the report file must fail to open (a folder cannot
// be opened as a file, not even by root).
std::string prepare(const bad_row& r, const std::string& tag) {
    const std::string dir = test::make_temp_dir(tag);
    if (r.bytes) test::write_file(dir + "/KGA.DAT", *r.bytes);
    if (r.block_report) fs::create_directory(file_path(dir + "/出力結果.txt"));
    return dir;
}

TEST(BadInput, EveryRowEndsThroughDieError) {
    for (const bad_row& r : bad_rows()) {
        SCOPED_TRACE(r.name);
        const std::string dir = prepare(r, "bad");
        const std::string report = dir + "/出力結果.txt";

        // The run with its report in memory: what the run wrote before the end.
        scripted_platform mem;
        run_options mo;
        mo.data_file = dir + "/KGA.DAT";
        mo.report_file = dir + "/memory-run-report.txt";
        run_state ms(mem, mo);
        const run_outcome mr = run_calc(ms);

        // The same run reporting to the file.
        scripted_platform p;
        p.use_files = true;
        run_options o;
        o.data_file = dir + "/KGA.DAT";
        o.report_file = report;
        run_state st(p, o);
        const run_outcome out = run_calc(st);

        EXPECT_EQ(out.status, r.status) << out.cause;
        if (!r.block_report) {
            EXPECT_EQ(mr.status, out.status) << mr.cause;
        }
        EXPECT_NE(out.cause.find(r.cause), std::string::npos) << out.cause;
        ASSERT_FALSE(p.prompts.empty());
        const std::string last = r.status == run_status::failed
                                     ? "エラーが起こったため水理計算を終了します。"
                                     : "水理計算を終了します。";
        EXPECT_EQ(p.prompts.back(), last);
        EXPECT_EQ(std::count(p.prompts.begin(), p.prompts.end(), p.prompts.back()), 1);
        if (!r.log_line.empty()) {
            EXPECT_NE(std::find(p.all_lines.begin(), p.all_lines.end(), r.log_line),
                      p.all_lines.end());
        }

        if (r.block_report) {
            EXPECT_TRUE(fs::is_directory(file_path(report)));
        } else if (r.report_file) {
            EXPECT_TRUE(mem.report_opened && mem.report_closed);
            std::string expected;
            for (const auto& line : mem.report) expected += test::to_cp932(line) + "\r\n";
            ASSERT_TRUE(fs::exists(file_path(report)));
            EXPECT_EQ(test::read_file(report), expected);
        } else {
            EXPECT_FALSE(mem.report_opened);
            EXPECT_FALSE(fs::exists(file_path(report)));
        }

        // The batch runner on the same folder, with the default file names
        // (not in the Windows build: see KANMO_SKIP_WITHOUT_POSIX_SHELL).
#ifndef _WIN32
        if (!r.block_report) fs::remove(file_path(report));
        const cli_result c = run_cli(dir);
        EXPECT_EQ(c.status, r.status == run_status::failed ? 1 : 0) << c.err;
        if (r.status == run_status::failed) {
            EXPECT_NE(c.err.find("kanmo-cli: error: "), std::string::npos) << c.err;
            EXPECT_NE(c.err.find(r.cause), std::string::npos) << c.err;
        }
#endif
    }
}

}  // namespace
}  // namespace kanmo
