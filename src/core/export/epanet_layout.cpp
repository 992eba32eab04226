// Node placement by stress majorisation: distances along the pipes (the
// shortest route, by pipe length) become distances on the map as nearly as a
// plane allows.  A classical scaling of the same distances gives the start.
#include "export/epanet_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "export/epanet_export.h"

namespace kanmo {

// Returns one point per node row, at least one point even for an empty table; rows that are
// neither row 1 nor a pipe end keep (0, 0), and the same model always yields the same points.
std::vector<layout_point> epanet_layout(const epanet_model& m) {
    const int rows = static_cast<int>(m.nodes.size());
    std::vector<layout_point> out(std::max(rows, 1));

    // The nodes to place: the supply and every pipe end, numbered 0..n-1.
    std::vector<int> idx(rows, -1);
    std::vector<int> row_of;
    auto add = [&](int r) {
        // Row 0 and rows beyond the table are passed over, and a row met again keeps its first
        // number, so numbering follows row 1 and then the pipe ends in pipe order.
        if (r > 0 && r < rows && idx[r] < 0) {
            idx[r] = static_cast<int>(row_of.size());
            row_of.push_back(r);
        }
    };
    // Row 1 is always placed when it exists, even if no pipe touches it.
    if (rows > 1) add(1);
    for (const epanet_pipe& p : m.pipes) {
        add(p.from);
        add(p.to);
    }
    const int n = static_cast<int>(row_of.size());
    // With one node or none there are no distances to fit, so every point stays at the origin.
    if (n <= 1) return out;

    std::vector<std::vector<std::pair<int, double>>> adj(n);
    for (const epanet_pipe& p : m.pipes) {
        // Lengths under a metre count as one metre, so no two distinct nodes sit at distance zero:
        // a 0.25 m pipe is drawn 1 m long.
        const double len = std::max(static_cast<double>(p.length), 1.0);
        adj[idx[p.from]].push_back({idx[p.to], len});
        adj[idx[p.to]].push_back({idx[p.from], len});
    }

    // Shortest routes from every node.
    const double inf = 1e300;
    std::vector<double> d(static_cast<size_t>(n) * n, inf);
    // One Dijkstra run per source fills row s of the n-by-n row-major table d.
    for (int s = 0; s < n; ++s) {
        double* ds = &d[static_cast<size_t>(s) * n];
        using item = std::pair<double, int>;
        std::priority_queue<item, std::vector<item>, std::greater<item>> q;
        ds[s] = 0;
        q.push({0, s});
        while (!q.empty()) {
            auto [dist, u] = q.top();
            q.pop();
            // A queue entry whose node has since been reached by a shorter route is stale and
            // skipped.
            if (dist > ds[u]) continue;
            for (auto [v, w] : adj[u]) {
                if (dist + w < ds[v]) {
                    ds[v] = dist + w;
                    q.push({ds[v], v});
                }
            }
        }
    }
    double dmax = 0;
    for (double v : d)
        if (v < inf) dmax = std::max(dmax, v);
    // dmax stays 0 when no two nodes are joined, and 1 is used instead so the next step still
    // gives a positive gap.
    if (dmax <= 0) dmax = 1;
    // With dmax = 300 m, nodes that no route joins are put 450 m apart.
    for (double& v : d)
        if (v >= inf) v = 1.5 * dmax;  // pieces that no pipe joins sit apart
    auto D = [&](int i, int j) { return d[static_cast<size_t>(i) * n + j]; };

    // Start: the two leading axes of the classical scaling (power iteration
    // on the doubly centred squared distances).
    std::vector<double> B(static_cast<size_t>(n) * n);
    {
        // row_mean holds each row's mean squared distance; since d is symmetric it is also the
        // column mean, and all becomes the grand mean.
        std::vector<double> row_mean(n, 0);
        double all = 0;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) row_mean[i] += D(i, j) * D(i, j);
            all += row_mean[i];
            row_mean[i] /= n;
        }
        all /= static_cast<double>(n) * n;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                B[static_cast<size_t>(i) * n + j] =
                    -0.5 * (D(i, j) * D(i, j) - row_mean[i] - row_mean[j] + all);
    }
    std::vector<std::vector<double>> axis(2, std::vector<double>(n));
    std::vector<double> lambda(2, 0);
    for (int a = 0; a < 2; ++a) {
        std::vector<double>& v = axis[a];
        // The fixed, uneven start vector keeps the result repeatable and avoids a start orthogonal
        // to the wanted axis.
        for (int i = 0; i < n; ++i) v[i] = 1.0 + 0.5 * std::sin(1.0 + i * (a + 1.7));
        for (int it = 0; it < 200; ++it) {
            std::vector<double> w(n, 0);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) w[i] += B[static_cast<size_t>(i) * n + j] * v[j];
            // For the second axis, the part along the first is removed each round, so it converges
            // to the next axis instead.
            for (int b = 0; b < a; ++b) {  // stay away from the first axis
                double dot = 0;
                for (int i = 0; i < n; ++i) dot += w[i] * axis[b][i];
                for (int i = 0; i < n; ++i) w[i] -= dot * axis[b][i];
            }
            double norm = 0;
            for (double x : w) norm += x * x;
            norm = std::sqrt(norm);
            // If B maps v to nothing, the loop stops; lambda then keeps its last value, 0 if it
            // had none, and that axis adds no extent.
            if (norm < 1e-12) break;
            lambda[a] = norm;
            for (int i = 0; i < n; ++i) v[i] = w[i] / norm;
        }
    }
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        // An axis scaled by the square root of its value gives the classical coordinates; a
        // negative value is treated as 0.
        x[i] = axis[0][i] * std::sqrt(std::max(lambda[0], 0.0));
        y[i] = axis[1][i] * std::sqrt(std::max(lambda[1], 0.0));
        // Nodes that fall on one spot are spread a little so they can move apart.
        x[i] += 1e-3 * dmax * std::sin(2.0 * i + 0.3);
        y[i] += 1e-3 * dmax * std::cos(3.0 * i + 0.7);
    }

    // Stress majorisation, one node at a time, weights 1 / d^2.
    for (int it = 0; it < 150; ++it) {
        // Each node moves in turn and later nodes already see its new place within the same sweep.
        for (int i = 0; i < n; ++i) {
            double sx = 0, sy = 0, sw = 0;
            for (int j = 0; j < n; ++j) {
                if (j == i) continue;
                const double dij = std::max(D(i, j), 1e-9);
                // Weights of 1/d² let near pairs govern the drawing more than distant ones.
                const double w = 1.0 / (dij * dij);
                const double ex = x[i] - x[j];
                const double ey = y[i] - y[j];
                const double len = std::max(std::hypot(ex, ey), 1e-9);
                // Each other node j proposes a spot at distance dij from j along the current
                // direction from j to i, and i moves to the weighted mean; with two nodes that
                // lands exactly dij apart.
                sx += w * (x[j] + dij * ex / len);
                sy += w * (y[j] + dij * ey / len);
                sw += w;
            }
            x[i] = sx / sw;
            y[i] = sy / sw;
        }
    }

    // Shifted into the positive quadrant.
    double minx = x[0], miny = y[0];
    // The smallest x and y become exactly 0, so the drawing touches both axes.
    for (int i = 0; i < n; ++i) {
        minx = std::min(minx, x[i]);
        miny = std::min(miny, y[i]);
    }
    for (int i = 0; i < n; ++i) out[row_of[i]] = {x[i] - minx, y[i] - miny};
    return out;
}

// `given` must hold one place per entry of `named`, each index inside `at`; every point of `at` is
// moved, named or not.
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

    // The identity is kept when only translation is possible: one named node at (40, 20) given
    // (1000, 500) takes (10, 20) to (970, 500).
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
            // A mirror must fit strictly better to win; two named nodes fit equally either way, so
            // they are never mirrored.
            if (std::hypot(a, b) > best + 1e-12) {
                best = std::hypot(a, b);
                // a and b divided by spread are the least-squares scale times cosine and sine of
                // the turn.
                c = a / spread;
                s = b / spread;
                mirror = m;
            }
        }
        // Named nodes given one place make a and b zero, so the layout is only moved onto that
        // place.
        if (best <= 1e-12) c = 1, s = 0, mirror = 1;
    }
    for (layout_point& p : at) {
        const double qx = p.x - px;
        const double qy = mirror * (p.y - py);
        p = {fx + c * qx - s * qy, fy + s * qx + c * qy};
    }
}

std::vector<layout_point> epanet_places(const epanet_model& m) {
    std::vector<layout_point> at = epanet_layout(m);
    // Places only for row 0 or rows beyond the table leave named empty, and the layout comes back
    // unchanged.
    if (m.places.empty()) return at;
    std::vector<int> named;
    std::vector<layout_point> given;
    for (const auto& [row, place] : m.places)
        if (row > 0 && row < static_cast<int>(at.size())) {
            named.push_back(row);
            given.push_back(place);
        }
    fit_layout(at, named, given);
    // The fit is least squares and not exact for three or more nodes, so named nodes are set to
    // their given places afterwards.
    for (size_t k = 0; k < named.size(); ++k) at[named[k]] = given[k];
    return at;
}

}  // namespace kanmo
