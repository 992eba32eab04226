// The run prompts: the program's message box, the continue question, the
// closing and the error message.
#pragma once

#include <cstdint>
#include <string>

namespace kanmo {

struct run_state;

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
