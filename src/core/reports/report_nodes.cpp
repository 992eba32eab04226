// 節点データ: one row per node with its hydraulic head, ground height,
// effective head and static pressure, taken from the end of the first loop
// position that reaches the node (the supply node from the start of loop 1).
// 30 rows to a page; every page opens with the title block.
#include <string_view>
#include <unordered_map>
#include <utility>

#include "data/run_state.h"
#include "output/report_sink.h"
#include "reports/report_common.h"
#include "reports/reports.h"

namespace kanmo {

namespace {

void node_title_block(run_state& st) {
    sheet_title_block(st, " ［節 点 デ - タ］ ", std::string(node_table_columns),
                      asterisks(55) + " ", std::string(node_table_units));
}

}  // namespace

const std::string_view node_table_columns =
    "節点名     動水頭      地盤高     有効水頭      静水圧  ";
const std::string_view node_table_units =
    "              (m)         (m)         (m)          (m)  ";

namespace {

// The supply node: the start side of the first pipe of loop 1.
std::optional<node_data> supply_data(const run_state& st, long long k) {
    if (k != 1 || st.lp_from(1, 1) != st.node_label(k)) return std::nullopt;
    const float head = st.lp_head_s(1, 1);
    return node_data{st.lp_from(1, 1), head, st.node_gh(1), head - st.node_gh(1),
                     st.lp_stat_s(1, 1) - st.lp_gh_s(1, 1)};
}

// The end side of loop position (L, j).
node_data end_data(const run_state& st, int L, long long j) {
    const float head = st.lp_head_e(L, j);
    const float ground = st.lp_gh_e(L, j);
    return node_data{st.lp_to(L, j), head, ground, head - ground, st.lp_stat_e(L, j) - ground};
}

}  // namespace

std::optional<node_data> node_data_of(const run_state& st, long long k) {
    if (auto d = supply_data(st, k)) return d;
    const std::string& label = st.node_label(k);
    for (int L = 1; L <= st.loop_count; ++L) {
        const long long pipes = as_index(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j)
            if (st.lp_to(L, j) == label) return end_data(st, L, j);
    }
    return std::nullopt;
}

std::optional<node_data_source> node_data_source_of(const run_state& st, long long k) {
    if (k == 1 && st.lp_from(1, 1) == st.node_label(k)) return node_data_source{1, 1, true};
    const std::string& label = st.node_label(k);
    for (int L = 1; L <= st.loop_count; ++L) {
        const long long pipes = as_index(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j)
            if (st.lp_to(L, j) == label) return node_data_source{L, j, false};
    }
    return std::nullopt;
}

float effective_head_at(const run_state& st, const node_data_source& at) {
    if (at.supply) return st.lp_head_s(1, 1) - st.node_gh(1);
    return end_data(st, at.L, at.j).effective;
}

std::string node_data_row(const node_data& d) {
    static constexpr digit_pattern k_metres{"####0.##0"}, k_pressure{"#####0.##0"};
    return row_start() + pad_text(5, d.name) + blanks(3) + fit(k_metres, d.head) + blanks(3) +
           fit(k_metres, d.ground) + blanks(3) + fit(k_metres, d.effective) + blanks(3) +
           fit(k_pressure, d.pressure);
}

void report_nodes(run_state& st) {
    const long long nodes = as_index(st.node_count);
    // The first loop position that ends at each name: what node_data_of finds
    // for every node, from one walk over the positions.
    std::unordered_map<std::string_view, std::pair<int, long long>> first_end;
    for (int L = 1; L <= st.loop_count; ++L) {
        const long long pipes = as_index(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j) first_end.try_emplace(st.lp_to(L, j), L, j);
    }
    for (long long k = 1; k <= nodes; ++k) {
        if (st.sheet_lines == 0) node_title_block(st);

        std::optional<node_data> d = supply_data(st, k);
        if (!d) {
            auto e = first_end.find(st.node_label(k));
            if (e != first_end.end()) d = end_data(st, e->second.first, e->second.second);
        }
        if (d) mesout_print_at(st, 10, node_data_row(*d));

        // A node without a row still takes its place on the page.
        st.sheet_lines += 1;
        if (st.sheet_lines == 30) {
            st.sheet_lines = 0;
            mesout_newpage(st);
        }
    }
    st.sheet_lines = 0;
    mesout_newpage(st);
}

}  // namespace kanmo
