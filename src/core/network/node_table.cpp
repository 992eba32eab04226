// Node table (data file section 14), rows of 12 fields, or 15 when the file
// has pipe types (n_ptype > 0), until a row whose name is "E":
//   node_name, succ_name 1..3, succ_diam 1..3 (mm), succ_len 1..3 (m),
//   [succ_type 1..3,] node_in, node_out
// The "E" row is a full row; it is read and echoed but is no node.  The
// table holds 400 nodes: a 401st node row ends the run.
#include "app/run.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "network/network_common.h"
#include "output/progress_log.h"
#include "output/run_prompts.h"

namespace kanmo {

namespace {

constexpr long long k_max_nodes = 400;

// One row of the node section as read from the file.
struct node_row {
    std::string name;
    std::string succ[4];
    float diam[4] = {};
    float len[4] = {};
    float type[4] = {};
    float in = 0;
    float out = 0;
};

// Reads the fields of a row after its name.
void read_row_rest(run_state& st, node_row& r) {
    for (int k = 1; k <= 3; ++k) r.succ[k] = st.in.read_text("a successor node name");
    for (int k = 1; k <= 3; ++k) r.diam[k] = st.in.read_f32("a pipe diameter (mm)");
    for (int k = 1; k <= 3; ++k) r.len[k] = st.in.read_f32("a pipe length (m)");
    if (st.cond.n_ptype > 0)
        for (int k = 1; k <= 3; ++k) r.type[k] = st.in.read_f32("a pipe-type code");
    r.in = st.in.read_f32("the number of incoming pipes");
    r.out = st.in.read_f32("the number of outgoing pipes");
}

node_table_row as_table_row(const node_row& r) {
    node_table_row t;
    t.name = r.name;
    for (int k = 1; k <= 3; ++k) {
        t.succ[k - 1] = r.succ[k];
        t.diam[k - 1] = r.diam[k];
        t.len[k - 1] = r.len[k];
        t.type[k - 1] = r.type[k];
    }
    t.in = r.in;
    t.out = r.out;
    return t;
}

void store_row(run_state& st, long long i, const node_row& r) {
    st.node_name(i) = r.name;
    for (int k = 1; k <= 3; ++k) {
        st.succ_name(i, k) = r.succ[k];
        st.succ_diam(i, k) = r.diam[k];
        st.succ_len(i, k) = r.len[k];
        if (st.cond.n_ptype > 0) st.succ_type(i, k) = r.type[k];
    }
    st.node_in(i) = r.in;
    st.node_out(i) = r.out;
}

// Echo of one row, with the page header before the first row of a page and
// a continue question after 32 rows.
void echo_row(run_state& st, const node_row& r) {
    const bool typed = st.cond.n_ptype > 0;
    if (st.echo_lines == 0) {
        if (typed)
            mesout_line(
                st,
                "   節点   --後続点---      ---口径----    ---距離----    ---管種----   入  出 ");
        else
            mesout_line(st, "   節点   --後続点---      ---口径----    ---距離----     入  出 ");
    }
    st.echo_lines += 1;
    mesout_clear_buf(st);
    std::string& b = st.line_buf;
    b += "   " + pad_text(5, r.name) + "  ";
    for (int k = 1; k <= 3; ++k) b += pad_text(5, r.succ[k]);
    for (int k = 1; k <= 3; ++k) b += fmt_right("###0", r.diam[k]);
    b += "   ";
    for (int k = 1; k <= 3; ++k) b += fmt_right("###0", r.len[k]);
    b += "   ";
    if (typed)
        for (int k = 1; k <= 3; ++k) b += fmt_right("###0", r.type[k]);
    b += fmt_right("###0", r.in);
    b += fmt_right("###0", r.out);
    mesout_line(st, b);
    if (st.echo_lines == 32) {
        mesout_blank(st);
        mesout_blank(st);
        ask_continue(st);
        st.echo_lines = 0;
    }
}

}  // namespace

void read_node_table(run_state& st) {
    skip_to_mark(st);
    const bool echo = st.cond.echo_input != 0;
    long long r = 1;
    bool ended = false;
    for (; r <= k_max_nodes; ++r) {
        node_row row;
        row.name = st.in.read_text("a node name");
        read_row_rest(st, row);
        store_row(st, r, row);
        if (echo) echo_row(st, row);
        if (row.name == "E") {
            st.node_end = as_table_row(row);
            ended = true;
            break;
        }
    }
    if (!ended) {
        // 400 nodes fill the table: the next row must be the "E" row.  Any
        // other name would be a node beyond the table's capacity, which would
        // otherwise be dropped without a word.
        node_row row;
        row.name = st.in.read_text("the end row \"E\" of the node section");
        if (row.name != "E")
            throw die_error::table_index("node table (node \"" + row.name + "\")", k_max_nodes + 1,
                                         1, k_max_nodes);
        read_row_rest(st, row);
        st.node_end = as_table_row(row);
        if (echo) echo_row(st, row);
    }
    if (st.cond.echo_input == 1) {
        mesout_blank(st);
        ask_continue(st);
    }
    st.node_count = static_cast<float>(r - 1);
    st.echo_lines = 0;

    float sections = 0;
    const long long n = as_index(st.node_count);
    for (long long i = 1; i <= n; ++i)
        for (int k = 1; k <= 3; ++k)
            if (st.succ_diam(i, k) > 0) sections += 1;
    st.sect_count = sections;
}

}  // namespace kanmo
