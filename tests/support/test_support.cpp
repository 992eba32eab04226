/*
 * Provides the scripted platform and helpers shared by tests. The platform records log lines and
 * prompts and answers questions from a queue. It sends the report either to a real file or,
 * through memory_device, to its own lines. run_data_bytes runs a whole calculation on data held in
 * memory and collects what came out. The other helpers make per-test folders, move file bytes,
 * build a large grid data file and list data files.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "app/file_path.h"
#include "data/run_state.h"
#include "output/cp932.h"

namespace kanmo::test {

namespace {

// Forwards report lines, page breaks and the close to the platform, which must outlive the device.
class memory_device : public report_device {
public:
    explicit memory_device(scripted_platform& p) : p_(p) {}
    void line(std::string_view text) override { p_.report.emplace_back(text); }
    void newpage() override { ++p_.pages; }
    void close() override { p_.report_closed = true; }

private:
    scripted_platform& p_;
};

}  // namespace

void scripted_platform::log_line_added(const progress_log&, std::string_view line) {
    all_lines.emplace_back(line);
}

std::optional<int> scripted_platform::msg_show(const std::string& text, int style,
                                               const std::string&) {
    prompts.push_back(text);
    // Only style 4 takes a scripted answer; every other style, and a style 4 question after the
    // answers run out, gets 6.
    if (style != 4) return 6;
    if (answers.empty()) return 6;
    auto a = answers.front();
    answers.pop_front();
    return a;
}

std::unique_ptr<report_device> scripted_platform::open_report_file(const std::string& path) {
    report_opened = true;
    if (use_files) return platform::open_report_file(path);
    return std::make_unique<memory_device>(*this);
}

std::string to_cp932(const std::string& utf8) {
    auto b = utf8_to_cp932(utf8);
    // Text that cannot be encoded fails the current test but yields an empty string, so the test
    // goes on.
    EXPECT_TRUE(b.has_value()) << "not encodable: " << utf8;
    return b.value_or("");
}

std::string make_temp_dir(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "kanmo_" + tag;
    if (info) name += std::string("_") + info->test_suite_name() + "_" + info->name();
        // The process id keeps two test runs on one machine (a developer's and
        // CI's, say) out of each other's folders.
#ifdef _WIN32
    name += "_" + std::to_string(::_getpid());
#else
    name += "_" + std::to_string(::getpid());
#endif
    // Parameterised test names contain '/', which would otherwise make nested folders.
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / name;
    // Removing the folder first leaves it empty even when an earlier run of the same test left
    // files behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::u8string utf8 = dir.u8string();
    return std::string(utf8.begin(), utf8.end());
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream f(file_path(path), std::ios::binary | std::ios::trunc);
    f << bytes;
}

std::string read_file(const std::string& path) {
    std::ifstream f(file_path(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

file_run run_data_bytes(const std::string& bytes, const std::string& tag) {
    const std::string dir = make_temp_dir(tag);
    scripted_platform p;
    p.use_files = true;
    run_options o;
    o.data_file = "KGA.DAT";
    o.data_bytes = bytes;
    o.report_file = dir + "/出力結果.txt";
    run_state st(p, o);
    const run_outcome r = run_calc(st);
    // The report file is read back after the run, so the result holds what the run wrote.
    return {r.status, r.cause, p.all_lines, p.prompts, p.report_opened, read_file(o.report_file)};
}

int exit_status(int system_result) {
#ifdef _WIN32
    return system_result;
#else
    // On POSIX, system() returns a wait status: only a normal exit yields its code, and anything
    // else gives -1.
    return WIFEXITED(system_result) ? WEXITSTATUS(system_result) : -1;
#endif
}

std::string large_grid(int n) {
    auto name = [](int r, int c) {
        char b[32];
        std::snprintf(b, sizeof b, "N%02d%02d", r, c);
        return std::string(b);
    };
    // Diameters shrink away from the supply corner, with d being r + c - 2 plus one for a downward
    // pipe: N0101 to the right has d 0 and gets 300, while N0304 downward has d 6 and gets 250.
    auto diam = [&](int r, int c, int down) {
        const int d = r + c - 2 + down;
        return d <= 2 ? 300 : d <= 6 ? 250 : d <= 10 ? 200 : d <= 15 ? 150 : 100;
    };
    // Lengths run from 150 to 349: N0101 to the right gets 150 + 90 = 240.
    auto len = [](int r, int c, int down) { return 150 + (37 * r + 53 * c + 71 * down) % 200; };
    std::string t;
    t += "生成した格子網\r\n*\r\n0,1,1,1,0,0,0,0,0,0,0,1\r\n";
    t += "*\r\n0.001,85,80,1,0,0\r\n";
    t += "*\r\n格子網,平常時\r\n";
    t += "*\r\n150,30000\r\n*\r\n";
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            std::vector<std::string> succ, d, l;
            if (c < n)
                succ.push_back(name(r, c + 1)), d.push_back(std::to_string(diam(r, c, 0))),
                    l.push_back(std::to_string(len(r, c, 0)));
            if (r < n)
                succ.push_back(name(r + 1, c)), d.push_back(std::to_string(diam(r, c, 1))),
                    l.push_back(std::to_string(len(r, c, 1)));
            const size_t out = succ.size();
            while (succ.size() < 3) succ.push_back(""), d.push_back("0"), l.push_back("0");
            t += name(r, c);
            for (const auto& x : succ) t += "," + x;
            for (const auto& x : d) t += "," + x;
            for (const auto& x : l) t += "," + x;
            // The in count is the number of neighbours above and to the left, so the supply has 0
            // and an inner node has 2.
            t += "," + std::to_string((r > 1) + (c > 1)) + "," + std::to_string(out) + "\r\n";
        }
    }
    t += "E,,,,0,0,0,0,0,0,0,0\r\n*\r\n";
    for (int r = 1; r < n; ++r) {
        for (int c = 1; c < n; ++c) {
            // Each grid cell gets one closed loop, walked right, down, left and back up to its
            // start: (n - 1)^2 loops, which equals pipes minus nodes plus one for this grid.
            t += name(r, c) + "," + name(r, c + 1) + "," + name(r + 1, c + 1) + "," +
                 name(r + 1, c) + "," + name(r, c) + "\r\n\r\n";
        }
    }
    t.resize(t.size() - 2);  // no empty loop before the end mark
    t += "E\r\n*\r\n";
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            // Ground falls 0.3 per step from the corner, and demands run from 0.5 to 2.75: r 1, c
            // 2 gives (7 + 26) % 10 = 3 and so 1.25.
            const double q = r == 1 && c == 1 ? 0.0 : 0.5 + ((r * 7 + c * 13) % 10) * 0.25;
            char b[64];
            std::snprintf(b, sizeof b, ",%.1f,%.2f\r\n", 30.0 - 0.3 * (r + c), q);
            t += name(r, c) + b;
        }
    }
    return t;
}

std::vector<std::string> example_and_data_files(const std::vector<std::string>& dirs) {
    std::vector<std::string> files{KANMO_EXAMPLES "/KGA.DAT"};
    for (const std::string& dir : dirs)
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (e.is_regular_file() && ext == ".dat") files.push_back(e.path().string());
        }
    // Only the collected files are sorted, so the example stays first and the order does not
    // depend on directory iteration.
    std::sort(files.begin() + 1, files.end());
    return files;
}

}  // namespace kanmo::test
