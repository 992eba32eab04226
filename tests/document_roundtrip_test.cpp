// Every data file of the project read into the data document and written
// back, in CP932 and in UTF-8, runs exactly as the original: the same log,
// questions, end and report bytes.  A file whose run ends while reading is
// refused by the document reading with the very same cause.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/run.h"
#include "document/check_document.h"
#include "document/read_document.h"
#include "document/write_document.h"
#include "test_support.h"

namespace kanmo {
namespace {

namespace fs = std::filesystem;

// The example, the fixtures, the regressions and the fuzzer's seed files.
std::vector<std::string> data_files() {
    const fs::path fixtures(KANMO_FIXTURES);
    return test::example_and_data_files({fixtures.string(),
                                         (fixtures / ".." / "regressions").string(),
                                         (fixtures / ".." / ".." / "fuzz" / "corpus").string()});
}

// A cause without the line and field it names: the written file has its
// fields on other lines.
std::string without_place(const std::string& cause) {
    static const std::regex place(R"(KGA\.DAT:\d+(: field \d+)?)");
    return std::regex_replace(cause, place, "KGA.DAT");
}

TEST(DocumentRoundTrip, EveryDataFileRunsTheSameAfterReadingAndWriting) {
    const auto files = data_files();
    ASSERT_GE(files.size(), 15u);
    int written = 0, refused_by_reading = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = test::read_file(file);
        const test::file_run orig = test::run_data_bytes(bytes, "document_roundtrip");
        data_document doc;
        try {
            doc = read_document("KGA.DAT", bytes);
        } catch (const die_error& e) {
            EXPECT_EQ(orig.status, run_status::failed);
            EXPECT_EQ(e.cause(), orig.cause);
            ++refused_by_reading;
            continue;
        }
        const auto problems = check_document(doc);
        if (!problems.empty()) {
            // Only a file that cannot run may hold what the format cannot.
            EXPECT_EQ(orig.status, run_status::failed) << problems.front().where_and_what();
            continue;
        }
        for (const auto enc : {document_encoding::cp932, document_encoding::utf8}) {
            SCOPED_TRACE(enc == document_encoding::cp932 ? "CP932" : "UTF-8");
            const std::string out = write_document(doc, enc);
            EXPECT_EQ(read_document("KGA.DAT", out), doc);
            const test::file_run copy = test::run_data_bytes(out, "document_roundtrip");
            EXPECT_EQ(copy.status, orig.status);
            EXPECT_EQ(without_place(copy.cause), without_place(orig.cause));
            EXPECT_EQ(copy.log, orig.log);
            EXPECT_EQ(copy.prompts, orig.prompts);
            EXPECT_TRUE(copy.report == orig.report) << "the reports differ";
            ++written;
        }
    }
    // Most files of the project are networks that run.
    EXPECT_GE(written, 20);
    std::printf("%d files written and run, %d refused by reading\n", written / 2,
                refused_by_reading);
}

// kanmo-cli --write-data: the written file, its encoding, and the causes of
// a file that cannot be read and of bad options.
TEST(DocumentRoundTrip, BatchRunnerWritesTheDataFile) {
    KANMO_SKIP_WITHOUT_POSIX_SHELL();
    const std::string dir = test::make_temp_dir("write_data_cli");
    test::write_file(dir + "/KGA.DAT", test::read_file(KANMO_EXAMPLES "/KGA.DAT"));
    test::write_file(dir + "/BAD.DAT", "*\r\n0,2,x\r\n");
    auto cli = [&](const std::string& args) {
        const std::string cmd =
            "cd '" + dir + "' && '" KANMO_CLI "' " + args + " >stdout.txt 2>stderr.txt";
        return test::exit_status(std::system(cmd.c_str()));
    };
    const data_document doc = read_document_file(dir + "/KGA.DAT");
    ASSERT_EQ(cli("--write-data OUT.DAT KGA.DAT"), 0) << test::read_file(dir + "/stderr.txt");
    const std::string cp932 = test::read_file(dir + "/OUT.DAT");
    EXPECT_NE(cp932.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(read_document("OUT.DAT", cp932), doc);
    ASSERT_EQ(cli("--write-data OUT8.DAT --encoding utf-8 KGA.DAT"), 0);
    const std::string utf8 = test::read_file(dir + "/OUT8.DAT");
    EXPECT_EQ(utf8.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(read_document("OUT8.DAT", utf8), doc);
    EXPECT_EQ(test::read_file(dir + "/stdout.txt"), "");  // nothing is run

    EXPECT_EQ(cli("--write-data OUT2.DAT BAD.DAT"), 1);
    EXPECT_EQ(test::read_file(dir + "/stderr.txt"),
              "kanmo-cli: error: BAD.DAT:2: 3 項目目: 計算条件 1の流量区分が入るところに \"x\" "
              "があります。"
              "数値として読めません。\n");
    EXPECT_FALSE(fs::exists(dir + "/OUT2.DAT"));
    EXPECT_EQ(cli("--write-data OUT3.DAT --encoding latin1 KGA.DAT"), 64);
    EXPECT_EQ(cli("--encoding utf-8 KGA.DAT"), 64);
    EXPECT_EQ(cli("--write-data OUT4.DAT --svg x.svg KGA.DAT"), 64);
    EXPECT_FALSE(fs::exists(dir + "/OUT3.DAT"));
}

}  // namespace
}  // namespace kanmo
