// Pieces shared by the report tables.
#pragma once

#include <string>

namespace kanmo {

struct run_state;

// A pipe of 55 mm or less: its losses come from Weston's formula, which uses
// no coefficient, so the tables leave the coefficient blank.
bool small_pipe(float diam_m);

// n half-width blanks.
inline std::string blanks(int n) { return std::string(n > 0 ? static_cast<size_t>(n) : 0, ' '); }

// n copies of the asterisk.
inline std::string asterisks(int n) { return std::string(n > 0 ? static_cast<size_t>(n) : 0, '*'); }

// The name of the current load case.
const std::string& current_case_name(const run_state& st);

// Title block of the node and pipe data tables of the hydraulic calculation
// sheet, written whenever sheet_lines is 0.
void sheet_title_block(run_state& st, const std::string& heading, const std::string& columns,
                       const std::string& stars, const std::string& units);

}  // namespace kanmo
