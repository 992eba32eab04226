// Timing of the solution on generated networks up to the data file's limits
// (400 nodes, 1000 fields in the loop list).
//
// A network is a grid of R x C closed cells, fed from the supply node 1
// through one path, with tree branches hanging from the bottom row until the
// node count is reached.  Every cell is one closed loop walked clockwise, so
// neighbouring cells travel their shared pipe in opposite directions; a cell
// lists 5 names and a separator, 6 fields.
//
//   BM_Solve   one loop correction (balance_loops) from the initial flows of
//              case 1, diameters given; counters: loop positions, rounds, and
//              the time of one round.
//   BM_ReadModel  the input stages and the model assembly alone.
//   BM_Run     a whole run without the report stage: every input section
//              read, the model assembled, two cases solved in the sizing and
//              the check pass (designed diameters).
//   BM_WholeRun   the whole run of the largest file as kanmo-cli makes it
//              (run_calc): one load case, flows and diameters given, the node,
//              pipe and route tables written to the report, which goes
//              through the code page conversion into memory.
//
// `kanmo_bench --write-largest FILE` writes that largest data file (CP932 is
// plain ASCII here) and exits, for timing kanmo-cli on it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/run.h"
#include "app/platform.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "output/cp932.h"
#include "solver/solver.h"

namespace kanmo {
namespace {

class quiet_device : public report_device {
public:
    void line(std::string_view) override {}
    void newpage() override {}
    void close() override {}
};

// Answers every question with はい and keeps nothing.
class quiet_platform : public platform {
public:
    void log_line_added(const progress_log&, std::string_view) override {}
    std::optional<int> msg_show(const std::string&, int, const std::string&) override { return 6; }
    std::string time_text() override { return "12:00:00"; }
    std::unique_ptr<report_device> open_report_file(const std::string&) override {
        return std::make_unique<quiet_device>();
    }
};

struct grid {
    int rows, cols;  // cells
    int nodes;       // total node count, branches included
};

std::string name(int r, int c) {
    return "N" + std::to_string(r) + "_" + std::to_string(c);
}

// The data file of a grid network.  `designed`: diameters coded 1 mm (the
// program designs them); otherwise 150 mm and 100 mm pipes.
std::string data_file(const grid& g, bool designed) {
    const int R = g.rows + 1, C = g.cols + 1;  // grid nodes per column and row
    const int grid_nodes = R * C + 1;
    const int branches = g.nodes > grid_nodes ? g.nodes - grid_nodes : 0;
    auto dia = [&](int mm) { return designed ? std::string("1") : std::to_string(mm); };

    std::string s = "*\n0,7,0," + std::string(designed ? "0" : "1") + ",0,50,0,0,0,0,0,1\n";
    s += "*\n0.001,60,55,2,0,0\n*\n250,1.5,2\n*\n0,2.0,1000,1.8\n*\nBENCH,N,F1\n";
    s += "*\n50,1\n75,1\n100,1\n150,1\n200,1\n250,1\n300,1\n";
    if (designed)
        s += "*\n0,60,85,125,175,225,275\n*\n60,85,125,175,225,275,2000\n*\n150,150\n*\n5,5\n";

    // Node rows: 1 -> N1_1; each grid node to its right and lower neighbour;
    // branch chains hang from the bottom row, one node after the other.
    std::vector<std::vector<int>> chain_len(1, std::vector<int>(static_cast<size_t>(C + 1), 0));
    for (int b = 0; b < branches; ++b) chain_len[0][static_cast<size_t>(1 + (b % C))] += 1;
    s += "*\n1," + name(1, 1) + ",,,300,0,0,100,0,0,0,1\n";
    for (int r = 1; r <= R; ++r)
        for (int c = 1; c <= C; ++c) {
            std::vector<std::string> succ;
            std::vector<std::string> dia_mm;
            if (c < C) succ.push_back(name(r, c + 1)), dia_mm.push_back(dia(r == 1 ? 150 : 100));
            if (r < R) succ.push_back(name(r + 1, c)), dia_mm.push_back(dia(c == 1 ? 150 : 100));
            const int chain = r == R ? chain_len[0][static_cast<size_t>(c)] : 0;
            if (chain > 0)
                succ.push_back("B" + std::to_string(c) + "_1"), dia_mm.push_back(dia(75));
            const int in = (r > 1 || c == 1 ? 1 : 0) + (c > 1 ? 1 : 0);
            std::string row = name(r, c);
            for (int k = 0; k < 3; ++k)
                row +=
                    "," + (k < static_cast<int>(succ.size()) ? succ[static_cast<size_t>(k)] : "");
            for (int k = 0; k < 3; ++k)
                row += "," +
                       (k < static_cast<int>(succ.size()) ? dia_mm[static_cast<size_t>(k)] : "0");
            for (int k = 0; k < 3; ++k) row += k < static_cast<int>(succ.size()) ? ",80" : ",0";
            s += row + "," + std::to_string(in) + "," + std::to_string(succ.size()) + "\n";
        }
    for (int c = 1; c <= C; ++c)
        for (int i = 1; i <= chain_len[0][static_cast<size_t>(c)]; ++i) {
            const bool last = i == chain_len[0][static_cast<size_t>(c)];
            const std::string next =
                last ? "" : "B" + std::to_string(c) + "_" + std::to_string(i + 1);
            s += "B" + std::to_string(c) + "_" + std::to_string(i) + "," + next + ",,," +
                 (last ? "0" : dia(75)) + ",0,0," + (last ? "0" : "60") + ",0,0,1," +
                 (last ? "0" : "1") + "\n";
        }
    s += "E,,,,0,0,0,0,0,0,0,0\n";

    // Loop list: the supply path, then the cells row by row.
    s += "*\n1," + name(1, 1) + "\n";
    for (int r = 1; r < R; ++r)
        for (int c = 1; c < C; ++c)
            s += "\n" + name(r, c) + "," + name(r, c + 1) + "," + name(r + 1, c + 1) + "," +
                 name(r + 1, c) + "," + name(r, c) + "\n";
    s += "E\n";

    // Attributes: 40 persons at every node, one hydrant for the fire case.
    s += "*\n1,0,0,0,50,0\n";
    for (int r = 1; r <= R; ++r)
        for (int c = 1; c <= C; ++c)
            s += name(r, c) + ",40,0," + (r == R && c == C ? "200" : "0") + ",20,2\n";
    for (int c = 1; c <= C; ++c)
        for (int i = 1; i <= chain_len[0][static_cast<size_t>(c)]; ++i)
            s += "B" + std::to_string(c) + "_" + std::to_string(i) + ",40,0,0,15,0\n";
    return s;
}

// Reads the data file and assembles the model: the stages of a run before
// the solution.
void read_model(run_state& st, const std::string& text) {
    st.in.open_bytes("KGA.DAT", text);
    read_conditions_1(st);
    read_conditions_2(st);
    read_demand_conditions(st);
    create_shared_tables(st);
    read_titles(st);
    read_diameters(st);
    read_sizing_data(st);
    read_node_table(st);
    read_loops(st);
    read_node_attributes(st);
    read_demands_and_points(st);
    assemble_model(st);
}

// The tables of case 1 up to the balancing, and its initial loop flows.
void prepare_case(run_state& st) {
    const long long n = static_cast<long long>(st.node_count);
    const long long L = st.loop_count;
    const long long P = static_cast<long long>(st.loop_maxpipe);
    for (auto* t : {&st.lp_loss, &st.lp_flow}) t->create(L, P);
    for (auto* t : {&st.lp_pchg, &st.lp_coef, &st.lp_slope}) t->create(L, P);
    for (auto* t : {&st.node_demand, &st.node_thru, &st.node_qsum}) t->create(n);
    for (auto* t :
         {&st.in_flow, &st.out_flow, &st.in_ratio, &st.out_ratio, &st.in_pop, &st.out_pop,
          &st.in_qdom, &st.out_qdom, &st.in_qfire, &st.out_qfire, &st.in_qmisc, &st.out_qmisc})
        t->create(n, 3);
    st.misc_count_cum.create(n, st.cond.n_misc);
    st.misc_qty_cum.create(n, st.cond.n_misc);
    design_flows(st);
    init_loop_flows(st);
}

// Sizes: cells R x C and the node count; the largest uses 165 cells (991
// loop-list fields with the supply path) and 400 nodes.
const std::vector<grid> k_sizes = {
    {2, 3, 13}, {5, 5, 50}, {8, 9, 100}, {11, 12, 200}, {15, 11, 400}};

void BM_Solve(benchmark::State& state) {
    const grid g = k_sizes[static_cast<size_t>(state.range(0))];
    quiet_platform p;
    run_state st(p);
    read_model(st, data_file(g, false));
    st.diam_fixed = 1;
    st.case_no = 1;
    build_solve_index(st);
    prepare_case(st);
    const auto lp_flow0 = st.lp_flow;
    long long positions = 0;
    for (int L = 1; L <= st.loop_count; ++L) positions += static_cast<long long>(st.loop_pipes(L));
    double rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        st.lp_flow = lp_flow0;
        st.corr_count = 0;
        state.ResumeTiming();
        balance_loops(st);
        rounds += st.corr_count;
    }
    state.counters["nodes"] = g.nodes;
    state.counters["positions"] = static_cast<double>(positions);
    state.counters["rounds"] = rounds / static_cast<double>(state.iterations());
    state.counters["round_time"] =
        benchmark::Counter(rounds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["round_time_per_pos"] =
        benchmark::Counter(rounds * static_cast<double>(positions),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Solve)
    ->DenseRange(0, static_cast<int>(k_sizes.size()) - 1)
    ->Unit(benchmark::kMicrosecond);

void BM_ReadModel(benchmark::State& state) {
    const grid g = k_sizes[static_cast<size_t>(state.range(0))];
    const std::string text = data_file(g, true);
    for (auto _ : state) {
        quiet_platform p;
        run_state st(p);
        read_model(st, text);
    }
    state.counters["nodes"] = g.nodes;
}
BENCHMARK(BM_ReadModel)
    ->DenseRange(0, static_cast<int>(k_sizes.size()) - 1)
    ->Unit(benchmark::kMillisecond);

void BM_Run(benchmark::State& state) {
    const grid g = k_sizes[static_cast<size_t>(state.range(0))];
    const std::string text = data_file(g, true);
    for (auto _ : state) {
        quiet_platform p;
        run_state st(p);
        read_model(st, text);
        solve_cases(st, nullptr);
    }
    state.counters["nodes"] = g.nodes;
}
BENCHMARK(BM_Run)
    ->DenseRange(0, static_cast<int>(k_sizes.size()) - 1)
    ->Unit(benchmark::kMillisecond);

// Collects the report as the report file would hold it: CP932 bytes, CRLF.
class memory_report : public report_device {
public:
    explicit memory_report(std::string& out) : out_(out) {}
    void line(std::string_view text) override {
        auto bytes = utf8_to_cp932(text);
        if (!bytes) throw die_error("report line not in CP932");
        out_ += *bytes;
        out_ += "\r\n";
    }
    void newpage() override {}
    void close() override {}

private:
    std::string& out_;
};

class memory_platform : public quiet_platform {
public:
    std::string report;
    std::unique_ptr<report_device> open_report_file(const std::string&) override {
        report.clear();
        return std::make_unique<memory_report>(report);
    }
};

// The largest file of a whole run with the report.  The diameter study of the
// report holds at most 500 sections, and a network of 400 nodes and 500
// sections has at most 101 independent loops; the loop list holds 1000
// fields.  So: a grid of 10 x 10 closed cells (121 grid nodes) fed from node
// 1, and 278 more nodes on 59 dead-end paths (every pipe on a listed loop or
// path): 400 nodes, 499 sections, 100 closed loops, 60 open paths (the
// supply path included), 999 loop-list fields.  One load case, the flow of
// every node given (0.1 L/s), diameters given (150 and 100 mm in the grid,
// 75 mm on the paths, 50 mm at their ends), the node, pipe and route tables.
std::string largest_file() {
    constexpr int R = 11, C = 11;  // grid nodes per column and per row
    constexpr int n_paths = 59, branch_nodes = 278;
    struct path {
        std::string start;              // an existing node
        std::vector<std::string> nodes;  // the new nodes, in walking order
        std::string fork;               // a second successor of the first new node
    };
    // The paths start at the grid nodes with one incoming pipe and room for a
    // successor (the first row and column) and at those of the last row and
    // column (which then have two pipes in and at most two out); the rest
    // start at the first node of an earlier path, which then forks.
    std::vector<std::string> starts;
    for (int c = 1; c <= C; ++c) starts.push_back(name(1, c));
    for (int r = 2; r <= R; ++r) starts.push_back(name(r, 1));
    for (int c = 2; c <= C; ++c) starts.push_back(name(R, c));
    for (int r = 2; r < R; ++r) starts.push_back(name(r, C));
    std::vector<path> paths(static_cast<size_t>(n_paths));
    for (int k = 0; k < n_paths; ++k) {
        path& p = paths[static_cast<size_t>(k)];
        const int len = k < branch_nodes - 4 * n_paths ? 5 : 4;
        for (int i = 1; i <= len; ++i)
            p.nodes.push_back("P" + std::to_string(k + 1) + "_" + std::to_string(i));
        if (k < static_cast<int>(starts.size())) {
            p.start = starts[static_cast<size_t>(k)];
        } else {
            path& parent = paths[static_cast<size_t>(k - static_cast<int>(starts.size()))];
            p.start = parent.nodes.front();
            parent.fork = p.nodes.front();
        }
    }

    std::string s = "*\n0,7,1,1,0,50,0,3,0,0,0,1\n*\n0.001,60,55,1,0,0\n*\nBENCH,N\n";
    s += "*\n50,1\n75,1\n100,1\n150,1\n200,1\n250,1\n300,1\n";
    auto row = [](const std::string& n, const std::vector<std::string>& succ,
                  const std::vector<int>& dia, int in) {
        std::string t = n;
        for (size_t k = 0; k < 3; ++k) t += "," + (k < succ.size() ? succ[k] : "");
        for (size_t k = 0; k < 3; ++k) t += "," + std::to_string(k < dia.size() ? dia[k] : 0);
        for (size_t k = 0; k < 3; ++k) t += k < succ.size() ? ",80" : ",0";
        return t + "," + std::to_string(in) + "," + std::to_string(succ.size()) + "\n";
    };
    auto path_from = [&](const std::string& n) -> const path* {
        for (const path& p : paths)
            if (p.start == n && p.start.front() == 'N') return &p;
        return nullptr;
    };
    s += "*\n" + row("1", {name(1, 1)}, {300}, 0);
    for (int r = 1; r <= R; ++r)
        for (int c = 1; c <= C; ++c) {
            std::vector<std::string> succ;
            std::vector<int> dia;
            if (c < C) succ.push_back(name(r, c + 1)), dia.push_back(r == 1 ? 150 : 100);
            if (r < R) succ.push_back(name(r + 1, c)), dia.push_back(c == 1 ? 150 : 100);
            if (const path* p = path_from(name(r, c)))
                succ.push_back(p->nodes.front()), dia.push_back(75);
            const int in = (r > 1 || c == 1 ? 1 : 0) + (c > 1 ? 1 : 0);
            s += row(name(r, c), succ, dia, in);
        }
    for (const path& p : paths)
        for (size_t i = 0; i < p.nodes.size(); ++i) {
            std::vector<std::string> succ;
            std::vector<int> dia;
            const bool before_end = i + 2 == p.nodes.size();
            if (i + 1 < p.nodes.size())
                succ.push_back(p.nodes[i + 1]), dia.push_back(before_end ? 50 : 75);
            if (i == 0 && !p.fork.empty()) succ.push_back(p.fork), dia.push_back(75);
            s += row(p.nodes[i], succ, dia, 1);
        }
    s += "E,,,,0,0,0,0,0,0,0,0\n";

    s += "*\n1," + name(1, 1) + "\n";
    for (int r = 1; r < R; ++r)
        for (int c = 1; c < C; ++c)
            s += "\n" + name(r, c) + "," + name(r, c + 1) + "," + name(r + 1, c + 1) + "," +
                 name(r + 1, c) + "," + name(r, c) + "\n";
    for (const path& p : paths) {
        s += "\n" + p.start;
        for (const std::string& n : p.nodes) s += "," + n;
        s += "\n";
    }
    s += "E\n";

    s += "*\n1,50,0\n";
    for (int r = 1; r <= R; ++r)
        for (int c = 1; c <= C; ++c) s += name(r, c) + ",20,0.1\n";
    for (const path& p : paths)
        for (const std::string& n : p.nodes) s += n + ",15,0.1\n";
    return s;
}

void BM_WholeRun(benchmark::State& state) {
    const std::string text = largest_file();
    size_t report_bytes = 0;
    for (auto _ : state) {
        memory_platform p;
        run_options o;
        o.data_bytes = text;
        run_state st(p, o);
        const run_outcome r = run_calc(st);
        if (r.status != run_status::completed) {
            state.SkipWithError(("the run did not complete: " + r.cause).c_str());
            break;
        }
        report_bytes = p.report.size();
        benchmark::DoNotOptimize(p.report.data());
    }
    state.counters["report_bytes"] = static_cast<double>(report_bytes);
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kanmo

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-largest") == 0) {
        const std::string text = kanmo::largest_file();
        std::FILE* f = std::fopen(argv[2], "wb");
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() ||
            std::fclose(f) != 0) {
            std::fprintf(stderr, "kanmo_bench: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
