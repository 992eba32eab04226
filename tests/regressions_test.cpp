// Data files that once crashed, hung or exhausted the memory of a run (most
// found by the fuzzer, fuzz/).  Each must now end completed or failed, within
// a time limit.  Every file runs in a child process, so that a crash or a
// hang is reported for that file and the others still run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/run.h"
#include "data/run_state.h"
#include "test_support.h"

namespace kanmo {
namespace {

namespace fs = std::filesystem;

// Generous for the sanitizer build on a busy machine: the slowest file (a
// grid that cannot converge) takes some two seconds in the plain build.
constexpr auto k_time_limit = std::chrono::seconds(60);

std::vector<fs::path> regression_files() {
    std::vector<fs::path> files;
    const fs::path dir = fs::path(KANMO_FIXTURES) / ".." / "regressions";
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file() && e.path().filename().string()[0] != '.')
                files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Runs one data file in a child: every question answered はい, the report in
// memory.  The child's exit code is 10 + the run status (a sanitizer report
// exits with 1).
std::string run_in_child(const fs::path& file) {
    const pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        test::scripted_platform p;
        run_options o;
        o.data_file = "KGA.DAT";
        o.data_bytes = test::read_file(file.string());
        run_state st(p, o);
        const run_outcome r = run_calc(st);
        _exit(10 + static_cast<int>(r.status));
    }
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    for (;;) {
        const pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        if (w < 0) return "waitpid failed";
        if (std::chrono::steady_clock::now() - start > k_time_limit) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return "still running after the time limit";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status)) return "ended abnormally";
    switch (WEXITSTATUS(status)) {
    case 10 + static_cast<int>(run_status::completed):
    case 10 + static_cast<int>(run_status::failed):
        return "";
    case 10 + static_cast<int>(run_status::declined):
        return "declined, although every answer was はい";
    default:
        return "exit code " + std::to_string(WEXITSTATUS(status)) + " (a sanitizer report?)";
    }
}

TEST(Regressions, EveryFileEndsCompletedOrFailed) {
    const auto files = regression_files();
    ASSERT_FALSE(files.empty()) << "no files in tests/regressions";
    for (const auto& f : files) {
        std::fflush(nullptr);
        const std::string fault = run_in_child(f);
        EXPECT_EQ(fault, "") << f.filename().string();
    }
}

}  // namespace
}  // namespace kanmo
