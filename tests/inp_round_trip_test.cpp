// kanmo's EPANET export of every repository data file, imported again: the
// same nodes (names, ground heights, the draws of the case as given flows),
// the same pipes, the reducing valves and booster pumps as pressure-change
// points, and nothing listed as left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/run.h"
#include "data/run_state.h"
#include "document/write_document.h"
#include "export/epanet_export.h"
#include "import/import_inp.h"
#include "import/inp_to_network.h"
#include "test_support.h"

namespace kanmo {
namespace {

namespace fs = std::filesystem;

// The bundled example and every data file among the fixtures.
std::vector<std::string> data_files() {
    std::vector<std::string> files{KANMO_EXAMPLES "/KGA.DAT"};
    for (const auto& e : fs::recursive_directory_iterator(KANMO_FIXTURES)) {
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (e.is_regular_file() && ext == ".dat") files.push_back(e.path().string());
    }
    std::sort(files.begin() + 1, files.end());
    return files;
}

struct exported {
    bool captured = false;
    int n_case = 0;
    epanet_model model;
    epanet_file file;
};

// Runs the data file at `path` (or, when given, the bytes) and exports load
// case `case_no`.
exported export_case(const std::string& path, int case_no,
                     const std::optional<std::string>& bytes = std::nullopt) {
    const std::string dir = test::make_temp_dir("inp_round_trip");
    test::scripted_platform p;
    epanet_capture capture(case_no);
    run_options o;
    o.data_file = path;
    o.data_bytes = bytes;
    o.report_file = dir + "/出力結果.txt";
    o.observer = &capture;
    run_state st(p, o);
    run_calc(st);
    exported e;
    e.n_case = st.cond.n_case;
    e.captured = capture.captured();
    if (!e.captured) return e;
    e.model = capture.model();
    e.file = epanet_inp(e.model);
    return e;
}

TEST(InpRoundTrip, ExportOfEveryDataFileImportsToTheSameNetwork) {
    int checked = 0, devices = 0;
    for (const std::string& path : data_files()) {
        for (int case_no = 1;; ++case_no) {
            SCOPED_TRACE(path + " case " + std::to_string(case_no));
            const exported e = export_case(path, case_no);
            if (!e.captured) break;
            const epanet_model& m = e.model;
            const imported_network n = inp_to_network(read_inp(e.file.text));
            ++checked;

            // Nodes: the supply and every end of an exported pipe, in row order.
            std::vector<double> draw(m.nodes.size(), 0.0);
            for (const epanet_pipe& p : m.pipes) {
                draw[p.to] += p.design_flow * 1000;
                draw[p.from] -= p.design_flow * 1000;
            }
            std::map<std::string, size_t> at;
            size_t k = 0;
            for (size_t i = 1; i < m.nodes.size(); ++i) {
                if (e.file.node_id[i].empty()) continue;
                ASSERT_LT(k, n.net.nodes.size());
                EXPECT_EQ(n.net.nodes[k].name, m.nodes[i].name);
                EXPECT_NEAR(n.ground[k], m.nodes[i].ground, 1e-4);
                if (i > 1) {
                    EXPECT_NEAR(n.demand[k], draw[i], 1e-4) << m.nodes[i].name;
                }
                at[m.nodes[i].name] = k++;
            }
            EXPECT_EQ(k, n.net.nodes.size());
            EXPECT_FLOAT_EQ(n.lwl, m.lwl);
            if (!m.title.empty()) {
                EXPECT_EQ(n.title, m.title);
            }

            // Pipes, in section order, from the node to its successor.
            ASSERT_EQ(n.net.pipes.size(), m.pipes.size());
            for (size_t j = 0; j < m.pipes.size(); ++j) {
                const epanet_pipe& p = m.pipes[j];
                EXPECT_EQ(n.net.pipes[j].a, m.nodes[p.from].name);
                EXPECT_EQ(n.net.pipes[j].b, m.nodes[p.to].name);
                EXPECT_NEAR(n.net.pipes[j].len, p.length, 1e-4);
                EXPECT_NEAR(n.net.pipes[j].diam, p.diam * 1000, 1e-3);
            }

            // Every device the export wrote is a point again.
            std::map<std::string, float> points;
            for (const imported_point& pt : n.points) points[pt.node] = pt.head;
            for (const epanet_pipe& p : m.pipes) {
                const std::string& to = m.nodes[p.to].name;
                const std::string& text = e.file.text;
                const bool written =
                    text.find("reducing valve at node " + to + ": wanted head") !=
                        std::string::npos ||
                    text.find("booster pump at node " + to + ", wanted head") != std::string::npos;
                if (!written) continue;
                ASSERT_TRUE(points.count(to)) << to;
                const float want = p.point_setting < 0 ? -std::fabs(p.point_setting)
                                                       : static_cast<float>(p.point_setting);
                EXPECT_NEAR(points[to], want, 1e-3) << to;
                points.erase(to);
                ++devices;
            }
            EXPECT_TRUE(points.empty());

            // Nothing left out, but what kanmo itself computes differently.
            for (const std::string& w : n.warnings)
                EXPECT_NE(w.find("55 mm or less"), std::string::npos) << w;
        }
    }
    EXPECT_GE(checked, 5);
    EXPECT_GE(devices, 2);  // the example's reducing valve, in both cases
}

// Each node's head where kanmo's walk along the loops first reaches it, by
// name (a closed loop's walk comes back to its first node with the loop's
// small remaining imbalance).
std::map<std::string, double> heads(const epanet_model& m) {
    std::map<std::string, double> h;
    for (const epanet_position& p : m.positions) {
        if (p.from > 0) h.emplace(m.nodes[p.from].name, p.head_s);
        if (p.to > 0) h.emplace(m.nodes[p.to].name, p.head_e);
    }
    return h;
}

// The head-loss sums that the closed loops leave when their balancing
// stops, added up: a walk that reaches a node around a closed loop rather
// than along it carries them into the node's head.
double loop_imbalance(const epanet_model& m) {
    std::map<int, double> sum;
    for (const epanet_position& p : m.positions)
        if (p.closed) sum[p.loop] += p.loss;
    double total = 0;
    for (const auto& [loop, s] : sum) total += std::fabs(s);
    return total;
}

// Each pipe's balanced flow, L/s, from the node of the smaller name.
std::map<std::pair<std::string, std::string>, double> flows(const epanet_model& m) {
    std::map<std::pair<std::string, std::string>, double> q;
    for (const epanet_pipe& p : m.pipes) {
        const std::string& a = m.nodes[p.from].name;
        const std::string& b = m.nodes[p.to].name;
        if (a < b)
            q[{a, b}] = p.flow * 1000;
        else
            q[{b, a}] = -p.flow * 1000;
    }
    return q;
}

// The export imported as a data file runs to the same flows (to 0.01 L/s)
// and heads (to 0.01 m beyond what the loops leave unbalanced): the node
// table and loops are derived anew, the flows are given per node.
TEST(InpRoundTrip, ImportedExportRunsToTheSameFlowsAndHeads) {
    int checked = 0;
    for (const std::string& path : data_files()) {
        for (int case_no = 1;; ++case_no) {
            SCOPED_TRACE(path + " case " + std::to_string(case_no));
            const exported e = export_case(path, case_no);
            if (!e.captured) break;
            const inp_import imp = import_inp(e.file.text);
            const std::string bytes = write_document(imp.doc, document_encoding::cp932);
            const exported again = export_case("IMPORT.DAT", 1, bytes);
            ASSERT_TRUE(again.captured) << bytes;
            ++checked;

            const auto q0 = flows(e.model), q1 = flows(again.model);
            ASSERT_EQ(q0.size(), q1.size());
            for (const auto& [ends, q] : q0) {
                ASSERT_TRUE(q1.count(ends)) << ends.first << " - " << ends.second;
                EXPECT_NEAR(q1.at(ends), q, 0.01) << ends.first << " - " << ends.second;
            }
            const auto h0 = heads(e.model), h1 = heads(again.model);
            // The two runs walk different loops: a head may differ by what
            // the loops of either run leave unbalanced.
            const double head_tol =
                0.01 + std::max(loop_imbalance(e.model), loop_imbalance(again.model));
            for (const auto& [name, h] : h0) {
                ASSERT_TRUE(h1.count(name)) << name;
                EXPECT_NEAR(h1.at(name), h, head_tol) << name;
            }
        }
    }
    EXPECT_GE(checked, 5);
}

}  // namespace
}  // namespace kanmo
