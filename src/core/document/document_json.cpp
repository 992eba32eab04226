/*
 * Converts a data_document to the JSON object the editor reads, and back. document_to_json writes
 * the conditions and tables under named keys, one object per node with its attribute, flow and
 * count values, and one per pipe from the node table's successor slots. document_from_json reads
 * them back, derives the counts from array lengths, rebuilds the node table and loop list through
 * read_editor_network, then the per-node tables in node-table order, and maps check_document's
 * problems onto editor cells with placed. check_json returns only the problems and, when complete,
 * the tables.
 */
#include "document/document_json.h"

#include <map>
#include <utility>

#include "data/die_error.h"
#include "document/check_document.h"
#include "document/editor_checks.h"

namespace kanmo {

namespace {

using jv = json_value;

jv floats(const std::vector<float>& v) {
    jv a = jv::array();
    for (const float x : v) a.push(jv::of_float(x));
    return a;
}

// Gives 0 past the end, so a vector shorter than its table, such as the sizing arrays left empty
// when diameters are given, still yields a value per row.
float at_or(const std::vector<float>& v, size_t i) {
    return i < v.size() ? v[i] : 0.0f;
}

// ---- the place of a problem of the format ------------------------------------

const char* const cond1_keys[] = {"n_ptype",    "n_diam",     "flow_given",    "diam_given",
                                  "diam_floor", "diam_min",   "show_progress", "print_opt",
                                  "stmt_opt",   "echo_input", "piping",        "rep_to_file"};
const char* const cond2_keys[] = {"conv_tol", "hwl", "lwl", "n_case", "n_misc", "n_press"};
const char* const demand_keys[] = {"unit_supply", "peak_ratio", "n_pop"};

// Places a check_document problem in the editor: one tied to a node or a pipe keeps only those,
// and any other gets a table, row and column from its section, whose rows and columns count from
// 1.
editor_problem placed(const document_problem& p) {
    editor_problem e;
    e.text = p.text;
    e.node = p.node;
    e.pipe_a = p.pipe_from;
    e.pipe_b = p.pipe_to;
    if (!e.node.empty() || !e.pipe_a.empty()) return e;
    const std::string& s = p.section;
    const int row = p.row - 1;
    const int col = p.column - 1;
    auto in = [&](const char* table, int r, std::string c) {
        e.table = table;
        e.row = r;
        e.col = std::move(c);
    };
    // Column c of a single-row section maps to keys[c - 1], so demand column 2 gives peak_ratio; a
    // column outside the array gives an empty key.
    auto key = [&](const char* const* keys, int n) { return col >= 0 && col < n ? keys[col] : ""; };
    namespace sn = doc_section;
    if (s == sn::conditions_1)
        in("cond1", 0, key(cond1_keys, 12));
    else if (s == sn::conditions_2)
        in("cond2", 0, key(cond2_keys, 6));
    else if (s == sn::demand)
        in("domestic", 0, key(demand_keys, 3));
    else if (s == sn::population)
        in("pop_table", row, col == 1 ? "ratio" : col == 0 ? "pop" : "");
    else if (s == sn::titles) {
        // Row 1 of the titles is the document title and each later row a case, so row 3 is cases
        // row 1.
        if (p.row <= 1)
            in("title", 0, "title");
        else
            in("cases", p.row - 2, "name");
    } else if (s == sn::ptype_names)
        in("pipe_types", col, "name");
    else if (s == sn::ptype_dmin)
        in("pipe_types", col, "dmin");
    else if (s == sn::ptype_dmax)
        in("pipe_types", col, "dmax");
    else if (s == sn::diameters)
        in("diameters", row,
           col == 0  ? "diam"
           : col > 0 ? "prices." + std::to_string(col - 1)
                     : "");
    else if (s == sn::range_lo)
        in("diameters", col, "lo");
    else if (s == sn::range_hi)
        in("diameters", col, "hi");
    else if (s == sn::prov_diam)
        in("cases", col, "prov_diam");
    else if (s == sn::prov_grad)
        in("cases", col, "prov_grad");
    else if (s == sn::misc_categories)
        in("misc", row, col == 1 ? "unit" : "name");
    else if (s == sn::pressure_points)
        in("press", row, col == 1 ? "head" : "node");
    else if (s == sn::design_pressure)
        in("design_pressure", row, col == 1 ? "head" : "case");
    else if (s == sn::pressure_exempt)
        in("pressure_exempt", row, "node");
    else if (s == sn::nodes || s == sn::loops)
        in("pipes", -1, "");
    else
        in("nodes", -1, "");
    // A problem with row 0 marks no row.
    if (p.row == 0) e.row = -1;
    return e;
}

}  // namespace

std::string document_to_json(const data_document& d) {
    const calc_cond& c = d.cond;
    jv o = jv::object();
    o.set("title", jv::of_string(d.title));
    // Counts such as n_ptype, n_diam, n_case and n_press are not written; document_from_json
    // derives them from the array lengths.
    jv c1 = jv::object();
    c1.set("flow_given", jv::of_int(c.flow_given));
    c1.set("diam_given", jv::of_int(c.diam_given));
    c1.set("diam_floor", jv::of_float(c.diam_floor));
    c1.set("diam_min", jv::of_float(c.diam_min));
    c1.set("show_progress", jv::of_int(c.show_progress));
    c1.set("print_opt", jv::of_int(c.print_opt));
    c1.set("stmt_opt", jv::of_int(c.stmt_opt));
    c1.set("echo_input", jv::of_int(c.echo_input));
    c1.set("piping", jv::of_float(c.piping));
    c1.set("rep_to_file", jv::of_int(c.rep_to_file));
    o.set("cond1", std::move(c1));
    jv c2 = jv::object();
    c2.set("conv_tol", jv::of_float(c.conv_tol));
    c2.set("hwl", jv::of_float(c.hwl));
    c2.set("lwl", jv::of_float(c.lwl));
    o.set("cond2", std::move(c2));
    jv dom = jv::object();
    dom.set("unit_supply", jv::of_int(d.dom.unit_supply));
    dom.set("peak_ratio", jv::of_float(d.dom.peak_ratio));
    o.set("domestic", std::move(dom));
    jv pop = jv::array();
    for (const auto& r : d.population) {
        jv row = jv::object();
        row.set("pop", jv::of_float(r.pop));
        row.set("ratio", jv::of_float(r.hour_ratio));
        pop.push(std::move(row));
    }
    o.set("pop_table", std::move(pop));
    jv cases = jv::array();
    // Each case row carries its provisional diameter and gradient, 0 where the sizing vectors are
    // shorter.
    for (size_t i = 0; i < d.case_names.size(); ++i) {
        jv row = jv::object();
        row.set("name", jv::of_string(d.case_names[i]));
        row.set("prov_diam", jv::of_float(at_or(d.sizing.prov_diam, i)));
        row.set("prov_grad", jv::of_float(at_or(d.sizing.prov_grad, i)));
        cases.push(std::move(row));
    }
    o.set("cases", std::move(cases));
    jv types = jv::array();
    for (const auto& t : d.pipe_types) {
        jv row = jv::object();
        row.set("name", jv::of_string(t.name));
        row.set("dmin", jv::of_float(t.dmin));
        row.set("dmax", jv::of_float(t.dmax));
        types.push(std::move(row));
    }
    o.set("pipe_types", std::move(types));
    jv diams = jv::array();
    for (size_t i = 0; i < d.diameters.size(); ++i) {
        jv row = jv::object();
        row.set("diam", jv::of_float(d.diameters[i].diam));
        row.set("prices", floats(d.diameters[i].price));
        row.set("lo", jv::of_float(at_or(d.sizing.lo, i)));
        row.set("hi", jv::of_float(at_or(d.sizing.hi, i)));
        diams.push(std::move(row));
    }
    o.set("diameters", std::move(diams));
    jv misc = jv::array();
    for (const auto& m : d.misc_categories) {
        jv row = jv::object();
        row.set("name", jv::of_string(m.name));
        row.set("unit", jv::of_float(m.unit));
        misc.push(std::move(row));
    }
    o.set("misc", std::move(misc));
    jv press = jv::array();
    for (const auto& p : d.pressure_points) {
        jv row = jv::object();
        row.set("node", jv::of_string(p.name));
        row.set("head", jv::of_float(p.head));
        press.push(std::move(row));
    }
    o.set("press", std::move(press));
    // The design pressures of the cheapest-diameter search: the effective
    // head kept per load case, and the nodes it does not check.
    jv need = jv::array();
    for (const auto& [case_no, head] : d.pressure.min_head) {
        jv row = jv::object();
        row.set("case", jv::of_int(case_no));
        row.set("head", jv::of_float(head));
        need.push(std::move(row));
    }
    o.set("design_pressure", std::move(need));
    jv exempt = jv::array();
    for (const std::string& name : d.pressure.exempt) {
        jv row = jv::object();
        row.set("node", jv::of_string(name));
        exempt.push(std::move(row));
    }
    o.set("pressure_exempt", std::move(exempt));
    // The counts the file gives for the tables it leaves out (the population
    // table and the miscellaneous water when the flows are given).
    jv absent = jv::object();
    // Read back only when the population or miscellaneous tables are absent; otherwise the list
    // lengths give the counts.
    absent.set("n_pop", jv::of_int(d.dom.n_pop));
    absent.set("n_misc", jv::of_int(c.n_misc));
    o.set("absent_counts", std::move(absent));

    std::map<std::string, node_place> places;
    // emplace keeps the first place given for a name.
    for (const auto& p : d.coordinates) places.emplace(p.name, p.at);
    jv nodes = jv::array();
    jv pipes = jv::array();
    for (size_t i = 0; i < d.nodes.size(); ++i) {
        const node_table_row& r = d.nodes[i];
        jv n = jv::object();
        n.set("name", jv::of_string(r.name));
        const auto pl = places.find(r.name);
        // A node without a place gets null x and y.
        n.set("x", pl == places.end() ? jv() : jv::of_double(pl->second.x));
        n.set("y", pl == places.end() ? jv() : jv::of_double(pl->second.y));
        // The attribute, flow and count tables are matched to node rows by position i; a shorter
        // table leaves the later nodes with zeros.
        const node_attribute_row* a = i < d.attributes.size() ? &d.attributes[i] : nullptr;
        const case_flow_row* f = i < d.case_flows.size() ? &d.case_flows[i] : nullptr;
        const misc_count_row* m = i < d.misc_counts.size() ? &d.misc_counts[i] : nullptr;
        n.set("pop_now", jv::of_float(a ? a->pop_now : 0));
        n.set("pop_future", jv::of_float(a ? a->pop_future : 0));
        n.set("hydrant", jv::of_float(a ? a->hydrant_q : 0));
        // The flow table's ground height wins when both tables exist; the attribute height
        // survives only through kept.attr_gh.
        n.set("gh", jv::of_float(f ? f->gh : a ? a->gh : 0));
        n.set("fire_case", jv::of_float(a ? a->hydrant_case : 0));
        std::vector<float> flows(d.case_names.size());
        for (size_t k = 0; f && k < flows.size(); ++k) flows[k] = at_or(f->flow, k);
        n.set("flows", floats(flows));
        std::vector<float> counts(d.misc_categories.size());
        for (size_t k = 0; m && k < counts.size(); ++k) counts[k] = at_or(m->count, k);
        n.set("misc", floats(counts));
        // What the attribute tables give otherwise than the node table: the
        // format matches their rows by order, not by name, and section 17's
        // ground height replaces section 16's.
        jv kept = jv::object();
        // A table row whose name differs from the node row's is kept, so that name survives a
        // round trip.
        if (a && a->name != r.name) kept.set("attr", jv::of_string(a->name));
        if (f && f->name != r.name) kept.set("flows", jv::of_string(f->name));
        if (m && m->name != r.name) kept.set("misc", jv::of_string(m->name));
        if (a && f && a->gh != f->gh) kept.set("attr_gh", jv::of_float(a->gh));
        if (!kept.keys.empty()) n.set("kept", std::move(kept));
        nodes.push(std::move(n));
        // Each of the row's three slots becomes a pipe from this node when it has a successor name
        // or a positive diameter; an empty slot with a NaN diameter is skipped too.
        for (size_t k = 0; k < 3; ++k) {
            if (r.succ[k].empty() && !(r.diam[k] > 0)) continue;
            jv p = jv::object();
            p.set("a", jv::of_string(r.name));
            p.set("b", jv::of_string(r.succ[k]));
            p.set("diam", jv::of_float(r.diam[k]));
            p.set("len", jv::of_float(r.len[k]));
            p.set("type", jv::of_float(r.type[k]));
            pipes.push(std::move(p));
        }
    }
    o.set("nodes", std::move(nodes));
    o.set("pipes", std::move(pipes));
    // The tables key holds the node table with node_end and the loop list.
    o.set("tables", tables_json(d.nodes, d.node_end, d.loops));
    return write_json(o);
}

// Reads in a fixed order: conditions first, since flow_given and diam_given decide which tables
// are read, then the table lists, then the network, and the per-node tables only when the network
// is complete.
editor_document document_from_json(std::string_view json) {
    const jv o = parse_json(json);
    editor_document out;
    data_document& d = out.doc;
    calc_cond& c = d.cond;
    d.title = json_string(o, "title");
    const jv& c1 = json_member(o, "cond1");
    c.flow_given = json_int(c1, "flow_given");
    c.diam_given = json_int(c1, "diam_given");
    c.diam_floor = json_float(c1, "diam_floor");
    c.diam_min = json_float(c1, "diam_min");
    c.show_progress = json_int(c1, "show_progress");
    c.print_opt = json_int(c1, "print_opt");
    c.stmt_opt = json_int(c1, "stmt_opt");
    c.echo_input = json_int(c1, "echo_input");
    c.piping = json_float(c1, "piping");
    c.rep_to_file = static_cast<int16_t>(json_int(c1, "rep_to_file"));
    // diam_design is not stored; it is 1 exactly when diameters are not given.
    c.diam_design = c.diam_given == 0 ? 1 : 0;
    const jv& c2 = json_member(o, "cond2");
    c.conv_tol = json_float(c2, "conv_tol");
    c.hwl = json_float(c2, "hwl");
    c.lwl = json_float(c2, "lwl");
    const jv& dom = json_member(o, "domestic");
    d.dom.unit_supply = json_int(dom, "unit_supply");
    d.dom.peak_ratio = json_float(dom, "peak_ratio");
    const jv* absent = o.find("absent_counts");
    // flow_given 0 reads the attribute tables only, 1 the flow table only, and any other value
    // both; diameters are designed, with sizing bounds, only when diam_given is 0.
    const bool with_attributes = c.flow_given != 1;
    const bool with_flows = c.flow_given != 0;
    const bool designed = c.diam_given == 0;

    if (with_attributes) {
        for (const jv& r : json_list(o, "pop_table"))
            d.population.push_back({json_float(r, "pop"), json_float(r, "ratio")});
        d.dom.n_pop = static_cast<int32_t>(d.population.size());
    } else {
        // Without the attribute tables the counts come from absent_counts, or 0 when it is
        // missing.
        d.dom.n_pop = absent ? json_int(*absent, "n_pop") : 0;
    }
    for (const jv& r : json_list(o, "cases")) {
        d.case_names.push_back(json_string(r, "name"));
        if (designed) {
            d.sizing.prov_diam.push_back(json_float(r, "prov_diam"));
            d.sizing.prov_grad.push_back(json_float(r, "prov_grad"));
        }
    }
    c.n_case = static_cast<int32_t>(d.case_names.size());
    for (const jv& r : json_list(o, "pipe_types"))
        d.pipe_types.push_back(
            {json_string(r, "name"), json_float(r, "dmin"), json_float(r, "dmax")});
    c.n_ptype = static_cast<int32_t>(d.pipe_types.size());
    for (const jv& r : json_list(o, "diameters")) {
        standard_diameter sd;
        sd.diam = json_float(r, "diam");
        sd.price = json_floats(r, "prices");
        // Prices are padded with 0 or cut to one more than the number of pipe types, so a short
        // prices array still gives a full row; the pipe types are read first so this length is
        // known.
        sd.price.resize(d.pipe_types.size() + 1);
        d.diameters.push_back(std::move(sd));
        if (designed) {
            d.sizing.lo.push_back(json_float(r, "lo"));
            d.sizing.hi.push_back(json_float(r, "hi"));
        }
    }
    c.n_diam = static_cast<int32_t>(d.diameters.size());
    if (with_attributes) {
        for (const jv& r : json_list(o, "misc"))
            d.misc_categories.push_back({json_string(r, "name"), json_float(r, "unit")});
        c.n_misc = static_cast<int32_t>(d.misc_categories.size());
    } else {
        c.n_misc = absent ? json_int(*absent, "n_misc") : 0;
    }
    for (const jv& r : json_list(o, "press"))
        d.pressure_points.push_back({json_string(r, "node"), json_float(r, "head")});
    c.n_press = static_cast<int32_t>(d.pressure_points.size());
    // Both optional: a document without them keeps the defaults.
    if (o.find("design_pressure"))
        for (const jv& r : json_list(o, "design_pressure"))
            d.pressure.min_head.emplace_back(json_int(r, "case"), json_float(r, "head"));
    if (o.find("pressure_exempt"))
        for (const jv& r : json_list(o, "pressure_exempt"))
            d.pressure.exempt.push_back(json_string(r, "node"));

    // The network problems come first, then those of the tables; an incomplete network returns
    // with the conditions read but no node table, loops or per-node tables, and complete is not
    // set here.
    editor_network n = read_editor_network(o);
    out.problems = std::move(n.problems);
    for (auto& p : table_problems(o)) out.problems.push_back(std::move(p));
    if (!n.complete) return out;
    d.nodes = std::move(n.rows);
    d.node_end = n.end;
    d.loops = std::move(n.loops);

    // The tables per node, in the order of the node table.
    std::map<std::string, const editor_node*> by_name;
    // The node table's rows are looked up by name among the editor nodes, whose source objects
    // hold the per-node values.
    for (const auto& node : n.nodes) by_name.emplace(node.name, &node);
    for (const auto& r : d.nodes) {
        const editor_node& node = *by_name.at(r.name);
        const jv& src = *node.src;
        const jv* kept = src.find("kept");
        // A label is the name kept for that table when kept holds a string for the key, else the
        // row's name, undoing the kept names document_to_json writes.
        auto label = [&](std::string_view key) {
            const jv* v = kept ? kept->find(key) : nullptr;
            return v && v->k == jv::kind::string ? v->text : r.name;
        };
        const float gh = json_float(src, "gh");
        if (with_attributes) {
            node_attribute_row a;
            a.name = label("attr");
            a.pop_now = json_float(src, "pop_now");
            a.pop_future = json_float(src, "pop_future");
            a.hydrant_q = json_float(src, "hydrant");
            const jv* agh = kept ? kept->find("attr_gh") : nullptr;
            // attr_gh is used only when the flow table is also read, matching document_to_json,
            // which writes it only when both tables exist and the heights differ; otherwise both
            // tables take the node's gh.
            a.gh =
                with_flows && agh && agh->k == jv::kind::number ? static_cast<float>(agh->num) : gh;
            a.hydrant_case = json_float(src, "fire_case");
            d.attributes.push_back(std::move(a));
            // Count rows exist only when there are miscellaneous categories; each is padded with 0
            // or cut to their number.
            if (c.n_misc > 0) {
                misc_count_row m;
                m.name = label("misc");
                m.count = json_floats(src, "misc");
                m.count.resize(d.misc_categories.size());
                d.misc_counts.push_back(std::move(m));
            }
        }
        if (with_flows) {
            case_flow_row f;
            f.name = label("flows");
            f.gh = gh;
            f.flow = json_floats(src, "flows");
            // Flows are padded with 0 or cut to one per case.
            f.flow.resize(d.case_names.size());
            d.case_flows.push_back(std::move(f));
        }
        // Only placed nodes get a coordinate, and has_coordinates is set when any does.
        if (node.place) d.coordinates.push_back({r.name, *node.place});
    }
    d.has_coordinates = !d.coordinates.empty();
    // check_document runs on the finished document, and each of its problems is placed on an
    // editor cell.
    for (const auto& p : check_document(d)) out.problems.push_back(placed(p));
    out.complete = true;
    return out;
}

// Reads the JSON as document_from_json does and returns its problems with the tables, or null
// tables when the network was incomplete.
std::string check_json(std::string_view json) {
    const editor_document e = document_from_json(json);
    jv out = jv::object();
    out.set("problems", problems_json(e.problems));
    out.set("tables", e.complete ? tables_json(e.doc.nodes, e.doc.node_end, e.doc.loops) : jv());
    return write_json(out);
}

}  // namespace kanmo
