/*
 * Moves a document's network between its node-table form and a plain list of nodes and pipes.
 * set_network derives the node table and loop list from the plain network, lays the per-node
 * tables out in the derived node order, and rebuilds the coordinates from the nodes' places.
 * network_of goes the other way, from node-table rows and coordinates back to plain nodes and
 * pipes.
 */
#include "document/document_network.h"

#include <algorithm>
#include <map>

#include "document/derive_tables.h"

namespace kanmo {

namespace {

// The rows of a per-node table in the order of `names`, matched by name; a
// node without a row gets `blank` under its name.
template <class Row>
std::vector<Row> in_node_order(const std::vector<Row>& rows, const std::vector<std::string>& names,
                               const Row& blank) {
    std::map<std::string, const Row*> by_name;
    // emplace keeps the first row of a repeated name; the map points into `rows`, which outlives
    // this call.
    for (const Row& r : rows) by_name.emplace(r.name, &r);
    std::vector<Row> out;
    for (const std::string& n : names) {
        auto it = by_name.find(n);
        Row r = it != by_name.end() ? *it->second : blank;
        // A blank row gets the node's name here too.
        r.name = n;
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

void set_network(data_document& doc, const plain_network& net) {
    // The derivation runs before `doc` is touched, so a network it throws on leaves the document
    // unchanged.
    derived_tables t = derive_tables(net);
    std::vector<std::string> names;
    for (const node_table_row& r : t.rows) names.push_back(r.name);

    const calc_cond& c = doc.cond;
    if (c.flow_given != 1) doc.attributes = in_node_order(doc.attributes, names, {});
    if (c.flow_given != 0) {
        case_flow_row blank;
        // A negative case count gives an empty list of flows rather than a huge size.
        blank.flow.assign(static_cast<size_t>(std::max(c.n_case, 0)), 0.0f);
        doc.case_flows = in_node_order(doc.case_flows, names, blank);
    }
    if (c.flow_given != 1 && c.n_misc > 0) {
        misc_count_row blank;
        blank.count.assign(static_cast<size_t>(c.n_misc), 0.0f);
        doc.misc_counts = in_node_order(doc.misc_counts, names, blank);
    }

    std::map<std::string, node_place> places;
    for (const plain_node& n : net.nodes)
        if (n.place) places.emplace(n.name, *n.place);
    doc.coordinates.clear();
    for (const std::string& n : names)
        if (auto it = places.find(n); it != places.end())
            doc.coordinates.push_back({n, it->second});
    // The flag is false when no node has a place.
    doc.has_coordinates = !doc.coordinates.empty();

    // The rows are moved out last, after their names were copied into `names`.
    doc.nodes = std::move(t.rows);
    doc.loops = std::move(t.loops);
}

plain_network network_of(const data_document& doc) {
    std::map<std::string, node_place> places;
    for (const placed_node& p : doc.coordinates) places.emplace(p.name, p.at);
    plain_network net;
    for (const node_table_row& r : doc.nodes) {
        plain_node n{r.name, std::nullopt};
        if (auto it = places.find(r.name); it != places.end()) n.place = it->second;
        net.nodes.push_back(std::move(n));
        for (int k = 0; k < 3; ++k)
            if (!r.succ[k].empty() && r.diam[k] > 0)
                net.pipes.push_back(
                    {r.name, r.succ[k], r.diam[k], r.len[k], r.type[k], std::nullopt});
    }
    return net;
}

}  // namespace kanmo
