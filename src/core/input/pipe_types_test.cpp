/*
 * Tests read_pipe_types over small data files held in memory: the names and diameter ranges land
 * in tables indexed 1 to n_ptype, the echo appears for any nonzero echo switch and no question is
 * asked, and the echo lays out long names and five types. prepare sets n_ptype and echo_input
 * before create_shared_tables, and each test reads the log and prompts recorded by stage_run.
 */
#include <gtest/gtest.h>

#include "input/stage_test_fixture.h"

namespace kanmo::test {
namespace {

using lines = std::vector<std::string>;

void prepare(stage_run& r, int n_ptype, int echo) {
    r.st.cond.n_ptype = n_ptype;
    r.st.cond.echo_input = echo;
    create_shared_tables(r.st);
}

// Headings before each marker are passed over by skip_to_mark; the final marker and NEXT show
// where the stage stopped reading.
constexpr const char* k_two_types =
    "管種\n*\nVP, DIP\n最小口径\n*\n0, 100\n最大口径\n*\n100, 1000\n*\nNEXT\n";

// Each name is padded to seven columns, so "DIP" is followed by four spaces at the line's end;
// each bound is right-aligned in the seven columns of "######0".
const lines k_two_types_echo = {
    "    管  種       VP     DIP    ",
    "",
    "      ＤMin        0    100",
    "      ＤMax      100   1000",
};

TEST(PipeTypeInput, ReadsNamesAndDiameterRangesOfThePipeTypes) {
    stage_run r(k_two_types);
    prepare(r, 2, 0);
    read_pipe_types(r.st);
    EXPECT_EQ(r.st.ptype_name(0), "");
    EXPECT_EQ(r.st.ptype_name(1), "VP");
    EXPECT_EQ(r.st.ptype_name(2), "DIP");
    EXPECT_EQ(r.st.ptype_dmin(1), 0.0f);
    EXPECT_EQ(r.st.ptype_dmin(2), 100.0f);
    EXPECT_EQ(r.st.ptype_dmax(1), 100.0f);
    EXPECT_EQ(r.st.ptype_dmax(2), 1000.0f);
    // The range tables end at n_ptype, so index 3 dies with a cause that names the count of types.
    EXPECT_EQ(r.st.ptype_dmin.hi(), 2);
    EXPECT_NE(die_cause([&] { (void)r.st.ptype_dmax(3); }).find("管種番号 3 の管種がありません。管種は 2 種類です。"),
              std::string::npos);
    skip_to_mark(r.st);
    EXPECT_EQ(r.st.in.read_text(), "NEXT");
}

TEST(PipeTypeInput, EchoesForAnyNonzeroEchoSwitchAndAsksNothing) {
    struct {
        int echo;
        lines expected;
    } cases[] = {{0, {}}, {1, k_two_types_echo}, {2, k_two_types_echo}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.echo);
        stage_run r(k_two_types);
        prepare(r, 2, c.echo);
        read_pipe_types(r.st);
        EXPECT_EQ(r.log(), c.expected);
        EXPECT_EQ(r.questions(), 0u);
    }
}

// A name wider than its seven columns is not cut, so "VP" follows it directly and the columns
// below no longer line up with the names.
TEST(PipeTypeInput, ALongNamePushesTheFollowingNamesRight) {
    stage_run r("*\nダクタイル鋳鉄管,VP\n*\n100,0\n*\n1000,100\n");
    prepare(r, 2, 1);
    read_pipe_types(r.st);
    EXPECT_EQ(r.log(), (lines{
                           "    管  種       ダクタイル鋳鉄管VP     ",
                           "",
                           "      ＤMin      100      0",
                           "      ＤMax     1000    100",
                       }));
}

TEST(PipeTypeInput, FivePipeTypes) {
    stage_run r("*\nA,B,C,D,E1\n*\n0,50,100,200,300\n*\n50,100,200,300,2000\n");
    prepare(r, 5, 1);
    read_pipe_types(r.st);
    EXPECT_EQ(r.log(), (lines{
                           "    管  種       A      B      C      D      E1     ",
                           "",
                           "      ＤMin        0     50    100    200    300",
                           "      ＤMax       50    100    200    300   2000",
                       }));
}

}  // namespace
}  // namespace kanmo::test
