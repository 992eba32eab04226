// A platform that shows nothing, keeps no report and answers every question
// はい: for the runs a front end makes behind the engineer's back (reading a
// data document, solving designs, drawing the picture of a file it wrote).
#pragma once

#include <string>
#include <utility>

#include "app/platform.h"

namespace kanmo {

class silent_platform final : public platform {
public:
    // `time` is the time of day the run's texts show.
    explicit silent_platform(std::string time = "00:00:00") : time_(std::move(time)) {}

    void log_line_added(const progress_log& log, std::string_view line) override;
    std::optional<int> msg_show(const std::string& text, int style,
                                const std::string& title) override;
    std::string time_text() override;
    std::unique_ptr<report_device> open_report_file(const std::string& path) override;
    std::unique_ptr<report_device> open_printer(const std::string& font_name,
                                                float points) override;

private:
    std::string time_;
};

}  // namespace kanmo
