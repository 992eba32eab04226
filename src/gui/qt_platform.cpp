/*
 * Connects a run's platform calls to the desktop program. Log lines go to the main window, and
 * questions go to the modal message box parented on that window, which returns its answer. The
 * clock gives local time as HH:mm:ss, event yielding goes to Qt's loop, and printing goes to the
 * default printer.
 */
#include "qt_platform.h"

#include <QCoreApplication>
#include <QTime>

#include "main_window.h"
#include "message_box.h"
#include "qt_print.h"

namespace kanmo::gui {

namespace {

// Decodes the view as UTF-8 using its explicit size, so the text need not end in a null.
QString qstr(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

void qt_platform::log_line_added(const progress_log& log, std::string_view line) {
    window_.show_log_line(log, qstr(line));
}

std::optional<int> qt_platform::msg_show(const std::string& text, int style,
                                         const std::string& title) {
    return message_box::msg_show(&window_, qstr(text), style, qstr(title));
}

std::string qt_platform::time_text() {
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString();
}

void qt_platform::yield_events() { QCoreApplication::processEvents(); }

std::unique_ptr<report_device> qt_platform::open_printer(const std::string& font_name,
                                                         float font_points) {
    return open_default_printer(font_name, font_points);
}

}  // namespace kanmo::gui
