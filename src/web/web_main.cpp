// The browser front end of a run: the platform that the page's script
// implements (log list, message box, clock, report file, printed pages) and
// the entry point the page calls for each run.
//
// The run is the same synchronous call as in the desktop program.  Where it
// waits for the user (the message box) or lets the page catch up (after the
// data file is opened), the browser suspends the WebAssembly stack until the
// page's promise settles (JavaScript promise integration: the page wraps
// those imports and the run's export), so the page stays live while the run
// waits for an answer.
#include <emscripten.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/platform.h"
#include "app/run.h"
#include "data/die_error.h"
#include "data/run_state.h"
#include "export/network_picture.h"
#include "output/cp932.h"

// ---- the page's side (src/web/page/kanmo.js, reached as Module.ui) ---------

// clang-format off
EM_JS(void, page_log_line, (const char* line, int line_len, int held, int top), {
    Module.ui.logLine(UTF8ToString(line, line_len), held, top);
});

// These two return a promise: the page makes them suspending imports
// (WebAssembly.Suspending), so the run waits for the answer in place.
EM_JS(int, page_msg_show, (const char* text, int style, const char* title), {
    return Module.ui.msgShow(UTF8ToString(text), style, UTF8ToString(title));
});

EM_JS(void, page_yield, (), {
    return Module.ui.yieldToPage();
});

EM_JS(int, page_seconds_of_day, (), {
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds();
});

EM_JS(void, page_report_file, (const char* bytes, int len, const char* text, int text_len), {
    Module.ui.reportFile(HEAPU8.slice(bytes, bytes + len), UTF8ToString(text, text_len));
});

EM_JS(void, page_print_start, (const char* font, float points), {
    Module.ui.printStart(UTF8ToString(font), points);
});

EM_JS(void, page_print_line, (const char* line, int line_len), {
    Module.ui.printLine(UTF8ToString(line, line_len));
});

EM_JS(void, page_print_newpage, (), { Module.ui.printNewPage(); });

EM_JS(void, page_print_close, (), { Module.ui.printClose(); });
// clang-format on

namespace kanmo::web {

namespace {

int len_of(std::string_view s) { return static_cast<int>(s.size()); }

// The report file "出力結果.txt" held in memory: the bytes the report file
// gets (the Japanese code page, CRLF after each line), handed to the page
// when the file is closed, with the same lines as text for the page to show
// (one call for the whole report: a call per line cost more than the line).
class memory_report_file : public report_device {
public:
    void line(std::string_view text) override {
        const size_t at = bytes_.size();
        if (!append_cp932(text, bytes_)) {
            bytes_.resize(at);
            const auto c = first_non_cp932(text);
            throw die_error("the report line \"" + std::string(text) + "\" holds " +
                            (c ? "the character " + describe_char(*c) : std::string("bytes")) +
                            " that cannot be written in the Japanese code page (CP932) of the "
                            "report");
        }
        bytes_ += "\r\n";
        text_ += text;
        text_ += '\n';
    }
    void newpage() override {}
    void close() override {
        page_report_file(bytes_.data(), len_of(bytes_), text_.data(), len_of(text_));
    }

private:
    std::string bytes_;
    std::string text_;
};

// The printed report: lines and page breaks go to the page, which lays them
// out on A4 landscape pages and prints them through the browser.
class page_printer : public report_device {
public:
    page_printer(const std::string& font, float points) { page_print_start(font.c_str(), points); }
    void line(std::string_view text) override { page_print_line(text.data(), len_of(text)); }
    void newpage() override { page_print_newpage(); }
    void close() override { page_print_close(); }
};

class web_platform : public platform {
public:
    explicit web_platform(std::string fixed_time) : fixed_time_(std::move(fixed_time)) {}

    void log_line_added(const progress_log& log, std::string_view line) override {
        page_log_line(line.data(), len_of(line), static_cast<int>(log.lines.size()),
                      static_cast<int>(log.top_index));
    }

    std::optional<int> msg_show(const std::string& text, int style,
                                const std::string& title) override {
        const int a = page_msg_show(text.c_str(), style, title.c_str());
        if (a == 6 || a == 7) return a;
        return std::nullopt;
    }

    std::string time_text() override {
        if (!fixed_time_.empty()) return fixed_time_;
        const int s = page_seconds_of_day();
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
        return buf;
    }

    void yield_events() override { page_yield(); }

    std::unique_ptr<report_device> open_report_file(const std::string&) override {
        return std::make_unique<memory_report_file>();
    }

    std::unique_ptr<report_device> open_printer(const std::string& font_name,
                                                float font_points) override {
        return std::make_unique<page_printer>(font_name, font_points);
    }

private:
    std::string fixed_time_;
};

std::string last_cause;

// The network picture's cases of the last run, kept until the next run for
// the page's 管網図 view, and the SVG text last handed to the page.
std::unique_ptr<picture_capture> pictures;
std::vector<int> picture_cases;
std::string picture_text;

}  // namespace

}  // namespace kanmo::web

// One whole run on the chosen file's bytes (or, with no file chosen, on
// "KGA.DAT", which the page does not have: the run ends with the error
// message, as the desktop program does without that file).  Returns the
// run's status (0 completed, 1 error, 2 ended by いいえ); the cause of an
// error is kanmo_last_cause().
extern "C" EMSCRIPTEN_KEEPALIVE int kanmo_run(const char* name, const char* bytes, int len,
                                              int have_bytes, const char* fixed_time) {
    using namespace kanmo;
    web::web_platform plat(fixed_time);
    web::pictures = std::make_unique<picture_capture>();
    web::picture_cases.clear();
    web::picture_text.clear();
    run_options opt;
    opt.data_file = name;
    opt.observer = web::pictures.get();
    if (have_bytes) opt.data_bytes = std::string(bytes, static_cast<size_t>(len));
    run_state st(plat, std::move(opt));
    const run_outcome r = run_calc(st);
    web::last_cause = r.cause;
    if (r.status == run_status::completed) web::picture_cases = web::pictures->cases();
    else web::pictures.reset();
    return static_cast<int>(r.status);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kanmo_last_cause() {
    return kanmo::web::last_cause.c_str();
}

// The load cases the last completed run can draw (none after a run that did
// not complete): kanmo_picture_case_count() of them, the i-th (from 0) being
// kanmo_picture_case(i).
extern "C" EMSCRIPTEN_KEEPALIVE int kanmo_picture_case_count() {
    return static_cast<int>(kanmo::web::picture_cases.size());
}

extern "C" EMSCRIPTEN_KEEPALIVE int kanmo_picture_case(int i) {
    const auto& cases = kanmo::web::picture_cases;
    return i >= 0 && i < static_cast<int>(cases.size()) ? cases[static_cast<size_t>(i)] : 0;
}

// The network picture of load case n of the last completed run, as SVG text
// (UTF-8; the same bytes as kanmo-cli --svg with --svg-case n); empty when
// the run has no such case.  Valid until the next call or run.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kanmo_picture_svg(int n) {
    using namespace kanmo::web;
    picture_text = pictures ? kanmo::network_picture_svg(*pictures, n) : std::string();
    return picture_text.c_str();
}
