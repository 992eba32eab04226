// 管路データ: one row per section with its diameter, coefficient, length,
// flow, velocity, gradient and head loss, from the first loop position that
// carries the section.  30 rows to a page.
#include <cmath>

#include "data/run_state.h"
#include "output/report_sink.h"
#include "reports/report_common.h"
#include "reports/reports.h"

namespace kanmo {

namespace {

void pipe_title_block(run_state& st) {
    sheet_title_block(st, " ［管 路 デ - タ］ ", std::string(pipe_table_columns), asterisks(94),
                      std::string(pipe_table_units));
}

}  // namespace

const std::string_view pipe_table_columns =
    "始点     終点     呼び径     流速係数    管路長     流量       流速      "
    "動水勾配    損失水頭 ";
const std::string_view pipe_table_units =
    "                    (mm)      (C)        (m)       (L/s)       (m/s)      "
    "(0/00)         (m)  ";

std::optional<std::pair<int, long long>> pipe_data_position(const run_state& st, long long s) {
    for (int L = 1; L <= st.loop_count; ++L) {
        const long long pipes = as_index(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j)
            if (st.lp_sec(L, j) == static_cast<float>(s)) return std::pair{L, j};
    }
    return std::nullopt;
}

std::string pipe_data_row(const run_state& st, int L, long long j) {
    const float diam_mm = static_cast<float>(static_cast<double>(st.lp_diam(L, j)) * 1000);
    const float grad_pm = static_cast<float>(static_cast<double>(st.lp_grad(L, j)) * 1000);
    const std::string coef =
        small_pipe(st.lp_diam(L, j)) ? blanks(6) : fmt_right("#####0", st.lp_coef(L, j));
    static constexpr digit_pattern k_diameter{"##,##0"}, k_length{"####,##0"},
        k_amount{"####0.##0"};
    return row_start() + pad_text(6, st.lp_from(L, j)) + blanks(3) + pad_text(6, st.lp_to(L, j)) +
           blanks(3) + fit(k_diameter, diam_mm) + blanks(3) + coef + blanks(3) +
           fit(k_length, st.lp_len(L, j)) + blanks(3) + fit(k_amount, st.lp_flow(L, j) * 1000) +
           blanks(3) + fit(k_amount, st.lp_vel(L, j)) + blanks(3) + fit(k_amount, grad_pm) +
           blanks(3) + fit(k_amount, st.lp_loss(L, j));
}

void report_pipes(run_state& st) {
    const long long sections = as_index(st.sect_count);
    // A section on several loops is written once, from the first loop: the
    // position pipe_data_position finds, for every section from one walk.
    const std::vector<loop_pos> first = first_positions(st, sections);
    for (long long s = 1; s <= sections; ++s) {
        if (st.sheet_lines == 0) pipe_title_block(st);
        const loop_pos p = first[static_cast<size_t>(s)];
        if (p.loop != 0) mesout_print_at(st, 10, pipe_data_row(st, p.loop, p.pipe));

        st.sheet_lines += 1;
        if (s != sections && st.sheet_lines == 30) {
            st.sheet_lines = 0;
            mesout_newpage(st);
        }
    }
    st.sheet_lines = 0;
    mesout_newpage(st);
}

}  // namespace kanmo
