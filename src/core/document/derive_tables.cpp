/*
 * Turns a plain network into its node table and loop list: make_graph builds the graph,
 * direct_pipes gives each pipe a direction and the nodes an order, and find_closed_loops with
 * order_lists yields the lists. One row per node follows that order, each list becomes a walk of
 * names, and the loop list's size limits are checked before any table is built.
 */
#include "document/derive_tables.h"

#include <algorithm>

#include "data/die_error.h"
#include "document/derive_steps.h"

namespace kanmo {

namespace {

constexpr int max_lists = 500;    // lists of the loop list
constexpr int max_fields = 1000;  // its fields: names, empty lines between lists, the final E

// Fills the successor slots with the pipes leaving v, the far end of lower rank first; the rest of
// v's pipes count as in.
node_table_row table_row(const derive::net_graph& g, const derive::pipe_directions& dirs, int v) {
    node_table_row row;
    row.name = g.name(v);
    std::vector<int> out;
    for (int p : g.at[v])
        if (dirs.from[p] == v) out.push_back(p);
    std::sort(out.begin(), out.end(), [&](int a, int b) {
        return dirs.rank[g.pipes[a].other(v)] < dirs.rank[g.pipes[b].other(v)];
    });
    for (size_t k = 0; k < out.size(); ++k) {
        const plain_pipe& pipe = g.net->pipes[out[k]];
        row.succ[k] = g.name(g.pipes[out[k]].other(v));
        row.diam[k] = pipe.diam;
        row.len[k] = pipe.len;
        row.type[k] = pipe.type;
    }
    row.out = static_cast<float>(out.size());
    row.in = static_cast<float>(g.at[v].size() - out.size());
    return row;
}

}  // namespace

derived_tables derive_tables(const plain_network& net) {
    derive::net_graph g = derive::make_graph(net);
    if (net.pipes.empty()) throw die_error(cause_id::net_no_pipes);
    derive::pipe_directions dirs = derive::direct_pipes(g);
    std::vector<derive::closed_loop> loops = derive::find_closed_loops(g, dirs);
    std::vector<std::vector<int>> lists = derive::order_lists(g, dirs, loops);

    // Each list adds one field for its closing line besides its names: lists of 5 and 2 names take
    // 2 + 7 = 9.
    size_t fields = lists.size();
    for (const auto& l : lists) fields += l.size();
    if (lists.size() > max_lists || fields > max_fields)
        throw die_error(cause_id::net_too_many_loops,
                        {std::to_string(lists.size()), std::to_string(fields),
                         std::to_string(max_lists), std::to_string(max_fields)});

    derived_tables t;
    for (int v : dirs.order) t.rows.push_back(table_row(g, dirs, v));
    for (const auto& l : lists) {
        loop_walk walk;
        for (int v : l) walk.push_back(g.name(v));
        t.loops.push_back(std::move(walk));
    }
    t.closed = static_cast<int>(loops.size());
    return t;
}

}  // namespace kanmo
