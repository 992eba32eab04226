// kanmo's EPANET export of every repository data file, imported again: the
// same nodes (names, ground heights, the draws of the case as given flows),
// the same pipes, the reducing valves and booster pumps as pressure-change
// points, and nothing listed as left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
                EXPECT_EQ(w.rfind("口径 55 mm 以下の管が ", 0), 0u) << w;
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

// Two loops sharing a pipe, in the flow unit `units` whose flow unit is
// `lps` L/s: a reservoir at 60 (in the file's length unit) and demands of 1,
// 2 and 3 L/s.
std::string two_loops(const std::string& units, double lps, bool us) {
    char q[3][32];
    for (int k = 0; k < 3; ++k) std::snprintf(q[k], sizeof q[k], "%.10g", (k + 1) / lps);
    const std::string big = us ? "12" : "300", mid = us ? "8" : "200", small = us ? "6" : "150";
    return "[TITLE]\nTwo loops\n[RESERVOIRS]\n R 60\n"
           "[JUNCTIONS]\n A 10 0\n B 10 " +
           std::string(q[0]) + "\n C 10 " + q[1] + "\n D 10 " + q[2] +
           "\n"
           "[PIPES]\n P1 R A 100 " +
           big + " 110\n P2 A B 100 " + mid + " 110\n P3 A C 100 " + mid +
           " 110\n"
           " P4 B D 100 " +
           small + " 110\n P5 C D 100 " + small + " 110\n P6 B C 100 " + small +
           " 110\n"
           "[COORDINATES]\n R 0 0\n A 0 1\n B 1 2\n C -1 2\n D 0 3\n"
           "[OPTIONS]\n Units " +
           units + "\n";
}

// An imported network runs in every flow unit: the supply's pipe carries the
// demands in L/s and the heads start from the reservoir, in metres.
TEST(InpRoundTrip, ImportedNetworkOfEveryFlowUnitRuns) {
    struct unit_case {
        const char* units;
        double lps;  // one flow unit in L/s
        double m;    // one length unit in m
    };
    const unit_case cases[] = {
        {"CFS", 28.316846592, 0.3048},
        {"GPM", 0.0630901964, 0.3048},
        {"MGD", 43.812636389, 0.3048},
        {"IMGD", 52.616782407, 0.3048},
        {"AFD", 14.276410157, 0.3048},
        {"LPS", 1, 1},
        {"LPM", 1 / 60.0, 1},
        {"MLD", 11.574074074, 1},
        {"CMH", 1 / 3.6, 1},
        {"CMD", 1 / 86.4, 1},
        {"CMS", 1000, 1},
    };
    for (const unit_case& c : cases) {
        SCOPED_TRACE(c.units);
        const inp_import imp = import_inp(two_loops(c.units, c.lps, c.m != 1));
        EXPECT_TRUE(imp.warnings.empty()) << imp.warnings.front();
        const data_document& d = imp.doc;
        EXPECT_EQ(d.cond.flow_given, 1);
        EXPECT_NE(d.cond.diam_given, 0);
        EXPECT_EQ(d.cond.n_case, 1);
        EXPECT_EQ(d.cond.echo_input, 0);
        EXPECT_EQ(d.title, "Two loops");
        EXPECT_EQ(d.diameters.size(), 3u);
        EXPECT_EQ(d.coordinates.size(), 5u);
        const exported run =
            export_case("IMPORT.DAT", 1, write_document(d, document_encoding::cp932));
        ASSERT_TRUE(run.captured);
        const auto q = flows(run.model);
        EXPECT_NEAR(q.at({"A", "R"}), -6, 1e-3);
        const auto h = heads(run.model);
        EXPECT_NEAR(h.at("R"), 60 * c.m, 1e-3);
        EXPECT_LT(h.at("D"), h.at("A"));
    }
}

// A network whose node table cannot be derived ends with the derivation's
// cause: a node with four pipes that all lead away from the supply.
TEST(InpRoundTrip, NetworkTheNodeTableCannotHoldEndsWithACause) {
    const std::string cause = test::die_cause([] {
        import_inp(
            "[RESERVOIRS]\n R 60\n[JUNCTIONS]\n A 10 0\n B 10 1\n C 10 1\n D 10 1\n"
            "F 10 1\n[PIPES]\n P1 R A 100 300 110\n P2 A B 100 200 110\n"
            " P3 A C 100 200 110\n P4 A D 100 200 110\n P5 A F 100 200 110\n"
            "[OPTIONS]\n Units LPS\n");
    });
    EXPECT_NE(cause.find("節点「A」"), std::string::npos) << cause;
}

// kanmo-cli --import-inp: the data file written, what was left out on
// stderr; a file that cannot be imported writes nothing and ends with 1.
TEST(InpRoundTrip, CliImportsOrEndsWithTheCause) {
    KANMO_SKIP_WITHOUT_POSIX_SHELL();
    const std::string dir = test::make_temp_dir("inp_cli");
    test::write_file(dir + "/net.inp", two_loops("LPS", 1, false) + "[PATTERNS]\n P 1 2\n");
    test::write_file(dir + "/bad.inp", "[RESERVOIRS]\n R high\n");
    struct cli_case {
        std::string args;
        int status;
        std::string err;
        std::string written;  // the file that must exist afterwards, or ""
    };
    const cli_case cases[] = {
        {"--import-inp net.inp --write-data NET.DAT", 0,
         "kanmo-cli: EPANET import: 需要パターンは取り込みません: kanmo "
         "は基本需要による一つの定常状態を計算します\n",
         "NET.DAT"},
        {"--import-inp net.inp --write-data NET8.DAT --encoding utf-8", 0,
         "data file written to NET8.DAT (UTF-8)", "NET8.DAT"},
        {"--import-inp bad.inp --write-data BAD.DAT", 1,
         "kanmo-cli: EPANET import: 2 行目 [RESERVOIRS]: 水頭に数値でない \"high\"", ""},
        {"--import-inp missing.inp --write-data M.DAT", 1,
         "kanmo-cli: --import-inp: cannot read missing.inp", ""},
        {"--import-inp net.inp", 64, "needs --write-data OUT.DAT", ""},
    };
    for (const cli_case& c : cases) {
        const std::string cmd = "cd '" + dir + "' && '" KANMO_CLI "' " + c.args +
                                " </dev/null >stdout.txt 2>stderr.txt";
        EXPECT_EQ(test::exit_status(std::system(cmd.c_str())), c.status) << c.args;
        const std::string err = test::read_file(dir + "/stderr.txt");
        EXPECT_NE(err.find(c.err), std::string::npos) << c.args << "\n" << err;
        if (!c.written.empty()) {
            EXPECT_TRUE(fs::exists(dir + "/" + c.written)) << c.args;
        }
    }
    EXPECT_FALSE(fs::exists(dir + "/BAD.DAT"));
    EXPECT_FALSE(fs::exists(dir + "/M.DAT"));
    // The written file runs.
    const std::string cmd =
        "cd '" + dir + "' && '" KANMO_CLI "' --yes NET.DAT </dev/null >stdout.txt 2>stderr.txt";
    EXPECT_EQ(test::exit_status(std::system(cmd.c_str())), 0)
        << test::read_file(dir + "/stderr.txt");
}

}  // namespace
}  // namespace kanmo
