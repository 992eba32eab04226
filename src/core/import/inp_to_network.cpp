// From an EPANET network to nodes and pipes kanmo can hold (see
// inp_to_network.h for what maps to what).
#include "import/inp_to_network.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <queue>
#include <set>

#include "data/die_error.h"
#include "export/decimal_text.h"
#include "import/inp_units.h"
#include "input/optional_blocks.h"
#include "output/cp932.h"

namespace kanmo {

namespace {

constexpr double k_kanmo_c = 110;   // the Hazen-Williams C of every kanmo pipe
constexpr double k_weston_mm = 55;  // pipes this small: kanmo uses Weston's formula

std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// A text the data file can hold: control characters and double quotes (a
// name cannot hold a quote of its own) become '_', and so does every
// character that the Japanese code page of the data file cannot hold.  The
// text is valid UTF-8 (the reader made it so).
std::string data_file_text(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        const std::string_view ch = std::string_view(s).substr(i, len);
        i += len;
        if (len == 1 && (b < 0x20 || b == 0x7F || b == '"'))
            out += '_';
        else if (len > 1 && first_non_cp932(ch))
            out += '_';
        else
            out += ch;
    }
    return out;
}

// The number after `key` in a comment of kanmo's own export ("wanted head
// 42.5 m"); nullopt when the comment has none.
std::optional<double> number_after(const std::string& comment, const std::string& key) {
    const size_t at = comment.find(key);
    if (at == std::string::npos) return std::nullopt;
    const size_t b = at + key.size();
    size_t e = b;
    while (e < comment.size() && comment[e] != ' ' && comment[e] != ',' && comment[e] != ';') ++e;
    double v = 0;
    if (!parse_decimal(std::string_view(comment).substr(b, e - b), v) || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A list of IDs for a note: the first five, then how many in all.
std::string some_ids(const std::vector<std::string>& ids) {
    std::string s;
    for (size_t k = 0; k < ids.size() && k < 5; ++k) s += (k ? "、" : "") + ids[k];
    if (ids.size() > 5) s += " など計 " + std::to_string(ids.size()) + " 本";
    return s;
}

// A pipe as it is being mapped: node indexes into the node list.
struct link {
    std::string id;
    int a = -1, b = -1;
    double len = 0;   // m
    double diam = 0;  // mm
    bool kept = true;
};

class mapper {
public:
    explicit mapper(const inp_network& inp)
        : inp_(inp),
          q_(litres_per_second(inp.flow_unit)),
          len_(inp_us_units(inp.flow_unit) ? 0.3048 : 1.0),
          diam_(inp_us_units(inp.flow_unit) ? 25.4 : 1.0),
          kanmo_file_(!inp.title.empty() && inp.title[0].rfind("kanmo network", 0) == 0) {}

    imported_network run();

private:
    struct node {
        std::string id;
        std::string name;  // wanted name before the data file's rules
        double ground = 0;
        double demand = 0;  // L/s
        bool supply = false;
        bool kept = true;
        int links = 0;  // pipes, pumps and valves at the node
    };

    void take_nodes();
    void take_pipes();
    void take_devices();
    void drop_parallel_pipes();
    void drop_unreached();
    void note_pipes();
    void check_fits() const;
    int node_of(const std::string& id, const std::string& link_id, int line) const {
        const auto it = index_.find(id);
        if (it == index_.end())
            throw die_error(cause_id::inp_link_node_missing, {std::to_string(line), link_id, id});
        return it->second;
    }
    void warn(note_id n, std::initializer_list<std::string> values = {}) {
        out_.warnings.push_back(note_text(n, values));
    }

    const inp_network& inp_;
    const double q_, len_, diam_;
    const bool kanmo_file_;  // written by kanmo's own export
    std::vector<node> nodes_;
    std::map<std::string, int> index_;
    std::set<std::string> dropped_sources_;
    std::vector<link> pipes_;
    std::map<int, double> point_;  // node -> setting, m
    int supply_ = 0;               // the supply node (0 unless a pump lifts its water)
    imported_network out_;
};

void mapper::take_nodes() {
    // The supply: the first reservoir, or the first tank when there is none.
    const inp_source* supply = nullptr;
    for (const inp_source& s : inp_.sources)
        if (!s.tank) {
            supply = &s;
            break;
        }
    if (!supply && !inp_.sources.empty()) supply = &inp_.sources[0];
    if (!supply) throw die_error(cause_id::inp_no_source);

    node sn;
    sn.id = supply->id;
    sn.name = supply->id;
    sn.supply = true;
    if (supply->tank) {
        sn.ground = supply->head * len_;
        out_.hwl = static_cast<float>((supply->head + supply->max) * len_);
        out_.lwl = static_cast<float>((supply->head + supply->min) * len_);
        warn(note_id::inp_tank_supply,
             {supply->id, num(out_.hwl), num(out_.lwl), num((supply->head + supply->init) * len_)});
    } else {
        sn.ground = supply->head * len_;
        out_.hwl = out_.lwl = static_cast<float>(supply->head * len_);
        if (kanmo_file_) {
            // "supply node NAME, low water level; ground height G m"
            if (const auto g = number_after(supply->comment, "ground height ")) sn.ground = *g;
            const std::string lead = "supply node ", tail = ", low water level";
            const size_t e = supply->comment.find(tail);
            if (supply->comment.rfind(lead, 0) == 0 && e != std::string::npos && e > lead.size())
                sn.name = supply->comment.substr(lead.size(), e - lead.size());
        }
    }
    index_[sn.id] = 0;
    nodes_.push_back(sn);
    for (const inp_source& s : inp_.sources) {
        if (&s == supply) continue;
        dropped_sources_.insert(s.id);
        warn(note_id::inp_second_source, {s.tank ? "タンク" : "貯水池", s.id});
    }

    for (const inp_junction& j : inp_.junctions) {
        node n;
        n.id = j.id;
        n.name = j.id;
        if (kanmo_file_ && j.comment.rfind("node ", 0) == 0 && j.comment.size() > 5)
            n.name = j.comment.substr(5);
        n.ground = j.elev * len_;
        n.demand = j.demand * inp_.demand_multiplier * q_;
        index_[n.id] = static_cast<int>(nodes_.size());
        nodes_.push_back(n);
    }
}

void mapper::take_pipes() {
    for (const inp_pipe& p : inp_.pipes) {
        if (dropped_sources_.count(p.from) || dropped_sources_.count(p.to)) {
            warn(note_id::inp_link_to_second_source, {"管", p.id});
            continue;
        }
        link l;
        l.id = p.id;
        l.a = node_of(p.from, p.id, p.line);
        l.b = node_of(p.to, p.id, p.line);
        l.len = p.length * len_;
        l.diam = p.diam * diam_;
        if (!(l.len > 0) || !(l.diam > 0))
            throw die_error(cause_id::inp_pipe_not_positive, {std::to_string(p.line), p.id});
        if (p.status == inp_pipe_status::closed) {
            warn(note_id::inp_pipe_closed, {p.id});
            continue;
        }
        if (l.a == l.b) {
            warn(note_id::inp_pipe_same_ends, {p.id, p.from});
            continue;
        }
        ++nodes_[l.a].links;
        ++nodes_[l.b].links;
        pipes_.push_back(l);
    }
    for (const inp_pump& p : inp_.pumps)
        for (const std::string& id : {p.from, p.to})
            if (!dropped_sources_.count(id)) ++nodes_[node_of(id, p.id, p.line)].links;
    for (const inp_valve& v : inp_.valves)
        for (const std::string& id : {v.from, v.to})
            if (!dropped_sources_.count(id)) ++nodes_[node_of(id, v.id, v.line)].links;
}

// A reducing valve or a pump that stands where kanmo's export puts one: from a
// junction of its own (no demand, one pipe in) to the node whose head it sets.
// The junction goes, the pipe runs on to the node, and the node gets the
// pressure-change point.  A device of another kind that stands there goes the
// same way without a point; one that stands anywhere else goes with its link.
void mapper::take_devices() {
    const double pressure_m = metres_per_pressure_unit(inp_);
    auto fold = [&](const std::string& kind, const std::string& id, const std::string& from,
                    const std::string& to, int line, std::optional<double> setting,
                    const std::string& why) {
        if (dropped_sources_.count(from) || dropped_sources_.count(to)) {
            warn(note_id::inp_link_to_second_source, {kind, id});
            return;
        }
        const int u = node_of(from, id, line), x = node_of(to, id, line);
        link* in = nullptr;
        int pipes_at_u = 0;
        for (link& l : pipes_)
            if (l.kept && (l.a == u || l.b == u)) {
                ++pipes_at_u;
                in = &l;
            }
        const bool inline_device = !nodes_[u].supply && !nodes_[x].supply && u != x &&
                                   nodes_[u].kept && nodes_[x].kept && nodes_[u].demand == 0 &&
                                   nodes_[u].links == 2 && pipes_at_u == 1 &&
                                   (in->a == u ? in->b : in->a) != x;
        if (!inline_device) {
            warn(note_id::inp_device_apart, {kind, id, from, to, why});
            return;
        }
        (in->a == u ? in->a : in->b) = x;
        nodes_[u].kept = false;
        if (setting && point_.count(x)) {
            warn(note_id::inp_device_point_taken, {kind, id, to, in->id, to});
        } else if (setting) {
            point_[x] = *setting;
        } else {
            warn(note_id::inp_device_folded, {kind, id, why, in->id, to});
        }
    };

    for (const inp_valve& v : inp_.valves) {
        if (v.type == "PRV") {
            const auto x = index_.find(v.to);
            const double wanted =
                (x == index_.end() ? 0.0 : nodes_[x->second].ground) + v.setting * pressure_m;
            if (wanted > 0)
                fold("弁", v.id, v.from, v.to, v.line, -wanted,
                     note_text(note_id::inp_why_prv_apart));
            else
                fold("弁", v.id, v.from, v.to, v.line, std::nullopt,
                     note_text(note_id::inp_why_prv_no_head));
        } else {
            fold("弁", v.id, v.from, v.to, v.line, std::nullopt,
                 note_text(note_id::inp_why_valve_type, {v.type}));
        }
    }
    for (const inp_pump& p : inp_.pumps) {
        const auto curve = inp_.curves.find(p.head_curve);
        const bool one_point = curve != inp_.curves.end() && curve->second.size() == 1;
        // A pump that lifts the water of the supply into the network, as its
        // only link: the node it feeds becomes the supply, its water levels
        // raised by the pump's design head.
        if (one_point && !p.has_pattern && p.speed == 1 && p.from == nodes_[supply_].id &&
            nodes_[supply_].links == 1 && !dropped_sources_.count(p.to)) {
            const int x = node_of(p.to, p.id, p.line);
            const double lift = curve->second[0].second * len_;
            const double flow = curve->second[0].first * q_;
            node& was = nodes_[supply_];
            node& now = nodes_[x];
            was.kept = false;
            now.supply = true;
            out_.hwl = static_cast<float>(out_.hwl + lift);
            out_.lwl = static_cast<float>(out_.lwl + lift);
            warn(note_id::inp_pump_lifts_supply,
                 {p.id, was.id, now.id, now.id, num(lift), num(flow)});
            if (now.demand != 0) warn(note_id::inp_supply_demand, {now.id, num(now.demand)});
            now.demand = 0;
            supply_ = x;
            continue;
        }
        std::optional<double> wanted;
        if (kanmo_file_) wanted = number_after(p.comment, "wanted head ");
        if (p.has_pattern || p.speed != 1)
            fold("ポンプ", p.id, p.from, p.to, p.line, std::nullopt,
                 note_text(note_id::inp_why_pump_speed));
        else if (!one_point)
            fold("ポンプ", p.id, p.from, p.to, p.line, std::nullopt,
                 note_text(note_id::inp_why_pump_curve));
        else if (!wanted || !(*wanted > 0))
            fold("ポンプ", p.id, p.from, p.to, p.line, std::nullopt,
                 note_text(note_id::inp_why_booster_no_head));
        else
            fold("ポンプ", p.id, p.from, p.to, p.line, wanted,
                 note_text(note_id::inp_why_booster_apart));
    }
}

// Two pipes between the same two nodes: the node table and the loop list name
// a pipe by its end nodes, so the second cannot be told from the first.
void mapper::drop_parallel_pipes() {
    std::set<std::pair<int, int>> seen;
    for (link& l : pipes_) {
        if (!l.kept) continue;
        if (!seen.insert({std::min(l.a, l.b), std::max(l.a, l.b)}).second) {
            l.kept = false;
            warn(note_id::inp_parallel_pipe, {l.id, nodes_[l.a].id, nodes_[l.b].id});
        }
    }
}

// Nodes that no kept pipe connects to the supply go, with their pipes.
void mapper::drop_unreached() {
    std::vector<std::vector<int>> adj(nodes_.size());
    for (const link& l : pipes_)
        if (l.kept) {
            adj[l.a].push_back(l.b);
            adj[l.b].push_back(l.a);
        }
    std::vector<bool> reached(nodes_.size(), false);
    std::queue<int> todo;
    reached[supply_] = true;
    todo.push(supply_);
    while (!todo.empty()) {
        const int n = todo.front();
        todo.pop();
        for (int m : adj[n])
            if (!reached[m]) {
                reached[m] = true;
                todo.push(m);
            }
    }
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].kept && !reached[i]) {
            nodes_[i].kept = false;
            warn(adj[i].empty() ? note_id::inp_node_unreached : note_id::inp_node_unreached_pipes,
                 {nodes_[i].id});
        }
    for (link& l : pipes_)
        if (!reached[l.a] || !reached[l.b]) l.kept = false;
}

// What kanmo computes differently on the pipes it holds.
void mapper::note_pipes() {
    std::map<double, std::vector<std::string>> by_c;
    std::vector<std::string> minor, small, check_valves;
    std::map<std::string, const inp_pipe*> by_id;
    for (const inp_pipe& p : inp_.pipes) by_id[p.id] = &p;
    for (const link& l : pipes_) {
        if (!l.kept) continue;
        const inp_pipe& p = *by_id.at(l.id);
        if (inp_.headloss == "H-W" && p.rough != k_kanmo_c) by_c[p.rough].push_back(l.id);
        if (p.minor != 0) minor.push_back(l.id);
        if (p.status == inp_pipe_status::check_valve) check_valves.push_back(l.id);
        if (l.diam <= k_weston_mm) small.push_back(l.id);
    }
    if (inp_.headloss != "H-W") warn(note_id::inp_headloss, {inp_.headloss});
    for (const auto& [c, ids] : by_c)
        warn(note_id::inp_other_c, {num(c), std::to_string(ids.size()), some_ids(ids)});
    if (!check_valves.empty()) warn(note_id::inp_check_valves, {some_ids(check_valves)});
    if (!minor.empty())
        warn(note_id::inp_minor_loss, {std::to_string(minor.size()), some_ids(minor)});
    if (!small.empty())
        warn(note_id::inp_small_pipes, {std::to_string(small.size()), some_ids(small)});
}

imported_network mapper::run() {
    out_.warnings = inp_.left_out;
    take_nodes();
    take_pipes();
    take_devices();
    drop_parallel_pipes();
    drop_unreached();

    // Node names the data file can hold, each once.
    std::vector<int> row(nodes_.size(), -1);
    std::set<std::string> taken;
    std::vector<size_t> order{static_cast<size_t>(supply_)};
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (static_cast<int>(i) != supply_) order.push_back(i);
    for (const size_t i : order) {
        const node& n = nodes_[i];
        if (!n.kept) continue;
        const std::string base = data_file_text(n.name);
        std::optional<note_id> why;
        if (n.name.empty())
            why = note_id::inp_why_name_empty;
        else if (base != n.name)
            why = note_id::inp_why_name_chars;
        std::string name = base.empty() ? "N" : base;
        if (name == "E") {
            name = "E_";
            why = note_id::inp_why_name_e;
        }
        for (int k = 2; !taken.insert(name).second; ++k) {
            name = (base.empty() ? "N" : base) + "_" + std::to_string(k);
            if (!why) why = note_id::inp_why_name_taken;
        }
        if (name != n.name && why) warn(note_id::inp_renamed, {n.id, name, note_text(*why)});
        row[i] = static_cast<int>(out_.net.nodes.size());
        plain_node pn;
        pn.name = name;
        // A place the data file cannot hold is left to the layout.
        const auto xy = inp_.coords.find(n.id);
        if (xy != inp_.coords.end()) {
            const auto [x, y] = xy->second;
            if (std::fabs(x) > k_max_coordinate || std::fabs(y) > k_max_coordinate)
                warn(note_id::inp_place_too_far, {n.id, num(x), num(y)});
            else
                pn.place = node_place{x, y};
        }
        out_.net.nodes.push_back(pn);
        out_.ground.push_back(static_cast<float>(n.ground));
        out_.demand.push_back(n.supply ? 0.0f : static_cast<float>(n.demand));
    }
    if (out_.net.nodes.size() > k_max_import_nodes)
        throw die_error(cause_id::inp_too_many_nodes, {std::to_string(out_.net.nodes.size())});
    for (const link& l : pipes_) {
        if (!l.kept) continue;
        plain_pipe p;
        p.a = out_.net.nodes[row[l.a]].name;
        p.b = out_.net.nodes[row[l.b]].name;
        p.len = static_cast<float>(l.len);
        p.diam = static_cast<float>(l.diam);
        out_.net.pipes.push_back(p);
    }
    if (out_.net.pipes.empty())
        throw die_error(cause_id::inp_source_unlinked, {nodes_[supply_].id});
    note_pipes();
    for (const auto& [n, head] : point_)
        if (nodes_[n].kept)
            out_.points.push_back({out_.net.nodes[row[n]].name, static_cast<float>(head)});

    // The title: kanmo's export keeps the data file's title in a comment.
    for (const std::string& c : inp_.title_comments)
        if (kanmo_file_ && c.rfind("Network: ", 0) == 0) out_.title = c.substr(9);
    if (out_.title.empty() && !inp_.title.empty()) out_.title = inp_.title[0];
    out_.title = data_file_text(out_.title);
    check_fits();
    return out_;
}

// Every value must fit the data file's single-precision fields: a number
// that does not (1e38 ft in metres) ends the import, naming what holds it.
void mapper::check_fits() const {
    auto too_big = [](const std::string& what) { throw die_error(cause_id::inp_too_big, {what}); };
    if (!std::isfinite(out_.hwl) || !std::isfinite(out_.lwl)) too_big("水源の水位");
    for (size_t i = 0; i < out_.net.nodes.size(); ++i) {
        const std::string& name = out_.net.nodes[i].name;
        if (!std::isfinite(out_.ground[i])) too_big("節点 " + name + " の地盤高");
        if (!std::isfinite(out_.demand[i])) too_big("節点 " + name + " の水量");
    }
    for (const plain_pipe& p : out_.net.pipes)
        if (!std::isfinite(p.len) || !std::isfinite(p.diam))
            too_big("管 " + p.a + " - " + p.b + " の延長または口径");
    for (const imported_point& pt : out_.points)
        if (!std::isfinite(pt.head)) too_big("節点 " + pt.node + " の加減圧点の水頭");
}

}  // namespace

imported_network inp_to_network(const inp_network& inp) {
    return mapper(inp).run();
}

}  // namespace kanmo
