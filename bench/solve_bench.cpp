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
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/run.h"
#include "app/platform.h"
#include "app/stages.h"
#include "data/run_state.h"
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

}  // namespace
}  // namespace kanmo

BENCHMARK_MAIN();
