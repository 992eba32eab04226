// 口径検討用: every section with its start and end node, the diameter chosen
// and the effective head at the end node.  The rows are built in every case;
// in the sizing pass they are shown on the progress log (screens of 30 lines
// with three sections side by side, each screen followed by the continue
// question) and written to the report (pages of 34 lines with four sections
// side by side).  After case 1 the log shows the print start time.
#include <algorithm>
#include <string>
#include <vector>

#include "data/run_state.h"
#include "output/progress_log.h"
#include "output/report_sink.h"
#include "output/run_prompts.h"
#include "reports/report_common.h"
#include "reports/reports.h"

namespace kanmo {

namespace {

constexpr long long k_study_capacity = 500;

void build_rows(run_state& st) {
    st.study_from.create(k_study_capacity);
    st.study_to.create(k_study_capacity);
    st.study_dia.create(k_study_capacity);
    st.study_head.create(k_study_capacity);

    const long long sections = as_index(st.sect_count);
    const long long nodes = as_index(st.node_count);
    if (sections > k_study_capacity)
        throw die_error(cause_id::too_many_study_sections, {std::to_string(sections)});

    // Names and diameter: the first node slot (rows in order, slots 1 to 3)
    // that holds the section and the first loop position that carries it.
    // A section on no loop keeps an empty row.  Both are found in one walk
    // over the slots and one over the positions.
    struct place {
        long long a = 0, b = 0;
    };
    std::vector<place> slot_of(static_cast<size_t>(std::max(sections, 0LL) + 1));
    if (sections >= 1)
        for (long long n = 1; n <= nodes; ++n)
            for (long long k = 1; k <= 3; ++k) {
                const long long s = section_number(st.out_sec(n, k), sections);
                if (s != 0 && slot_of[static_cast<size_t>(s)].a == 0)
                    slot_of[static_cast<size_t>(s)] = {n, k};
            }
    const std::vector<loop_pos> pos_of = first_positions(st, sections);
    for (long long s = 1; s <= sections; ++s) {
        const place node = slot_of[static_cast<size_t>(s)];
        const loop_pos pos = pos_of[static_cast<size_t>(s)];
        if (node.a == 0 || pos.loop == 0) continue;
        st.study_from(s) = st.node_name(node.a);
        st.study_to(s) = st.succ_name(node.a, node.b);
        st.study_dia(s) =
            static_cast<float>(static_cast<double>(st.lp_diam(pos.loop, pos.pipe)) * 1000);
    }

    // Effective head at the successor: from the end of a position that runs
    // with the pipe, from the start of one that runs against it; the last
    // position of the section decides (positions in loop order, each
    // section's own rows untouched by the others).
    if (sections < 1) return;
    for (int L = 1; L <= st.loop_count; ++L) {
        const long long pipes = as_index(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j) {
            const long long s = section_number(st.lp_sec(L, j), sections);
            if (s == 0) continue;
            if (st.lp_to(L, j) == st.study_to(s))
                st.study_head(s) = st.lp_head_e(L, j) - st.lp_gh_e(L, j);
            if (st.lp_from(L, j) == st.study_to(s))
                st.study_head(s) = st.lp_head_s(L, j) - st.lp_gh_s(L, j);
        }
    }
}

std::string log_group(const run_state& st, long long s) {
    return "　" + pad_text(5, st.study_from(s)) + " " + pad_text(5, st.study_to(s)) +
           fit("###0", st.study_dia(s)) + " " + fit("###0.0", st.study_head(s));
}

void study_to_log(run_state& st) {
    const long long sections = as_index(st.sect_count);
    mesout_blank(st);
    for (long long p = 0; p <= sections / 90; ++p) {
        for (long long r = 1; r <= 30; ++r) {
            const long long s = r + 90 * p;
            if (st.page_rows == 0) {
                mesout_line(st, " ");
                mesout_line(st, blanks(7) + std::string(14, '-') + current_case_name(st) +
                                    std::string(15, '-'));
                mesout_blank(st);
                mesout_line(st, "   節   点   口径   水頭   節   点  　口径   水頭   節   点   口径   水頭");
            }
            st.page_rows += 1;
            if (s > sections) {
                mesout_blank(st);
                continue;
            }
            std::string line = log_group(st, s);
            if (s + 30 <= sections) line += log_group(st, s + 30);
            if (s + 60 <= sections) line += log_group(st, s + 60);
            mesout_line(st, line);
            if (st.page_rows == 30) {
                st.page_rows = 0;
                mesout_blank(st);
                mesout_blank(st);
                ask_continue(st);
            }
        }
    }
}

std::string report_group(const run_state& st, long long s) {
    return pad_text(5, st.study_from(s)) + blanks(2) + pad_text(5, st.study_to(s)) + blanks(1) +
           fit("####0", st.study_dia(s)) + blanks(2) + fit("###0.#0", st.study_head(s));
}

void study_to_report(run_state& st) {
    const long long sections = as_index(st.sect_count);
    const std::string stars = blanks(6) + asterisks(125);
    st.page_rows = 0;
    for (long long p = 0; p <= sections / 136; ++p) {
        for (long long r = 1; r <= 34; ++r) {
            const long long s = r + 136 * p;
            if (st.page_rows == 0) {
                for (int i = 0; i < 5; ++i) mesout_print_blank(st);
                mesout_print(st,
                             "                                      ********** 口　径　検　討　用 "
                             "********** 事業名 : " +
                                 st.title);
                mesout_print(st, blanks(90) + current_case_name(st));
                mesout_print(st, stars);
                mesout_print(st,
                             "       節    点      口径     水頭     節    点      口径     水頭  "
                             "   節    点      口径     水頭     節    点      口径     水頭");
                mesout_print(st, stars);
            }
            st.page_rows += 1;
            std::string line;
            if (s <= sections) {
                line = blanks(7) + report_group(st, s);
                for (long long more = s + 34; more <= s + 102 && more <= sections; more += 34)
                    line += blanks(5) + report_group(st, more);
            }
            mesout_print(st, line);
        }
        if (st.page_rows == 34) {
            st.page_rows = 0;
            mesout_print_blank(st);
            mesout_newpage(st);
        }
    }
}

}  // namespace

void report_study(run_state& st) {
    build_rows(st);
    if (st.diam_fixed != 0) return;

    study_to_log(st);
    study_to_report(st);

    if (st.case_no == 1) {
        mesout_blank(st);
        mesout_blank(st);
        mesout_line(st, "            印刷開始時間  =  " + st.plat.time_text());
        for (int i = 0; i < 15; ++i) mesout_blank(st);
        ask_continue(st);
    }
}

}  // namespace kanmo
