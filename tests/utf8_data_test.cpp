// Data files saved as UTF-8: a UTF-8 copy of each data file of the project,
// with and without the byte-order mark, runs exactly as its CP932 original
// (the same log, questions, end and report bytes); a character that the
// report's code page cannot hold ends the run naming line and character.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/run.h"
#include "output/cp932.h"
#include "test_support.h"

namespace kanmo {
namespace {

const std::string k_bom = "\xEF\xBB\xBF";

// The bundled example and every data file among the fixtures.
std::vector<std::string> data_files() {
    return test::example_and_data_files({KANMO_FIXTURES});
}

void expect_same_run(const test::file_run& a, const test::file_run& b, const std::string& what) {
    EXPECT_EQ(a.status, b.status) << what;
    EXPECT_EQ(a.cause, b.cause) << what;
    EXPECT_EQ(a.log, b.log) << what;
    EXPECT_EQ(a.prompts, b.prompts) << what;
    EXPECT_EQ(a.report_opened, b.report_opened) << what;
    EXPECT_TRUE(a.report == b.report) << what << ": the reports differ";
}

TEST(Utf8Data, CopiesOfEveryDataFileRunAsTheCp932Original) {
    const auto files = data_files();
    ASSERT_GE(files.size(), 5u);
    for (const auto& file : files) {
        const std::string cp932 = test::read_file(file);
        const auto utf8 = cp932_to_utf8(cp932);
        ASSERT_TRUE(utf8.has_value()) << file;
        ASSERT_NE(*utf8, cp932) << file << " holds nothing beyond ASCII";
        const test::file_run orig = test::run_data_bytes(cp932, "utf8_orig");
        EXPECT_FALSE(orig.report.empty()) << file;
        expect_same_run(orig, test::run_data_bytes(*utf8, "utf8_copy"), file + " as UTF-8");
        expect_same_run(orig, test::run_data_bytes(k_bom + *utf8, "utf8_bom"),
                        file + " as UTF-8 with BOM");
    }
}

// The line of the text in the file, 1-based.
int line_of(const std::string& text, const std::string& what) {
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

TEST(Utf8Data, ACharacterWithoutCp932FormEndsTheRunBeforeTheReport) {
    const std::string utf8 = *cp932_to_utf8(test::read_file(KANMO_EXAMPLES "/KGA.DAT"));
    struct {
        std::string from, to, character;
    } cases[] = {
        {"サンプル町配水管網", "サンプル町😀配水管網", "\"😀\" (U+1F600)"},  // the title
        {"火災時", "火災時₁", "\"₁\" (U+2081)"},                           // a load-case name
    };
    for (auto& c : cases) {
        std::string text = utf8;
        text.replace(text.find(c.from), c.from.size(), c.to);
        const test::file_run r = test::run_data_bytes(text, "utf8_bad");
        EXPECT_EQ(r.status, run_status::failed);
        EXPECT_EQ(r.cause, "KGA.DAT:" + std::to_string(line_of(text, c.to)) + ": 文字 " +
                               c.character +
                               " は報告書の文字コード Shift_JIS（CP932）で書けません。");
        EXPECT_FALSE(r.report_opened);
        EXPECT_EQ(r.prompts.back(), "エラーが起こったため水理計算を終了します。");
    }
}

// The batch runner on files in the folder: stdout and the report file are
// the same for the example in CP932 and in UTF-8 with the byte-order mark.
TEST(Utf8Data, BatchRunnerReadsAUtf8File) {
    KANMO_SKIP_WITHOUT_POSIX_SHELL();
    const std::string cp932 = test::read_file(KANMO_EXAMPLES "/KGA.DAT");
    std::vector<std::string> out, report;
    for (const std::string& bytes : {cp932, k_bom + *cp932_to_utf8(cp932)}) {
        const std::string dir = test::make_temp_dir("utf8_cli");
        test::write_file(dir + "/KGA.DAT", bytes);
        const std::string cmd = "cd '" + dir +
                                "' && '" KANMO_CLI
                                "' --yes --fixed-time 12:00:00 KGA.DAT >stdout.txt 2>stderr.txt";
        const int rc = std::system(cmd.c_str());
        ASSERT_EQ(test::exit_status(rc), 0) << test::read_file(dir + "/stderr.txt");
        out.push_back(test::read_file(dir + "/stdout.txt"));
        report.push_back(test::read_file(dir + "/出力結果.txt"));
    }
    EXPECT_FALSE(report[0].empty());
    EXPECT_TRUE(out[0] == out[1]) << "the logs differ";
    EXPECT_TRUE(report[0] == report[1]) << "the reports differ";
}

}  // namespace
}  // namespace kanmo
