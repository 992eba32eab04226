// The order of the loop list.
//
// The heads are carried from list to list: the first list starts at the
// supply, and every later one at a node where an earlier list ends one of its
// pipes.  The loop balancing hands the flow of a pipe to a later list from the
// first list that walks it, so the closed loops come before any open path
// that would walk their pipes.  Open paths here walk only pipes that no
// closed loop walks, each as far as it goes, the way the water runs.
#include <algorithm>

#include "data/die_error.h"
#include "document/derive_steps.h"

namespace kanmo::derive {

std::vector<std::vector<int>> order_lists(const net_graph& g, const pipe_directions& dirs,
                                          const std::vector<closed_loop>& loops) {
    const int n = g.node_count();
    std::vector<char> left(g.pipes.size(), 1);  // pipes no list walks yet, outside the loops
    for (const closed_loop& l : loops)
        for (size_t i = 0; i < l.size(); ++i)
            left[pipe_between(g, l[i], l[(i + 1) % l.size()])] = 0;
    std::vector<char> reached(n, 0);  // nodes where a listed pipe ends
    std::vector<char> listed(loops.size(), 0);
    std::vector<std::vector<int>> lists;

    auto list_loop = [&](size_t k, int start) {
        std::vector<int> walk = loops[k];
        std::rotate(walk.begin(), std::find(walk.begin(), walk.end(), start), walk.end());
        walk.push_back(start);
        for (int v : walk) reached[v] = 1;
        listed[k] = 1;
        lists.push_back(std::move(walk));
    };
    auto next_pipe = [&](int v) {
        int best = -1;
        for (int p : g.at[v]) {
            if (!left[p]) continue;
            auto better = [&](int a, int b) {
                bool out_a = dirs.from[a] == v, out_b = dirs.from[b] == v;
                if (out_a != out_b) return out_a;
                return dirs.rank[g.pipes[a].other(v)] < dirs.rank[g.pipes[b].other(v)];
            };
            if (best < 0 || better(p, best)) best = p;
        }
        return best;
    };
    auto list_path = [&](std::vector<int> walk) {
        for (int p = next_pipe(walk.back()); p >= 0; p = next_pipe(walk.back())) {
            left[p] = 0;
            walk.push_back(g.pipes[p].other(walk.back()));
        }
        for (size_t i = 1; i < walk.size(); ++i) reached[walk[i]] = 1;
        lists.push_back(std::move(walk));
    };

    // The first list leaves the supply: its first loop, else a path.
    auto first = std::find_if(loops.begin(), loops.end(), [](const closed_loop& l) {
        return std::find(l.begin(), l.end(), 0) != l.end();
    });
    if (first != loops.end())
        list_loop(first - loops.begin(), 0);
    else
        list_path({0});

    while (true) {
        // The first loop in the engineer's numbering that can start.
        size_t k = 0;
        int start = -1;
        for (; k < loops.size() && start < 0; ++k) {
            if (listed[k]) continue;
            for (int v : loops[k])
                if (reached[v] && (start < 0 || dirs.rank[v] < dirs.rank[start])) start = v;
        }
        if (start >= 0) {
            list_loop(k - 1, start);
            continue;
        }
        // Else a path from the reached node nearest the supply.
        int from = -1;
        for (int v : dirs.order)
            if (reached[v] && next_pipe(v) >= 0) {
                from = v;
                break;
            }
        if (from >= 0) {
            list_path({from});
            continue;
        }
        // A supply on no loop with more pipes than the first path took: the
        // path starts one pipe away, where the first path ended a pipe, and
        // walks that pipe back to the supply.
        if (!reached[0] && next_pipe(0) >= 0) {
            int back = lists[0][1];
            list_path({back, 0});
            continue;
        }
        break;
    }
    if (std::count(listed.begin(), listed.end(), 0) != 0 ||
        std::count(left.begin(), left.end(), 1) != 0)
        throw die_error(cause_id::net_loop_order);  // not reached on a connected network
    return lists;
}

}  // namespace kanmo::derive
