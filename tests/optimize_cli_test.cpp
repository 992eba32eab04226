// kanmo-cli --optimize on files and settings it cannot serve: exit status 1,
// the cause on stderr, and no OUT.DAT (nor its temporary file) left behind;
// and a small search that writes a file running to its design.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace kanmo {
namespace {

const std::string k_two_loop = KANMO_FIXTURES "/optimize/two-loop.dat";

struct cli_result {
    int status;
    std::string err;
    std::string dir;
};

cli_result optimise(const std::string& args, const std::string& file) {
    const std::string dir = test::make_temp_dir("optimize-cli");
    const std::string cmd = "cd '" + dir + "' && '" KANMO_CLI "' --optimize OUT.DAT " + args +
                            " '" + file + "' 2> err.txt";
    const int status = test::exit_status(std::system(cmd.c_str()));
    return {status, test::read_file(dir + "/err.txt"), dir};
}

TEST(OptimizeCli, RefusesWithACauseAndWritesNothing) {
    KANMO_SKIP_WITHOUT_POSIX_SHELL();
    struct bad {
        std::string args;
        std::string file;
        const char* cause;
    };
    const std::vector<bad> cases = {
        {"--optimize-seconds 0", k_two_loop, "最適化の時間が 0 秒です"},
        {"--min-head 1=80 --optimize-evaluations 300", k_two_loop,
         "設計水圧を満たす口径が見つかりません: ケース 1（平常時）の節点 6 で有効水頭 80 m"},
        {"--min-head 2=10", k_two_loop, "設計水圧: ケース 2 はありません"},
        {"--exempt 99", k_two_loop, "設計水圧の対象外の節点 99 はありません"},
        {"", KANMO_FIXTURES "/shared-3mm-pipe.dat", "最適化する管路がありません"},
        {"", "missing.dat", "データファイル missing.dat を読めません"},
    };
    for (const bad& c : cases) {
        const cli_result r = optimise(c.args, c.file);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.err.find(c.cause), std::string::npos) << c.args << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(r.dir + "/OUT.DAT")) << c.args;
        EXPECT_FALSE(std::filesystem::exists(r.dir + "/OUT.DAT.tmp")) << c.args;
    }
}

// With --svg the picture of OUT.DAT's run marks exactly the pipes the
// summary lists as changed, and its legend says what the mark means.
TEST(OptimizeCli, PictureMarksThePipesWhoseDiameterChanged) {
    KANMO_SKIP_WITHOUT_POSIX_SHELL();
    const cli_result r =
        optimise("--min-head 1=30 --optimize-evaluations 2000 --svg net.svg", k_two_loop);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string svg = test::read_file(r.dir + "/net.svg");
    const std::string key = "口径を変えた管路: ";
    const size_t at = r.err.find(key);
    ASSERT_NE(at, std::string::npos) << r.err;
    const int listed = std::stoi(r.err.substr(at + key.size()));
    ASSERT_GT(listed, 0) << r.err;
    size_t marked = 0;
    for (size_t p = svg.find("data-changed=\"1\""); p != std::string::npos;
         p = svg.find("data-changed=\"1\"", p + 1))
        ++marked;
    EXPECT_EQ(marked, static_cast<size_t>(listed)) << r.err;
    EXPECT_NE(svg.find("最適化で口径を変えた管"), std::string::npos);
    EXPECT_NE(svg.find("OUT.DAT"), std::string::npos);  // the picture is of the file written
    EXPECT_TRUE(std::filesystem::exists(r.dir + "/OUT.DAT"));
}

TEST(OptimizeCli, UsageErrors) {
    KANMO_SKIP_WITHOUT_POSIX_SHELL();
    for (const char* args : {"--min-head 1", "--min-head x=3", "--min-head 1=-2", "--threads x"}) {
        const cli_result r = optimise(args, k_two_loop);
        EXPECT_EQ(r.status, 64) << args << ": " << r.err;
    }
}

}  // namespace
}  // namespace kanmo
