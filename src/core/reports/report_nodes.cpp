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
    sheet_title_block(st, " ［節 点 デ - タ］ ",
                      "節点名     動水頭      地盤高     有効水頭      静水圧  ",
                      asterisks(55) + " ",
                      "              (m)         (m)         (m)          (m)  ");
}

std::string node_row(const std::string& name, float head, float ground, float effective,
                     float pressure) {
    return pad_text(5, name) + blanks(3) + fmt_right("####0.##0", head) + blanks(3) +
           fmt_right("####0.##0", ground) + blanks(3) + fmt_right("####0.##0", effective) +
           blanks(3) + fmt_right("#####0.##0", pressure);
}

}  // namespace

void report_nodes(run_state& st) {
    const long long nodes = as_index(st.node_count);
    // The first loop position that ends at each name.
    std::unordered_map<std::string_view, std::pair<int, long long>> first_end;
    for (int L = 1; L <= st.loop_count; ++L) {
        const long long pipes = as_index(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j) first_end.try_emplace(st.lp_to(L, j), L, j);
    }
    for (long long k = 1; k <= nodes; ++k) {
        if (st.sheet_lines == 0) node_title_block(st);

        const std::string& label = st.node_label(k);
        bool found = false;
        if (k == 1 && st.lp_from(1, 1) == label) {
            // The supply node: the start side of the first pipe of loop 1.
            const float head = st.lp_head_s(1, 1);
            mesout_print_at(st, 10,
                            node_row(st.lp_from(1, 1), head, st.node_gh(1), head - st.node_gh(1),
                                     st.lp_stat_s(1, 1) - st.lp_gh_s(1, 1)));
            found = true;
        }
        if (!found) {
            auto e = first_end.find(label);
            if (e != first_end.end()) {
                const auto [L, j] = e->second;
                const float head = st.lp_head_e(L, j);
                const float ground = st.lp_gh_e(L, j);
                mesout_print_at(st, 10,
                                node_row(st.lp_to(L, j), head, ground, head - ground,
                                         st.lp_stat_e(L, j) - ground));
            }
        }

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
