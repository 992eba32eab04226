/*
 * When built with KANMO_PDF_HELPER on a system other than Windows, this provides a report device
 * that writes each report line and page break as a pdf_pages record into a temporary file. When
 * the device is closed or destroyed, it runs kanmo-pdf from the running program's folder with four
 * arguments: the temporary file, the PDF path, the font name and the point size. The constructor
 * creates the PDF file and the temporary file before any line is written. finish is shared by
 * close and the destructor, runs at most once, removes the temporary file, and turns a helper
 * failure into die_error. Other builds have stubs that report PDF output as unavailable.
 */
#include "pdf_report.h"

#include "data/die_error.h"

#if defined(KANMO_PDF_HELPER) && !defined(_WIN32)

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "pdf_pages.h"

extern char** environ;

namespace kanmo {

namespace {

// kanmo-pdf in the folder of the running kanmo-cli.
std::string helper_path() {
    // A failed read_symlink returns an empty path, which pdf_report_available treats as the helper
    // not being installed.
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return (self.parent_path() / "kanmo-pdf").string();
}

// Runs the helper with the given arguments (no shell); its messages on
// stderr are returned in output.  The exit status, or -1 when it did not run.
int run_helper(const std::vector<std::string>& args, std::string& output) {
    // The argv pointers point into the caller's strings, so args must outlive the spawn; the
    // const_cast only fits the char* signature of posix_spawn.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int err[2];
    // The pipe carries the helper's stderr back, so its messages can become the cause of a
    // failure.
    if (pipe(err) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // In the child the read end is closed, the write end becomes fd 2, and the original descriptor
    // is closed, so only stderr holds the pipe.
    posix_spawn_file_actions_addclose(&fa, err[0]);
    posix_spawn_file_actions_adddup2(&fa, err[1], 2);
    posix_spawn_file_actions_addclose(&fa, err[1]);
    // Stdin comes from /dev/null, so the helper can never wait on terminal input.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // argv[0] is the full path from helper_path; posix_spawn does not search PATH.
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent must drop its write end, or read below would never see end of file while the
    // parent still held the pipe open.
    close(err[1]);
    if (rc != 0) {
        close(err[0]);
        return -1;
    }
    char buf[512];
    // All of stderr is drained before waitpid; waiting first could deadlock if the helper filled
    // the pipe buffer. EINTR retries the read, and end of file or any other error stops it.
    for (;;) {
        const ssize_t n = read(err[0], buf, sizeof buf);
        if (n > 0) {
            output.append(buf, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(err[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    // A helper ended by a signal counts as -1, the same as one that never ran.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class pdf_report : public report_device {
public:
    pdf_report(std::string helper, std::string pdf, std::string font, float points)
        : helper_(std::move(helper)), pdf_(std::move(pdf)), font_(std::move(font)) {
        char p[32];
        // %.9g keeps the float's value without trailing zeros; for example, 10.5f becomes "10.5".
        std::snprintf(p, sizeof p, "%.9g", static_cast<double>(points));
        points_ = p;
        // The PDF file is created now, as a printer document is started, so
        // that a path that cannot be written ends the run before it goes on.
        std::FILE* out = std::fopen(pdf_.c_str(), "wb");
        if (!out) throw die_error(cause_id::printer_start);
        std::fclose(out);
        std::error_code ec;
        std::string tmpl = (std::filesystem::temp_directory_path(ec) / "kanmo-pdf-XXXXXX").string();
        // If the temporary folder is unknown, /tmp is used; mkstemp replaces XXXXXX and creates
        // the file with a unique name.
        if (ec) tmpl = "/tmp/kanmo-pdf-XXXXXX";
        const int fd = mkstemp(tmpl.data());
        if (fd < 0 || !(pages_ = fdopen(fd, "wb"))) {
            if (fd >= 0) ::close(fd);
            throw die_error(cause_id::pdf_temp_create);
        }
        pages_path_ = tmpl;
    }
    ~pdf_report() override {
        // A report left open (the run ended some other way) is still written.
        try {
            // A die_error is dropped here, since throwing out of a destructor would end the
            // program.
            finish();
        } catch (const die_error&) {
        }
    }
    void line(std::string_view text) override {
        if (!pdf_pages::put_line(pages_, text)) throw die_error(cause_id::pdf_temp_write);
    }
    void newpage() override {
        if (!pdf_pages::put_page(pages_)) throw die_error(cause_id::pdf_temp_write);
    }
    void close() override { finish(); }

private:
    void finish() {
        // pages_ is null after the first finish, so a later close or the destructor does nothing.
        if (!pages_) return;
        const bool written = std::fclose(pages_) == 0;
        pages_ = nullptr;
        std::string messages;
        const int rc =
            written ? run_helper({helper_, pages_path_, pdf_, font_, points_}, messages) : -2;
        // The temporary file is removed in every outcome once the helper has run or been skipped.
        std::remove(pages_path_.c_str());
        if (rc == 0) return;
        // Trailing line ends are trimmed so that the helper's text sits inside the cause.
        while (!messages.empty() && (messages.back() == '\n' || messages.back() == '\r'))
            messages.pop_back();
        if (rc == -2) throw die_error(cause_id::pdf_temp_write);
        // The helper's own words are preferred; with none, the cause names the helper path.
        if (!messages.empty()) throw die_error(cause_id::pdf_renderer_said, {messages});
        throw die_error(cause_id::pdf_renderer, {helper_});
    }

    std::string helper_, pdf_, font_, points_;
    std::string pages_path_;
    std::FILE* pages_ = nullptr;
};

}  // namespace

bool pdf_report_available(std::string& why_not) {
    const std::string h = helper_path();
    // X_OK checks that the helper exists and can be executed by this process.
    if (h.empty() || access(h.c_str(), X_OK) != 0) {
        why_not = "the PDF renderer kanmo-pdf is not installed next to kanmo-cli";
        return false;
    }
    return true;
}

std::unique_ptr<report_device> open_pdf_report(const std::string& pdf_path,
                                               const std::string& font_name, float font_points) {
    return std::make_unique<pdf_report>(helper_path(), pdf_path, font_name, font_points);
}

}  // namespace kanmo

#else

namespace kanmo {

bool pdf_report_available(std::string& why_not) {
    why_not = "this kanmo-cli was built without the PDF renderer";
    return false;
}

std::unique_ptr<report_device> open_pdf_report(const std::string&, const std::string&, float) {
    throw die_error(cause_id::pdf_unavailable);
}

}  // namespace kanmo

#endif
