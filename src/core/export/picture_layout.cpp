// Node places of the network picture.
#include "export/picture_layout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kanmo {

namespace {

// The median length of the walked sections: the step used to put a node
// that the layout leaves out next to its neighbour.
double typical_length(const epanet_model& net) {
    std::vector<double> len;
    for (const epanet_pipe& p : net.pipes)
        len.push_back(std::max(static_cast<double>(p.length), 1.0));
    if (len.empty()) return 100.0;
    std::sort(len.begin(), len.end());
    return len[len.size() / 2];
}

}  // namespace

picture_places place_nodes(const picture_model& m, const node_coordinates* coords) {
    picture_places out;
    const int n = static_cast<int>(m.nodes.size()) - 1;
    out.at.assign(std::max(n + 1, 1), layout_point{});
    if (n < 1) return out;

    const std::vector<layout_point> lay = epanet_layout(m.net);
    std::vector<bool> placed(n + 1, false);
    placed[1] = true;
    for (const epanet_pipe& p : m.net.pipes) placed.at(p.from) = placed.at(p.to) = true;
    for (int i = 1; i <= n; ++i)
        if (placed[i] && i < static_cast<int>(lay.size())) out.at[i] = lay[i];

    // Nodes on sections that no loop walks: beside the node at the other end,
    // away from the middle of the network, turned a little for each further one.
    const double step = typical_length(m.net);
    double cx = 0, cy = 0;
    int count = 0;
    for (int i = 1; i <= n; ++i)
        if (placed[i]) cx += out.at[i].x, cy += out.at[i].y, ++count;
    cx /= count;
    cy /= count;
    std::vector<int> children(n + 1, 0);
    for (bool more = true; more;) {
        more = false;
        for (const picture_pipe& p : m.pipes) {
            if (p.walked || p.from < 1 || p.to < 1 || placed[p.from] == placed[p.to]) continue;
            const int base = placed[p.from] ? p.from : p.to;
            const int free = placed[p.from] ? p.to : p.from;
            double dx = out.at[base].x - cx, dy = out.at[base].y - cy;
            const double len = std::hypot(dx, dy);
            if (len < 1e-9)
                dx = 1, dy = 0;
            else
                dx /= len, dy /= len;
            const double turn = 0.7 * children[base]++;
            out.at[free] = {out.at[base].x + step * (dx * std::cos(turn) - dy * std::sin(turn)),
                            out.at[base].y + step * (dx * std::sin(turn) + dy * std::cos(turn))};
            placed[free] = true;
            more = true;
        }
    }
    // Nodes that no section joins: a row below the network.
    double minx = out.at[1].x, miny = out.at[1].y;
    for (int i = 1; i <= n; ++i)
        if (placed[i]) minx = std::min(minx, out.at[i].x), miny = std::min(miny, out.at[i].y);
    int loose = 0;
    for (int i = 1; i <= n; ++i)
        if (!placed[i]) out.at[i] = {minx + step * loose++, miny - step};
    out.by_layout = n;

    std::vector<int> named;
    std::vector<layout_point> given;
    if (coords == nullptr) {
        // The data file's own coordinates block, by node row.
        for (const auto& [row, place] : m.net.places)
            if (row >= 1 && row <= n) {
                named.push_back(row);
                given.push_back(place);
            }
    }
    if (coords == nullptr && named.empty()) return out;
    // By name, or by the ID that kanmo's EPANET export gives the node.
    const epanet_file ids = coords ? epanet_inp(m.net) : epanet_file{};
    for (int i = 1; coords && i <= n; ++i) {
        auto it = coords->at.find(m.nodes[i].name);
        if (it == coords->at.end() && i < static_cast<int>(ids.node_id.size()) &&
            !ids.node_id[i].empty())
            it = coords->at.find(ids.node_id[i]);
        if (it == coords->at.end()) continue;
        named.push_back(i);
        given.push_back(it->second);
    }
    fit_layout(out.at, named, given);
    for (size_t k = 0; k < named.size(); ++k) out.at[named[k]] = given[k];
    out.from_file = static_cast<int>(named.size());
    out.by_layout = n - out.from_file;
    return out;
}

}  // namespace kanmo
