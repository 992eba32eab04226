// Data files that once crashed, hung or exhausted the memory of a run (most
// found by the fuzzer, fuzz/).  Each must now end completed or failed, within
// a time limit.  Every file runs in a child process, so that a crash or a
// hang is reported for that file and the others still run.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

// Where the fault of a run is put in words.
std::string fault_of(int status) {
    switch (status) {
    case static_cast<int>(run_status::completed):
    case static_cast<int>(run_status::failed):
        return "";
    case static_cast<int>(run_status::declined):
        return "declined, although every answer was はい";
    default:
        return "exit code " + std::to_string(10 + status) + " (a sanitizer report?)";
    }
}

int run_one(const fs::path& file) {
    test::scripted_platform p;
    run_options o;
    o.data_file = "KGA.DAT";
    o.data_bytes = test::read_file(file.string());
    run_state st(p, o);
    return static_cast<int>(run_calc(st).status);
}

#ifdef _WIN32
// Windows has no fork: the file runs in this process, so a crash ends the
// whole test program and a hang is caught by the time limit of the script
// that runs it (scripts/test-windows).
std::string run_in_child(const fs::path& file) { return fault_of(run_one(file)); }
#else
// Runs one data file in a child: every question answered はい, the report in
// memory.  The child's exit code is 10 + the run status (a sanitizer report
// exits with 1).
std::string run_in_child(const fs::path& file) {
    const pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) _exit(10 + run_one(file));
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
    return fault_of(WEXITSTATUS(status) - 10);
}
#endif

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
