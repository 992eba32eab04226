// 水理計算書 by route: for every loop or open route, a loop-number line, then
// for every pipe position its pipe line and the state of the node at its end
// (hydraulic head, ground height, static head, effective head).  Booster
// pumps and pressure-reducing valves show as device lines with their head.
// With pipe types the table has a 管種 column.  A page holds 16 units (a
// loop-number line or a pipe position); a loop that ends on the fifteenth
// unit closes its page, so that no loop begins on the last unit of a page.
#include <cmath>
#include <string>

#include "data/run_state.h"
#include "output/report_sink.h"
#include "reports/report_common.h"
#include "reports/reports.h"

namespace kanmo {

namespace {

// The table's columns.
constexpr digit_pattern k_level{"####0.##0"};   // 動水位, 地盤高 (m); 流量 (L/s)
constexpr digit_pattern k_metres{"###0.##0"};   // 静水頭, 有効水頭, 勾配, 損失 (m)
constexpr digit_pattern k_velocity{"##0.##0"};  // 流速 (m/s)
constexpr digit_pattern k_size_typed{"####0"}, k_size_typed_small{"#,##0"};
constexpr digit_pattern k_size{"#####0"}, k_size_small{"##,##0"};

struct route_form {
    bool types;
    int pipe_col;  // column of the pipe, device and loop lines
    int node_col;  // column of the node state lines
};

void route_title_block(run_state& st, const route_form& f) {
    st.sheet_page += 1;
    for (int i = 0; i < 5; ++i) mesout_print_blank(st);
    mesout_print_at2(
        st,
        "                                       ********* 水　理　計　算　書 ********** "
        "事業名 : " +
            st.title,
        128, std::string(1, 'P').append(num_text(st.sheet_page)));
    mesout_print(st, blanks(90) + current_case_name(st));
    mesout_print_blank(st);
    if (f.types) {
        const std::string stars = blanks(6) + asterisks(125);
        mesout_print(
            st,
            "      節点番号    管種   口径  延長  係数     流 量   流 速    勾 配    損 失  "
            "逓加損失     動水位     地盤高    静水頭   有効水頭");
        mesout_print(st, stars);
        mesout_print(
            st,
            "      NO - NO            (mm)   (m)   (C)     (L/s)   (m/s)   (0/00)      (m)  "
            "    (m)         (m)        (m)       (m)       (m)");
        mesout_print(st, stars);
    } else {
        const std::string stars = blanks(6) + asterisks(126);
        mesout_print(
            st,
            "      節点番号      口径   延長   係数     流 量    流 速     勾 配     損 失   "
            "逓加損失     動水位     地盤高    静水頭   有効水頭");
        mesout_print(st, stars);
        mesout_print(
            st,
            "      NO - NO       (mm)    (m)    (C)     (L/s)    (m/s)    (0/00)       (m)  "
            "     (m)         (m)        (m)       (m)       (m)");
        mesout_print(st, stars);
    }
    mesout_print_blank(st);
}

void node_state_line(run_state& st, const route_form& f, float head, float ground, float stat,
                     float effective) {
    mesout_print_at(st, static_cast<int16_t>(f.node_col),
                    row_start() + blanks(f.types ? 4 : 9) + fit(k_level, head) + blanks(2) +
                        fit(k_level, ground) + blanks(2) + fit(k_metres, stat) + blanks(2) +
                        fit(k_metres, effective));
}

std::string pipe_line(const run_state& st, const route_form& f, int L, long long j) {
    const float diam_mm = static_cast<float>(static_cast<double>(st.lp_diam(L, j)) * 1000);
    const float grad_pm =
        std::fabs(static_cast<float>(static_cast<double>(st.lp_grad(L, j)) * 1000));
    const double flow_ls = st.lp_flow(L, j) * 1000;
    const bool small = small_pipe(st.lp_diam(L, j));
    const std::string names = pad_text(5, st.lp_from(L, j)) + pad_text(5, st.lp_to(L, j));
    if (f.types) {
        const digit_pattern& size = small ? k_size_typed_small : k_size_typed;
        return row_start() + blanks(2) + names + blanks(2) + pad_text(5, st.lp_tname(L, j)) +
               blanks(1) + fit(size, diam_mm) + blanks(1) + fit(size, st.lp_len(L, j)) + blanks(1) +
               (small ? blanks(5) : fmt_right("####0", st.lp_coef(L, j))) + blanks(1) +
               fit(k_level, flow_ls) + blanks(1) + fit(k_velocity, st.lp_vel(L, j)) + blanks(1) +
               fit(k_metres, grad_pm) + blanks(1) + fit(k_metres, st.lp_loss(L, j)) + blanks(1) +
               fit(k_metres, st.lp_cum_e(L, j));
    }
    const digit_pattern& size = small ? k_size_small : k_size;
    return row_start() + blanks(1) + names + blanks(2) + fit(size, diam_mm) + blanks(1) +
           fit(size, st.lp_len(L, j)) + blanks(1) +
           (small ? blanks(6) : fmt_right("#####0", st.lp_coef(L, j))) + blanks(1) +
           fit(k_level, flow_ls) + blanks(2) + fit(k_velocity, st.lp_vel(L, j)) + blanks(2) +
           fit(k_metres, grad_pm) + blanks(2) + fit(k_metres, st.lp_loss(L, j)) + blanks(2) +
           fit(k_metres, st.lp_cum_e(L, j));
}

std::string device_line(const run_state& st, const route_form& f, int L, long long j) {
    return blanks(f.types ? 2 : 1) + pad_text(5, st.lp_from(L, j)) + pad_text(5, st.lp_to(L, j)) +
           blanks(f.types ? 6 : 5) + st.lp_pchg_label(L, j) + num_text(st.lp_pchg_dh(L, j)) + " m ";
}

}  // namespace

void report_routes(run_state& st) {
    route_form f;
    f.types = st.cond.n_ptype > 0;
    f.pipe_col = f.types ? 5 : 6;
    f.node_col = f.types ? 86 : 82;
    const auto col = [](int c) { return static_cast<int16_t>(c); };

    for (int L = 1; L <= st.loop_count; ++L) {
        const long long pipes = as_index(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j) {
            if ((L == 1 && j == 1) || st.sheet_lines == 0) route_title_block(st, f);

            if (j == 1) {
                mesout_print_at(st, col(f.pipe_col),
                                (f.types ? "  管網 = NO" : " 管網 = NO") + num_text(st.loop_no(L)));
                st.sheet_lines += 1;
            }
            // The start node opens every loop and every page.
            if (j == 1 || st.sheet_lines == 0) {
                const float head = st.lp_head_s(L, j);
                const float ground = st.lp_gh_s(L, j);
                node_state_line(st, f, head, ground, st.lp_stat_s(L, j) - ground, head - ground);
            }

            if (st.lp_pchg(L, j) == 1)
                mesout_print_at(st, col(f.pipe_col), device_line(st, f, L, j));
            else
                mesout_print_at(st, col(f.pipe_col), pipe_line(st, f, L, j));

            const float ground = st.lp_gh_e(L, j);
            const float stat = st.lp_stat_e(L, j) - ground;
            if (st.loop_open(L) == 0 && j == pipes) {
                // A closed loop returns to its first node.
                const float head = st.lp_head_s(L, 1);
                node_state_line(st, f, head, ground, stat, head - ground);
            } else {
                const float head = st.lp_head_e(L, j);
                node_state_line(st, f, head, ground, stat, head - ground);
            }

            if (j == pipes && st.sheet_lines == 14) st.sheet_lines += 1;
            st.sheet_lines += 1;
            if (st.sheet_lines == 16) st.sheet_lines = 0;
            if (st.sheet_lines == 0) mesout_newpage(st);
        }
    }
    st.sheet_page = 0;
    st.sheet_lines = 0;
    mesout_newpage(st);
}

}  // namespace kanmo
