// Model assembly: ties the node table (each pipe a successor slot of its
// upstream node) to the loop-pipe table (each pipe a step of a loop walk).
// Reads no data and writes no log line.
//
//   1. numbers the sections (slots with diameter > 0 whose two nodes carry a
//      label) in node-row and slot order: out_sec;
//   2. the direction in which each loop walks its pipe: lp_dir;
//   3. the section of each loop pipe: lp_sec;
//   4. the pipe data of each loop pipe: lp_diam_in, lp_diam, lp_len, lp_type;
//   5. the sections entering each node: in_sec (a fourth ends the run);
//   6. releases the input-only tables and sets diam_fixed;
//   7. builds the derived indexes of network_data.h.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/stages.h"
#include "data/run_state.h"
#include "network/assembly_steps.h"
#include "network/network_common.h"
#include "network/slot_lookup.h"

namespace kanmo {

namespace {

// A fourth pipe ends at node row i: the in_sec table has three slots.
die_error fourth_pipe(const run_state& st, long long i) {
    return die_error(cause_id::fourth_pipe_in, {st.node_name(i), pipes_into(st, st.node_name(i))});
}

// The first node name that the node table holds more than once.
std::string repeated_name(const run_state& st) {
    std::unordered_map<std::string, int> seen;
    for (long long a = 1; a <= node_rows(st); ++a)
        if (++seen[st.node_name(a)] == 2) return st.node_name(a);
    return std::string();
}

}  // namespace

// Section numbers.  Every pair of label rows (a for the node, b for the
// successor) that matches the slot adds one to the counter; with unique names
// that is one number per pipe.
void number_sections(run_state& st) {
    const long long n = node_rows(st);
    std::unordered_map<std::string, long long> label_count;
    for (long long a = 1; a <= n; ++a) ++label_count[st.node_label(a)];
    auto count_of = [&](const std::string& name) {
        auto it = label_count.find(name);
        return it == label_count.end() ? 0LL : it->second;
    };
    long long counter = 0;
    for (long long i = 1; i <= n; ++i)
        for (int k = 1; k <= 3; ++k) {
            if (!(st.succ_diam(i, k) > 0)) continue;
            const long long pairs = count_of(st.node_name(i)) * count_of(st.succ_name(i, k));
            if (pairs == 0) continue;
            counter += pairs;
            st.out_sec(i, k) = static_cast<float>(counter);
        }
    // Repeated node names make the numbers jump; the per-section indexes are
    // sized by the highest number, so an absurd count ends the run.
    constexpr long long k_max_section = 1000000;
    if (counter > k_max_section)
        throw die_error(cause_id::node_names_repeat, {repeated_name(st)});
    st.sec_last = static_cast<int32_t>(counter);
}

// ---- Plain scans --------------------------------------------------------------

void tie_loop_pipes_scan(run_state& st) {
    const long long n = node_rows(st);
    const long long lc = st.loop_count;
    for (long long L = 1; L <= lc; ++L) {
        const long long pipes = upto(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j) {
            const std::string& from = st.lp_from(L, j);
            const std::string& to = st.lp_to(L, j);
            for (long long a = 1; a <= n; ++a)
                for (int k = 1; k <= 3; ++k) {
                    if (st.node_name(a) == to && st.succ_name(a, k) == from) st.lp_dir(L, j) = 1;
                    if (st.node_name(a) == from && st.succ_name(a, k) == to) st.lp_dir(L, j) = 0;
                }
            for (long long a = 1; a <= n; ++a)
                for (int k = 1; k <= 3; ++k) {
                    if (st.node_name(a) == from && st.succ_name(a, k) == to && st.lp_dir(L, j) == 0)
                        st.lp_sec(L, j) = st.out_sec(a, k);
                    if (st.node_name(a) == to && st.succ_name(a, k) == from && st.lp_dir(L, j) == 1)
                        st.lp_sec(L, j) = st.out_sec(a, k);
                }
        }
    }
}

namespace {

void create_pipe_data(run_state& st) {
    const long long lc = st.loop_count;
    const long long mp = as_index(st.loop_maxpipe);
    st.lp_diam.create(lc, mp);
    st.lp_len.create(lc, mp);
    st.lp_type.create(lc, mp);
    st.lp_diam_in.create(lc, mp);
    st.lp_tname.create(lc, mp);
    st.lp_dmax.create(lc, mp);
}

void take_slot_data(run_state& st, long long L, long long j, long long a, long long k) {
    st.lp_diam_in(L, j) =
        to_f32(static_cast<double>(st.succ_diam(a, k)) / 1000.0, "pipe diameter in m");
    st.lp_len(L, j) = st.succ_len(a, k);
    st.lp_type(L, j) = st.succ_type(a, k);
}

}  // namespace

void copy_pipe_data_scan(run_state& st) {
    create_pipe_data(st);
    const long long lc = st.loop_count;
    const long long n = node_rows(st);
    for (long long L = 1; L <= lc; ++L) {
        const long long pipes = upto(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j) {
            for (long long a = 1; a <= n; ++a) {
                const long long slots = upto(st.node_out(a));
                for (long long k = 1; k <= slots; ++k) {
                    if (st.out_sec(a, k) != st.lp_sec(L, j)) continue;
                    take_slot_data(st, L, j, a, k);
                }
            }
            st.lp_diam(L, j) = st.lp_diam_in(L, j);
        }
    }
}

void collect_incoming_scan(run_state& st) {
    const long long n = node_rows(st);
    for (long long i = 1; i <= n; ++i) {
        long long c = 0;
        for (long long a = 1; a <= n; ++a) {
            const long long slots = upto(st.node_out(a));
            for (long long k = 1; k <= slots; ++k) {
                if (st.succ_name(a, k) != st.node_name(i)) continue;
                ++c;
                if (c > 3) throw fourth_pipe(st, i);
                st.in_sec(i, c) = st.out_sec(a, k);
            }
        }
    }
}

// ---- The same steps from lookups ---------------------------------------------

void tie_loop_pipes(run_state& st) {
    const long long n = node_rows(st);
    // The last slot of every (node name, successor name), slots 1 to 3.
    pair_slots last;
    last.reserve(static_cast<size_t>(3 * n));
    for (long long a = 1; a <= n; ++a)
        for (int k = 1; k <= 3; ++k)
            last[name_pair{st.node_name(a), st.succ_name(a, k)}] =
                slot_ref{static_cast<int32_t>(a), k};
    const long long lc = st.loop_count;
    for (long long L = 1; L <= lc; ++L) {
        const long long pipes = upto(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j) {
            const std::string& from = st.lp_from(L, j);
            const std::string& to = st.lp_to(L, j);
            const slot_ref fwd = find_slot(last, from, to);
            const slot_ref back = find_slot(last, to, from);
            // Within one slot the forward test comes after the backward one.
            if (fwd.found() && (!back.found() || fwd.order() >= back.order()))
                st.lp_dir(L, j) = 0;
            else if (back.found())
                st.lp_dir(L, j) = 1;
            if (fwd.found() && st.lp_dir(L, j) == 0)
                st.lp_sec(L, j) = st.out_sec(fwd.row, fwd.slot);
            if (back.found() && st.lp_dir(L, j) == 1)
                st.lp_sec(L, j) = st.out_sec(back.row, back.slot);
        }
    }
}

void copy_pipe_data(run_state& st) {
    const long long n = node_rows(st);
    // A row the scan cannot walk, or a diameter that cannot be converted,
    // ends the run in the scan: it is left to the scan.
    if (first_unwalkable_row(st) <= n) return copy_pipe_data_scan(st);
    for (long long a = 1; a <= n; ++a)
        for (int k = 1; k <= used_slots(st.node_out(a)); ++k)
            if (!std::isfinite(st.succ_diam(a, k))) return copy_pipe_data_scan(st);

    create_pipe_data(st);
    std::unordered_map<float, slot_ref> last;  // section number -> last used slot
    last.reserve(static_cast<size_t>(3 * n));
    for (long long a = 1; a <= n; ++a)
        for (int k = 1; k <= used_slots(st.node_out(a)); ++k)
            last[st.out_sec(a, k)] = slot_ref{static_cast<int32_t>(a), k};
    const long long lc = st.loop_count;
    for (long long L = 1; L <= lc; ++L) {
        const long long pipes = upto(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j) {
            auto it = last.find(st.lp_sec(L, j));
            if (it != last.end()) take_slot_data(st, L, j, it->second.row, it->second.slot);
            st.lp_diam(L, j) = st.lp_diam_in(L, j);
        }
    }
}

void collect_incoming(run_state& st) {
    const long long n = node_rows(st);
    if (first_unwalkable_row(st) <= n) return collect_incoming_scan(st);
    // The used slots naming each successor, in row and slot order.
    std::unordered_map<std::string_view, std::vector<slot_ref>> naming;
    naming.reserve(static_cast<size_t>(n));
    for (long long a = 1; a <= n; ++a)
        for (int k = 1; k <= used_slots(st.node_out(a)); ++k)
            naming[st.succ_name(a, k)].push_back(slot_ref{static_cast<int32_t>(a), k});
    for (long long i = 1; i <= n; ++i) {
        auto it = naming.find(st.node_name(i));
        if (it == naming.end()) continue;
        long long c = 0;
        for (const slot_ref& r : it->second) {
            ++c;
            if (c > 3) throw fourth_pipe(st, i);
            st.in_sec(i, c) = st.out_sec(r.row, r.slot);
        }
    }
}

namespace {

long long sec_of(float v) { return as_index(v); }

void build_section_indexes(run_state& st) {
    const long long n = node_rows(st);
    const long long last = st.sec_last;
    for (auto* t : {&st.sec_first_loop, &st.sec_first_pos, &st.sec_up_node, &st.sec_up_slot,
                    &st.sec_down_node, &st.sec_down_slot, &st.sec_in_last_node,
                    &st.sec_in_last_slot})
        t->create(last);

    for (long long m = 1; m <= n; ++m) {
        const long long slots = upto(st.node_out(m));
        for (long long k = 1; k <= slots; ++k) {
            const long long s = sec_of(st.out_sec(m, k));
            if (st.sec_up_node(s) != 0) continue;
            st.sec_up_node(s) = static_cast<int32_t>(m);
            st.sec_up_slot(s) = static_cast<int32_t>(k);
        }
    }
    // A node_in above 3 is left to the scans that reach the fourth slot (the
    // reset of the flow accumulation), which end the run there.
    for (long long i = 1; i <= n; ++i) {
        const long long slots = std::min(upto(st.node_in(i)), 3LL);
        for (long long k = 1; k <= slots; ++k) {
            const long long s = sec_of(st.in_sec(i, k));
            if (st.sec_down_node(s) != 0) continue;
            st.sec_down_node(s) = static_cast<int32_t>(i);
            st.sec_down_slot(s) = static_cast<int32_t>(k);
        }
        for (long long k = 1; k <= 3; ++k) {
            const long long s = sec_of(st.in_sec(i, k));
            st.sec_in_last_node(s) = static_cast<int32_t>(i);
            st.sec_in_last_slot(s) = static_cast<int32_t>(k);
        }
    }
}

void build_position_indexes(run_state& st) {
    const long long lc = st.loop_count;
    const long long mp = as_index(st.loop_maxpipe);
    for (auto* t : {&st.lp_same_loop, &st.lp_same_pos, &st.lp_prev_loop, &st.lp_prev_pos,
                    &st.lp_next_loop, &st.lp_link_loop, &st.lp_link_pos, &st.lp_start_node,
                    &st.lp_end_node, &st.lp_to_point, &st.lp_from_point})
        t->create(lc, mp);

    // First position of every section, and the chain of positions per section.
    for (long long L = 1; L <= lc; ++L) {
        const long long pipes = upto(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j) {
            const long long s = sec_of(st.lp_sec(L, j));
            if (st.sec_first_loop(s) != 0) continue;
            st.sec_first_loop(s) = static_cast<int32_t>(L);
            st.sec_first_pos(s) = static_cast<int32_t>(j);
        }
    }
    std::unordered_map<long long, std::pair<int32_t, int32_t>> later;  // section -> next position
    for (long long L = lc; L >= 1; --L) {
        const long long pipes = upto(st.loop_pipes(L));
        for (long long j = pipes; j >= 1; --j) {
            const long long s = sec_of(st.lp_sec(L, j));
            auto it = later.find(s);
            if (it != later.end()) {
                st.lp_same_loop(L, j) = it->second.first;
                st.lp_same_pos(L, j) = it->second.second;
            }
            later[s] = {static_cast<int32_t>(L), static_cast<int32_t>(j)};
        }
    }

    // First position that ends at a name, for the links of the start nodes.
    std::unordered_map<std::string, std::pair<int32_t, int32_t>> first_end;
    for (long long L = 1; L <= lc; ++L) {
        const long long pipes = upto(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j)
            first_end.try_emplace(st.lp_to(L, j), static_cast<int32_t>(L),
                                  static_cast<int32_t>(j));
    }
    std::unordered_map<std::string, int32_t> first_point;
    for (long long p = 1; p <= st.cond.n_press; ++p)
        first_point.try_emplace(st.pchg_name(p), static_cast<int32_t>(p));
    auto lookup = [](const auto& map, const std::string& name) -> int32_t {
        auto it = map.find(name);
        return it == map.end() ? 0 : it->second;
    };

    for (long long L = 1; L <= lc; ++L) {
        const long long pipes = upto(st.loop_pipes(L));
        for (long long j = 1; j <= pipes; ++j) {
            const long long s = sec_of(st.lp_sec(L, j));
            if (st.sec_first_loop(s) < L) {
                st.lp_prev_loop(L, j) = st.sec_first_loop(s);
                st.lp_prev_pos(L, j) = st.sec_first_pos(s);
            }
            for (int32_t l = st.lp_same_loop(L, j), k = st.lp_same_pos(L, j); l != 0;) {
                if (l > L) {
                    st.lp_next_loop(L, j) = l;
                    break;
                }
                const int32_t nl = st.lp_same_loop(l, k);
                k = st.lp_same_pos(l, k);
                l = nl;
            }
            auto e = first_end.find(st.lp_from(L, j));
            if (e != first_end.end() && e->second.first < L) {
                st.lp_link_loop(L, j) = e->second.first;
                st.lp_link_pos(L, j) = e->second.second;
            }
            st.lp_start_node(L, j) = lookup(st.label_row, st.lp_from(L, j));
            st.lp_end_node(L, j) = lookup(st.label_row, st.lp_to(L, j));
            st.lp_to_point(L, j) = lookup(first_point, st.lp_to(L, j));
            st.lp_from_point(L, j) = lookup(first_point, st.lp_from(L, j));
        }
    }
}

void build_indexes(run_state& st) {
    st.label_row.clear();
    const long long n = node_rows(st);
    for (long long i = 1; i <= n; ++i)
        st.label_row.try_emplace(st.node_label(i), static_cast<int32_t>(i));
    build_section_indexes(st);
    build_position_indexes(st);
}

}  // namespace

void assemble_model(run_state& st) {
    check_pipe_counts(st);
    number_sections(st);
    tie_loop_pipes(st);
    copy_pipe_data(st);
    collect_incoming(st);

    st.succ_type.release();
    st.succ_len.release();
    st.succ_diam.release();
    st.loop_field.release();
    st.loop_members.release();
    st.loop_names.release();

    st.diam_fixed = st.cond.diam_design == 0 ? 1.0f : 0.0f;

    build_indexes(st);
}

}  // namespace kanmo
