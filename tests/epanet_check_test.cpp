// Cross-check with EPANET: kanmo's solution of a load case, exported as an
// EPANET input file, solved again by EPANET 2.2 (the pinned epanet-js under
// Node, tests/epanet/solve.mjs), compared pipe by pipe and node by node.
//
// Skipped, with the reason, when Node or epanet-js is not installed
// (scripts/test runs `npm ci` in tests/epanet); failed instead when
// KANMO_REQUIRE_EPANET=1, as scripts/test and CI set it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "app/run.h"
#include "data/run_state.h"
#include "document/derive_tables.h"
#include "export/epanet_export.h"
#include "network_checks.h"
#include "plain_networks.h"
#include "test_support.h"

namespace kanmo {
namespace {

// ---- Running EPANET --------------------------------------------------------

struct epanet_node_result {
    std::string type;  // junction, reservoir
    double head = 0;   // m
    double pressure = 0;
    double demand = 0;  // L/s
};

struct epanet_link_result {
    std::string type;  // pipe, pump, prv ...
    std::string from, to;
    double flow = 0;      // L/s, from -> to
    double headloss = 0;  // m; a pump: minus the head it adds
    double status = 0;
    double setting = 0;
};

struct epanet_result {
    int exit_code = -1;
    std::string output;  // what solve.mjs printed (for failure messages)
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
    std::map<std::string, epanet_node_result> nodes;
    std::map<std::string, epanet_link_result> links;
};

namespace fs = std::filesystem;

// tests/epanet, beside the fixtures folder.
std::string epanet_dir() {
    return (fs::path(KANMO_FIXTURES).lexically_normal().parent_path() / "epanet").string();
}

// Just enough JSON for what solve.mjs prints: objects, arrays, strings,
// numbers, true, false, null.
struct json;
using json_object = std::map<std::string, json>;
using json_array = std::vector<json>;
struct json {
    std::variant<std::nullptr_t, bool, double, std::string, json_array, json_object> v;
    const json& at(const std::string& k) const { return std::get<json_object>(v).at(k); }
    double num() const { return std::get<double>(v); }
    const std::string& str() const { return std::get<std::string>(v); }
    const json_array& arr() const { return std::get<json_array>(v); }
};

class json_parser {
public:
    explicit json_parser(const std::string& s) : s_(s) {}
    json parse() {
        json j = value();
        ws();
        if (i_ != s_.size()) fail("trailing text");
        return j;
    }

private:
    [[noreturn]] void fail(const char* what) {
        throw std::runtime_error(std::string("JSON: ") + what + " at " + std::to_string(i_));
    }
    void ws() {
        while (i_ < s_.size() &&
               (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
            ++i_;
    }
    bool eat(char c) {
        ws();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    json value() {
        ws();
        if (i_ >= s_.size()) fail("unexpected end");
        const char c = s_[i_];
        if (c == '{') {
            ++i_;
            json_object o;
            if (eat('}')) return {o};
            do {
                ws();
                std::string k = string();
                if (!eat(':')) fail("expected ':'");
                o[k] = value();
            } while (eat(','));
            if (!eat('}')) fail("expected '}'");
            return {o};
        }
        if (c == '[') {
            ++i_;
            json_array a;
            if (eat(']')) return {a};
            do a.push_back(value());
            while (eat(','));
            if (!eat(']')) fail("expected ']'");
            return {a};
        }
        if (c == '"') return {string()};
        if (s_.compare(i_, 4, "true") == 0) return i_ += 4, json{true};
        if (s_.compare(i_, 5, "false") == 0) return i_ += 5, json{false};
        if (s_.compare(i_, 4, "null") == 0) return i_ += 4, json{nullptr};
        char* end = nullptr;
        const double d = std::strtod(s_.c_str() + i_, &end);
        if (end == s_.c_str() + i_) fail("expected a value");
        i_ = static_cast<size_t>(end - s_.c_str());
        return {d};
    }
    std::string string() {
        if (i_ >= s_.size() || s_[i_] != '"') fail("expected a string");
        ++i_;
        std::string out;
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            if (c == '\\' && i_ < s_.size()) {
                const char e = s_[i_++];
                switch (e) {
                    case 'n':
                        c = '\n';
                        break;
                    case 't':
                        c = '\t';
                        break;
                    case 'r':
                        c = '\r';
                        break;
                    case 'u': {  // IDs and messages are ASCII; keep the code as '?'
                        i_ += 4;
                        c = '?';
                        break;
                    }
                    default:
                        c = e;
                }
            }
            out += c;
        }
        if (i_ >= s_.size()) fail("unterminated string");
        ++i_;
        return out;
    }
    const std::string& s_;
    size_t i_ = 0;
};

std::optional<std::string> epanet_unavailable() {
    if (std::system("node --version > /dev/null 2>&1") != 0)
        return "node is not installed: the EPANET cross-check needs Node.js (scripts/deps)";
    if (!fs::exists(epanet_dir() + "/node_modules/epanet-js/package.json"))
        return "epanet-js is not installed: run `npm ci` in tests/epanet (scripts/test does)";
    return std::nullopt;
}

epanet_result run_epanet(const std::string& inp_path) {
    epanet_result r;
    const std::string cmd = "node \"" + epanet_dir() + "/solve.mjs\" \"" + inp_path + "\" 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) throw std::runtime_error("cannot start node");
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int st = pclose(p);
    r.exit_code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;

    // The JSON is the last line; anything before it is Node's own chatter.
    const size_t brace = r.output.rfind("\n{");
    const std::string js = r.output.substr(brace == std::string::npos ? 0 : brace + 1);
    if (js.empty() || js[0] != '{') return r;
    const json j = json_parser(js).parse();
    for (const json& w : j.at("warnings").arr()) r.warnings.push_back(w.str());
    for (const json& e : j.at("errors").arr()) r.errors.push_back(e.str());
    for (const json& n : j.at("nodes").arr()) {
        epanet_node_result x;
        x.type = n.at("type").str();
        x.head = n.at("head").num();
        x.pressure = n.at("pressure").num();
        x.demand = n.at("demand").num();
        r.nodes[n.at("id").str()] = x;
    }
    for (const json& l : j.at("links").arr()) {
        epanet_link_result x;
        x.type = l.at("type").str();
        x.from = l.at("from").str();
        x.to = l.at("to").str();
        x.flow = l.at("flow").num();
        x.headloss = l.at("headloss").num();
        x.status = l.at("status").num();
        x.setting = l.at("setting").num();
        r.links[l.at("id").str()] = x;
    }
    return r;
}

// ---- Tests -----------------------------------------------------------------

// Where the cross-check must run (scripts/test and CI set
// KANMO_REQUIRE_EPANET=1), a missing Node or epanet-js fails the test instead
// of skipping it, so that a run without it cannot pass as complete.
bool epanet_required() {
    const char* v = std::getenv("KANMO_REQUIRE_EPANET");
    return v && std::string(v) == "1";
}

#define SKIP_WITHOUT_EPANET()                                                            \
    do {                                                                                 \
        if (auto why = epanet_unavailable()) {                                           \
            if (epanet_required()) FAIL() << *why << " (KANMO_REQUIRE_EPANET=1 is set)"; \
            GTEST_SKIP() << *why;                                                        \
        }                                                                                \
    } while (0)

epanet_pipe hand_pipe(int sect, int from, int to, float len, float diam, double q) {
    epanet_pipe p;
    p.sect = sect;
    p.from = from;
    p.to = to;
    p.length = len;
    p.diam = diam;
    p.coef = 110;
    p.design_flow = q;
    p.flow = q;
    return p;
}

// Supply 1 (60 m), a closed loop 1 - A - B - 1 and a path B - C - D whose
// pipe B -> C leads into a pressure-change point at C.
epanet_model loop_with_point(float setting, float head_from, double loss, float head_to) {
    epanet_model m;
    m.case_name = "平常時";
    m.case_no = 1;
    m.lwl = 60;
    m.nodes = {{"", 0}, {"1", 20}, {"A", 21}, {"B", 22}, {"C", 5}, {"D", 5}};
    m.pipes = {hand_pipe(1, 1, 2, 300, 0.15f, 0.010), hand_pipe(2, 1, 3, 400, 0.15f, 0.008),
               hand_pipe(3, 2, 3, 250, 0.1f, 0.003), hand_pipe(4, 3, 4, 200, 0.1f, 0.006),
               hand_pipe(5, 4, 5, 150, 0.1f, 0.002)};
    m.pipes[0].on_closed_loop = m.pipes[1].on_closed_loop = m.pipes[2].on_closed_loop = true;
    epanet_pipe& p = m.pipes[3];
    p.point = 1;
    p.point_setting = setting;
    p.head_from = head_from;
    p.loss = loss;
    p.head_to = head_to;
    return m;
}

epanet_result solve_model(const epanet_model& m, const std::string& tag,
                          epanet_file* file = nullptr) {
    const epanet_file f = epanet_inp(m);
    const std::string path = test::make_temp_dir(tag) + "/net.inp";
    test::write_file(path, f.text);
    if (file) *file = f;
    return run_epanet(path);
}

// The reducing valve holds the wanted head behind it whatever arrives, as
// kanmo's head walk does; the pump adds kanmo's head rise at kanmo's flow.
TEST(EpanetCheck, PressureChangePointsOnAPathKeepKanmosHeads) {
    SKIP_WITHOUT_EPANET();
    {
        const epanet_result r = solve_model(loop_with_point(-40, 58, 1.5, 40), "prv");
        ASSERT_EQ(r.exit_code, 0) << r.output;
        EXPECT_TRUE(r.warnings.empty()) << r.output;
        EXPECT_NEAR(r.nodes.at("C").head, 40.0, 1e-4);
        EXPECT_NEAR(r.links.at("PRV_C").flow, 6.0, 1e-4);
        EXPECT_NEAR(r.nodes.at("C").demand, 4.0, 1e-6);
    }
    {
        // Arriving head 58 - 1.5 = 56.5 m in kanmo, raised to 70 m: 13.5 m at 6 L/s.
        const epanet_result r = solve_model(loop_with_point(70, 58, 1.5, 70), "pump");
        ASSERT_EQ(r.exit_code, 0) << r.output;
        EXPECT_TRUE(r.warnings.empty()) << r.output;
        const epanet_link_result& pump = r.links.at("PMP_C");
        EXPECT_EQ(pump.type, "pump");
        EXPECT_NEAR(pump.flow, 6.0, 1e-4);
        EXPECT_NEAR(-pump.headloss, 13.5, 1e-3);
        EXPECT_NEAR(r.nodes.at("C").head - r.nodes.at("C_in").head, 13.5, 1e-3);
    }
}

// ---- kanmo against EPANET ---------------------------------------------------
//
// The two solvers do not share their Hazen-Williams constants: kanmo uses
// h = 10.666 C^-1.85 D^-4.87 Q^1.85 L, EPANET 2.2 (metric units; 4.727 in its
// own feet and cfs) h = 10.6668 C^-1.852 D^-4.871 Q^1.852 L.  For the same
// flow EPANET's loss is rho times kanmo's,
//     rho = 10.6668 / 10.666 C^-0.002 D^-0.001 |Q|^0.002   (m, m3/s),
// between 0.972 and 0.994 for C = 110, 50 mm to 1 m and 0.1 L/s to 1 m3/s.
// And kanmo stops balancing when every loop's head-loss sum is within
// conv_tol.  From these follow the tolerances of the comparison:
//
//  - flow of a pipe: a rho equal for all pipes would move no water; only its
//    spread over the network, d_rho = max rho - min rho, does.  It leaves a
//    loop unbalanced by at most d_rho / 2 of the loop's summed |h|, which a
//    Hardy Cross step turns into at most d_rho / 2 / 1.852 of the loop's
//    largest flow; a pipe shared by two loops takes both corrections:
//        tol_Q = d_rho / 1.852 Q_max
//    plus, for every closed loop that walks the pipe, the flow that kanmo's
//    stop can leave unbalanced, conv_tol / (1.85 sum |h / Q|);
//  - head loss of a pipe: the gap at the same flow plus the flow tolerance
//    turned into head:  |1 - rho| |h| + 1.852 |h / Q| tol_Q  (+ 0.1 mm);
//  - head at a node: the sum of the head-loss tolerances along kanmo's head
//    walk from the supply to the node, plus half a millimetre per pipe for
//    kanmo's rounding of each loss to the millimetre.
constexpr double k_epanet_hw = 10.666829;  // 4.727 ft^-0.019 cfs^-1.852 in metres

double rho(const epanet_pipe& p) {
    const double q = std::max(std::fabs(p.flow), 1e-9);
    return k_epanet_hw / 10.666 * std::pow(static_cast<double>(p.coef), -0.002) *
           std::pow(static_cast<double>(p.diam), -0.001) * std::pow(q, 0.002);
}

struct crosscheck {
    std::string name;
    run_outcome run;
    epanet_model model;
    epanet_file file;
    epanet_result ep;
};

// Runs kanmo on the data file (CP932 bytes) and EPANET on the export of
// load case `case_no`.
crosscheck run_both(const std::string& name, const std::string& data, int case_no) {
    crosscheck c;
    c.name = name;
    const std::string dir = test::make_temp_dir("epanet_" + name + "_" + std::to_string(case_no));
    test::scripted_platform p;
    epanet_capture capture(case_no);
    run_options o;
    o.data_file = dir + "/KGA.DAT";
    o.report_file = dir + "/出力結果.txt";
    o.observer = &capture;
    test::write_file(o.data_file, data);
    run_state st(p, o);
    c.run = run_calc(st);
    if (!capture.captured()) return c;
    c.model = capture.model();
    c.file = epanet_inp(c.model);
    test::write_file(dir + "/net.inp", c.file.text);
    c.ep = run_epanet(dir + "/net.inp");
    return c;
}

// The largest differences found, for the summary line of each network.
struct worst {
    double flow = 0, flow_tol = 0;  // L/s
    std::string flow_at;
    double loss = 0, loss_tol = 0;  // m
    std::string loss_at;
    double head = 0, head_tol = 0;  // m
    std::string head_at;
    double rel_loss = 0;  // largest |loss difference| / |kanmo loss| among pipes with 1 m or more
    double d_rho = 0;     // spread of rho over the pipes
};

// Compares kanmo's pipes and nodes with EPANET's; every difference must lie
// within its tolerance.
worst compare(const crosscheck& c) {
    worst w;
    const epanet_model& m = c.model;

    // Flow tolerance of each pipe.
    double q_max = 0, rho_min = 2, rho_max = 0;
    for (const epanet_pipe& p : m.pipes) {
        q_max = std::max(q_max, std::fabs(p.flow));
        rho_min = std::min(rho_min, rho(p));
        rho_max = std::max(rho_max, rho(p));
    }
    std::map<int, double> sum_hq;  // closed loop -> sum |h / Q|
    for (const epanet_position& q : m.positions)
        if (q.closed && q.pipe >= 0 && q.flow != 0) sum_hq[q.loop] += std::fabs(q.loss / q.flow);
    std::vector<double> tol_q(m.pipes.size(), (rho_max - rho_min) / 1.852 * q_max);
    std::vector<std::set<int>> loops_of(m.pipes.size());
    for (const epanet_position& q : m.positions)
        if (q.closed && q.pipe >= 0) loops_of[q.pipe].insert(q.loop);
    for (size_t k = 0; k < m.pipes.size(); ++k)
        for (int L : loops_of[k])
            if (sum_hq[L] > 0) tol_q[k] += m.conv_tol / (1.85 * sum_hq[L]);

    w.d_rho = rho_max - rho_min;
    std::vector<double> tol_h(m.pipes.size());
    for (size_t k = 0; k < m.pipes.size(); ++k) {
        const epanet_pipe& p = m.pipes[k];
        const std::string& id = c.file.pipe_id[k];
        const epanet_link_result& e = c.ep.links.at(id);
        const double q_k = p.flow * 1000.0;  // L/s
        const double dq = std::fabs(e.flow - q_k);
        EXPECT_LE(dq, tol_q[k] * 1000.0) << c.name << ": flow of pipe " << id << ": kanmo " << q_k
                                         << " L/s, EPANET " << e.flow << " L/s";
        if (dq > w.flow) w.flow = dq, w.flow_tol = tol_q[k] * 1000.0, w.flow_at = id;

        // EPANET gives a pipe's loss without sign; the flow carries it.
        const double h_e = e.flow < 0 ? -e.headloss : e.headloss;
        const double slope = p.flow != 0 ? std::fabs(p.loss / p.flow) : 0.0;
        tol_h[k] = std::fabs(1 - rho(p)) * std::fabs(p.loss) + 1.852 * slope * tol_q[k] + 0.0001;
        const double dh = std::fabs(h_e - p.loss);
        EXPECT_LE(dh, tol_h[k]) << c.name << ": head loss of pipe " << id << ": kanmo " << p.loss
                                << " m, EPANET " << h_e << " m";
        if (dh > w.loss) w.loss = dh, w.loss_tol = tol_h[k], w.loss_at = id;
        if (std::fabs(p.loss) >= 1.0) w.rel_loss = std::max(w.rel_loss, dh / std::fabs(p.loss));
    }

    // Heads along kanmo's walk: the tolerance grows pipe by pipe from the
    // supply, and a loop that starts at a node reached before takes that
    // node's tolerance.
    std::map<std::pair<int, int>, double> tol_end;  // (loop, position) -> tolerance at its end
    auto check_head = [&](int row, float kanmo, double tol, const char* where) {
        const std::string& id = c.file.node_id.at(row);
        ASSERT_FALSE(id.empty()) << c.name << ": node " << m.nodes[row].name << " not exported";
        const double dh = std::fabs(c.ep.nodes.at(id).head - kanmo);
        EXPECT_LE(dh, tol) << c.name << ": head at node " << id << " (" << where << "): kanmo "
                           << kanmo << " m, EPANET " << c.ep.nodes.at(id).head << " m";
        if (dh > w.head) w.head = dh, w.head_tol = tol, w.head_at = id;
    };
    for (const epanet_position& q : m.positions) {
        if (q.pipe < 0) continue;
        double t_s = 0;
        if (q.pos > 1) {
            t_s = tol_end[{q.loop, q.pos - 1}];
        } else {
            for (const epanet_position& r : m.positions) {  // the link: an earlier loop ending here
                if (r.loop >= q.loop) break;
                if (r.to == q.from) {
                    t_s = tol_end[{r.loop, r.pos}];
                    break;
                }
            }
        }
        const epanet_pipe& p = m.pipes[q.pipe];
        double t_e = t_s + tol_h[q.pipe] + 0.0005;
        const bool into_valve =
            p.point != 0 && p.point_setting < 0 && !p.on_closed_loop && q.to == p.to;
        if (into_valve) t_e = 0.001;  // the valve holds its setting in both
        tol_end[{q.loop, q.pos}] = t_e;
        check_head(q.from, q.head_s, t_s + 0.0005, "start of a loop pipe");
        check_head(q.to, q.head_e, t_e, "end of a loop pipe");
    }
    return w;
}

void expect_clean(const crosscheck& c) {
    ASSERT_EQ(c.run.status, run_status::completed) << c.run.cause;
    ASSERT_FALSE(c.model.pipes.empty()) << c.name << ": the case was not captured";
    EXPECT_TRUE(c.file.warnings.empty()) << c.name << ": " << c.file.warnings.front();
    ASSERT_EQ(c.ep.exit_code, 0) << c.ep.output;
    EXPECT_TRUE(c.ep.errors.empty()) << c.ep.output;
    EXPECT_TRUE(c.ep.warnings.empty()) << c.ep.output;
}

void print_summary(const crosscheck& c, const worst& w) {
    std::printf(
        "%s, case %d: %zu pipes, rho spread %.4f; largest differences: flow %.4f L/s (%s, "
        "tolerance %.4f), head loss %.4f m "
        "(%s, tolerance %.4f; %.2f %% of losses of 1 m or more), head %.4f m (%s, tolerance "
        "%.4f)\n",
        c.name.c_str(), c.model.case_no, c.model.pipes.size(), w.d_rho, w.flow, w.flow_at.c_str(),
        w.flow_tol, w.loss, w.loss_at.c_str(), w.loss_tol, 100.0 * w.rel_loss, w.head,
        w.head_at.c_str(), w.head_tol);
}

std::string fixture(const std::string& name) {
    return test::read_file(std::string(KANMO_FIXTURES) + "/epanet/" + name);
}

TEST(EpanetCheck, TwoLoopsSharingAPipe) {
    SKIP_WITHOUT_EPANET();
    const crosscheck c = run_both("two_loops", fixture("two_loops.dat"), 1);
    ASSERT_NO_FATAL_FAILURE(expect_clean(c));
    print_summary(c, compare(c));
}

TEST(EpanetCheck, GridWithADeadEndPath) {
    SKIP_WITHOUT_EPANET();
    std::vector<float> diams[3];
    for (int case_no : {1, 2}) {
        const crosscheck c = run_both("grid3_dead_end", fixture("grid3_dead_end.dat"), case_no);
        ASSERT_NO_FATAL_FAILURE(expect_clean(c));
        print_summary(c, compare(c));
        for (const epanet_pipe& p : c.model.pipes) diams[case_no].push_back(p.diam);
    }
    // Both exports come from the check pass, which computes every case with
    // the diameters designed over all cases.
    EXPECT_EQ(diams[1], diams[2]);
}

TEST(EpanetCheck, BundledExample) {
    SKIP_WITHOUT_EPANET();
    const std::string data = test::read_file(std::string(KANMO_EXAMPLES) + "/KGA.DAT");
    for (int case_no : {1, 2}) {
        const crosscheck c = run_both("KGA.DAT", data, case_no);
        ASSERT_NO_FATAL_FAILURE(expect_clean(c));
        print_summary(c, compare(c));
    }
}

// kanmo-cli --epanet: the file of the wanted case, what it cannot carry on
// stderr, and a case the data file does not have.
TEST(EpanetCheck, BatchRunnerWritesTheFile) {
    const std::string dir = test::make_temp_dir("epanet_cli");
    test::write_file(dir + "/KGA.DAT", test::read_file(std::string(KANMO_EXAMPLES) + "/KGA.DAT"));
    struct {
        std::string args;
        int status;
        std::string err;
    } const cases[] = {
        {"--epanet fire.inp --epanet-case 2", 0,
         "kanmo-cli: EPANET input file (load case 2) written to fire.inp\n"},
        {"--epanet none.inp --epanet-case 3", 1,
         "kanmo-cli: --epanet: load case 3 was not computed (the data file has 2 load case(s)); "
         "no EPANET file written\n"},
        {"--epanet-case x", 64, "kanmo-cli: --epanet-case needs a case number from 1\n"},
    };
    for (const auto& c : cases) {
        const std::string cmd = "cd '" + dir + "' && '" KANMO_CLI "' --yes " + c.args +
                                " KGA.DAT </dev/null >stdout.txt 2>stderr.txt";
        const int rc = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, c.status) << c.args;
        const std::string err = test::read_file(dir + "/stderr.txt");
        EXPECT_NE(err.find(c.err), std::string::npos) << c.args << "\n" << err;
    }
    const std::string inp = test::read_file(dir + "/fire.inp");
    EXPECT_EQ(inp.rfind("[TITLE]\nkanmo network, load case 2, final pass\n", 0), 0u) << inp;
    EXPECT_NE(inp.find("\n[END]\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir + "/none.inp"));
}

TEST(EpanetCheck, LargeGeneratedGrid) {
    SKIP_WITHOUT_EPANET();
    const crosscheck c = run_both("large_grid", test::to_cp932(test::large_grid(12)), 1);
    ASSERT_NO_FATAL_FAILURE(expect_clean(c));
    EXPECT_EQ(c.model.pipes.size(), 264u);
    print_summary(c, compare(c));
}

// Networks given only as nodes and pipes: the node table and loop list
// derived from them give the flows and heads EPANET finds for the same
// network, to 0.01 L/s and 0.01 m, up to 400 nodes.
TEST(EpanetCheck, NetworksDerivedFromNodesAndPipes) {
    SKIP_WITHOUT_EPANET();
    struct {
        int rows, cols, loops;
        unsigned seed;
    } const towns[] = {{3, 4, 2, 11}, {7, 8, 8, 12}, {12, 12, 16, 13}, {20, 20, 25, 14}};
    for (const auto& town : towns) {
        const std::string name =
            "derived_" + std::to_string(town.rows) + "x" + std::to_string(town.cols);
        SCOPED_TRACE(name);
        const test::demo_network d = test::grid_town(town.rows, town.cols, town.loops, town.seed);
        const derived_tables t = derive_tables(d.net);
        ASSERT_EQ(test::table_faults(d.net, t), std::vector<std::string>{});
        const crosscheck c = run_both(name, test::given_flow_data_file(d), 1);
        ASSERT_NO_FATAL_FAILURE(expect_clean(c));
        EXPECT_EQ(c.model.pipes.size(), d.net.pipes.size());
        const worst w = compare(c);
        print_summary(c, w);
        EXPECT_LE(w.flow, 0.01) << "L/s at " << w.flow_at;
        EXPECT_LE(w.head, 0.01) << "m at " << w.head_at;
    }
}

// A supply on no loop with two mains: the second main's path starts one
// pipe away and walks the first main back to the supply; the heads still
// start from the supply's level on both sides.
TEST(EpanetCheck, SupplyWithTwoMainsOnNoLoop) {
    SKIP_WITHOUT_EPANET();
    test::demo_network d;
    auto node = [&](const std::string& n, double x, double y, double q) {
        d.net.nodes.push_back({n, node_place{x, y}});
        d.demand[n] = q;
        d.ground[n] = 20 - 0.01 * x;
    };
    auto pipe = [&](const std::string& a, const std::string& b, float diam) {
        d.net.pipes.push_back({a, b, diam, 200, 0, std::nullopt});
    };
    node("S", 0, 0, 0);
    for (const char* side : {"W", "E"}) {
        const double dir = side[0] == 'W' ? -1 : 1;
        const std::string s = side;
        node(s + "1", 200 * dir, 0, 1.0);
        node(s + "2", 400 * dir, 0, 2.0);
        node(s + "3", 400 * dir, -200, 1.5);
        node(s + "4", 200 * dir, -200, 2.5);
        pipe("S", s + "1", 200);
        pipe(s + "1", s + "2", 150);
        pipe(s + "2", s + "3", 100);
        pipe(s + "3", s + "4", 100);
        pipe(s + "4", s + "1", 150);
    }
    const derived_tables t = derive_tables(d.net);
    ASSERT_EQ(test::table_faults(d.net, t), std::vector<std::string>{});
    const bool walks_back = std::any_of(t.loops.begin() + 1, t.loops.end(), [](const loop_walk& w) {
        return w.size() > 2 && w[1] == "S";
    });
    EXPECT_TRUE(walks_back);
    const crosscheck c = run_both("two_mains", test::given_flow_data_file(d), 1);
    ASSERT_NO_FATAL_FAILURE(expect_clean(c));
    const worst w = compare(c);
    print_summary(c, w);
    EXPECT_LE(w.flow, 0.01) << "L/s at " << w.flow_at;
    EXPECT_LE(w.head, 0.01) << "m at " << w.head_at;
}

}  // namespace
}  // namespace kanmo
