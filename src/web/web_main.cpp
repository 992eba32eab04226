// The browser front end of a run: the platform that the page's script
// implements (log list, message box, clock, report file, printed pages) and
// the entry points the page calls for each run.
//
// The run is the same synchronous call as in the desktop program, and it
// never waits inside the module: it runs to its end as if every continue
// question were answered はい, and hands the page its log lines and message
// boxes in order.  The page shows them in turn, each box waiting for its
// button.  A time of day read after a question is the time that question
// was answered: the run leaves a mark in its place (time_mark), which the
// page fills in when it has the answer.  When the user answers いいえ, the
// run starts again from the beginning with the answers given (the data
// file, the answers and the times are kept, so the run is the same up to
// there) and hands over only what the page does not already show.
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
#include "input/optional_blocks.h"
#include "output/cp932.h"

// ---- the page's side (src/web/page/kanmo.js, reached as Module.ui) ---------

// clang-format off
EM_JS(void, page_log_line, (const char* line, int line_len, int held, int top), {
    Module.ui.logLine(UTF8ToString(line, line_len), held, top);
});

// A message box for the page to show after the lines before it; `question`
// is 1 for a continue question the run took as answered はい.
EM_JS(void, page_msg_box, (const char* text, int style, const char* title, int question), {
    Module.ui.msgBox(UTF8ToString(text), style, UTF8ToString(title), question !== 0);
});

// Time mark `k` stands in the lines after this point for the time of day
// when the page has shown everything before it.
EM_JS(void, page_time_mark, (int k), { Module.ui.timeMark(k); });

EM_JS(int, page_seconds_of_day, (), {
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds();
});

// The report file's bytes (CP932, CRLF) and its lines as text (UTF-8, one
// line end each), in one call when the file is closed.
EM_JS(void, page_report_file, (const char* bytes, int len, const char* text, int text_len), {
    Module.ui.reportFile(HEAPU8.slice(bytes, bytes + len), UTF8ToString(text, text_len));
});

// The printed report when the print document ends: its lines, each ended by
// a line end, a form feed standing alone for each page break.
EM_JS(void, page_print, (const char* font, float points, const char* text, int text_len), {
    Module.ui.print(UTF8ToString(font), points, UTF8ToString(text, text_len));
});
// clang-format on

namespace kanmo::web {

namespace {

int len_of(std::string_view s) {
    return static_cast<int>(s.size());
}

// The report file "出力結果.txt" held in memory: the bytes the report file
// gets (the Japanese code page, CRLF after each line) and the same lines as
// text, handed to the page when the file is closed.
class memory_report_file : public report_device {
public:
    void line(std::string_view text) override {
        auto bytes = utf8_to_cp932(text);
        if (!bytes) {
            const auto c = first_non_cp932(text);
            throw die_error(cause_id::report_char,
                            {"「" + std::string(text) + "」", describe_char(c.value_or(0xFFFD))});
        }
        bytes_ += *bytes;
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

// The printed report: lines and page breaks go to the page when the print
// document ends; the page lays them out on A4 landscape pages and prints
// them through the browser.
class page_printer : public report_device {
public:
    page_printer(std::string font, float points) : font_(std::move(font)), points_(points) {}
    void line(std::string_view text) override {
        text_ += text;
        text_ += '\n';
    }
    void newpage() override { text_ += "\f\n"; }
    void close() override { page_print(font_.c_str(), points_, text_.data(), len_of(text_)); }

private:
    std::string font_;
    float points_;
    std::string text_;
};

// The text that stands for time mark k: as wide as a time of day, of
// characters that the picture keeps as they are, and nothing a data file
// would hold.
std::string time_mark(size_t k) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "[[t%03u]]", static_cast<unsigned>(k % 1000));
    return buf;
}

// What the attempts of one run keep: the file, the answers the user gave
// (past them every question is taken as はい), the times of day the run
// read, and how much of the log and of the one-button boxes the page
// already shows.
struct run_session {
    std::string name;
    std::optional<std::string> bytes;
    std::string fixed_time;
    std::vector<int> answers;
    std::vector<std::string> times;
    size_t log_shown = 0;
    size_t boxes_shown = 0;
};

class web_platform : public platform {
public:
    explicit web_platform(run_session& s) : s_(s) {}

    void log_line_added(const progress_log& log, std::string_view line) override {
        if (log_lines_++ < s_.log_shown) return;
        page_log_line(line.data(), len_of(line), static_cast<int>(log.lines.size()),
                      static_cast<int>(log.top_index));
    }

    std::optional<int> msg_show(const std::string& text, int style,
                                const std::string& title) override {
        if (style == 4) {
            if (questions_ < s_.answers.size()) return s_.answers[questions_++];
            ++questions_;
            page_msg_box(text.c_str(), style, title.c_str(), 1);
            return 6;
        }
        if (boxes_++ >= s_.boxes_shown) page_msg_box(text.c_str(), style, title.c_str(), 0);
        return 6;
    }

    std::string time_text() override {
        if (times_ < s_.times.size()) return s_.times[times_++];
        const size_t k = times_++;
        if (!s_.fixed_time.empty()) return s_.times.emplace_back(s_.fixed_time);
        // After a question taken as はい, which the page has not asked yet: a
        // mark for the time it is answered.
        if (questions_ > s_.answers.size()) {
            page_time_mark(static_cast<int>(k));
            return s_.times.emplace_back(time_mark(k));
        }
        const int t = page_seconds_of_day();
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
        return s_.times.emplace_back(buf);
    }

    std::unique_ptr<report_device> open_report_file(const std::string&) override {
        return std::make_unique<memory_report_file>();
    }

    std::unique_ptr<report_device> open_printer(const std::string& font_name,
                                                float font_points) override {
        return std::make_unique<page_printer>(font_name, font_points);
    }

private:
    run_session& s_;
    size_t log_lines_ = 0;
    size_t questions_ = 0;
    size_t boxes_ = 0;
    size_t times_ = 0;
};

run_session session;
std::string last_cause;

// The network picture's cases of the last run, kept until the next run for
// the page's 管網図 view, and the SVG text last handed to the page.
std::unique_ptr<picture_capture> pictures;
std::vector<int> picture_cases;
std::string picture_text;
// The nodes' places from the data file's coordinates block, when it has one:
// the picture puts the nodes there.
std::unique_ptr<node_coordinates> picture_places;

std::unique_ptr<node_coordinates> places_of(const run_state& st) {
    const named_block* b = find_block(st.blocks, k_coordinates_key);
    if (!b) return nullptr;
    auto c = std::make_unique<node_coordinates>();
    for (const block_row& r : b->rows)
        if (r.values.size() >= 2) c->at[r.name] = layout_point{r.values[0], r.values[1]};
    return c;
}

}  // namespace

}  // namespace kanmo::web

namespace kanmo::web {

namespace {

// One attempt of the session's run, from the beginning.
int attempt() {
    web_platform plat(session);
    pictures = std::make_unique<picture_capture>();
    picture_cases.clear();
    picture_text.clear();
    picture_places.reset();
    run_options opt;
    opt.data_file = session.name;
    opt.observer = pictures.get();
    opt.data_bytes = session.bytes;
    run_state st(plat, std::move(opt));
    const run_outcome r = run_calc(st);
    last_cause = r.cause;
    if (r.status == run_status::completed) {
        picture_cases = pictures->cases();
        picture_places = places_of(st);
    } else {
        pictures.reset();
    }
    return static_cast<int>(r.status);
}

}  // namespace

}  // namespace kanmo::web

// A whole run on the chosen file's bytes (or, with no file chosen, on
// "KGA.DAT", which the page does not have: the run ends with the error
// message, as the desktop program does without that file), every continue
// question taken as はい.  Returns the run's status (0 completed, 1 error,
// 2 ended by いいえ); the cause of an error is kanmo_last_cause().
extern "C" EMSCRIPTEN_KEEPALIVE int kanmo_run(const char* name, const char* bytes, int len,
                                              int have_bytes, const char* fixed_time) {
    using namespace kanmo::web;
    session = run_session{};
    session.name = name;
    if (have_bytes) session.bytes = std::string(bytes, static_cast<size_t>(len));
    session.fixed_time = fixed_time;
    return attempt();
}

// いいえ to continue question `question` (0 the first) of the last run: the
// run again, the questions before it answered はい, ended there.  The page
// shows `lines` log lines and `boxes` one-button boxes of the run already.
// Returns as kanmo_run does.
extern "C" EMSCRIPTEN_KEEPALIVE int kanmo_decline(int question, int lines, int boxes) {
    using namespace kanmo::web;
    session.answers.assign(static_cast<size_t>(question), 6);
    session.answers.push_back(7);
    session.log_shown = static_cast<size_t>(lines);
    session.boxes_shown = static_cast<size_t>(boxes);
    return attempt();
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
// (UTF-8; the same bytes as kanmo-cli --svg with --svg-case n, and with the
// nodes where the file's coordinates block puts them); empty when the run
// has no such case.  Valid until the next call or run.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kanmo_picture_svg(int n) {
    using namespace kanmo::web;
    picture_text =
        pictures ? kanmo::network_picture_svg(*pictures, n, picture_places.get()) : std::string();
    return picture_text.c_str();
}
