#include "test_support.h"

#include <gtest/gtest.h>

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
#include "output/cp932.h"

namespace kanmo::test {

namespace {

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
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / name;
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

int exit_status(int system_result) {
#ifdef _WIN32
    return system_result;
#else
    return WIFEXITED(system_result) ? WEXITSTATUS(system_result) : -1;
#endif
}

}  // namespace kanmo::test
