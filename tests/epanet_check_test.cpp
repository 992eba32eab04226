// Cross-check with EPANET: kanmo's solution of a load case, exported as an
// EPANET input file, solved again by EPANET 2.2 (the pinned epanet-js under
// Node, tests/epanet/solve.mjs), compared pipe by pipe and node by node.
//
// Skipped, with the reason, when Node or epanet-js is not installed
// (scripts/test runs `npm ci` in tests/epanet).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "export/epanet_export.h"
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

#define SKIP_WITHOUT_EPANET()                                      \
    do {                                                           \
        if (auto why = epanet_unavailable()) GTEST_SKIP() << *why; \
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

}  // namespace
}  // namespace kanmo
