// Helpers for tests: a scripted platform and data files written as UTF-8 and
// stored in the Japanese code page.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/platform.h"
#include "app/run.h"
#include "data/die_error.h"

namespace kanmo::test {

// A platform that records the log and the prompts and answers every question
// from a script (はい when the script is empty).  Reports go to memory.
class scripted_platform : public platform {
public:
    std::vector<std::string> all_lines;      // every line logged, in order
    std::vector<std::string> prompts;        // texts of the boxes shown
    std::deque<std::optional<int>> answers;  // answers to style-4 boxes
    std::string clock = "12:00:00";
    bool use_files = false;           // report to real files instead of memory
    std::vector<std::string> report;  // lines of the in-memory report
    int pages = 0;                    // page breaks seen
    bool report_closed = false;
    bool report_opened = false;

    void log_line_added(const progress_log& log, std::string_view line) override;
    std::optional<int> msg_show(const std::string& text, int style,
                                const std::string& title) override;
    std::string time_text() override { return clock; }
    std::unique_ptr<report_device> open_report_file(const std::string& path) override;
};

// Encodes UTF-8 text to CP932 (fails the test when it cannot).
std::string to_cp932(const std::string& utf8);

// A whole run of a data file's bytes (named KGA.DAT, questions answered はい)
// with its report written to 出力結果.txt in a fresh temporary folder named
// after `tag`: how it ended, the log, the questions and the report file's
// bytes (empty when none was written).
struct file_run {
    run_status status;
    std::string cause;
    std::vector<std::string> log;
    std::vector<std::string> prompts;
    bool report_opened;
    std::string report;
};
file_run run_data_bytes(const std::string& bytes, const std::string& tag);

// A fresh empty folder under the test temp dir.
std::string make_temp_dir(const std::string& tag);

// The bundled example first, then every .dat file (any case of the
// extension) under the given folders, sorted.
std::vector<std::string> example_and_data_files(const std::vector<std::string>& dirs);

// A square grid of n x n nodes fed from one corner: every pipe runs right or
// down, every cell is a closed loop walked clockwise (so a shared pipe is
// walked both ways), flows per node and diameters given.  Sizes, lengths,
// ground heights and draws vary from node to node.
std::string large_grid(int n);

// The cause of the die_error that `f` throws, or "" when it throws none.
template <class F>
std::string die_cause(F&& f) {
    try {
        f();
    } catch (const die_error& e) {
        return e.cause();
    }
    return "";
}

// Writes bytes to a file.  Paths are UTF-8 texts, as everywhere in the
// program (file_path): also on Windows, where a plain narrow name would be
// taken in another code page.
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);

// The exit status of a program started through std::system.
int exit_status(int system_result);

}  // namespace kanmo::test

// Tests that start the Linux kanmo-cli through a POSIX shell do not run in
// the Windows build (the test binary under Wine): scripts/test-windows runs
// kanmo-cli.exe itself on the same folders and compares it with Linux.
#ifdef _WIN32
#define KANMO_SKIP_WITHOUT_POSIX_SHELL()                                                  \
    GTEST_SKIP() << "starts the Linux kanmo-cli through a POSIX shell; kanmo-cli.exe is " \
                    "checked by scripts/test-windows"
#else
#define KANMO_SKIP_WITHOUT_POSIX_SHELL() (void)0
#endif

namespace kanmo::test {}  // namespace kanmo::test
