// The data document in the JSON form of the web page's editor, both ways:
// the conditions and tables as plain rows (the counts are the lengths of the
// tables), the nodes with their values and places, the pipes between two
// nodes, and the node table and loop list the document holds.  A document
// read and turned back unchanged is the same document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/data_document.h"
#include "document/editor_json.h"

namespace kanmo {

// The editor's form of a document (JSON text, UTF-8).
std::string document_to_json(const data_document& doc);

// The document of the editor's form, with every problem that keeps it from
// being written, each at its place: the network's shape, the tables' values
// and what the data file's format cannot hold.  `complete` is false when
// the node table and loop list could not be made (the document is then only
// partly filled).  JSON that is not of the editor's form ends with a
// die_error.
struct editor_document {
    data_document doc;
    std::vector<editor_problem> problems;
    bool complete = false;
};
editor_document document_from_json(std::string_view json);

// The editor's check: {"problems": [...], "tables": {...} | null}.
std::string check_json(std::string_view json);

}  // namespace kanmo
