// The output module: the progress log, the report sink and the run prompts.
// Every line that reaches the log or the report goes through these entry
// points; the stages assemble lines in st.line_buf or pass texts directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "output/fmt.h"

namespace kanmo {

struct run_state;

// ---- Progress log ----------------------------------------------------------
// Adds a line to the log; the log keeps the newest 80 lines and keeps the
// newest line as the 24th visible one once more than 23 are held.
void mesout_line(run_state& st, std::string_view text);
void mesout_warn(run_state& st, std::string_view text);
void mesout_blank(run_state& st);
void mesout_clear_buf(run_state& st);

// ---- Report sink -----------------------------------------------------------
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

// ---- Run prompts -----------------------------------------------------------
// Thrown by ask_continue when the user answers いいえ: the run ends, not as a
// failure.  The report sink is already closed when it is thrown.
struct run_declined {};

// Shows the program's message box; returns msg_answer (6 or 7; unchanged when
// the box was closed without a button).
int msg_show(run_state& st, const std::string& text, int16_t style, const std::string& title);
// "処理を続行しますか。" with はい/いいえ; いいえ closes the sink and ends the run.
void ask_continue(run_state& st);
// "水理計算を終了します。" with one button.
void say_done(run_state& st);
// The fatal end: "エラーが起こったため水理計算を終了します。" with one button,
// then the report sink closed.  The run driver calls it when it catches
// die_error; the run ends after it.
void die_error_end(run_state& st);

inline constexpr const char* k_prompt_title = "水理計算";
inline constexpr const char* k_continue_text = "処理を続行しますか。";
inline constexpr const char* k_done_text = "水理計算を終了します。";
inline constexpr const char* k_error_text = "エラーが起こったため水理計算を終了します。";

}  // namespace kanmo
