#include "output/report_sink.h"

#include <fstream>

#include "app/file_path.h"
#include "data/run_state.h"
#include "output/cp932.h"

namespace kanmo {

namespace {

// `before`, then blanks up to column n (1-based, counted in display width),
// then `text`, appended to out; a `before` that already reaches column n
// ends its line and `text` starts a new one at column n.
void append_tab_to(std::string& out, std::string_view before, int n, std::string_view text,
                   bool* wrapped) {
    const long long p = static_cast<long long>(display_width(before)) + 1;
    out += before;
    *wrapped = false;
    if (p < n) {
        out.append(static_cast<size_t>(n - p), ' ');
    } else if (p > n) {
        *wrapped = true;
        out.push_back('\n');
        if (n > 1) out.append(static_cast<size_t>(n - 1), ' ');
    }
    out += text;
}

}  // namespace

std::string tab_to(std::string_view before, int n, std::string_view text, bool* wrapped) {
    std::string out;
    append_tab_to(out, before, n, text, wrapped);
    return out;
}

namespace {

report_device& device(run_state& st) {
    if (!st.rep.device) throw die_error(cause_id::report_not_open);
    return *st.rep.device;
}

void write_lines(run_state& st, const std::string& text) {
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            device(st).line(std::string_view(text).substr(start));
            return;
        }
        device(st).line(std::string_view(text).substr(start, nl - start));
        start = nl + 1;
    }
}

}  // namespace

void mesout_open(run_state& st) {
    st.rep.rep_open = 1;
    st.rep.rep_to_file = st.cond.rep_to_file;
    if (st.rep.rep_to_file == 1)
        st.rep.device = st.plat.open_report_file(st.opt.report_file);
    else
        st.rep.device = st.plat.open_printer("ＭＳ 明朝", 12.0f);
}

void mesout_print(run_state& st, std::string_view text) { device(st).line(text); }

void mesout_print_blank(run_state& st) { device(st).line(""); }

void mesout_print_at(run_state& st, int16_t n, std::string_view text) {
    mesout_print_at2(st, "", n, text);
}

void mesout_print_at2(run_state& st, std::string_view text1, int16_t n, std::string_view text2) {
    bool wrapped;
    std::string& line = st.rep.line;
    line.clear();
    append_tab_to(line, text1, n, text2, &wrapped);
    write_lines(st, line);
}

void mesout_newpage(run_state& st) { device(st).newpage(); }

void mesout_close(run_state& st) {
    if (st.rep.rep_open != 1 || !st.rep.device) return;
    auto dev = std::move(st.rep.device);
    dev->close();
}

// ---- Report file ------------------------------------------------------------

namespace {

class cp932_file_device : public report_device {
public:
    explicit cp932_file_device(const std::string& path) : path_(path) {
        f_.open(file_path(path), std::ios::binary | std::ios::trunc);
        if (!f_) throw die_error(cause_id::report_file_create, {path});
        held_.reserve(k_held_bytes + 256);
    }
    ~cp932_file_device() override { write_held(); }
    cp932_file_device(const cp932_file_device&) = delete;
    cp932_file_device& operator=(const cp932_file_device&) = delete;

    void line(std::string_view text) override {
        const size_t at = held_.size();
        if (!append_cp932(text, held_)) {
            held_.resize(at);
            // The data file's characters were checked as it was read: this
            // is a text of the program's own.
            const auto c = first_non_cp932(text);
            throw die_error(cause_id::report_char,
                            {"「" + std::string(text) + "」", describe_char(c.value_or(0xFFFD))});
        }
        held_ += "\r\n";
        if (held_.size() >= k_held_bytes) write_held();
        if (!f_) {
            write_failed_ = true;
            throw die_error(cause_id::report_file_write, {path_});
        }
    }
    void newpage() override {}
    // After a failed write the run already ends with that cause: closing the
    // file then keeps what was written and says nothing more.
    void close() override {
        write_held();
        f_.close();
        if (f_.fail() && !write_failed_) throw die_error(cause_id::report_file_write, {path_});
    }

private:
    // The converted lines are held and written in pieces of about this size
    // (the size of the file stream's own buffer, so a full disk is found
    // after as many lines as before).
    static constexpr size_t k_held_bytes = 8192;

    void write_held() {
        if (held_.empty()) return;
        f_.write(held_.data(), static_cast<std::streamsize>(held_.size()));
        held_.clear();
    }

    std::string path_;
    std::ofstream f_;
    std::string held_;
    bool write_failed_ = false;
};

}  // namespace

std::unique_ptr<report_device> open_cp932_file(const std::string& path) {
    return std::make_unique<cp932_file_device>(path);
}

std::unique_ptr<report_device> platform::open_report_file(const std::string& path) {
    return open_cp932_file(path);
}

std::unique_ptr<report_device> platform::open_printer(const std::string&, float) {
    throw die_error(cause_id::no_printer);
}

}  // namespace kanmo
