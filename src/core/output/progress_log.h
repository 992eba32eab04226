// The progress log: every line the run shows in the window's log list goes
// through these entry points; the stages assemble lines in st.line_buf or
// pass texts directly.  The names keep the mesout_ prefix of the output
// module that every stage calls.
#pragma once

#include <string_view>

#include "output/fmt.h"

namespace kanmo {

struct run_state;

// Adds a line to the log; the log keeps the newest 80 lines and keeps the
// newest line as the 24th visible one once more than 23 are held.
void mesout_line(run_state& st, std::string_view text);
void mesout_warn(run_state& st, std::string_view text);
void mesout_blank(run_state& st);
void mesout_clear_buf(run_state& st);

}  // namespace kanmo
