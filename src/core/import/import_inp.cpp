// An EPANET input file as a data document (see import_inp.h for the choices
// made where EPANET gives nothing).
#include "import/import_inp.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "data/die_error.h"
#include "document/check_document.h"
#include "document/derive_tables.h"
#include "import/inp_to_network.h"

namespace kanmo {

inp_import import_inp(std::string_view bytes) {
    imported_network n = inp_to_network(read_inp(bytes));
    const derived_tables t = derive_tables(n.net);

    inp_import r;
    data_document& d = r.doc;
    r.warnings = std::move(n.warnings);

    calc_cond& c = d.cond;
    c.n_ptype = 0;
    c.flow_given = 1;
    c.diam_given = 1;
    c.diam_floor = 0;
    c.diam_min = 0;
    c.show_progress = 0;
    c.print_opt = 3;
    c.stmt_opt = 0;
    c.echo_input = 0;
    c.piping = 0;
    c.rep_to_file = 1;
    c.conv_tol = 0.001f;
    c.hwl = n.hwl;
    c.lwl = n.lwl;
    c.n_case = 1;
    c.n_misc = 0;
    c.n_press = static_cast<int32_t>(n.points.size());

    d.title = n.title.empty() ? "EPANET から取り込んだ管網" : n.title;
    d.case_names = {"平常時"};

    // The standard diameters: every diameter of the pipes, once, ascending.
    std::vector<float> diams;
    for (const plain_pipe& p : n.net.pipes) diams.push_back(p.diam);
    std::sort(diams.begin(), diams.end());
    diams.erase(std::unique(diams.begin(), diams.end()), diams.end());
    for (float dm : diams) d.diameters.push_back({dm, {0.0f}});
    c.n_diam = static_cast<int32_t>(d.diameters.size());

    d.nodes = t.rows;
    d.loops = t.loops;

    std::map<std::string, size_t> at;
    for (size_t i = 0; i < n.net.nodes.size(); ++i) at[n.net.nodes[i].name] = i;
    for (const node_table_row& row : t.rows) {
        const size_t i = at.at(row.name);
        d.case_flows.push_back({row.name, n.ground[i], {n.demand[i]}});
    }
    for (const imported_point& p : n.points) d.pressure_points.push_back({p.node, p.head});
    for (const node_table_row& row : t.rows) {
        const plain_node& nd = n.net.nodes[at.at(row.name)];
        if (nd.place) d.coordinates.push_back({nd.name, *nd.place});
    }
    d.has_coordinates = !d.coordinates.empty();

    // What the data file cannot hold ends the import here, not in the writer.
    const std::vector<document_problem> problems = check_document(d);
    if (!problems.empty()) throw die_error(problems.front().where_and_what());
    return r;
}

}  // namespace kanmo
