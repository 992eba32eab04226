// The values of the editor's document that a run could not use, each at its
// table cell, node or pipe: load cases beyond the capacity, a diameter or a
// price missing, a range upside down, a pressure-change point at no node.
#pragma once

#include <vector>

#include "document/editor_json.h"

namespace kanmo {

std::vector<editor_problem> table_problems(const json_value& doc);

}  // namespace kanmo
