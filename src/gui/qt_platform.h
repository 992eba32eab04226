// The desktop program's side of a run: the log in the main window's list
// box, the questions in the program's own message box, the clock, the event
// loop, and the default printer for a report that is printed.
#pragma once

#include "app/platform.h"

namespace kanmo::gui {

class main_window;

class qt_platform : public platform {
public:
    explicit qt_platform(main_window& window) : window_(window) {}

    void log_line_added(const progress_log& log, std::string_view line) override;
    std::optional<int> msg_show(const std::string& text, int style,
                                const std::string& title) override;
    std::string time_text() override;
    void yield_events() override;
    std::unique_ptr<report_device> open_printer(const std::string& font_name,
                                                float font_points) override;

private:
    main_window& window_;
};

}  // namespace kanmo::gui
