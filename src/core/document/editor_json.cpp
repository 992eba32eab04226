/*
 * Reads the web editor's JSON network into an editor_network, and writes node tables, problems and
 * imported networks back as JSON. read_editor_network collects nodes and pipes, then runs
 * shape_problems and stops if it finds any. Otherwise it tries keep_tables on the document's
 * "tables" and, when they no longer fit, derives rows and loops with derive_tables. A die_error
 * from that derivation becomes a single problem, placed at the node it names or at the pipes
 * table. The json_* readers throw through bad with the member's key, and row_json writes the same
 * row form that row_of reads back.
 */
#include "document/editor_json.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "data/die_error.h"
#include "document/derive_tables.h"
#include "import/inp_to_network.h"

namespace kanmo {

using jv = json_value;

namespace {

// Throws a die_error whose one argument is the key; with no key given, that argument is an empty
// string.
[[noreturn]] void bad(cause_id c, std::string_view key = {}) {
    throw die_error(c, {std::string(key)});
}

jv floats(const float* v, size_t n) {
    jv a = jv::array();
    for (size_t i = 0; i < n; ++i) a.push(jv::of_float(v[i]));
    return a;
}

// Writes a row in the form row_of reads back: name, three successors, three values each of diam,
// len and type, then in and out.
jv row_json(const node_table_row& r) {
    jv o = jv::object();
    o.set("name", jv::of_string(r.name));
    jv succ = jv::array();
    for (const auto& s : r.succ) succ.push(jv::of_string(s));
    o.set("succ", std::move(succ));
    o.set("diam", floats(r.diam.data(), 3));
    o.set("len", floats(r.len.data(), 3));
    o.set("type", floats(r.type.data(), 3));
    o.set("in", jv::of_float(r.in));
    o.set("out", jv::of_float(r.out));
    return o;
}

// Reads the members in this order, name, succ, diam, len, type, so a missing or ill-typed member
// fails before the size check. Each of the four columns needs exactly three entries, otherwise
// editor_node_row is thrown.
node_table_row row_of(const jv& o) {
    node_table_row r;
    r.name = json_string(o, "name");
    const auto& succ = json_list(o, "succ");
    const auto diam = json_floats(o, "diam");
    const auto len = json_floats(o, "len");
    const auto type = json_floats(o, "type");
    if (succ.size() != 3 || diam.size() != 3 || len.size() != 3 || type.size() != 3)
        bad(cause_id::editor_node_row);
    for (size_t k = 0; k < 3; ++k) {
        if (succ[k].k != jv::kind::string) bad(cause_id::editor_successor_name);
        r.succ[k] = succ[k].text;
        r.diam[k] = diam[k];
        r.len[k] = len[k];
        r.type[k] = type[k];
    }
    r.in = json_float(o, "in");
    r.out = json_float(o, "out");
    return r;
}

// Orders the two names so that pipes drawn S-A and A-S give the same key, ("A","S"). This is what
// makes duplicate detection and slot matching independent of direction.
std::pair<std::string, std::string> pair_of(const std::string& a, const std::string& b) {
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// A slot counts as a pipe if it names a successor or has a positive diameter. A slot with an empty
// successor and diam 1 therefore counts, and then matches no pipe in keep_tables.
bool is_slot(const node_table_row& r, size_t k) {
    return !r.succ[k].empty() || r.diam[k] > 0;
}

// The faults of the network's shape that the format cannot hold, each at its
// place: names, pipes, and every node reached from the supply.
std::vector<editor_problem> shape_problems(const editor_network& n) {
    std::vector<editor_problem> out;
    auto at_node = [&](const std::string& node, std::string t) {
        editor_problem p;
        p.text = std::move(t);
        p.node = node;
        out.push_back(std::move(p));
    };
    auto at_pipe = [&](const plain_pipe& q, std::string t) {
        editor_problem p;
        p.text = std::move(t);
        p.pipe_a = q.a;
        p.pipe_b = q.b;
        out.push_back(std::move(p));
    };
    auto at_table = [&](const char* table, std::string t) {
        editor_problem p;
        p.text = std::move(t);
        p.table = table;
        out.push_back(std::move(p));
    };
    const auto& nodes = n.nodes;
    // Returns at once with no nodes, because the reach search below starts at nodes[0].
    if (nodes.empty()) {
        at_table("nodes", "節点がありません: 配水池の節点と管を入れてください");
        return out;
    }
    // Too many nodes is reported, but checking goes on; exactly 400 passes.
    if (nodes.size() > 400)
        at_table("nodes", "節点が " + std::to_string(nodes.size()) +
                              " 個あります: 節点表に入るのは 400 個までです");
    // emplace keeps the first position of each name. A repeated name gets a duplicate problem, and
    // its later copy never enters index, so no pipe can reach it. Such a copy is then also
    // reported as unreached from the supply.
    std::map<std::string, size_t> index;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const std::string& name = nodes[i].name;
        if (name.empty())
            at_node(name, "節点名がありません");
        else if (name == "E")
            at_node(name, "節点名 E は使えません: 節点表と管網の終わりの印と同じです");
        else if (name == "*")
            at_node(name, "節点名 * は使えません: 区切りの印と同じです");
        // Runs for every name, including empty, E and *, so a second E gets both the E problem and
        // the duplicate problem.
        if (!index.emplace(name, i).second)
            at_node(name, "節点名「" + name + "」が二つ以上あります");
    }
    std::set<std::pair<std::string, std::string>> seen;
    std::vector<std::vector<size_t>> adj(nodes.size());
    for (const auto& q : n.pipes) {
        const auto ia = index.find(q.a);
        const auto ib = index.find(q.b);
        // The message names a when a is missing, otherwise b; when both ends are missing only a is
        // named. The pipe is skipped, so it adds no adjacency.
        if (ia == index.end() || ib == index.end()) {
            at_pipe(q, "管の端の節点「" + (ia == index.end() ? q.a : q.b) + "」がありません");
            continue;
        }
        if (q.a == q.b) {
            at_pipe(q, "管の両端が同じ節点です");
            continue;
        }
        if (!seen.insert(pair_of(q.a, q.b)).second) {
            at_pipe(q, "同じ節点の間に管が二本あります");
            continue;
        }
        // !(x > 0) also catches negative and NaN values. These pipes are reported but still join
        // the adjacency, so they do not cause unreached-node problems as well.
        if (!(q.len > 0)) at_pipe(q, "延長が 0 です");
        if (!(q.diam > 0)) at_pipe(q, "口径が 0 です（計算で決めるときは 1）");
        adj[ia->second].push_back(ib->second);
        adj[ib->second].push_back(ia->second);
    }
    std::vector<bool> reached(nodes.size());
    std::vector<size_t> todo{0};
    reached[0] = true;
    while (!todo.empty()) {
        const size_t i = todo.back();
        todo.pop_back();
        for (const size_t j : adj[i])
            if (!reached[j]) reached[j] = true, todo.push_back(j);
    }
    // Every unreached node is reported by its own name, and the message names the supply nodes[0].
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!reached[i])
            at_node(nodes[i].name, "配水池「" + nodes[0].name + "」から管でつながっていません");
    }
    // Checked last: for a network of just {"S"}, this is the only problem, since the search has
    // nothing else to reach.
    if (n.pipes.empty()) at_table("pipes", "管がありません: 配水池から水を送る管を入れてください");
    return out;
}

// The node a cause of the derivation names first (節点「…」), if any.
std::string node_named_in(const std::string& cause, const editor_network& n) {
    // Takes the text between the first 節点「 and the next 」. The name is returned only if it is a
    // node of the network; otherwise the result is empty, and the caller places the problem at the
    // pipes table.
    const std::string mark = "節点「";
    const size_t at = cause.find(mark);
    if (at == std::string::npos) return {};
    const size_t start = at + mark.size();
    const size_t end = cause.find("」", start);
    if (end == std::string::npos) return {};
    const std::string name = cause.substr(start, end - start);
    for (const auto& node : n.nodes)
        if (node.name == name) return name;
    return {};
}

// The node table and loop list the document held, when the pipes still join
// the same nodes from the same supply: with the pipes' values of now.
bool keep_tables(const jv& tables, editor_network& n) {
    // Malformed rows or loops throw out of row_of or bad. Those errors are not caught here or by
    // the caller, so they end the reading instead of falling back to derivation.
    std::vector<node_table_row> rows;
    for (const jv& r : json_list(tables, "rows")) rows.push_back(row_of(r));
    // Row count must equal node count, and the first row must be the supply. Listing another node
    // first therefore forces the tables to be derived anew.
    if (rows.size() != n.nodes.size() || rows.empty() || rows[0].name != n.nodes[0].name)
        return false;
    std::set<std::string> names;
    for (const auto& node : n.nodes) names.insert(node.name);
    std::map<std::pair<std::string, std::string>, const plain_pipe*> by_pair;
    for (const auto& p : n.pipes) by_pair.emplace(pair_of(p.a, p.b), &p);
    // Each slot must match a pipe of the network, and the slot count must equal the pipe count.
    // Example: adding pipe S-C gives 5 pipes against 4 slots, so the tables are not kept.
    size_t slots = 0;
    for (auto& r : rows) {
        if (!names.count(r.name)) return false;
        for (size_t k = 0; k < 3; ++k) {
            if (!is_slot(r, k)) continue;
            const auto p = by_pair.find(pair_of(r.name, r.succ[k]));
            if (p == by_pair.end()) return false;
            ++slots;
            // Slot values are replaced with the pipe's current diameter, length and type, so edits
            // to a pipe show up in kept tables.
            r.diam[k] = p->second->diam;
            r.len[k] = p->second->len;
            r.type[k] = p->second->type;
        }
    }
    if (slots != n.pipes.size()) return false;
    // rows is moved in only after every check has passed. An early false leaves n.rows empty for
    // the derivation.
    n.rows = std::move(rows);
    // The end row is taken as stored and is not checked against the pipes.
    n.end = row_of(json_member(tables, "end"));
    for (const jv& w : json_list(tables, "loops")) {
        if (w.k != jv::kind::array) bad(cause_id::editor_loop_not_list);
        loop_walk walk;
        for (const jv& name : w.items) {
            if (name.k != jv::kind::string) bad(cause_id::editor_loop_item);
            walk.push_back(name.text);
        }
        n.loops.push_back(std::move(walk));
    }
    return true;
}

}  // namespace

// A non-object counts as missing the key, so asking a number for "x" gives editor_key_missing.
const jv& json_member(const jv& o, std::string_view key) {
    const jv* v = o.k == jv::kind::object ? o.find(key) : nullptr;
    if (!v) bad(cause_id::editor_key_missing, key);
    return *v;
}

const std::vector<jv>& json_list(const jv& o, std::string_view key) {
    const jv& v = json_member(o, key);
    if (v.k != jv::kind::array) bad(cause_id::editor_key_not_list, key);
    return v.items;
}

float json_float(const jv& o, std::string_view key) {
    const jv& v = json_member(o, key);
    if (v.k != jv::kind::number) bad(cause_id::editor_key_not_number, key);
    return static_cast<float>(v.num);
}

// Requires |v| < 2e9 and no fraction before the int32_t cast. This rejects 2000000000, 2.5 and
// NaN, while accepting 7.0 and -0.
int32_t json_int(const jv& o, std::string_view key) {
    const jv& v = json_member(o, key);
    if (v.k != jv::kind::number || !(std::fabs(v.num) < 2e9) || v.num != std::trunc(v.num))
        bad(cause_id::editor_key_not_whole, key);
    return static_cast<int32_t>(v.num);
}

std::string json_string(const jv& o, std::string_view key) {
    const jv& v = json_member(o, key);
    if (v.k != jv::kind::string) bad(cause_id::editor_key_not_text, key);
    return v.text;
}

// Checks each item before narrowing it to float, so one string among numbers throws
// editor_key_not_numbers.
std::vector<float> json_floats(const jv& o, std::string_view key) {
    std::vector<float> out;
    for (const jv& v : json_list(o, key)) {
        if (v.k != jv::kind::number) bad(cause_id::editor_key_not_numbers, key);
        out.push_back(static_cast<float>(v.num));
    }
    return out;
}

editor_network read_editor_network(const jv& doc) {
    editor_network n;
    for (const jv& node : json_list(doc, "nodes")) {
        editor_node en;
        en.name = json_string(node, "name");
        // A node is placed only when both x and y are present and are numbers; a null or missing
        // coordinate leaves place empty.
        const jv* x = node.find("x");
        const jv* y = node.find("y");
        if (x && y && x->k == jv::kind::number && y->k == jv::kind::number)
            en.place = node_place{x->num, y->num};
        // Points into doc, so it is valid only while that JSON value lives.
        en.src = &node;
        n.nodes.push_back(std::move(en));
    }
    for (const jv& p : json_list(doc, "pipes"))
        n.pipes.push_back({json_string(p, "a"), json_string(p, "b"), json_float(p, "diam"),
                           json_float(p, "len"), json_float(p, "type"), std::nullopt});
    // Any shape fault stops here: tables are neither read nor derived, and complete stays false.
    n.problems = shape_problems(n);
    if (!n.problems.empty()) return n;
    // Tables that are null, like those imported_json writes, or not an object, go straight to
    // derivation.
    const jv* tables = doc.find("tables");
    if (tables && tables->k == jv::kind::object && keep_tables(*tables, n)) {
        n.kept = true;
    } else {
        plain_network net;
        for (const auto& node : n.nodes) net.nodes.push_back({node.name, node.place});
        net.pipes = n.pipes;
        try {
            derived_tables t = derive_tables(net);
            n.rows = std::move(t.rows);
            n.loops = std::move(t.loops);
        } catch (const die_error& e) {
            editor_problem p;
            p.text = e.what();
            p.node = node_named_in(p.text, n);
            if (p.node.empty()) p.table = "pipes";
            n.problems.push_back(std::move(p));
            return n;
        }
    }
    n.complete = true;
    return n;
}

// Writes the same row form that keep_tables reads back through row_of.
jv tables_json(const std::vector<node_table_row>& rows, const node_table_row& end,
               const std::vector<loop_walk>& loops) {
    jv t = jv::object();
    jv r = jv::array();
    for (const auto& row : rows) r.push(row_json(row));
    t.set("rows", std::move(r));
    t.set("end", row_json(end));
    jv l = jv::array();
    // Counts walks of more than one name whose first and last names match. For example,
    // {"A","B","C","A"} and {"C","D","C"} count, but {"B"} and {"S","A"} do not, giving 2.
    int closed = 0;
    for (const auto& w : loops) {
        jv names = jv::array();
        for (const auto& s : w) names.push(jv::of_string(s));
        l.push(std::move(names));
        if (w.size() > 1 && w.front() == w.back()) ++closed;
    }
    t.set("loops", std::move(l));
    t.set("closed", jv::of_int(closed));
    return t;
}

// Writes each place member only when it is set: pipe when either end is non-empty (always with
// both ends), and row when it is 0 or more.
jv problems_json(const std::vector<editor_problem>& problems) {
    jv a = jv::array();
    for (const auto& p : problems) {
        jv o = jv::object();
        o.set("text", jv::of_string(p.text));
        if (!p.node.empty()) o.set("node", jv::of_string(p.node));
        if (!p.pipe_a.empty() || !p.pipe_b.empty()) {
            jv pipe = jv::array();
            pipe.push(jv::of_string(p.pipe_a));
            pipe.push(jv::of_string(p.pipe_b));
            o.set("pipe", std::move(pipe));
        }
        if (!p.table.empty()) o.set("table", jv::of_string(p.table));
        if (p.row >= 0) o.set("row", jv::of_int(p.row));
        if (!p.col.empty()) o.set("col", jv::of_string(p.col));
        a.push(std::move(o));
    }
    return a;
}

// Builds a full editor document with fixed settings for one load case and a fixed diameter and
// price list. Pipe types, population and misc tables are left empty.
std::string imported_json(const imported_network& imp) {
    jv d = jv::object();
    d.set("title", jv::of_string(imp.title));
    jv c1 = jv::object();
    // Flows given per node, diameters given as imported; the report to the
    // file, the input not echoed.
    const std::pair<const char*, int> cond1[] = {
        {"flow_given", 1},    {"diam_given", 1}, {"diam_floor", 50}, {"diam_min", 0},
        {"show_progress", 0}, {"print_opt", 3},  {"stmt_opt", 0},    {"echo_input", 0},
        {"piping", 0},        {"rep_to_file", 1}};
    for (const auto& [k, v] : cond1) c1.set(k, jv::of_int(v));
    d.set("cond1", std::move(c1));
    jv c2 = jv::object();
    c2.set("conv_tol", jv::of_float(0.001f));
    c2.set("hwl", jv::of_float(imp.hwl));
    c2.set("lwl", jv::of_float(imp.lwl));
    d.set("cond2", std::move(c2));
    jv dom = jv::object();
    dom.set("unit_supply", jv::of_int(350));
    dom.set("peak_ratio", jv::of_float(1.8f));
    d.set("domestic", std::move(dom));
    d.set("pop_table", jv::array());
    jv cases = jv::array();
    jv c = jv::object();
    c.set("name", jv::of_string("平常時"));
    c.set("prov_diam", jv::of_int(150));
    c.set("prov_grad", jv::of_int(5));
    cases.push(std::move(c));
    d.set("cases", std::move(cases));
    d.set("pipe_types", jv::array());
    // The standard diameters and unit prices of a pipe without a type, as
    // the example has them.
    const float diams[][2] = {{50, 20000},  {75, 25000},  {100, 30000},
                              {150, 38000}, {200, 47000}, {250, 58000}};
    jv ds = jv::array();
    for (const auto& [dm, price] : diams) {
        jv r = jv::object();
        r.set("diam", jv::of_float(dm));
        jv prices = jv::array();
        prices.push(jv::of_float(price));
        r.set("prices", std::move(prices));
        r.set("lo", jv::of_int(0));
        r.set("hi", jv::of_int(0));
        ds.push(std::move(r));
    }
    d.set("diameters", std::move(ds));
    d.set("misc", jv::array());
    jv press = jv::array();
    for (const auto& p : imp.points) {
        jv r = jv::object();
        r.set("node", jv::of_string(p.node));
        r.set("head", jv::of_float(p.head));
        press.push(std::move(r));
    }
    d.set("press", std::move(press));
    jv nodes = jv::array();
    for (size_t i = 0; i < imp.net.nodes.size(); ++i) {
        const plain_node& pn = imp.net.nodes[i];
        jv n = jv::object();
        n.set("name", jv::of_string(pn.name));
        // A node without a place gets null coordinates, which read_editor_network leaves unplaced.
        n.set("x", pn.place ? jv::of_double(pn.place->x) : jv());
        n.set("y", pn.place ? jv::of_double(pn.place->y) : jv());
        n.set("pop_now", jv::of_int(0));
        n.set("pop_future", jv::of_int(0));
        n.set("hydrant", jv::of_int(0));
        // Ground height and flow are taken by node position, and are 0 where imp.ground or
        // imp.demand are shorter than the node list.
        n.set("gh", jv::of_float(i < imp.ground.size() ? imp.ground[i] : 0));
        n.set("fire_case", jv::of_int(0));
        jv flows = jv::array();
        flows.push(jv::of_float(i < imp.demand.size() ? imp.demand[i] : 0));
        n.set("flows", std::move(flows));
        n.set("misc", jv::array());
        nodes.push(std::move(n));
    }
    d.set("nodes", std::move(nodes));
    jv pipes = jv::array();
    for (const auto& p : imp.net.pipes) {
        jv r = jv::object();
        r.set("a", jv::of_string(p.a));
        r.set("b", jv::of_string(p.b));
        r.set("diam", jv::of_float(p.diam));
        r.set("len", jv::of_float(p.len));
        r.set("type", jv::of_float(p.type));
        pipes.push(std::move(r));
    }
    d.set("pipes", std::move(pipes));
    // Null tables make read_editor_network derive the node table and loops from the pipes.
    d.set("tables", jv());
    jv out = jv::object();
    out.set("document", std::move(d));
    jv left = jv::array();
    // Warnings from the import are returned beside the document under left_out, not inside it.
    for (const auto& w : imp.warnings) left.push(jv::of_string(w));
    out.set("left_out", std::move(left));
    return write_json(out);
}

}  // namespace kanmo
