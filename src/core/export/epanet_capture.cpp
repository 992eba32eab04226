// The copy of one load case that the EPANET export needs, taken while the
// solution stage still holds the case's tables.
#include <algorithm>
#include <cmath>
#include <string>

#include "data/run_state.h"
#include "export/epanet_export.h"

namespace kanmo {

namespace {

// Number of turns of "for k = 1 to v" over a count held as a 32-bit float.
int count_of(float v) {
    // Floors v when it is at least 1, otherwise gives 0; 2.9 gives 2, while 0.5, negatives and NaN
    // give 0, since NaN >= 1 is false.
    return v >= 1 ? static_cast<int>(std::floor(v)) : 0;
}

// The first node row whose label is `name`, from the model's lookup; 0 when
// none.
int row_of(const run_state& st, const std::string& name) {
    const auto it = st.label_row.find(name);
    return it == st.label_row.end() ? 0 : it->second;
}

// Only calls for the wanted case, and only once diam_fixed is 1, are captured; other calls return
// without touching what an earlier call stored.
bool wanted(const run_state& st, int want_case) {
    return st.case_no == want_case && st.diam_fixed == 1;
}

}  // namespace

// Rebuilds design_flow_ keyed by section from up to three incoming sections per node; a section
// named at two nodes keeps the later node's flow, and section numbers of 0 or less are skipped.
void epanet_capture::flows_designed(const run_state& st) {
    if (!wanted(st, want_case_)) return;
    design_flow_.clear();
    const int n = count_of(st.node_count);
    for (int i = 1; i <= n; ++i) {
        const int in = std::min(count_of(st.node_in(i)), 3);
        for (int k = 1; k <= in; ++k) {
            const long long sec = as_index(st.in_sec(i, k));
            if (sec > 0) design_flow_[static_cast<int>(sec)] = st.in_flow(i, k);
        }
    }
}

// Builds the whole model in a local and swaps it in at the end. Design flows are read from
// design_flow_, which flows_designed fills; a section absent there gets 0.
void epanet_capture::heads_computed(const run_state& st) {
    if (!wanted(st, want_case_)) return;
    epanet_model m;
    m.title = st.title;
    m.case_no = st.case_no;
    m.case_name = st.case_name(st.case_no);
    m.lwl = st.cond.lwl;
    m.conv_tol = st.cond.conv_tol;
    m.loop_count = st.loop_count;

    const int n = count_of(st.node_count);
    // Sized n + 1 so that node rows index directly from 1; slot 0 stays empty.
    m.nodes.resize(n + 1);
    for (int i = 1; i <= n; ++i) m.nodes[i] = {st.node_label(i), st.node_gh(i)};
    // Coordinate rows are matched to nodes by name; when a name repeats in the block, its last row
    // wins.
    if (const named_block* b = find_block(st.blocks, k_coordinates_key)) {
        std::map<std::string, layout_point> by_name;
        for (const block_row& r : b->rows) by_name[r.name] = {r.values[0], r.values[1]};
        for (int i = 1; i <= n; ++i)
            if (auto it = by_name.find(st.node_name(i)); it != by_name.end())
                m.places[i] = it->second;
    }

    // Both ends of every section, in the node table's direction.
    std::map<int, std::pair<int, int>> ends;
    for (int i = 1; i <= n; ++i) {
        for (int k = 1; k <= 3; ++k) {
            // The successor row is 0 when its name is not in the lookup; a later node naming the
            // same section overwrites its ends.
            const long long sec = as_index(st.out_sec(i, k));
            if (sec > 0) ends[static_cast<int>(sec)] = {i, row_of(st, st.succ_name(i, k))};
        }
    }

    // walked keeps pipes in first-seen order; pipe_of maps each section to its slot there, so
    // every section becomes exactly one pipe.
    std::map<int, size_t> pipe_of;  // section -> index into m.pipes, in walking order
    std::vector<epanet_pipe> walked;
    for (int L = 1; L <= st.loop_count; ++L) {
        const bool closed = st.loop_open(L) != 1;
        const int pipes = count_of(st.loop_pipes(L));
        for (int j = 1; j <= pipes; ++j) {
            epanet_position q;
            q.loop = L;
            q.pos = j;
            q.from = row_of(st, st.lp_from(L, j));
            q.to = row_of(st, st.lp_to(L, j));
            q.forward = st.lp_dir(L, j) != 1;
            q.closed = closed;
            q.head_s = st.lp_head_s(L, j);
            q.head_e = st.lp_head_e(L, j);
            q.loss = st.lp_loss(L, j);
            q.flow = st.lp_flow(L, j);
            const int sec = static_cast<int>(as_index(st.lp_sec(L, j)));
            // A position with no section or an unknown end is reported in missing and kept without
            // a pipe index, which the remap below skips.
            if (sec <= 0 || q.from == 0 || q.to == 0) {
                m.missing.push_back({L, j, st.lp_from(L, j), st.lp_to(L, j)});
                m.positions.push_back(q);
                continue;
            }
            // Flow and loss are stored in the pipe's own direction: a backward position with flow
            // -0.003 gives the pipe 0.003.
            const double sign = q.forward ? 1.0 : -1.0;
            auto found = pipe_of.find(sec);
            if (found == pipe_of.end()) {
                // The first position of a section holds its flow and loss;
                // later positions hold the same values negated.
                epanet_pipe p;
                p.sect = sec;
                auto e = ends.find(sec);
                // The node table's direction is preferred; the walking direction is used only when
                // the table lacks a known successor.
                if (e != ends.end() && e->second.second > 0) {
                    p.from = e->second.first;
                    p.to = e->second.second;
                } else {
                    p.from = q.forward ? q.from : q.to;
                    p.to = q.forward ? q.to : q.from;
                }
                p.length = st.lp_len(L, j);
                p.diam = st.lp_diam(L, j);
                p.coef = st.lp_coef(L, j);
                auto d = design_flow_.find(sec);
                p.design_flow = d == design_flow_.end() ? 0.0 : d->second;
                p.flow = sign * q.flow;
                p.loss = sign * q.loss;
                found = pipe_of.emplace(sec, walked.size()).first;
                walked.push_back(p);
            } else {
                epanet_pipe& p = walked[found->second];
                const float d = st.lp_diam(L, j);
                // A later position with a different diameter adds it once to other_diams; the
                // first position's diameter stays the pipe's.
                if (d != p.diam &&
                    std::find(p.other_diams.begin(), p.other_diams.end(), d) == p.other_diams.end())
                    p.other_diams.push_back(d);
            }
            epanet_pipe& p = walked[found->second];
            p.on_closed_loop = p.on_closed_loop || closed;
            // Only the first matching position sets the point, comparing change-point names with
            // the name of the pipe's downstream node; its heads are oriented to the pipe's
            // direction.
            if (p.point == 0 && st.cond.n_press > 0 && st.lp_pchg(L, j) == 1) {
                // The pipe leads into the point at its successor.
                for (int r = 1; r <= st.cond.n_press; ++r) {
                    if (p.to > 0 && st.pchg_name(r) == m.nodes[p.to].name) {
                        p.point = r;
                        p.point_setting = st.pchg_head(r);
                        p.head_from = q.forward ? q.head_s : q.head_e;
                        p.head_to = q.forward ? q.head_e : q.head_s;
                        break;
                    }
                }
            }
            q.pipe = static_cast<int>(found->second);
            m.positions.push_back(q);
        }
    }

    // Pipes in section order; positions refer to them by index.
    std::vector<size_t> order(walked.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    // Sections are unique keys of pipe_of, so the unstable sort still gives one order; new_index
    // maps each walking slot to its sorted slot.
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return walked[a].sect < walked[b].sect; });
    std::vector<int> new_index(walked.size());
    for (size_t k = 0; k < order.size(); ++k) {
        new_index[order[k]] = static_cast<int>(k);
        m.pipes.push_back(walked[order[k]]);
    }
    for (epanet_position& q : m.positions)
        if (q.pipe >= 0) q.pipe = new_index[q.pipe];

    // Sections from the node table whose successor is known but that no loop position reached.
    for (const auto& [sec, e] : ends)
        if (!pipe_of.count(sec) && e.second > 0) m.unwalked[sec] = e;

    // captured_ is set only here, so a later qualifying call replaces the model wholesale.
    model_ = std::move(m);
    captured_ = true;
}

}  // namespace kanmo
