/*
 * Checks a derived node table and loop list against the plain network they came from, gathering
 * one readable line per fault rather than stopping at the first. Three passes share maps keyed by
 * the unordered end pair of a pipe. The first matches node rows to nodes. The second matches
 * successor slots to pipes and checks the in and out counts of each row. The third checks the loop
 * lists against pipes, their walking directions and the number of closed loops. Later passes use
 * row_of and pipes, which earlier passes build.
 */
#include "network_checks.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace kanmo::test {

std::vector<std::string> table_faults(const plain_network& net, const derived_tables& t) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& s) { faults.push_back(s); };
    using pair = std::pair<std::string, std::string>;
    // Orders the two ends, so a pipe A-B and a walk B-A meet under one key.
    auto key = [](const std::string& a, const std::string& b) { return std::minmax(a, b); };

    // Nodes: the same names, the supply first.
    std::map<std::string, int> row_of;
    // Duplicate row names collapse here, so a map smaller than the node count reveals them even
    // when the row count matches.
    for (size_t i = 0; i < t.rows.size(); ++i) row_of[t.rows[i].name] = static_cast<int>(i);
    if (t.rows.size() != net.nodes.size() || row_of.size() != net.nodes.size())
        fault("node rows " + std::to_string(t.rows.size()) + " for " +
              std::to_string(net.nodes.size()) + " nodes");
    for (const plain_node& n : net.nodes)
        if (!row_of.count(n.name)) fault("node " + n.name + " has no row");
    if (!t.rows.empty() && !net.nodes.empty() && t.rows[0].name != net.nodes[0].name)
        fault("row 1 is " + t.rows[0].name + ", not the supply");

    // Pipes: each exactly once in the table, with its data, after its feeder.
    std::map<pair, const plain_pipe*> pipes;
    for (const plain_pipe& p : net.pipes) pipes[key(p.a, p.b)] = &p;
    std::map<pair, int> held;
    std::map<std::string, int> ins;
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const node_table_row& r = t.rows[i];
        int out = 0;
        for (int k = 0; k < 3; ++k) {
            if (r.succ[k].empty()) continue;
            // Filled slots must be packed from the first: with slots "", "B", "", k is 1 while out
            // is still 0.
            if (k != out) fault(r.name + ": slot " + std::to_string(k + 1) + " after an empty one");
            ++out;
            ++ins[r.succ[k]];
            auto it = pipes.find(key(r.name, r.succ[k]));
            if (it == pipes.end()) {
                fault(r.name + "->" + r.succ[k] + " is no pipe");
                continue;
            }
            ++held[it->first];
            if (r.diam[k] != it->second->diam || r.len[k] != it->second->len ||
                r.type[k] != it->second->type)
                fault(r.name + "->" + r.succ[k] + ": pipe data differ");
            auto s = row_of.find(r.succ[k]);
            // A successor must sit in a later row, so that every node comes after each of its
            // feeders.
            if (s != row_of.end() && s->second <= static_cast<int>(i))
                fault(r.name + "->" + r.succ[k] + " feeds an earlier row");
        }
        if (r.out != static_cast<float>(out)) fault(r.name + ": out count");
    }
    for (auto& [k, p] : pipes)
        if (held[k] != 1)
            fault("pipe " + k.first + "-" + k.second + " held " + std::to_string(held[k]) +
                  " times");
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const node_table_row& r = t.rows[i];
        int in = ins[r.name], out = static_cast<int>(r.out);
        if (r.in != static_cast<float>(in)) fault(r.name + ": in count");
        // The supply takes no pipe in and one to three out. Any other node takes one to three in,
        // at most three out and at most four in all, so in 2 out 2 passes while in 3 out 2 fails.
        bool splits = i == 0 ? in == 0 && out >= 1 && out <= 3
                             : in >= 1 && in <= 3 && out <= 3 && in + out <= 4;
        if (!splits)
            fault(r.name + ": in " + std::to_string(in) + " out " + std::to_string(out) +
                  " cannot be split");
    }

    // Lists.
    int closed = 0;
    size_t fields = t.loops.size();
    std::set<std::string> ends;       // nodes where a listed pipe ends
    std::map<pair, pair> first_walk;  // pipe -> direction of its first list
    std::map<pair, int> on_closed;    // pipe -> closed loops over it
    std::map<pair, bool> first_open;  // pipe -> first walked by an open path
    for (size_t l = 0; l < t.loops.size(); ++l) {
        const loop_walk& w = t.loops[l];
        const std::string where = "list " + std::to_string(l + 1);
        fields += w.size();
        if (w.size() < 2) {
            fault(where + " has fewer than two names");
            continue;
        }
        bool is_closed = w.front() == w.back();
        closed += is_closed;
        if (l == 0 && !net.nodes.empty() && w.front() != net.nodes[0].name)
            fault(where + " does not start at the supply");
        // ends holds every name past the first of the earlier lists, so each later list must begin
        // at a node that an earlier list reached.
        if (l > 0 && !ends.count(w.front())) fault(where + " starts where no earlier list ends");
        for (size_t j = 0; j + 1 < w.size(); ++j) {
            auto k = key(w[j], w[j + 1]);
            if (!pipes.count(k)) {
                fault(where + " walks " + w[j] + "-" + w[j + 1] + ", no pipe");
                continue;
            }
            auto f = first_walk.find(k);
            if (f == first_walk.end()) {
                first_walk[k] = {w[j], w[j + 1]};
                first_open[k] = !is_closed;
            } else {
                // A pipe met again must be walked against its first walk: if it was first walked
                // A-B, every later list walks it B-A.
                if (f->second != pair{w[j + 1], w[j]})
                    fault(where + " walks " + w[j] + "-" + w[j + 1] +
                          " the way an earlier list does");
                // first_open records whether an open path walked the pipe first; a closed loop
                // over that pipe afterwards breaks the rule that closed loops come first.
                if (is_closed && first_open[k])
                    fault(where + ": closed loop after an open path over " + w[j] + "-" + w[j + 1]);
            }
            if (is_closed) ++on_closed[k];
        }
        for (size_t j = 1; j < w.size(); ++j) ends.insert(w[j]);
    }
    for (auto& [k, p] : pipes)
        if (!first_walk.count(k)) fault("pipe " + k.first + "-" + k.second + " on no list");
    for (auto& [k, c] : on_closed)
        if (c > 2) fault("pipe " + k.first + "-" + k.second + " on three closed loops");
    if (closed != t.closed) fault("closed count " + std::to_string(t.closed));
    // Pipes minus nodes plus one is the number of independent loops of a connected network: a
    // square of four nodes and four pipes has one.
    const int independent =
        static_cast<int>(net.pipes.size()) - static_cast<int>(net.nodes.size()) + 1;
    if (closed != independent)
        fault(std::to_string(closed) + " closed loops, " + std::to_string(independent) +
              " independent");
    // fields counts one per list plus one per name, and the limit allows 1000 of these and 500
    // lists.
    if (fields > 1000 || t.loops.size() > 500) fault("loop list beyond its capacity");
    return faults;
}

}  // namespace kanmo::test
