// The copy of a load case that the network picture needs, taken while the
// solution stage still holds the case's tables.  The network itself comes
// from the EPANET export's capture, so that both place the nodes alike; the
// rows and values shown come from the report tables' own functions, so that
// the picture says what the report says.
#include <algorithm>
#include <cmath>
#include <string>

#include "data/run_state.h"
#include "export/network_picture.h"
#include "output/fmt.h"
#include "reports/report_common.h"
#include "reports/reports.h"

namespace kanmo {

namespace {

int count_of(float v) {
    return v >= 1 ? static_cast<int>(std::floor(v)) : 0;
}

int row_of(const run_state& st, const std::string& name) {
    const int n = count_of(st.node_count);
    for (int i = 1; i <= n; ++i)
        if (st.node_label(i) == name) return i;
    return 0;
}

std::string base_name(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

bool picture_capture::wanted(const run_state& st) const {
    return st.diam_fixed == 1 && (want_case_ == 0 || st.case_no == want_case_);
}

void picture_capture::flows_designed(const run_state& st) {
    if (!wanted(st)) return;
    auto [it, fresh] = net_.try_emplace(st.case_no, st.case_no);
    (void)fresh;
    it->second.flows_designed(st);
}

void picture_capture::heads_computed(const run_state& st) {
    if (!wanted(st)) return;
    auto it = net_.find(st.case_no);
    if (it != net_.end()) it->second.heads_computed(st);
}

void picture_capture::case_reported(const run_state& st) {
    if (!wanted(st)) return;
    auto net = net_.find(st.case_no);
    if (net == net_.end() || !net->second.captured()) return;

    picture_model m;
    m.net = net->second.model();
    m.title = st.title;
    m.case_no = st.case_no;
    m.case_name = st.case_name(st.case_no);
    m.data_file = base_name(st.data_file);
    m.time = st.start_time;
    m.hwl = st.cond.hwl;
    m.lwl = st.cond.lwl;

    const int n = count_of(st.node_count);
    m.nodes.resize(n + 1);
    for (int i = 1; i <= n; ++i) {
        picture_node& p = m.nodes[i];
        p.name = st.node_label(i);
        p.ground = st.node_gh(i);
        if (const auto d = node_data_of(st, i)) {
            p.has_row = true;
            p.head = d->head;
            p.effective = d->effective;
            p.pressure = d->pressure;
            p.row = node_data_row(*d);
        }
    }

    // Every section of the node table; the walked ones with their data, from
    // the first loop position that carries them (one walk of the loops).
    long long last_sect = 0;
    for (const epanet_pipe& e : m.net.pipes) last_sect = std::max<long long>(last_sect, e.sect);
    const std::vector<loop_pos> first = first_positions(st, last_sect);
    std::map<int, picture_pipe> pipes;
    for (const epanet_pipe& e : m.net.pipes) {
        picture_pipe& p = pipes[e.sect];
        p.sect = e.sect;
        p.from = e.from;
        p.to = e.to;
        p.walked = true;
        p.diam = e.diam;
        p.flow = e.flow;
        if (e.sect >= 1) {
            const loop_pos at = first[static_cast<size_t>(e.sect)];
            if (at.loop != 0) p.row = pipe_data_row(st, at.loop, at.pipe);
        } else if (const auto at = pipe_data_position(st, e.sect)) {
            p.row = pipe_data_row(st, at->first, at->second);
        }
    }
    for (const auto& [sec, ends] : m.net.unwalked) {
        picture_pipe& p = pipes[sec];
        p.sect = sec;
        p.from = ends.first;
        p.to = ends.second;
    }

    // Pumps and valves: the marked positions that the route table labels.
    for (int L = 1; L <= st.loop_count; ++L) {
        const int count = count_of(st.loop_pipes(L));
        for (int j = 1; j <= count; ++j) {
            if (st.cond.n_press <= 0 || st.lp_pchg(L, j) != 1 || st.lp_pchg_label(L, j).empty())
                continue;
            auto p = pipes.find(static_cast<int>(as_index(st.lp_sec(L, j))));
            if (p == pipes.end() || p->second.device != 0) continue;
            const bool valve = st.lp_pchg_label(L, j).find("減圧弁") != std::string::npos;
            p->second.device = valve ? -1 : 1;
            p->second.device_dh = st.lp_pchg_dh(L, j);
            p->second.device_node =
                row_of(st, st.lp_dir(L, j) != 1 ? st.lp_to(L, j) : st.lp_from(L, j));
        }
    }
    for (auto& [sec, p] : pipes) m.pipes.push_back(std::move(p));

    for (int L = 1; L <= st.loop_count; ++L) {
        picture_loop loop;
        loop.number = num_text(st.loop_no(L));
        loop.closed = st.loop_open(L) != 1;
        const int count = count_of(st.loop_pipes(L));
        for (int j = 1; j <= count; ++j) {
            if (j == 1) loop.nodes.push_back(row_of(st, st.lp_from(L, j)));
            loop.nodes.push_back(row_of(st, st.lp_to(L, j)));
        }
        m.loops.push_back(std::move(loop));
    }

    models_[st.case_no] = std::move(m);
}

const picture_model* picture_capture::model(int n) const {
    auto it = models_.find(n);
    return it == models_.end() ? nullptr : &it->second;
}

std::vector<int> picture_capture::cases() const {
    std::vector<int> out;
    for (const auto& [n, m] : models_) out.push_back(n);
    return out;
}

}  // namespace kanmo
