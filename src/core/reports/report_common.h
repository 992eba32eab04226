// Pieces shared by the report tables.
#pragma once

#include <string>
#include <vector>

namespace kanmo {

struct run_state;

// A pipe of 55 mm or less: its losses come from Weston's formula, which uses
// no coefficient, so the tables leave the coefficient blank.
bool small_pipe(float diam_m);

// n half-width blanks.
inline std::string blanks(int n) { return std::string(n > 0 ? static_cast<size_t>(n) : 0, ' '); }

// An empty row with room for a whole report line: the texts joined to it
// with `+` are appended in place, where a row begun with its first piece
// would be moved to larger room several times as it grows.
inline std::string row_start() {
    std::string row;
    row.reserve(192);
    return row;
}

// n copies of the asterisk.
inline std::string asterisks(int n) { return std::string(n > 0 ? static_cast<size_t>(n) : 0, '*'); }

// The name of the current load case.
const std::string& current_case_name(const run_state& st);

// A loop position (loop, pipe); loop 0 is none.
struct loop_pos {
    int loop = 0;
    long long pipe = 0;
};

// The section number s (1 to sections) whose number equals the 32-bit value
// v exactly, or 0 (no section of the table).
long long section_number(float v, long long sections);

// For every section 1 to sections (index s), the first loop position (loops
// in order, pipes 1 to loop_pipes) whose lp_sec equals s: what a scan of the
// positions for each section would find first.
std::vector<loop_pos> first_positions(const run_state& st, long long sections);

// Title block of the node and pipe data tables of the hydraulic calculation
// sheet, written whenever sheet_lines is 0.
void sheet_title_block(run_state& st, const std::string& heading, const std::string& columns,
                       const std::string& stars, const std::string& units);

}  // namespace kanmo
