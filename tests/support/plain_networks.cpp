/*
 * Builds test networks and turns them into run inputs. grid_town grows a seeded random town,
 * given_flow_data_file wraps such a town in a data file, and sketch parses a compact text form.
 * table_lines derives the node table and loop list, fails the test through table_faults when they
 * do not serve the network, and prints them as lines that expect_tables compares case by case.
 */
#include "plain_networks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <vector>

#include "document/derive_tables.h"
#include "document/document_network.h"
#include "document/write_document.h"
#include "network_checks.h"

namespace kanmo::test {

namespace {

// A small generator of its own, so that every platform draws the same numbers.
struct draw {
    std::uint64_t s;
    explicit draw(unsigned seed) : s(seed * 2654435761u + 1) {}
    // Takes a 64-bit linear congruential step and returns the top 31 bits of the state, since the
    // low bits of such a generator repeat with short periods.
    std::uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(s >> 33);
    }
    // next() stays below 2^31, so dividing by 2^31 keeps the result under 1.
    double unit() { return next() / 2147483648.0; }  // [0, 1)
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

}  // namespace

demo_network grid_town(int rows, int cols, int loops, unsigned seed) {
    draw rnd(seed);
    const int n = rows * cols;
    auto name = [](int i) { return "N" + std::to_string(i + 1); };
    demo_network d;
    for (int i = 0; i < n; ++i) {
        const int r = i / cols, c = i % cols;
        // Places sit 60 m apart, with rows running downward as negative y, and each is moved by up
        // to 6 m either way.
        node_place at{60.0 * c + 12 * (rnd.unit() - 0.5), -60.0 * r + 12 * (rnd.unit() - 0.5)};
        d.net.nodes.push_back({name(i), at});
        // The supply, node 0, has no demand; every other node draws 0.01 to 0.05 L/s.
        d.demand[name(i)] = i == 0 ? 0.0 : 0.01 + 0.04 * rnd.unit();
        d.ground[name(i)] = 20.0 - 0.02 * r - 0.01 * c + rnd.unit();
    }
    // Neighbours on the grid; a random tree grown from the supply.
    auto neighbours = [&](int i) {
        std::vector<int> out;
        const int r = i / cols, c = i % cols;
        if (r > 0) out.push_back(i - cols);
        if (r + 1 < rows) out.push_back(i + cols);
        if (c > 0) out.push_back(i - 1);
        if (c + 1 < cols) out.push_back(i + 1);
        return out;
    };
    std::vector<int> parent(n, -1);
    std::vector<char> in(n, 0);
    std::vector<std::pair<int, int>> frontier;
    in[0] = 1;
    for (int w : neighbours(0)) frontier.push_back({0, w});
    std::vector<std::pair<int, int>> tree;
    while (!frontier.empty()) {
        // Taking a random frontier edge gives a random tree. Edges to nodes already joined are
        // dropped, so each node is joined once, by its parent, and tree holds n - 1 pipes with
        // parents added before children.
        const int k = rnd.below(static_cast<int>(frontier.size()));
        auto [u, v] = frontier[k];
        frontier.erase(frontier.begin() + k);
        if (in[v]) continue;
        in[v] = 1;
        parent[v] = u;
        tree.push_back({u, v});
        for (int w : neighbours(v))
            if (!in[w]) frontier.push_back({v, w});
    }
    // Extra pipes between grid neighbours not yet joined.
    std::vector<std::pair<int, int>> extra;
    // The tries cap ends the loop when few new neighbour pairs remain, so fewer than loops extra
    // pipes may come back.
    for (int tries = 0; static_cast<int>(extra.size()) < loops && tries < 100 * loops; ++tries) {
        int u = 1 + rnd.below(n - 1);
        std::vector<int> nb = neighbours(u);
        int v = nb[rnd.below(static_cast<int>(nb.size()))];
        // Extra pipes never touch the supply, never repeat a tree pipe and never join a pair
        // twice.
        if (v == 0 || parent[u] == v || parent[v] == u) continue;
        auto key = std::minmax(u, v);
        if (std::find(extra.begin(), extra.end(), std::pair<int, int>(key)) != extra.end())
            continue;
        extra.push_back(key);
    }
    // Diameters from the demand each tree pipe carries, at about 0.1 m/s.
    std::vector<double> carried(n, 0);
    for (int i = n - 1; i >= 0; --i) carried[i] += d.demand[name(i)];
    // tree is walked backwards, so each child's total is complete before it is added to its
    // parent; carried[i] ends as node i's demand plus everything below it in the tree.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        carried[it->first] += carried[it->second];
    const float sizes[] = {75, 100, 150, 200, 250, 300, 350, 400, 450, 500, 600, 700};
    auto size_for = [&](double lps) {
        // The inside diameter in mm for this flow at 0.1 m/s: 1 L/s needs about 113 mm and gets
        // the 150 size, and flows beyond the list get the largest size.
        const double need = std::sqrt(4 * lps / 1000 / (3.14159 * 0.1)) * 1000;
        for (float s : sizes)
            if (s >= need) return s;
        return sizes[std::size(sizes) - 1];
    };
    auto add_pipe = [&](int u, int v, float diam) {
        const node_place &a = *d.net.nodes[u].place, &b = *d.net.nodes[v].place;
        float len = static_cast<float>(std::round(std::hypot(a.x - b.x, a.y - b.y)));
        d.net.pipes.push_back({name(u), name(v), diam, len, 0, std::nullopt});
    };
    for (auto [u, v] : tree) add_pipe(u, v, size_for(carried[v]));
    for (auto [u, v] : extra) add_pipe(u, v, size_for(std::min(carried[u], carried[v])));
    return d;
}

std::string given_flow_data_file(const demo_network& d, double conv_tol) {
    data_document doc;
    calc_cond& c = doc.cond;
    c.n_diam = 1;
    c.flow_given = 1;
    c.diam_given = 1;
    c.rep_to_file = 1;
    c.conv_tol = static_cast<float>(conv_tol);
    c.hwl = c.lwl = 45;
    c.n_case = 1;
    doc.title = "生成した網";
    doc.case_names = {"平常時"};
    doc.diameters = {{150, {30000}}};
    set_network(doc, d.net);
    // Each case row is filled by its node name; at() throws when a name has no demand or ground
    // entry.
    for (case_flow_row& r : doc.case_flows) {
        r.gh = static_cast<float>(d.ground.at(r.name));
        r.flow = {static_cast<float>(d.demand.at(r.name))};
    }
    return write_document(doc, document_encoding::cp932);
}

plain_network sketch(const std::string& nodes, const std::string& pipes) {
    plain_network n;
    std::istringstream ns(nodes), ps(pipes);
    for (std::string w; ns >> w;) {
        plain_node node;
        size_t colon = w.find(':');
        node.name = w.substr(0, colon);
        if (colon != std::string::npos) {
            size_t comma = w.find(',', colon);
            // In "S:0,100", x is read between the colon and the comma, and y after the comma.
            node.place = node_place{std::stod(w.substr(colon + 1, comma - colon - 1)),
                                    std::stod(w.substr(comma + 1))};
        }
        n.nodes.push_back(node);
    }
    for (std::string w; ps >> w;) {
        size_t dash = w.find('-'), slash = w.find('/'), at = w.find('@');
        // The second node ends at whichever of / or @ comes first: "B-C@-1.5" gives C, a flow of
        // -1.5 and the default 100 m, while "A-B/250" gives B and 250 m.
        size_t end = std::min(slash, at);
        plain_pipe p;
        p.a = w.substr(0, dash);
        p.b = w.substr(dash + 1, end == std::string::npos ? std::string::npos : end - dash - 1);
        p.diam = 100;
        p.len = slash == std::string::npos ? 100 : std::stof(w.substr(slash + 1, at - slash - 1));
        if (at != std::string::npos) p.flow_ab = std::stod(w.substr(at + 1));
        n.pipes.push_back(p);
    }
    return n;
}

std::vector<std::string> table_lines(const plain_network& n) {
    derived_tables t = derive_tables(n);
    EXPECT_EQ(test::table_faults(n, t), std::vector<std::string>{});
    std::vector<std::string> out;
    for (const node_table_row& r : t.rows) {
        std::string s = r.name + " >";
        // Only the first out slots are printed: a supply feeding A and B gives "S > A B (0)".
        for (int k = 0; k < static_cast<int>(r.out); ++k) s += " " + r.succ[k];
        s += " (" + std::to_string(static_cast<int>(r.in)) + ")";
        out.push_back(s);
    }
    out.push_back("closed " + std::to_string(t.closed));
    for (const loop_walk& w : t.loops) {
        std::string s;
        for (const std::string& x : w) s += (s.empty() ? "" : " ") + x;
        out.push_back(s);
    }
    return out;
}

void expect_tables(const std::vector<tables_case>& cases) {
    for (const tables_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(table_lines(sketch(c.nodes, c.pipes)), c.expected);
    }
}

}  // namespace kanmo::test
