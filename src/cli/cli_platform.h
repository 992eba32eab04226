// The batch runner's platform: the log on stdout, questions on stderr with
// answers from stdin (or always はい), the clock, no printer.
#pragma once

#include <cstdio>
#include <string>

#include "app/platform.h"

namespace kanmo {

class cli_platform : public platform {
public:
    bool always_yes = false;
    std::string fixed_time;  // replaces the clock's text when not empty
    std::FILE* in = stdin;

    void log_line_added(const progress_log& log, std::string_view line) override;
    std::optional<int> msg_show(const std::string& text, int style,
                                const std::string& title) override;
    std::string time_text() override;
};

}  // namespace kanmo
