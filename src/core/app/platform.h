// What the platform supplies to a run: the view of the progress log, the
// program's message box, the clock, the window system's event loop and the
// report devices (the report file and the printer).  The desktop program and
// the batch runner each implement it; tests supply their own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kanmo {

struct progress_log;

// Where report lines go: the report file or a print document.  Lines are
// UTF-8 without a line end; columns have already been placed by the sink.
class report_device {
public:
    virtual ~report_device() = default;
    virtual void line(std::string_view text) = 0;
    // End the current page; the next line starts a new page.
    virtual void newpage() = 0;
    // Close the file, or end the print document so that it is printed.
    virtual void close() = 0;
};

class platform {
public:
    virtual ~platform() = default;

    // A line was added to the progress log (log.lines.back()); the view shows
    // log.top_index as its first visible line.
    virtual void log_line_added(const progress_log& log, std::string_view line) = 0;

    // Shows the program's modal message box.  style 0: one button "ＯＫ";
    // style 4: "はい" and "いいえ".  Returns 6 for the first button, 7 for
    // the second, nullopt when the box was closed without a button.
    virtual std::optional<int> msg_show(const std::string& text, int style,
                                        const std::string& title) = 0;

    // Time of day as text (hours, minutes and seconds).
    virtual std::string time_text() = 0;

    // Lets the window system process its pending events once.
    virtual void yield_events() {}

    // Creates the report file anew (an existing one is replaced), written in
    // the Japanese code page with CRLF line ends.  Failure throws die_error.
    virtual std::unique_ptr<report_device> open_report_file(const std::string& path);

    // Takes the default printer and sets up a print document in the given
    // font.  The default has no printer: it throws die_error.
    virtual std::unique_ptr<report_device> open_printer(const std::string& font_name,
                                                        float font_points);
};

// The report file device on the local file system.
std::unique_ptr<report_device> open_cp932_file(const std::string& path);

}  // namespace kanmo
