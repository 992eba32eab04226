// Miscellaneous water and pressure-change points; closes the network input
// with the summary of the node, loop and section counts.
//
// When flow_given is not 1 and n_misc > 0:
//   categories (data file section 18), n_misc rows of 2 fields:
//     misc_name, misc_unit (L/day per counted unit)
//   counts per node (section 19), node_count rows of 1 + n_misc fields:
//     node_label, misc_count 1..n_misc
// When n_press > 0:
//   pressure-change points (section 20), n_press rows of 2 fields:
//     pchg_name, pchg_head (m; > 0 booster pump, < 0 reducing valve)
#include <cmath>

#include "app/run.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "network/network_common.h"
#include "output/progress_log.h"
#include "output/run_prompts.h"

namespace kanmo {

namespace {

void read_categories(run_state& st) {
    const long long nm = st.cond.n_misc;
    skip_to_mark(st);
    for (long long k = 1; k <= nm; ++k) {
        st.misc_name(k) = st.in.read_text("a miscellaneous-water category name");
        st.misc_unit(k) = st.in.read_f32("the unit quantity of the category (L/day)");
    }
    if (st.cond.echo_input == 0) return;
    for (long long k = 1; k <= nm; ++k)
        mesout_line(st, "  " + pad_text_b(10, st.misc_name(k)) + "  " +
                            fmt_right("##0,##0", st.misc_unit(k)));
    mesout_line(st, " ");
    ask_continue(st);
}

void read_counts(run_state& st) {
    const bool echo = st.cond.echo_input == 1;
    const long long nm = st.cond.n_misc;
    skip_to_mark(st);
    const long long n = node_rows(st);
    for (long long i = 1; i <= n; ++i) {
        if (echo && st.page_rows == 0) {
            std::string h = "    節点  ";
            for (long long m = 1; m <= nm; ++m) h += fmt_right("####0", m);
            mesout_line(st, h);
            mesout_blank(st);
        }
        st.page_rows += 1;
        st.node_label(i) = st.in.read_text("a node name");
        for (long long m = 1; m <= nm; ++m)
            st.misc_count(i, m) = st.in.read_f32("a count of the category");
        st.count_label(i) = st.node_label(i);
        if (echo) {
            mesout_clear_buf(st);
            std::string& b = st.line_buf;
            b += pad_text(5, st.node_label(i)) + "     ";
            for (long long m = 1; m <= nm; ++m) b += fmt_right("####0", st.misc_count(i, m));
            mesout_line(st, b);
        }
        if (echo && st.page_rows == 20) {
            st.page_rows = 0;
            mesout_blank(st);
            mesout_blank(st);
            ask_continue(st);
        }
    }
    mesout_blank(st);
    st.page_rows = 0;
    if (echo) ask_continue(st);
}

// The water of each category at each node in m3/day, rounded half up to
// 0.01, and the node's sum over the categories.
void compute_misc_water(run_state& st) {
    const long long nm = st.cond.n_misc;
    const long long n = node_rows(st);
    for (long long i = 1; i <= n; ++i)
        for (long long m = 1; m <= nm; ++m) {
            const double q = std::floor(static_cast<double>(st.misc_count(i, m)) *
                                            static_cast<double>(st.misc_unit(m)) / 10.0 +
                                        0.5) /
                             100.0;
            st.misc_qty(i, m) = to_f32(q, "miscellaneous water of node row " + std::to_string(i) +
                                              ", category " + std::to_string(m));
        }
    for (long long i = 1; i <= n; ++i)
        for (long long m = 1; m <= nm; ++m)
            st.misc_total(i) = to_f32(static_cast<double>(st.misc_total(i)) +
                                          static_cast<double>(st.misc_qty(i, m)),
                                      "miscellaneous water total of node row " +
                                          std::to_string(i));
}

}  // namespace

void read_demands_and_points(run_state& st) {
    if (st.cond.flow_given != 1 && st.cond.n_misc > 0) {
        read_categories(st);
        read_counts(st);
        compute_misc_water(st);
    }

    const long long np = st.cond.n_press;
    st.pchg_name.create(np);
    st.pchg_head.create(np);
    if (np > 0) {
        skip_to_mark(st);
        for (long long k = 1; k <= np; ++k) {
            st.pchg_name(k) = st.in.read_text("the node name of a pressure-change point");
            st.pchg_head(k) = st.in.read_f32("the setting of the point (m)");
        }
        if (st.cond.echo_input == 0) return;
        mesout_line(st, "    節点  加減圧  ");
        for (long long k = 1; k <= np; ++k)
            mesout_line(st, pad_text(6, st.pchg_name(k)) + "     " +
                                fmt_right("####0", st.pchg_head(k)));
    }

    mesout_blank(st);
    mesout_line(st, "    節点数      管網数    区間数    ");
    mesout_blank(st);
    mesout_line(st, fmt_right("#########0", st.node_count) +
                        fmt_right("#########0", st.loop_count) +
                        fmt_right("#########0", st.sect_count));
    mesout_blank(st);
    ask_continue(st);
}

}  // namespace kanmo
