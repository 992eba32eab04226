// The network of the web page's editor in its JSON form: nodes (the supply
// first) with their places and values, pipes between two nodes, and the node
// table and loop list the document holds.  Read back, the node table and
// loop list are kept while the pipes join the same nodes from the same
// supply, and derived from the pipes otherwise; a fault of the network is a
// problem at its node, pipe or table, for the editor to show there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/json_text.h"
#include "document/network_tables.h"

namespace kanmo {

struct imported_network;

// A problem of the editor's document and its place: a node, a pipe (its two
// end nodes), or a cell of a table ("cases", row 0, column "prov_diam").
struct editor_problem {
    std::string text;
    std::string node;
    std::string pipe_a, pipe_b;
    std::string table;
    int row = -1;
    std::string col;
};

struct editor_node {
    std::string name;
    std::optional<node_place> place;
    const json_value* src = nullptr;  // the node's object in the JSON
};

struct editor_network {
    std::vector<editor_node> nodes;
    std::vector<plain_pipe> pipes;
    std::vector<editor_problem> problems;
    // Without problems: the node table (with the "E" row that ends it) and
    // the loop list, kept or derived.
    bool complete = false;
    bool kept = false;
    std::vector<node_table_row> rows;
    node_table_row end{"E", {}, {}, {}, {}, 0, 0};
    std::vector<loop_walk> loops;
};

// The network of the editor's document (`doc`, its JSON object); a document
// that is not of the editor's form ends with a die_error.
editor_network read_editor_network(const json_value& doc);

// The node table and loop list as the editor shows them:
// {"rows": [...], "end": row, "loops": [[names]], "closed": n}, where n
// counts the closed loops among the lists.
json_value tables_json(const std::vector<node_table_row>& rows, const node_table_row& end,
                       const std::vector<loop_walk>& loops);

json_value problems_json(const std::vector<editor_problem>& problems);

// The editor's document of an imported EPANET network (flows given per node
// for one load case, diameters given): {"document": ..., "left_out": [...]}.
std::string imported_json(const imported_network& imp);

// Members of the editor's JSON objects, read with a die_error that names the
// member when it is missing or of another kind.
const json_value& json_member(const json_value& o, std::string_view key);
const std::vector<json_value>& json_list(const json_value& o, std::string_view key);
float json_float(const json_value& o, std::string_view key);
int32_t json_int(const json_value& o, std::string_view key);
std::string json_string(const json_value& o, std::string_view key);
std::vector<float> json_floats(const json_value& o, std::string_view key);

}  // namespace kanmo
