// Node attributes and case flows.  The stage first lists the loops in the log,
// then reads one or both node tables, one row per node in node-table order:
//
// Node-attribute table (data file section 16, when flow_given is not 1),
// 6 fields per node:
//   node_label, pop_now, pop_future, hydrant_q (m3/day), node_gh (m), node_case
// Case-flow table (section 17, when flow_given is not 0), 2 + n_case fields:
//   node_label, node_gh (m), case_demand 1..n_case (L/s)
//
// The name of each row replaces the node's label without any comparison.
// When both tables are read, node_gh keeps the case-flow table's value.
#include "app/run.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "network/network_common.h"
#include "output/progress_log.h"
#include "output/run_prompts.h"

namespace kanmo {

namespace {

// The loops in walking order, their first node again at the end of a closed
// loop; 20 loops to a page.
void list_loops(run_state& st) {
    const long long lc = st.loop_count;
    for (long long L = 1; L <= lc; ++L) {
        if (st.echo_lines == 0) {
            mesout_line(st, "     管網構成");
            mesout_blank(st);
        }
        st.echo_lines += 1;
        const long long pipes = upto(st.loop_pipes(L));
        mesout_clear_buf(st);
        std::string& b = st.line_buf;
        b += "       ";
        for (long long j = 1; j <= pipes; ++j) b += pad_text(5, st.lp_from(L, j));
        b += pad_text(5, st.lp_to(L, pipes));
        mesout_line(st, b);
        if (L < lc && st.echo_lines == 20) {
            st.echo_lines = 0;
            mesout_blank(st);
            ask_continue(st);
        }
    }
    st.echo_lines = 0;
    mesout_blank(st);
    ask_continue(st);
}

// After 20 rows of a page: two empty lines and the continue question.
void end_of_page(run_state& st) {
    if (st.cond.echo_input == 1 && st.echo_lines == 20) {
        st.echo_lines = 0;
        mesout_blank(st);
        mesout_blank(st);
        ask_continue(st);
    }
}

void read_attributes(run_state& st) {
    const bool echo = st.cond.echo_input == 1;
    skip_to_mark(st);
    const long long n = node_rows(st);
    for (long long i = 1; i <= n; ++i) {
        st.node_label(i) = st.in.read_text("a node name");
        st.pop_now(i) = st.in.read_f32("the present population");
        st.pop_future(i) = st.in.read_f32("the future population");
        st.hydrant_q(i) = st.in.read_f32("the hydrant discharge (m3/day)");
        st.node_gh(i) = st.in.read_f32("the ground height (m)");
        st.node_case(i) = st.in.read_f32("the load case of the hydrant");
        st.attr_label(i) = st.node_label(i);
        st.attr_gh(i) = st.node_gh(i);
        if (echo && st.echo_lines == 0)
            mesout_line(st, "  節点        現在    未来   消火栓　  ＧＨ  日数 ");
        st.echo_lines += 1;
        if (echo) {
            mesout_clear_buf(st);
            std::string& b = st.line_buf;
            b += "     " + pad_text(5, st.node_label(i));
            b += fmt_right("#####0.0", st.pop_now(i));
            b += fmt_right("#####0.0", st.pop_future(i));
            b += fmt_right("#####0.0", st.hydrant_q(i));
            b += fmt_right("#####0.0", st.node_gh(i));
            b += "     " + num_text(st.node_case(i));
            mesout_line(st, b);
        }
        end_of_page(st);
    }
    mesout_blank(st);
}

void read_case_flows(run_state& st) {
    const bool echo = st.cond.echo_input == 1;
    const long long cases = st.cond.n_case;
    skip_to_mark(st);
    const long long n = node_rows(st);
    for (long long i = 1; i <= n; ++i) {
        st.node_label(i) = st.in.read_text("a node name");
        st.node_gh(i) = st.in.read_f32("the ground height (m)");
        for (long long m = 1; m <= cases; ++m)
            st.case_demand(i, m) = st.in.read_f32("a node flow (L/s)");
        st.flow_label(i) = st.node_label(i);
    }
    for (long long i = 1; i <= n; ++i) {
        if (echo && st.echo_lines == 0) {
            std::string h = "    節点      ＧＨ  平常時";
            for (long long m = 1; m <= cases - 1; ++m) h += "    火" + fmt_right("0", m);
            mesout_line(st, h);
        }
        st.echo_lines += 1;
        if (echo) {
            mesout_clear_buf(st);
            std::string& b = st.line_buf;
            b += "     " + pad_text(5, st.node_label(i));
            b += fmt_right("####0.#0", st.node_gh(i));
            for (long long m = 1; m <= cases; ++m) b += fmt_right("###0.#0", st.case_demand(i, m));
            mesout_line(st, b);
        }
        end_of_page(st);
    }
    mesout_blank(st);
    mesout_blank(st);
}

}  // namespace

void read_node_attributes(run_state& st) {
    if (st.cond.echo_input != 0) list_loops(st);
    if (st.cond.flow_given != 1) read_attributes(st);
    if (st.cond.flow_given != 0) read_case_flows(st);
    st.echo_lines = 0;
    if (st.cond.echo_input == 1) ask_continue(st);
}

}  // namespace kanmo
