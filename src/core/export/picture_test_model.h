// Small picture models for the picture's tests: nodes N1..Nrows, walked
// sections of 100 m (in the EPANET model, so in the layout, unless an end
// is row 0, no node) and unwalked ones (only drawn).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "export/network_picture.h"

namespace kanmo::test {

inline picture_model picture_of(int rows, const std::vector<std::pair<int, int>>& walked,
                                const std::vector<std::pair<int, int>>& unwalked = {}) {
    picture_model m;
    m.nodes.resize(static_cast<size_t>(rows) + 1);
    m.net.nodes.resize(static_cast<size_t>(rows) + 1);
    for (int r = 1; r <= rows; ++r) {
        m.nodes[static_cast<size_t>(r)].name = "N" + std::to_string(r);
        m.net.nodes[static_cast<size_t>(r)].name = "N" + std::to_string(r);
    }
    int sect = 0;
    for (const auto& [from, to] : walked) {
        ++sect;
        picture_pipe p;
        p.sect = sect;
        p.from = from;
        p.to = to;
        p.walked = true;
        p.diam = 0.1f;
        p.flow = 0.001;
        m.pipes.push_back(p);
        // The export leaves out a section with an end that is no node.
        if (from < 1 || to < 1) continue;
        epanet_pipe e;
        e.sect = sect;
        e.from = from;
        e.to = to;
        e.length = 100;
        e.diam = 0.1f;
        e.coef = 110;
        e.flow = 0.001;
        m.net.pipes.push_back(e);
    }
    for (const auto& [from, to] : unwalked) {
        ++sect;
        picture_pipe p;
        p.sect = sect;
        p.from = from;
        p.to = to;
        m.pipes.push_back(p);
        m.net.unwalked[sect] = {from, to};
    }
    return m;
}

}  // namespace kanmo::test
