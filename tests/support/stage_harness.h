// Driving single stages in unit tests: a run state set up as the run driver
// leaves it before the title stage (shared tables created), reading a data
// file held in memory, and a platform that keeps log lines and questions in
// one transcript so that a test can see where each question comes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/run.h"
#include "data/run_state.h"
#include "test_support.h"

namespace kanmo::test {

// The transcript marks a question by this line.
inline const std::string k_question = "?";

class transcript_platform : public scripted_platform {
public:
    std::vector<std::string> transcript;  // log lines, and k_question for each question

    void log_line_added(const progress_log& log, std::string_view line) override {
        scripted_platform::log_line_added(log, line);
        transcript.emplace_back(line);
    }
    std::optional<int> msg_show(const std::string& text, int style,
                                const std::string& title) override {
        if (style == 4) transcript.push_back(k_question);
        return scripted_platform::msg_show(text, style, title);
    }
};

// Creates the tables the run driver creates before the title stage, with the
// design conditions already in st.cond.
inline void create_driver_tables(run_state& st) { create_shared_tables(st); }

// Sets st up to read `data` (UTF-8 text, stored in the Japanese code page)
// with the shared tables created; set st.cond before calling.
inline void start_stages(run_state& st, const std::string& data) {
    create_driver_tables(st);
    st.in.open_bytes("KGA.DAT", to_cp932(data));
}

}  // namespace kanmo::test
