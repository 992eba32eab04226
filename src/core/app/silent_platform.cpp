/*
 * Log lines are dropped, every message box gets the same fixed answer, the time text is the one
 * given at construction, and each report file or printer opened is a new discarded_report that
 * ignores all it is sent.
 */
#include "app/silent_platform.h"

namespace kanmo {

namespace {

class discarded_report final : public report_device {
public:
    void line(std::string_view) override {}
    void newpage() override {}
    void close() override {}
};

}  // namespace

void silent_platform::log_line_added(const progress_log&, std::string_view) {}

std::optional<int> silent_platform::msg_show(const std::string&, int, const std::string&) {
    return 6;  // はい
}

std::string silent_platform::time_text() {
    return time_;
}

std::unique_ptr<report_device> silent_platform::open_report_file(const std::string&) {
    return std::make_unique<discarded_report>();
}

std::unique_ptr<report_device> silent_platform::open_printer(const std::string&, float) {
    return std::make_unique<discarded_report>();
}

}  // namespace kanmo
