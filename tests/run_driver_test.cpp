// The run driver end to end: the run header, the first question, the report
// sink opened after the first section, the error path and the batch runner's
// exit statuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/file_path.h"
#include "app/run.h"
#include "data/run_state.h"
#include "test_support.h"

namespace kanmo {
namespace {

namespace fs = std::filesystem;
using test::scripted_platform;

const std::vector<std::string> k_header = {
    "",
    "                          水道プログラム  ",
    "",
    "",
    "                          計算開始時間  ＝  12:00:00",
    "",
};

TEST(RunDriver, MissingDataFileEndsWithHeaderAndNoReport) {
    const std::string dir = test::make_temp_dir("run");
    scripted_platform p;
    p.use_files = true;
    run_options o;
    o.data_file = dir + "/KGA.DAT";
    o.report_file = dir + "/出力結果.txt";
    run_state st(p, o);
    const run_outcome r = run_calc(st);
    EXPECT_EQ(r.status, run_status::failed);
    EXPECT_NE(r.cause.find("KGA.DAT"), std::string::npos) << r.cause;
    EXPECT_EQ(p.all_lines, k_header);
    ASSERT_EQ(p.prompts.size(), 1u);
    EXPECT_EQ(p.prompts[0], "エラーが起こったため水理計算を終了します。");
    EXPECT_FALSE(fs::exists(file_path(o.report_file)));
}

// A data file that is not there, or is a folder, is named with what is wrong
// in one plain sentence; no library text reaches the user.
TEST(RunDriver, UnopenableDataFileSaysWhyInPlainWords) {
    const std::string dir = test::make_temp_dir("run");
    fs::create_directory(dir + "/folder.dat");
    const struct {
        std::string file;
        std::string cause;
    } cases[] = {
        {dir + "/KGA.DAT", "データファイル " + dir + "/KGA.DAT がありません。"},
        {dir + "/folder.dat",
         dir + "/folder.dat はフォルダです。データファイルそのものを選んでください。"},
    };
    for (const auto& c : cases) {
        scripted_platform p;
        p.use_files = true;
        run_options o;
        o.data_file = c.file;
        o.report_file = dir + "/出力結果.txt";
        run_state st(p, o);
        const run_outcome r = run_calc(st);
        EXPECT_EQ(r.status, run_status::failed);
        EXPECT_NE(r.cause.find(c.cause), std::string::npos) << r.cause;
        EXPECT_EQ(r.cause.find("basic_"), std::string::npos) << r.cause;
        EXPECT_FALSE(fs::exists(file_path(o.report_file)));
    }
}

TEST(RunDriver, NoAtTheFirstQuestionReadsNothing) {
    const std::string dir = test::make_temp_dir("run");
    scripted_platform p;
    p.use_files = true;
    p.answers = {7};
    run_options o;
    o.data_file = dir + "/KGA.DAT";
    o.report_file = dir + "/出力結果.txt";
    test::write_file(o.data_file, test::to_cp932("*\r\n0,3,1,1,0,0,0,0,0,1,0,1\r\n"));
    run_state st(p, o);
    const run_outcome r = run_calc(st);
    EXPECT_EQ(r.status, run_status::declined);
    EXPECT_EQ(p.all_lines, k_header);  // no echo: nothing was read
    EXPECT_EQ(p.prompts, std::vector<std::string>{"処理を続行しますか。"});
    EXPECT_FALSE(fs::exists(file_path(o.report_file)));
}

TEST(RunDriver, EndOfFileInsideASectionKeepsTheReportFile) {
    const std::string dir = test::make_temp_dir("run");
    scripted_platform p;
    p.use_files = true;
    run_options o;
    o.data_file = dir + "/KGA.DAT";
    o.report_file = dir + "/出力結果.txt";
    // Section 1 asks for the report file; section 2 ends after 3 of its 6 fields.
    test::write_file(o.data_file, test::to_cp932("計算条件\r\n*\r\n0,3,1,1,0,0,0,0,0,1,0,1\r\n"
                                                 "*\r\n0.001,50,45\r\n"));
    run_state st(p, o);
    const run_outcome r = run_calc(st);
    EXPECT_EQ(r.status, run_status::failed);
    EXPECT_NE(r.cause.find("データファイルが終わりました"), std::string::npos) << r.cause;
    EXPECT_TRUE(fs::exists(file_path(o.report_file)));  // created after the first section, then closed
    EXPECT_EQ(p.prompts.back(), "エラーが起こったため水理計算を終了します。");
    // The echo of the first section reached the log before the failure.
    EXPECT_EQ(p.all_lines[k_header.size()],
              "    管    パ    流    管    検    最    経    印    調    チ    配　　結　　");
}

// An error after the report sink was opened closes it, after the error
// message.
TEST(RunDriver, AnErrorClosesTheReport) {
    scripted_platform p;
    run_options o;
    o.data_bytes = test::to_cp932("*\r\n0,3,1,1,0,0,0,0,0,1,0,1\r\n*\r\n0.001,50,45\r\n");
    o.data_file = "KGA.DAT";
    run_state st(p, o);
    const run_outcome r = run_calc(st);
    EXPECT_EQ(r.status, run_status::failed);
    EXPECT_TRUE(p.report_opened);
    EXPECT_TRUE(p.report_closed);
    EXPECT_EQ(p.prompts.back(), "エラーが起こったため水理計算を終了します。");
}

// A report file that cannot be written (a full disk) ends the run and says
// so once: whether the write fails during the reports (a long report) or
// only when the file is closed at the end (a short one).
TEST(RunDriver, FullDiskSaysItOnce) {
#ifdef _WIN32
    // Under Wine the Linux /dev/full shows through drive Z:, but not as a
    // device a Windows program can link to.
    GTEST_SKIP() << "Windows has no /dev/full";
#endif
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const char* data : {"REPORTS_A.DAT", "REPORTS_B.DAT"}) {
        const std::string dir = test::make_temp_dir("full");
        scripted_platform p;
        p.use_files = true;
        run_options o;
        o.data_file = KANMO_FIXTURES "/reports/" + std::string(data);
        o.report_file = dir + "/出力結果.txt";
        fs::create_symlink("/dev/full", o.report_file);
        run_state st(p, o);
        const run_outcome r = run_calc(st);
        EXPECT_EQ(r.status, run_status::failed) << data;
        const std::string said = "報告書のファイル " + o.report_file + " を書く途中で失敗しました。";
        const size_t first = r.cause.find(said);
        EXPECT_NE(first, std::string::npos) << data << ": " << r.cause;
        EXPECT_EQ(r.cause.find(said, first + 1), std::string::npos) << data << ": " << r.cause;
        EXPECT_EQ(p.prompts.back(), "エラーが起こったため水理計算を終了します。") << data;
    }
}

// ---- The batch runner ----------------------------------------------------

struct cli_result {
    int status = -1;
    std::string out, err;
};

cli_result run_cli(const std::string& dir, const std::string& args, const std::string& input) {
    test::write_file(dir + "/stdin.txt", input);
    const std::string cmd = "cd '" + dir + "' && '" KANMO_CLI "' " + args +
                            " <stdin.txt >stdout.txt 2>stderr.txt";
    const int rc = std::system(cmd.c_str());
    cli_result r;
    r.status = test::exit_status(rc);
    r.out = test::read_file(dir + "/stdout.txt");
    r.err = test::read_file(dir + "/stderr.txt");
    return r;
}

TEST(BatchRunner, EmptyFolderSaysWhichFileIsMissing) {
    KANMO_SKIP_WITHOUT_POSIX_SHELL();
    const std::string dir = test::make_temp_dir("cli");
    cli_result r = run_cli(dir, "--yes --fixed-time 12:00:00", "");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("KGA.DAT"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("水道プログラム"), std::string::npos);
    EXPECT_NE(r.out.find("計算開始時間  ＝  12:00:00"), std::string::npos);
    EXPECT_FALSE(fs::exists(file_path(dir + "/出力結果.txt")));
}

TEST(BatchRunner, AnswersFromStdin) {
    KANMO_SKIP_WITHOUT_POSIX_SHELL();
    const std::string dir = test::make_temp_dir("cli");
    test::write_file(dir + "/A.DAT", test::to_cp932("*\r\n0,3,1,1,0,0,0,0,0,1,0,1\r\n"));
    // いいえ at the first question: exit 2 before any section is read.
    cli_result no = run_cli(dir, "A.DAT", "n\n");
    EXPECT_EQ(no.status, 2) << no.err;
    EXPECT_EQ(no.out.find("管"), std::string::npos);
    EXPECT_FALSE(fs::exists(file_path(dir + "/出力結果.txt")));
    // An empty line is はい; the end of input goes on as a closed box.
    cli_result yes = run_cli(dir, "A.DAT", "\n");
    EXPECT_EQ(yes.status, 1);  // the file ends after section 1
    EXPECT_NE(yes.out.find("    管    パ"), std::string::npos);
    EXPECT_TRUE(fs::exists(file_path(dir + "/出力結果.txt")));
}

TEST(BatchRunner, Usage) {
    KANMO_SKIP_WITHOUT_POSIX_SHELL();
    const std::string dir = test::make_temp_dir("cli");
    EXPECT_EQ(run_cli(dir, "--bogus", "").status, 64);
    EXPECT_EQ(run_cli(dir, "a b", "").status, 64);
    cli_result h = run_cli(dir, "--help", "");
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.out.find("usage: kanmo-cli"), std::string::npos);
}

}  // namespace
}  // namespace kanmo
