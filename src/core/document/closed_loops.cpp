// The closed loops of a network.
//
// The loop balancing corrects the flow of each closed loop and hands a pipe
// shared by two loops to the second one with its sign turned: the two loops
// must walk it in opposite directions, and no pipe may lie on a third loop.
// The faces of a drawing without crossings are exactly such loops, walked all
// in one rotation.  So the network is cut at the nodes that hold it together
// (each piece is either a single pipe or a part in which every pipe lies on a
// loop); each part with a drawing without crossings gives its faces, any
// other part a basis of short loops chosen under the same two rules.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "data/die_error.h"
#include "document/derive_steps.h"

namespace kanmo::derive {

namespace {

// The parts of the network that stay connected after taking away any one
// node: each a list of pipes.
std::vector<std::vector<int>> split_parts(const net_graph& g) {
    const int n = g.node_count();
    std::vector<int> disc(n, -1), low(n, 0);
    std::vector<std::vector<int>> parts;
    std::vector<int> pipe_stack;
    struct frame {
        int v, via;
        size_t next;
    };
    std::vector<frame> frames{{0, -1, 0}};
    int clock = 0;
    disc[0] = low[0] = clock++;
    while (!frames.empty()) {
        frame& f = frames.back();
        const int v = f.v;
        if (f.next < g.at[v].size()) {
            int p = g.at[v][f.next++];
            if (p == f.via) continue;
            int w = g.pipes[p].other(v);
            if (disc[w] < 0) {
                pipe_stack.push_back(p);
                disc[w] = low[w] = clock++;
                frames.push_back({w, p, 0});
            } else if (disc[w] < disc[v]) {
                pipe_stack.push_back(p);
                low[v] = std::min(low[v], disc[w]);
            }
            continue;
        }
        const int via = f.via;
        frames.pop_back();
        if (frames.empty()) break;
        const int u = frames.back().v;
        low[u] = std::min(low[u], low[v]);
        if (low[v] >= disc[u]) {
            std::vector<int> part;
            while (true) {
                int p = pipe_stack.back();
                pipe_stack.pop_back();
                part.push_back(p);
                if (p == via) break;
            }
            parts.push_back(std::move(part));
        }
    }
    return parts;
}

const node_place& place(const net_graph& g, int n) {
    return *g.net->nodes[n].place;
}

double cross(const node_place& o, const node_place& a, const node_place& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool on_segment(const node_place& a, const node_place& b, const node_place& c) {
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
           c.y <= std::max(a.y, b.y);
}

// Do two pipes of the drawing meet anywhere but at a shared end?
bool pipes_cross(const net_graph& g, const graph_pipe& e, const graph_pipe& f) {
    const node_place &a = place(g, e.a), &b = place(g, e.b);
    const node_place &c = place(g, f.a), &d = place(g, f.b);
    int shared = (e.a == f.a) + (e.a == f.b) + (e.b == f.a) + (e.b == f.b);
    if (shared == 1) {
        // Two pipes from one node overlap when they leave it in one direction.
        int o = (e.a == f.a || e.a == f.b) ? e.a : e.b;
        const node_place& p = place(g, o);
        const node_place& q = place(g, e.other(o));
        const node_place& r = place(g, f.other(o));
        return cross(p, q, r) == 0 && (q.x - p.x) * (r.x - p.x) + (q.y - p.y) * (r.y - p.y) > 0;
    }
    double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && on_segment(c, d, a)) || (d2 == 0 && on_segment(c, d, b)) ||
           (d3 == 0 && on_segment(a, b, c)) || (d4 == 0 && on_segment(a, b, d));
}

double signed_area(const net_graph& g, const closed_loop& loop) {
    double s = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const node_place &a = place(g, loop[i]), &b = place(g, loop[(i + 1) % loop.size()]);
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2;
}

// The inner faces of a part drawn without crossings, walked clockwise; empty
// when the drawing has crossings.
std::vector<closed_loop> drawn_faces(const net_graph& g, const std::vector<int>& part) {
    for (size_t i = 0; i < part.size(); ++i) {
        const graph_pipe& e = g.pipes[part[i]];
        if (place(g, e.a).x == place(g, e.b).x && place(g, e.a).y == place(g, e.b).y) return {};
        for (size_t j = i + 1; j < part.size(); ++j)
            if (pipes_cross(g, e, g.pipes[part[j]])) return {};
    }
    // Around each node, its neighbours in the part counter-clockwise.
    std::map<int, std::vector<int>> around;
    for (int p : part) {
        around[g.pipes[p].a].push_back(g.pipes[p].b);
        around[g.pipes[p].b].push_back(g.pipes[p].a);
    }
    for (auto& [v, next] : around) {
        const node_place& o = place(g, v);
        std::sort(next.begin(), next.end(), [&](int a, int b) {
            const node_place &pa = place(g, a), &pb = place(g, b);
            return std::atan2(pa.y - o.y, pa.x - o.x) < std::atan2(pb.y - o.y, pb.x - o.x);
        });
    }
    // Walk each face keeping it on the left: from u to v, turn to the
    // neighbour of v that comes just before u counter-clockwise.
    std::set<std::pair<int, int>> walked;
    std::vector<closed_loop> faces;
    int outer = 0;
    for (auto& [start, next] : around) {
        for (int first : next) {
            if (walked.count({start, first})) continue;
            closed_loop face;
            int u = start, v = first;
            while (walked.insert({u, v}).second) {
                face.push_back(u);
                const std::vector<int>& nv = around[v];
                size_t k = std::find(nv.begin(), nv.end(), u) - nv.begin();
                int w = nv[(k + nv.size() - 1) % nv.size()];
                u = v, v = w;
            }
            if (signed_area(g, face) <= 0) {
                ++outer;
                continue;
            }
            std::reverse(face.begin(), face.end());  // clockwise
            faces.push_back(std::move(face));
        }
    }
    const int inner = static_cast<int>(part.size()) - static_cast<int>(around.size()) + 1;
    if (outer != 1 || static_cast<int>(faces.size()) != inner) return {};
    return faces;
}

// Whether a loop walks pipe p from its end a to its end b (+1) or back (-1).
struct walked_pipe {
    int pipe;
    int sense;
};
std::vector<walked_pipe> pipes_of(const net_graph& g, const closed_loop& loop) {
    std::vector<walked_pipe> out;
    for (size_t i = 0; i < loop.size(); ++i) {
        int u = loop[i], v = loop[(i + 1) % loop.size()];
        int p = pipe_between(g, u, v);
        out.push_back({p, g.pipes[p].a == u ? 1 : -1});
    }
    return out;
}

// A basis of short loops for a part, each pipe on at most two loops, walked
// by them in opposite directions.
std::vector<closed_loop> short_loops(const net_graph& g, const pipe_directions& dirs,
                                     const std::vector<int>& part) {
    std::map<int, std::vector<int>> around;  // neighbours within the part, nearest the supply first
    std::map<int, int> local;                // pipe -> bit
    for (int p : part) {
        local.emplace(p, static_cast<int>(local.size()));
        around[g.pipes[p].a].push_back(g.pipes[p].b);
        around[g.pipes[p].b].push_back(g.pipes[p].a);
    }
    for (auto& [v, next] : around)
        std::sort(next.begin(), next.end(),
                  [&](int a, int b) { return dirs.rank[a] < dirs.rank[b]; });
    const int needed = static_cast<int>(part.size()) - static_cast<int>(around.size()) + 1;

    // Candidates: for every root, each pipe outside its shortest-path tree
    // closes a loop through the root.
    std::set<std::vector<int>> seen;
    std::vector<closed_loop> candidates;
    for (auto& [root, unused] : around) {
        std::map<int, int> up, top;  // tree parent, child of the root on the way
        std::vector<int> queue{root};
        up[root] = -1;
        top[root] = root;
        for (size_t i = 0; i < queue.size(); ++i) {
            int v = queue[i];
            for (int w : around[v])
                if (!up.count(w)) {
                    up[w] = v;
                    top[w] = v == root ? w : top[v];
                    queue.push_back(w);
                }
        }
        for (int p : part) {
            int u = g.pipes[p].a, v = g.pipes[p].b;
            if (up[u] == v || up[v] == u) continue;
            if (u != root && v != root && top[u] == top[v]) continue;
            closed_loop loop;
            for (int x = u; x != -1; x = up[x]) loop.push_back(x);
            std::reverse(loop.begin(), loop.end());  // root .. u
            for (int x = v; x != root; x = up[x]) loop.push_back(x);
            std::vector<int> key;
            for (const walked_pipe& w : pipes_of(g, loop)) key.push_back(w.pipe);
            std::sort(key.begin(), key.end());
            if (seen.insert(key).second) candidates.push_back(std::move(loop));
        }
    }
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const closed_loop& a, const closed_loop& b) { return a.size() < b.size(); });

    const size_t words = (part.size() + 63) / 64;
    std::map<int, std::vector<std::uint64_t>> pivots;  // lowest bit -> basis row
    std::vector<closed_loop> chosen;
    std::vector<int> group;                 // per chosen loop
    std::map<int, std::vector<int>> users;  // pipe -> chosen loops walking it
    for (closed_loop& loop : candidates) {
        if (static_cast<int>(chosen.size()) == needed) break;
        std::vector<walked_pipe> walk = pipes_of(g, loop);
        // Independent of the loops chosen so far?
        std::vector<std::uint64_t> row(words, 0);
        for (const walked_pipe& w : walk) row[local[w.pipe] / 64] ^= 1ull << (local[w.pipe] % 64);
        int lowest = -1;
        while (true) {
            lowest = -1;
            for (size_t k = 0; k < words && lowest < 0; ++k)
                if (row[k]) lowest = static_cast<int>(k * 64 + std::countr_zero(row[k]));
            if (lowest < 0 || !pivots.count(lowest)) break;
            const auto& b = pivots[lowest];
            for (size_t k = 0; k < words; ++k) row[k] ^= b[k];
        }
        if (lowest < 0) continue;
        // Each shared pipe walked against its other loop; loops already
        // linked by shared pipes turn together.
        bool fits = true;
        std::map<int, int> wanted;  // group -> rotation this loop needs against it as it stands
        for (const walked_pipe& w : walk) {
            auto it = users.find(w.pipe);
            if (it == users.end()) continue;
            if (it->second.size() >= 2) {
                fits = false;
                break;
            }
            int other = it->second[0];
            int other_sense = 0;
            for (const walked_pipe& o : pipes_of(g, chosen[other]))
                if (o.pipe == w.pipe) other_sense = o.sense;
            int need = -other_sense * w.sense;  // +1 keep this loop's walk, -1 reverse it
            auto [at, fresh] = wanted.emplace(group[other], need);
            if (!fresh && at->second != need) fits = false;
        }
        if (!fits) continue;
        pivots[lowest] = row;
        int rotate = wanted.empty() ? 1 : wanted.begin()->second;
        int into = wanted.empty() ? static_cast<int>(chosen.size()) : wanted.begin()->first;
        for (auto [grp, need] : wanted) {
            for (size_t k = 0; k < chosen.size(); ++k) {
                if (group[k] != grp) continue;
                if (need != rotate) std::reverse(chosen[k].begin(), chosen[k].end());
                group[k] = into;
            }
        }
        if (rotate < 0) std::reverse(loop.begin(), loop.end());
        for (const walked_pipe& w : walk) users[w.pipe].push_back(static_cast<int>(chosen.size()));
        group.push_back(into);
        chosen.push_back(std::move(loop));
    }
    if (static_cast<int>(chosen.size()) < needed) {
        std::string names;
        for (auto& [v, unused] : around) {
            if (names.size() > 60) {
                names += " …";
                break;
            }
            names += (names.empty() ? "" : ", ") + g.name(v);
        }
        throw die_error(cause_id::net_not_planar, {names});
    }
    // On a drawing, turn each linked set of loops to run mostly clockwise.
    if (g.placed) {
        std::map<int, double> turn;
        for (size_t k = 0; k < chosen.size(); ++k) turn[group[k]] += signed_area(g, chosen[k]);
        for (size_t k = 0; k < chosen.size(); ++k)
            if (turn[group[k]] > 0) std::reverse(chosen[k].begin(), chosen[k].end());
    }
    return chosen;
}

}  // namespace

std::vector<closed_loop> find_closed_loops(const net_graph& g, const pipe_directions& dirs) {
    std::vector<closed_loop> loops;
    for (const std::vector<int>& part : split_parts(g)) {
        if (part.size() < 3) continue;  // a single pipe closes no loop
        std::vector<closed_loop> found;
        if (g.placed) found = drawn_faces(g, part);
        if (found.empty()) found = short_loops(g, dirs, part);
        for (closed_loop& l : found) loops.push_back(std::move(l));
    }
    // Numbered as on the drawing: top to bottom, then left to right by the
    // loop's centre; without a drawing, from the supply outwards.
    auto key = [&](const closed_loop& l) {
        std::vector<double> k;
        if (g.placed) {
            double x = 0, y = 0;
            for (int v : l) x += place(g, v).x, y += place(g, v).y;
            k = {-y / static_cast<double>(l.size()), x / static_cast<double>(l.size())};
        }
        std::vector<int> ranks;
        for (int v : l) ranks.push_back(dirs.rank[v]);
        std::sort(ranks.begin(), ranks.end());
        for (int r : ranks) k.push_back(r);
        return k;
    };
    std::vector<std::pair<std::vector<double>, closed_loop>> keyed;
    for (closed_loop& l : loops) keyed.emplace_back(key(l), std::move(l));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    loops.clear();
    for (auto& [k, l] : keyed) loops.push_back(std::move(l));
    return loops;
}

}  // namespace kanmo::derive
