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

// The layout turned, scaled and moved (and mirrored when that fits better)
// onto the places that the coordinates give, by least squares.
void fit_layout(std::vector<layout_point>& at, const std::vector<int>& named,
                const std::vector<layout_point>& given) {
    const size_t k = named.size();
    if (k == 0) return;
    double px = 0, py = 0, fx = 0, fy = 0;
    for (size_t i = 0; i < k; ++i) {
        px += at[named[i]].x;
        py += at[named[i]].y;
        fx += given[i].x;
        fy += given[i].y;
    }
    px /= k;
    py /= k;
    fx /= k;
    fy /= k;
    double spread = 0;
    for (size_t i = 0; i < k; ++i)
        spread += std::pow(at[named[i]].x - px, 2) + std::pow(at[named[i]].y - py, 2);

    double c = 1, s = 0, mirror = 1;
    if (k >= 2 && spread > 1e-12) {
        double best = -1;
        for (double m : {1.0, -1.0}) {
            double a = 0, b = 0;
            for (size_t i = 0; i < k; ++i) {
                const double qx = at[named[i]].x - px;
                const double qy = m * (at[named[i]].y - py);
                const double gx = given[i].x - fx;
                const double gy = given[i].y - fy;
                a += qx * gx + qy * gy;
                b += qx * gy - qy * gx;
            }
            if (std::hypot(a, b) > best + 1e-12) {
                best = std::hypot(a, b);
                c = a / spread;
                s = b / spread;
                mirror = m;
            }
        }
        if (best <= 1e-12) c = 1, s = 0, mirror = 1;
    }
    for (layout_point& p : at) {
        const double qx = p.x - px;
        const double qy = mirror * (p.y - py);
        p = {fx + c * qx - s * qy, fy + s * qx + c * qy};
    }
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

    if (coords == nullptr) return out;
    // By name, or by the ID that kanmo's EPANET export gives the node.
    const epanet_file ids = epanet_inp(m.net);
    std::vector<int> named;
    std::vector<layout_point> given;
    for (int i = 1; i <= n; ++i) {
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
