// The network as a graph, checked, and the direction of every pipe.
//
// The flow accumulation pushes the demand of every node up the pipes towards
// the supply.  It needs pipes that all lead away from the supply without a
// circle, and at each node a combination of pipes in and out that it can
// split: at least one pipe in, at most three in and three out, at most four
// in all (out 2 with in 2, out 3 with in 1, out 1 with in 3), the supply with
// none in.  A node with four pipes therefore must pass water on through one
// of them; the direction is chosen so that it can.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <queue>
#include <set>
#include <utility>

#include "data/die_error.h"
#include "document/derive_steps.h"

namespace kanmo::derive {

namespace {

constexpr int max_nodes = 400;   // rows of the node table
constexpr int supply_pipes = 3;  // the supply only sends water out
constexpr int node_pipes = 4;    // in + out at any other node

}  // namespace

int pipe_between(const net_graph& g, int a, int b) {
    for (int p : g.at[a])
        if (g.pipes[p].other(a) == b) return p;
    return -1;
}

std::string pipes_text(const net_graph& g, int n) {
    std::string text;
    for (int p : g.at[n]) {
        if (!text.empty()) text += ", ";
        text += g.name(n) + "-" + g.name(g.pipes[p].other(n));
    }
    return text;
}

net_graph make_graph(const plain_network& net) {
    net_graph g;
    g.net = &net;
    const int n = static_cast<int>(net.nodes.size());
    if (n == 0) throw die_error(cause_id::net_no_nodes);
    if (n > max_nodes)
        throw die_error(cause_id::net_too_many_nodes,
                        {std::to_string(n), std::to_string(max_nodes)});
    std::map<std::string, int> index;
    for (int i = 0; i < n; ++i) {
        const std::string& name = net.nodes[i].name;
        if (name.empty()) throw die_error(cause_id::net_node_unnamed, {std::to_string(i + 1)});
        if (name == "E") throw die_error(cause_id::net_node_named_e);
        if (!index.emplace(name, i).second) throw die_error(cause_id::net_node_twice, {name});
    }
    g.at.resize(n);
    std::set<std::pair<int, int>> joined;
    for (const plain_pipe& p : net.pipes) {
        auto a = index.find(p.a), b = index.find(p.b);
        if (a == index.end() || b == index.end())
            throw die_error(cause_id::net_pipe_node_missing,
                            {p.a, p.b, a == index.end() ? p.a : p.b});
        if (a->second == b->second) throw die_error(cause_id::net_pipe_same_ends, {p.a, p.b});
        auto key = std::minmax(a->second, b->second);
        if (!joined.insert(key).second) throw die_error(cause_id::net_pipe_twice, {p.a, p.b});
        const int k = static_cast<int>(g.pipes.size());
        g.pipes.push_back({a->second, b->second});
        g.at[a->second].push_back(k);
        g.at[b->second].push_back(k);
    }
    g.placed = std::all_of(net.nodes.begin(), net.nodes.end(),
                           [](const plain_node& x) { return x.place.has_value(); });

    // Every node must be reached from the supply.
    std::vector<char> seen(n, 0);
    std::vector<int> stack{0};
    seen[0] = 1;
    while (!stack.empty()) {
        int v = stack.back();
        stack.pop_back();
        for (int p : g.at[v]) {
            int w = g.pipes[p].other(v);
            if (!seen[w]) seen[w] = 1, stack.push_back(w);
        }
    }
    for (int i = 0; i < n; ++i)
        if (!seen[i]) throw die_error(cause_id::net_node_unreached, {g.name(i), g.name(0)});

    // Too many pipes at a node: no direction helps.
    if (static_cast<int>(g.at[0].size()) > supply_pipes)
        throw die_error(cause_id::net_supply_pipes,
                        {g.name(0), std::to_string(g.at[0].size()), pipes_text(g, 0)});
    for (int i = 1; i < n; ++i)
        if (static_cast<int>(g.at[i].size()) > node_pipes)
            throw die_error(cause_id::net_node_pipes,
                            {g.name(i), std::to_string(g.at[i].size()), pipes_text(g, i)});
    return g;
}

namespace {

// Distance from the supply along the pipes (m).
std::vector<double> network_distance(const net_graph& g) {
    const int n = g.node_count();
    std::vector<double> dist(n, std::numeric_limits<double>::infinity());
    using item = std::pair<double, int>;
    std::priority_queue<item, std::vector<item>, std::greater<item>> queue;
    dist[0] = 0;
    queue.push({0, 0});
    while (!queue.empty()) {
        auto [d, v] = queue.top();
        queue.pop();
        if (d > dist[v]) continue;
        for (int p : g.at[v]) {
            int w = g.pipes[p].other(v);
            double len = g.net->pipes[p].len;
            double nd = d + (std::isfinite(len) && len > 0 ? len : 0);
            if (nd < dist[w]) dist[w] = nd, queue.push({nd, w});
        }
    }
    return dist;
}

}  // namespace

pipe_directions direct_pipes(const net_graph& g) {
    const int n = g.node_count();
    const plain_network& net = *g.net;

    // Preference: nearer the supply along the network first, then nearer on
    // the drawing, then the order given.
    std::vector<double> dist = network_distance(g);
    std::vector<double> crow(n, 0);
    if (g.placed) {
        const node_place& s = *net.nodes[0].place;
        for (int i = 0; i < n; ++i)
            crow[i] = std::hypot(net.nodes[i].place->x - s.x, net.nodes[i].place->y - s.y);
    }
    auto before = [&](int a, int b) {
        if (dist[a] != dist[b]) return dist[a] < dist[b];
        if (crow[a] != crow[b]) return crow[a] < crow[b];
        return a < b;
    };
    // The end each pipe would rather feed: the one a solved flow runs to,
    // else the one farther from the supply.
    std::vector<int> waits(n, 0);  // pipes a node would rather be fed through
    std::vector<int> fed_end(g.pipes.size());
    for (size_t p = 0; p < g.pipes.size(); ++p) {
        const graph_pipe& e = g.pipes[p];
        const auto& flow = net.pipes[p].flow_ab;
        if (flow && std::isfinite(*flow) && *flow != 0)
            fed_end[p] = *flow > 0 ? e.b : e.a;
        else
            fed_end[p] = before(e.a, e.b) ? e.b : e.a;
        ++waits[fed_end[p]];
    }

    // Grow the fed part from the supply one node at a time.  A node joins
    // once a pipe connects it to the fed part; its pipes to nodes already fed
    // bring water in, the rest will carry water out.
    pipe_directions d;
    d.rank.assign(n, -1);
    std::vector<int> fed_next(n, 0);  // neighbours already fed
    auto add = [&](int v) {
        d.rank[v] = static_cast<int>(d.order.size());
        d.order.push_back(v);
        for (int p : g.at[v]) {
            int w = g.pipes[p].other(v);
            if (d.rank[w] >= 0) continue;
            ++fed_next[w];
            if (fed_end[p] == w) --waits[w];
            if (static_cast<int>(g.at[w].size()) == node_pipes && fed_next[w] == node_pipes)
                throw die_error(cause_id::net_all_pipes_in, {g.name(w), pipes_text(g, w)});
        }
    };
    add(0);
    while (static_cast<int>(d.order.size()) < n) {
        int pick = -1;
        int pick_class = 3;
        for (int v = 0; v < n; ++v) {
            if (d.rank[v] >= 0 || fed_next[v] == 0) continue;
            // A four-pipe node with one unfed neighbour left must join now,
            // while one of its pipes can still carry water on.
            int cls =
                static_cast<int>(g.at[v].size()) == node_pipes && fed_next[v] == node_pipes - 1
                    ? 0
                    : (waits[v] == 0 ? 1 : 2);
            if (cls < pick_class || (cls == pick_class && before(v, pick)))
                pick = v, pick_class = cls;
        }
        add(pick);
    }
    d.from.resize(g.pipes.size());
    for (size_t p = 0; p < g.pipes.size(); ++p) {
        const graph_pipe& e = g.pipes[p];
        d.from[p] = d.rank[e.a] < d.rank[e.b] ? e.a : e.b;
    }
    return d;
}

}  // namespace kanmo::derive
