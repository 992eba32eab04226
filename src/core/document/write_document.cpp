/*
 * Lays out a data_document as the text of a data file and returns its bytes. write_document first
 * runs check_document, then hands one file_text to the section writers in a fixed order. Each
 * writer appends its heading, captions, marker and rows. The calc_cond fields decide which
 * sections and columns are written: flow_given, diam_given, n_ptype, n_misc and n_press, plus
 * has_coordinates and the pressure lists. file_text holds the whole text in UTF-8 with CRLF line
 * ends, and it aligns every table by CP932 widths. Only at the end does the text get a byte-order
 * mark or get converted to CP932.
 */
#include "document/write_document.h"

#include <algorithm>

#include "data/die_error.h"
#include "document/check_document.h"
#include "document/number_text.h"
#include "input/optional_blocks.h"
#include "output/cp932.h"

namespace kanmo {

namespace {

// Ten values to a line. across breaks per-case and per-type lists at this count, and write_loops
// breaks walks at it. case_captions cuts its captions to it, so they cover only the first line.
constexpr size_t k_values_per_line = 10;

// One field of a row before padding. `right` tells table which side to pad, so numbers line up on
// their last digit and names on their first character.
struct cell {
    std::string text;
    bool right = false;  // numbers stand to the right of their column
};
using table_row = std::vector<cell>;

// Columns on paper: a character takes the columns of its CP932 bytes (a
// kanji two, an ASCII letter or a half-width kana one).
size_t columns_of(const std::string& s) {
    // When the text converts, its CP932 byte count is its width; for example, 交差点北口 takes ten
    // columns. Text with no CP932 form is measured by its UTF-8 bytes instead.
    if (const auto b = utf8_to_cp932(s)) return b->size();
    return s.size();
}

// The empty test comes first, so front() and back() are never taken of an empty string.
bool needs_quotes(const std::string& s) {
    return s.empty() || s == "*" || s.find(',') != std::string::npos || s.front() == ' ' ||
           s.front() == '\t' || s.back() == ' ' || s.back() == '\t';
}

// A name or other text as one field; an empty one is written "" so that it
// can be seen.
cell name_cell(const std::string& s) {
    // The text is wrapped as it stands. The name 店舗,飲食 becomes "店舗,飲食", which counts eleven
    // columns when aligned.
    return {needs_quotes(s) ? "\"" + s + "\"" : s, false};
}
// A successor slot: empty means no pipe, and is left blank.
cell slot_cell(const std::string& s) {
    // Unlike name_cell, an empty slot stays an empty cell rather than "". The node table therefore
    // shows blanks between the commas of unused successors.
    return s.empty() ? cell{} : name_cell(s);
}
cell num(float v) {
    return {float_text(v), true};
}
cell num(double v) {
    return {double_text(v), true};
}
cell num(long long v) {
    return {std::to_string(v), true};
}

// A user's text inside a caption line, where it must not make a field of
// its own: only when it has no comma or quote and is not a marker.
std::string caption_text(const std::string& s, const std::string& otherwise) {
    // A comma, quote or asterisk, or an empty name, gives way to the numbered fallback. For
    // example, the case name 火災,2 in the third place is captioned ケース3.
    if (s.empty() || s.find(',') != std::string::npos || s.find('"') != std::string::npos ||
        s.find('*') != std::string::npos)
        return otherwise;
    return s;
}

class file_text {
public:
    void line(const std::string& s = {}) { text_ += s + "\r\n"; }

    // A section: blank line, heading, optional column captions, the marker.
    void section(int number, const char* name, const std::string& more = {}) {
        // The blank line comes before each heading, so sections are split by one empty line and
        // the file ends without one.
        line();
        line("【" + std::to_string(number) + "】" + name + (more.empty() ? "" : "　" + more));
    }

    // Rows in aligned columns; the captions (when given) stand just above
    // the marker, in the same columns.
    void table(const std::vector<table_row>& rows, const table_row& captions = {},
               const std::string& marker = "*") {
        // A column's width is the widest of its caption and all its cells. Rows may differ in
        // length, so the vector grows to the longest row, and a short row uses only its own
        // leading widths.
        std::vector<size_t> width;
        auto widen = [&](const table_row& r) {
            if (width.size() < r.size()) width.resize(r.size(), 0);
            for (size_t c = 0; c < r.size(); ++c)
                width[c] = std::max(width[c], columns_of(r[c].text));
        };
        widen(captions);
        for (const table_row& r : rows) widen(r);
        auto put = [&](const table_row& r) {
            std::string s;
            for (size_t c = 0; c < r.size(); ++c) {
                // pad cannot underflow, because width[c] is a maximum over this very cell. For
                // example, the caption 人口(人) is eight columns, so 1000 under it gets four blanks
                // in front.
                const size_t pad = width[c] - columns_of(r[c].text);
                const bool last = c + 1 == r.size();
                if (r[c].right)
                    s += std::string(pad, ' ') + r[c].text;
                else
                    s += r[c].text + (last ? "" : std::string(pad, ' '));
                if (!last) s += ", ";
            }
            while (!s.empty() && s.back() == ' ') s.pop_back();
            line(s);
        };
        // Captions stand before the marker, which the file's second line says is passed over, and
        // the rows follow the marker.
        if (!captions.empty()) put(captions);
        line(marker);
        for (const table_row& r : rows) put(r);
    }

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// One value per case or type, on lines of at most ten.
std::vector<table_row> across(const std::vector<cell>& values) {
    // Eleven values give a row of ten and a row of one, and table pads the single value to the
    // first column's width.
    std::vector<table_row> rows;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i % k_values_per_line == 0) rows.emplace_back();
        rows.back().push_back(values[i]);
    }
    return rows;
}
template <class T>
std::vector<table_row> across_numbers(const std::vector<T>& v) {
    std::vector<cell> cells;
    for (T x : v) cells.push_back(num(x));
    return across(cells);
}
// Only the first ten captions are kept, because across puts at most ten values on a line and the
// captions stand over the first line only.
table_row case_captions(const data_document& d) {
    table_row r;
    for (size_t k = 0; k < d.case_names.size(); ++k)
        r.push_back({caption_text(d.case_names[k], "ケース" + std::to_string(k + 1)), true});
    if (r.size() > k_values_per_line) r.resize(k_values_per_line);
    return r;
}

// Sections 1 and 2 hold calc_cond in full. The demand and population tables follow only when
// flow_given is not 1.
void write_conditions(file_text& f, const data_document& d) {
    const calc_cond& c = d.cond;
    f.section(1, doc_section::conditions_1);
    f.table({{num(static_cast<long long>(c.n_ptype)), num(static_cast<long long>(c.n_diam)),
              num(static_cast<long long>(c.flow_given)), num(static_cast<long long>(c.diam_given)),
              num(c.diam_floor), num(c.diam_min), num(static_cast<long long>(c.show_progress)),
              num(static_cast<long long>(c.print_opt)), num(static_cast<long long>(c.stmt_opt)),
              num(static_cast<long long>(c.echo_input)), num(c.piping),
              num(static_cast<long long>(c.rep_to_file))}},
            {{"管種数", true},
             {"口径数", true},
             {"流量区分", true},
             {"口径区分", true},
             {"検討口径(mm)", true},
             {"最小口径(mm)", true},
             {"経過表示", true},
             {"印刷区分", true},
             {"調書", true},
             {"チェック", true},
             {"配管", true},
             {"結果出力", true}});
    f.section(2, doc_section::conditions_2);
    f.table({{num(c.conv_tol), num(c.hwl), num(c.lwl), num(static_cast<long long>(c.n_case)),
              num(static_cast<long long>(c.n_misc)), num(static_cast<long long>(c.n_press))}},
            {{"収束精度(m)", true},
             {"HWL(m)", true},
             {"LWL(m)", true},
             {"ケース数", true},
             {"雑給水種別数", true},
             {"加減圧点数", true}});
    if (c.flow_given == 1) return;
    f.section(3, doc_section::demand);
    f.table({{num(static_cast<long long>(d.dom.unit_supply)), num(d.dom.peak_ratio),
              num(static_cast<long long>(d.dom.n_pop))}},
            {{"1人1日給水量(L)", true}, {"時間係数", true}, {"人口表の行数", true}});
    f.section(4, doc_section::population, "人口の小さい順");
    std::vector<table_row> rows;
    for (const population_row& p : d.population) rows.push_back({num(p.pop), num(p.hour_ratio)});
    f.table(rows, {{"人口(人)", true}, {"時間係数", true}});
}

void write_design_tables(file_text& f, const data_document& d) {
    const calc_cond& c = d.cond;
    f.section(5, doc_section::titles, "表題、ケース1（平常時）、ケース2以降（火災時）");
    std::vector<table_row> rows{{name_cell(d.title)}};
    for (const std::string& n : d.case_names) rows.push_back({name_cell(n)});
    f.table(rows);

    if (c.n_ptype > 0) {
        table_row captions;
        std::vector<cell> names, lo, hi;
        for (size_t t = 0; t < d.pipe_types.size(); ++t) {
            names.push_back(name_cell(d.pipe_types[t].name));
            lo.push_back(num(d.pipe_types[t].dmin));
            hi.push_back(num(d.pipe_types[t].dmax));
        }
        f.section(6, doc_section::ptype_names);
        f.table(across(names));
        f.section(7, doc_section::ptype_dmin, "(mm)　この値を含む");
        f.table(across(lo));
        f.section(8, doc_section::ptype_dmax, "(mm)　この値を含まない");
        f.table(across(hi));
    }

    // The captions are the diameter, a price with no type, and one price per pipe type. A type
    // name that cannot stand in a caption is numbered; VP,HI in the second place becomes 管種2. Each
    // row is the diameter followed by its price list as stored.
    f.section(9, doc_section::diameters, "口径(mm)　単価(円/m)");
    table_row captions{{"口径", true}, {"管種なし", true}};
    for (size_t t = 0; t < d.pipe_types.size(); ++t)
        captions.push_back(
            {caption_text(d.pipe_types[t].name, "管種" + std::to_string(t + 1)), true});
    std::vector<table_row> diam_rows;
    for (const standard_diameter& sd : d.diameters) {
        table_row r{num(sd.diam)};
        for (float p : sd.price) r.push_back(num(p));
        diam_rows.push_back(std::move(r));
    }
    f.table(diam_rows, captions);

    // Sections 10 to 13 are written only when diam_given is 0. The provisional values are one per
    // case, so with eleven cases the eleventh falls on a second line with no caption over it.
    if (c.diam_given != 0) return;
    f.section(10, doc_section::range_lo, "(mm)　この値を含む　標準口径の順");
    f.table(across_numbers(d.sizing.lo));
    f.section(11, doc_section::range_hi, "(mm)　この値を含まない　標準口径の順");
    f.table(across_numbers(d.sizing.hi));
    f.section(12, doc_section::prov_diam, "(mm)　ケースの順");
    f.table(across_numbers(d.sizing.prov_diam), case_captions(d));
    f.section(13, doc_section::prov_grad, "(‰)　ケースの順");
    f.table(across_numbers(d.sizing.prov_grad), case_captions(d));
}

void write_nodes(file_text& f, const data_document& d) {
    // With pipe types, three type columns join both the captions and every row, so the two stay
    // the same length.
    const bool typed = d.cond.n_ptype > 0;
    f.section(14, doc_section::nodes,
              typed ? "口径 1=計算で決める　管種 0=口径で決める　最後は E の行"
                    : "口径 1=計算で決める　最後は E の行");
    table_row captions{{"節点", false}};
    for (int k = 1; k <= 3; ++k) captions.push_back({"後続点" + std::to_string(k), false});
    for (int k = 1; k <= 3; ++k) captions.push_back({"口径" + std::to_string(k), true});
    for (int k = 1; k <= 3; ++k) captions.push_back({"距離" + std::to_string(k), true});
    if (typed)
        for (int k = 1; k <= 3; ++k) captions.push_back({"管種" + std::to_string(k), true});
    captions.push_back({"入", true});
    captions.push_back({"出", true});
    // The closing node_end row keeps its name as it stands and is never quoted. Every other name
    // passes through name_cell.
    auto row_of = [&](const node_table_row& r, bool end) {
        table_row t{end ? cell{r.name, false} : name_cell(r.name)};
        for (int k = 0; k < 3; ++k) t.push_back(slot_cell(r.succ[k]));
        for (int k = 0; k < 3; ++k) t.push_back(num(r.diam[k]));
        for (int k = 0; k < 3; ++k) t.push_back(num(r.len[k]));
        if (typed)
            for (int k = 0; k < 3; ++k) t.push_back(num(r.type[k]));
        t.push_back(num(r.in));
        t.push_back(num(r.out));
        return t;
    };
    std::vector<table_row> rows;
    for (const node_table_row& r : d.nodes) rows.push_back(row_of(r, false));
    rows.push_back(row_of(d.node_end, true));
    f.table(rows, captions);
}

void write_loops(file_text& f, const data_document& d) {
    f.section(15, doc_section::loops,
              "閉じた管網と開いた路線を節点名でたどる　空行で区切る　最後は E");
    // The loop list is aligned by hand rather than by table. Each name slot is as wide as the
    // widest quoted name over all walks, so the slots line up across walks.
    size_t width = 0;
    for (const loop_walk& w : d.loops)
        for (const std::string& n : w) width = std::max(width, columns_of(name_cell(n).text));
    f.line("*");
    for (size_t L = 0; L < d.loops.size(); ++L) {
        if (L > 0) f.line();
        const loop_walk& w = d.loops[L];
        std::string s;
        for (size_t j = 0; j < w.size(); ++j) {
            const std::string t = name_cell(w[j]).text;
            // A line ends after the walk's last name or after every tenth name. A name that ends a
            // line takes no comma.
            const bool line_end = j + 1 == w.size() || (j + 1) % k_values_per_line == 0;
            s += t;
            if (line_end) {
                f.line(s);
                s.clear();
            } else {
                // The comma and blanks put the next name width + 2 columns past this one's start.
                // With 交差点北口 at ten columns, 1 is followed by a comma and ten blanks.
                s += "," + std::string(width - columns_of(t) + 1, ' ');
            }
        }
    }
    f.line("E");
}

void write_node_data(file_text& f, const data_document& d) {
    const calc_cond& c = d.cond;
    // flow_given picks the flow tables. A value of 0 writes only the attributes, 1 writes only the
    // per-case flows, and any other value writes both.
    if (c.flow_given != 1) {
        f.section(16, doc_section::attributes, "節点表の順");
        std::vector<table_row> rows;
        for (const node_attribute_row& a : d.attributes)
            rows.push_back({name_cell(a.name), num(a.pop_now), num(a.pop_future), num(a.hydrant_q),
                            num(a.gh), num(a.hydrant_case)});
        f.table(rows, {{"節点", false},
                       {"現在人口", true},
                       {"将来人口", true},
                       {"消火栓水量(m3/日)", true},
                       {"地盤高(m)", true},
                       {"消火ケース", true}});
    }
    if (c.flow_given != 0) {
        f.section(17, doc_section::case_flows, "(L/s)　節点表の順");
        // These captions are not cut to ten, because each node's flows for all cases stand on a
        // single row.
        table_row captions{{"節点", false}, {"地盤高(m)", true}};
        for (size_t k = 0; k < d.case_names.size(); ++k)
            captions.push_back(
                {caption_text(d.case_names[k], "ケース" + std::to_string(k + 1)), true});
        std::vector<table_row> rows;
        for (const case_flow_row& r : d.case_flows) {
            table_row t{name_cell(r.name), num(r.gh)};
            for (float q : r.flow) t.push_back(num(q));
            rows.push_back(std::move(t));
        }
        f.table(rows, captions);
    }
    // The miscellaneous tables need computed flows and at least one category. Section 19 captions
    // each category by its name, or by its number when the name cannot stand in a caption.
    if (c.flow_given != 1 && c.n_misc > 0) {
        f.section(18, doc_section::misc_categories);
        std::vector<table_row> rows;
        for (const misc_category& m : d.misc_categories)
            rows.push_back({name_cell(m.name), num(m.unit)});
        f.table(rows, {{"名称", false}, {"単位水量(L/日)", true}});
        f.section(19, doc_section::misc_counts, "節点表の順");
        table_row captions{{"節点", false}};
        for (size_t m = 0; m < d.misc_categories.size(); ++m)
            captions.push_back(
                {caption_text(d.misc_categories[m].name, "種別" + std::to_string(m + 1)), true});
        rows.clear();
        for (const misc_count_row& r : d.misc_counts) {
            table_row t{name_cell(r.name)};
            for (float n : r.count) t.push_back(num(n));
            rows.push_back(std::move(t));
        }
        f.table(rows, captions);
    }
    if (c.n_press > 0) {
        f.section(20, doc_section::pressure_points, "正=ブースターポンプ　負=減圧弁");
        std::vector<table_row> rows;
        for (const pressure_point& p : d.pressure_points)
            rows.push_back({name_cell(p.name), num(p.head)});
        f.table(rows, {{"節点", false}, {"加減圧(m)", true}});
    }
}

void write_coordinates(file_text& f, const data_document& d) {
    // This block has no section number. Its marker is * followed by k_coordinates_key, and an E
    // row closes its list.
    if (!d.has_coordinates) return;
    f.line();
    f.line("【" + std::string(doc_section::coordinates) + "】節点の位置(m)　最後は E");
    std::vector<table_row> rows;
    for (const placed_node& p : d.coordinates)
        rows.push_back({name_cell(p.name), num(p.at.x), num(p.at.y)});
    rows.push_back({{"E", false}});
    f.table(rows, {{"節点", false}, {"x(m)", true}, {"y(m)", true}},
            "*" + std::string(k_coordinates_key));
}

void write_design_pressure(file_text& f, const data_document& d) {
    if (!d.pressure.min_head.empty()) {
        f.line();
        f.line("【" + std::string(doc_section::design_pressure) +
               "】ケースごとの最小有効水頭(m)　最後は E");
        std::vector<table_row> rows;
        // Each pressure block is written only when its list has entries. The case number goes out
        // as left-aligned text rather than through num, so it stands left like a name.
        for (const auto& [c, m] : d.pressure.min_head)
            rows.push_back({{std::to_string(c), false}, num(m)});
        rows.push_back({{"E", false}});
        f.table(rows, {{"ケース", false}, {"最小有効水頭(m)", true}},
                "*" + std::string(k_design_pressure_key));
    }
    if (!d.pressure.exempt.empty()) {
        f.line();
        f.line("【" + std::string(doc_section::pressure_exempt) +
               "】水圧を確かめない節点　最後は E");
        std::vector<table_row> rows;
        for (const std::string& n : d.pressure.exempt) rows.push_back({name_cell(n)});
        rows.push_back({{"E", false}});
        f.table(rows, {{"節点", false}}, "*" + std::string(k_pressure_exempt_key));
    }
}

}  // namespace

// If check_document finds any problem, the first one is thrown before any text is built.
std::string write_document(const data_document& doc, document_encoding enc) {
    const std::vector<document_problem> problems = check_document(doc);
    if (!problems.empty())
        throw die_error(cause_id::document_unwritable, {problems.front().where_and_what()});
    file_text f;
    // Two lines precede section 1: a file title and a note that everything before each * is
    // skipped.
    f.line("管路網水理計算データファイル");
    f.line("各区分の見出しと列名は区切りの * の前にあり、計算では読み飛ばされる。");
    write_conditions(f, doc);
    write_design_tables(f, doc);
    write_nodes(f, doc);
    write_loops(f, doc);
    write_node_data(f, doc);
    write_coordinates(f, doc);
    write_design_pressure(f, doc);
    // The UTF-8 form is the text with a byte-order mark in front. The CP932 form converts the
    // whole text at once and throws document_not_cp932 if any character has no CP932 form.
    if (enc == document_encoding::utf8) return "\xEF\xBB\xBF" + f.text();
    const auto bytes = utf8_to_cp932(f.text());
    if (!bytes) throw die_error(cause_id::document_not_cp932);
    return *bytes;
}

}  // namespace kanmo
