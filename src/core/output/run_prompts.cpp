/*
 * Shows the run's message boxes through the platform and records the text, style, title and answer
 * in st.msg; an answer of 7 to the continue question closes the report sink before the run is
 * ended.
 */
#include "output/run_prompts.h"

#include "data/run_state.h"
#include "output/report_sink.h"

namespace kanmo {

int msg_show(run_state& st, const std::string& text, int16_t style, const std::string& title) {
    st.msg.msg_text = text;
    st.msg.msg_style = style;
    st.msg.msg_title = title;
    // A box closed without a button gives no answer, so msg_answer keeps the previous value.
    if (auto a = st.plat.msg_show(text, style, title)) st.msg.msg_answer = static_cast<int16_t>(*a);
    return st.msg.msg_answer;
}

void ask_continue(run_state& st) {
    st.msg.msg_result = static_cast<int16_t>(msg_show(st, k_continue_text, 4, k_prompt_title));
    if (st.msg.msg_result == 7) {
        mesout_close(st);
        throw run_declined{};
    }
}

void say_done(run_state& st) {
    st.msg.msg_result = static_cast<int16_t>(msg_show(st, k_done_text, 0, k_prompt_title));
}

void die_error_end(run_state& st) {
    st.msg.msg_result = static_cast<int16_t>(msg_show(st, k_error_text, 0, k_prompt_title));
    mesout_close(st);
}

}  // namespace kanmo
