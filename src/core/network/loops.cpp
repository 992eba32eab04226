// Loop list (data file section 15): node names, one field each, up to 1000
// fields, ended by the field "E".  An empty field (an empty line, or nothing
// between two commas) separates two loops:
//   A, B, C, A, (empty), C, D, E1, E
// gives loop 1 with the pipes A->B, B->C, C->A (a closed loop) and loop 2 with
// C->D, D->E1 (an open path).  At most 500 loops.
//
// The stage turns every loop into its pipes, checks that each pipe is a
// successor slot of the node table (in either direction), marks each loop
// closed or open, and creates the zero-filled tables that the node-attribute,
// miscellaneous-water and assembly stages fill.
#include "app/run.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "network/loop_pipes.h"
#include "network/network_common.h"
#include "output/progress_log.h"
#include "output/run_prompts.h"

namespace kanmo {

namespace {

constexpr long long k_max_fields = 1000;
constexpr long long k_max_loops = 500;

// Reads the fields up to and including "E" into loop_field.  Stops after 1000
// fields even without an "E"; the split then runs past the table's end.
void read_fields(run_state& st) {
    for (long long p = 1; p <= k_max_fields; ++p) {
        st.loop_field(p) = st.in.read_text("a node name of the loop list");
        if (st.loop_field(p) == "E") return;
    }
}

// Splits the fields into loops: an empty field before a position starts a new
// loop (position 0 counts as empty).  Returns the position of the "E".
long long split_loops(run_state& st) {
    st.loop_count = 0;
    long long i = 1;
    for (;; ++i) {
        if (st.loop_field(i - 1).empty()) st.loop_count += 1;
        if (st.loop_field(i) == "E") break;
        if (!st.loop_field(i).empty()) st.loop_members(st.loop_count) += 1;
    }
    return i;
}

void create_tables(run_state& st) {
    const long long lc = st.loop_count;
    const long long mp = as_index(st.loop_maxpipe);
    const long long nc = node_rows(st);
    st.lp_from.create(lc, mp);
    st.lp_to.create(lc, mp);
    st.loop_open.create(lc);
    st.lp_dir.create(lc, mp);
    st.lp_sec.create(lc, mp);
    st.in_sec.create(nc, 3);
    st.out_sec.create(nc, 3);
    st.node_gh.create(nc);
    st.pop_now.create(nc);
    st.pop_future.create(nc);
    st.node_case.create(nc);
    st.hydrant_q.create(nc);
    st.misc_total.create(nc);
    st.case_demand.create(nc, st.cond.n_case);
    st.attr_label.create(nc);
    st.attr_gh.create(nc);
    st.flow_label.create(nc);
    st.count_label.create(nc);
    st.misc_qty.create(nc, st.cond.n_misc);
    st.misc_count.create(nc, st.cond.n_misc);
    st.misc_name.create(st.cond.n_misc);
    st.misc_unit.create(st.cond.n_misc);
}

}  // namespace

// True when the node table holds a pipe between the two nodes, in either
// direction, among the used successor slots: the scan from the first row,
// which ends at the first match.
bool pipe_exists_scan(const run_state& st, const std::string& from, const std::string& to) {
    const long long n = node_rows(st);
    for (long long i = 1; i <= n; ++i) {
        const long long slots = upto(st.node_out(i));
        for (long long m = 1; m <= slots; ++m) {
            if (st.node_label(i) == from && st.succ_name(i, m) == to) return true;
            if (st.succ_name(i, m) == from && st.node_label(i) == to) return true;
        }
    }
    return false;
}

pipe_finder::pipe_finder(const run_state& st) : st_(st) {
    walkable_end_ = first_unwalkable_row(st);
    pairs_.reserve(static_cast<size_t>(3 * walkable_end_));
    for (long long i = 1; i < walkable_end_; ++i)
        for (int m = 1; m <= used_slots(st.node_out(i)); ++m)
            pairs_.try_emplace(name_pair{st.node_label(i), st.succ_name(i, m)},
                               slot_ref{static_cast<int32_t>(i), m});
}

bool pipe_finder::exists(const std::string& from, const std::string& to) const {
    if (find_slot(pairs_, from, to).found() || find_slot(pairs_, to, from).found()) return true;
    // Not among the rows before the first one that cannot be walked: the scan
    // decides there (a match in that row's slots, or the end of the run).
    if (walkable_end_ <= node_rows(st_)) return pipe_exists_scan(st_, from, to);
    return false;
}

namespace {

}  // namespace

void read_loops(run_state& st) {
    const long long n = node_rows(st);
    for (long long i = 1; i <= n; ++i) st.node_label(i) = st.node_name(i);

    st.loop_field.create(k_max_fields);
    st.loop_members.create(k_max_loops);
    st.loop_names.create(k_max_fields);
    skip_to_mark(st);
    read_fields(st);
    const long long end = split_loops(st);

    const long long lc = st.loop_count;
    st.loop_pipes.create(lc);
    st.loop_no.create(lc);
    st.loop_maxpipe = 0;
    for (long long L = 1; L <= lc; ++L) {
        st.loop_pipes(L) = st.loop_members(L) - 1;
        st.loop_no(L) = static_cast<float>(L);
        if (st.loop_pipes(L) > st.loop_maxpipe) st.loop_maxpipe = st.loop_pipes(L);
    }

    long long names = 0;
    for (long long i = 1; i < end; ++i)
        if (!st.loop_field(i).empty()) st.loop_names(++names) = st.loop_field(i);

    create_tables(st);

    // The pipes of each loop in walking order; every loop starts at its own
    // first name.
    long long p = 0;
    for (long long L = 1; L <= lc; ++L) {
        const long long pipes = upto(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j) {
            ++p;
            st.lp_from(L, j) = st.loop_names(p);
            st.lp_to(L, j) = st.loop_names(p + 1);
        }
        ++p;
    }

    // Connection check: a missing pipe is reported and the run goes on.
    const pipe_finder pipes_held(st);
    for (long long L = 1; L <= lc; ++L) {
        const long long pipes = upto(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j) {
            const std::string& from = st.lp_from(L, j);
            const std::string& to = st.lp_to(L, j);
            if (pipes_held.exists(from, to)) continue;
            if (st.cond.echo_input == 1)
                mesout_warn(st, "      " + pad_text(6, from) + "  -     " + pad_text(6, to) +
                                    "  の接続管路は有りません");
            st.miss_count += 1;
            if (st.miss_count == 20) {
                ask_continue(st);
                st.miss_count = 0;
            }
        }
    }
    if (st.cond.echo_input == 1) {
        mesout_line(st, "   節点の記入は正常でした ");
        mesout_blank(st);
        mesout_blank(st);
        ask_continue(st);
    }

    for (long long L = 1; L <= lc; ++L) {
        const long long last = upto(st.loop_pipes(L));
        // A loop without names (two empty fields in a row, or an empty field
        // right before "E") has -1 pipes: its last pipe lies outside the table.
        if (last < 0)
            throw die_error::table_index("lp_to (loop " + std::to_string(L) + " lists no node)",
                                         last, 0, as_index(st.loop_maxpipe));
        st.loop_open(L) = st.lp_to(L, last) != st.lp_from(L, 1) ? 1.0f : 0.0f;
    }
}

}  // namespace kanmo
