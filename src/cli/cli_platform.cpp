/*
 * Implements the batch runner's platform. Log lines go to stdout and are flushed one by one.
 * Questions are printed to stderr and answered from `in`, or at once when always_yes is set. The
 * time of day can be pinned with fixed_time. A printer request opens a PDF report when pdf_path is
 * set and otherwise falls back to the base platform.
 */
#include "cli_platform.h"

#include <ctime>
#include <iostream>

#include "pdf_report.h"
#ifdef _WIN32
#include "windows_console.h"
#endif

namespace kanmo {

void cli_platform::log_line_added(const progress_log&, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Only style 4 asks a question. Any other style is printed as a message and answered 6 at once;
// always_yes echoes はい and answers 6 without reading.
std::optional<int> cli_platform::msg_show(const std::string& text, int style,
                                          const std::string& title) {
    if (style != 4) {
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
        return 6;
    }
    if (always_yes) {
        std::fprintf(stderr, "[%s] %s はい\n", title.c_str(), text.c_str());
        return 6;
    }
    for (;;) {
        std::fprintf(stderr, "[%s] %s [Y/n] ", title.c_str(), text.c_str());
        std::fflush(stderr);
        char buf[256];
        if (!std::fgets(buf, sizeof buf, in)) {
            std::fputc('\n', stderr);
            // End of input, or a read error, returns no answer.
            return std::nullopt;  // as when the box is closed without a button
        }
        std::string a(buf);
#ifdef _WIN32
        a = win::stdin_line_to_utf8(a);
#endif
        // Trailing newlines, CRs and spaces are stripped, so "y\r\n" reads as y. An empty line is
        // 6, the no-words are 7, and anything else asks again.
        while (!a.empty() && (a.back() == '\n' || a.back() == '\r' || a.back() == ' '))
            a.pop_back();
        if (a.empty() || a == "y" || a == "Y" || a == "yes" || a == "はい") return 6;
        if (a == "n" || a == "N" || a == "no" || a == "いいえ") return 7;
    }
}

std::string cli_platform::time_text() {
    // "%H:%M:%S" yields 8 characters, so it fits in buf[16] with its NUL.
    if (!fixed_time.empty()) return fixed_time;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
    return buf;
}

std::unique_ptr<report_device> cli_platform::open_printer(const std::string& font_name,
                                                          float font_points) {
    // Only a non-empty pdf_path routes the report to a PDF; otherwise the base platform decides.
    if (!pdf_path.empty()) return open_pdf_report(pdf_path, font_name, font_points);
    return platform::open_printer(font_name, font_points);
}

}  // namespace kanmo
