// The batch runner's platform: the log on stdout, questions on stderr with
// answers from stdin (or always はい), the clock; a printed report goes to a
// PDF file when one is given (--pdf), otherwise there is no printer.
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
    std::string pdf_path;  // the printed report's pages go to this PDF file

    void log_line_added(const progress_log& log, std::string_view line) override;
    std::optional<int> msg_show(const std::string& text, int style,
                                const std::string& title) override;
    std::string time_text() override;
    std::unique_ptr<report_device> open_printer(const std::string& font_name,
                                                float font_points) override;
};

}  // namespace kanmo
