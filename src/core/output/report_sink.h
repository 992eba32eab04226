// The report sink: the report file "出力結果.txt" or the printer.  Every
// report line goes through these entry points, which place columns by the
// tab rule.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "output/fmt.h"

namespace kanmo {

struct run_state;

// Opens the report file "出力結果.txt" (rep_to_file = 1) or the printer.
void mesout_open(run_state& st);
void mesout_print(run_state& st, std::string_view text);
void mesout_print_blank(run_state& st);
// Moves to column n by the tab rule, writes the text, ends the line.
void mesout_print_at(run_state& st, int16_t n, std::string_view text);
// Writes text1, moves to column n by the tab rule, writes text2, ends the line.
void mesout_print_at2(run_state& st, std::string_view text1, int16_t n, std::string_view text2);
// A page break on the printer; nothing in the report file.
void mesout_newpage(run_state& st);
// Closes the report file or ends the print document; nothing unless opened.
void mesout_close(run_state& st);

// The tab rule on its own: the lines produced by writing `before`, moving to
// column n and writing `text` (one line, or two when `before` already
// reaches beyond column n).
std::string tab_to(std::string_view before, int n, std::string_view text, bool* wrapped);

}  // namespace kanmo
