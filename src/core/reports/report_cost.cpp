// 概算工事費: the pipe lengths of the network summed by pipe type and standard
// diameter (each section once, in whole metres), priced with the unit prices
// of the diameter table.  The sizing pass shows it on the progress log, the
// check pass writes it to the report; both end with the continue question.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "data/run_state.h"
#include "output/progress_log.h"
#include "output/report_sink.h"
#include "output/run_prompts.h"
#include "reports/report_common.h"
#include "reports/reports.h"

namespace kanmo {

namespace {

// A pipe's diameter in mm matches a standard diameter when the two differ by
// less than this.  The diameter is held in metres as a 32-bit float, so
// 254 mm comes back as 254.0000153 mm; that rounding is far below 0.001 mm.
constexpr double k_diam_match_mm = 0.001;

struct position {
    int L;
    long long j;
};

// The loop positions of every section, in loop and position order.
std::vector<std::vector<position>> positions_by_section(const run_state& st, long long sections) {
    std::vector<std::vector<position>> by(static_cast<size_t>(std::max(sections, 0LL)) + 1);
    for (int L = 1; L <= st.loop_count; ++L) {
        const long long pipes = as_index(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j) {
            const float sec = st.lp_sec(L, j);
            if (!(sec >= 1 && sec <= static_cast<float>(sections))) continue;
            const long long s = static_cast<long long>(sec);
            if (static_cast<float>(s) == sec) by[static_cast<size_t>(s)].push_back({L, j});
        }
    }
    return by;
}

// Adds the length of section s to the first type and standard diameter that
// one of its loop positions matches.  A section whose diameter is not a
// standard one, or whose type name is unknown, adds nothing.
void add_section_length(run_state& st, const std::vector<position>& at, bool with_types) {
    const int t_last = with_types ? st.cond.n_ptype : 0;
    for (const position& p : at) {
        const int L = p.L;
        const long long j = p.j;
        const float diam_mm = static_cast<float>(static_cast<double>(st.lp_diam(L, j)) * 1000);
        for (int t = 0; t <= t_last; ++t) {
            if (with_types && st.ptype_name(t) != st.lp_tname(L, j)) continue;
            for (int d = 1; d <= st.cond.n_diam; ++d) {
                if (!(std::fabs(static_cast<double>(diam_mm) - st.diam(d)) < k_diam_match_mm))
                    continue;
                st.cost_length(t, d) += std::floor(st.lp_len(L, j));
                return;
            }
        }
    }
}

void sum_cost(run_state& st) {
    const bool with_types = st.cond.n_ptype > 0;
    st.cost_length.create(st.cond.n_ptype, st.cond.n_diam);
    st.cost_price.create(st.cond.n_ptype, st.cond.n_diam);
    st.cost_total = 0;

    const long long sections = as_index(st.sect_count);
    const auto by_section = positions_by_section(st, sections);
    for (long long s = 1; s <= sections; ++s)
        add_section_length(st, by_section[static_cast<size_t>(s)], with_types);

    const int t_last = with_types ? st.cond.n_ptype : 0;
    for (int d = 1; d <= st.cond.n_diam; ++d) {
        for (int t = 0; t <= t_last; ++t) {
            float price;
            if (with_types) {
                st.cost_price(t, d) = st.diam_price(d, t);
                price = st.cost_price(t, d);
            } else {
                price = st.diam_price(d, 0);
            }
            st.cost_total = static_cast<float>(st.cost_total +
                                               static_cast<double>(price) * st.cost_length(t, d));
        }
    }
}

// One number of a detail row with the three blanks before it.  A number
// wider than its pattern is never cut: it takes the blanks before it but one,
// so that it still ends in its column, and when it needs more it pushes the
// rest of the row to the right.  A number that fits comes out as fmt_right
// puts it, after the three blanks.
std::string cost_field(std::string_view pattern, float value) {
    const std::string text = fmt_pattern(pattern, value);
    const size_t room = 3 + pattern.size();
    return blanks(text.size() < room ? static_cast<int>(room - text.size()) : 1) + text;
}

// The detail rows: margin blanks, then type, diameter, length, unit price
// and amount.  The amount pattern differs between the log and the report.
std::vector<std::string> detail_rows(const run_state& st, int type_margin, int plain_margin,
                                     const char* type_amount) {
    std::vector<std::string> rows;
    auto amount = [](float price, float length) {
        return static_cast<float>(static_cast<double>(price) * length);
    };
    if (st.cond.n_ptype > 0) {
        for (int t = 0; t <= st.cond.n_ptype; ++t)
            for (int d = 1; d <= st.cond.n_diam; ++d) {
                const float length = st.cost_length(t, d);
                if (!(length > 0)) continue;
                const float price = st.cost_price(t, d);
                rows.push_back(blanks(type_margin) + pad_text(6, st.ptype_name(t)) +
                               cost_field("####0", st.diam(d)) + cost_field("###,##0", length) +
                               cost_field("###,##0", price) +
                               cost_field(type_amount, amount(price, length)));
            }
    } else {
        // The diameter stands at the end of the margin: its last three blanks
        // are the diameter's own.
        for (int d = 1; d <= st.cond.n_diam; ++d) {
            const float length = st.cost_length(0, d);
            if (!(length > 0)) continue;
            const float price = st.diam_price(d, 0);
            rows.push_back(blanks(plain_margin - 3) + cost_field("####0", st.diam(d)) +
                           cost_field("###,##0", length) + cost_field("###,##0", price) +
                           cost_field("##,###,##0", amount(price, length)));
        }
    }
    return rows;
}

void cost_to_report(run_state& st) {
    for (int i = 0; i < 5; ++i) mesout_print_blank(st);
    mesout_print(st,
                 "                                      ********* 概　算　工　事　費 **********"
                 "    事業名  :  " +
                     st.title);
    mesout_print_blank(st);
    mesout_print_blank(st);
    mesout_print(
        st, "              工事費（概算金額）　\\ " + fmt_right("##,###,###,##0", st.cost_total));
    mesout_print_blank(st);
    mesout_print(st, "              ( 工 事 明 細 )  ");
    mesout_print_blank(st);
    mesout_print(st,
                 "                       　 　 　管種    　呼び径   管路長      単価        金額 ");
    const std::string stars = blanks(28) + asterisks(52);
    mesout_print(st, stars);
    mesout_print(
        st, "                                          (mm) 　   (m)      (円/m)        (円)    ");
    mesout_print(st, stars);
    mesout_print_blank(st);
    for (const std::string& row : detail_rows(st, 32, 41, "##,###,##0")) mesout_print(st, row);
    ask_continue(st);
    mesout_newpage(st);
}

void cost_to_log(run_state& st) {
    mesout_line(st,
                "                         ********* 概　算　工　事　費 **********    事業名  :  " +
                    st.title);
    mesout_blank(st);
    mesout_blank(st);
    mesout_line(st,
                "            工事費（概算金額）　\\ " + fmt_right("##,###,###,##0", st.cost_total));
    mesout_blank(st);
    mesout_line(st, "             ( 工 事 明 細　)");
    mesout_blank(st);
    mesout_line(st, "　              　　管種     呼び径   　管路長  　  単価     　  金額 ");
    const std::string stars = blanks(17) + asterisks(53);
    mesout_line(st, stars);
    mesout_line(st, "                            　(mm) 　     (m)    (円/m)         (円)    ");
    mesout_line(st, stars);
    mesout_blank(st);
    for (const std::string& row : detail_rows(st, 20, 29, "###,###,##0")) mesout_line(st, row);
    mesout_blank(st);
    mesout_blank(st);
    ask_continue(st);
}

}  // namespace

float construction_cost(run_state& st) {
    sum_cost(st);
    st.cost_length.release();
    st.cost_price.release();
    return st.cost_total;
}

void report_cost(run_state& st) {
    sum_cost(st);
    if (st.diam_fixed == 0)
        cost_to_log(st);
    else
        cost_to_report(st);
    st.cost_length.release();
    st.cost_price.release();
}

}  // namespace kanmo
