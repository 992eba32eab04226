#include "input/optional_blocks.h"

#include <gtest/gtest.h>

#include "app/run.h"
#include "data/run_state.h"
#include "test_support.h"

namespace kanmo {
namespace {

// Two sections of pipe, flows given; the pressure-change section is absent,
// so the case flows are the last section.
const std::string k_network =
    "*\r\n0,2,1,1,0,0,0,2,0,1,0,1\r\n"
    "*\r\n0.01,30,28,1,0,0\r\n"
    "*\r\n小さな管網,平常時\r\n"
    "*\r\n100,35000\r\n150,45000\r\n"
    "*\r\n1,A,,,150,0,0,100,0,0,0,1\r\nA,B,,,100,0,0,80,0,0,1,1\r\n"
    "B,,,,0,0,0,0,0,0,1,0\r\nE,,,,0,0,0,0,0,0,0,0\r\n"
    "*\r\n1,A,B\r\nE\r\n"
    "*\r\n1,30,0\r\nA,20,1.0\r\nB,18,2.0\r\n";

struct run_result {
    run_outcome out;
    std::vector<std::string> log;
    std::vector<std::string> report;
    std::vector<named_block> blocks;
};

run_result run_text(const std::string& text) {
    test::scripted_platform p;
    run_options o;
    o.data_file = "T.DAT";
    o.data_bytes = test::to_cp932(text);
    run_state st(p, o);
    run_result r;
    r.out = run_calc(st);
    r.log = p.all_lines;
    r.report = p.report;
    r.blocks = st.blocks;
    return r;
}

TEST(OptionalBlocks, CoordinatesAreReadWithoutChangingTheLogOrReport) {
    const run_result plain = run_text(k_network + "ここから後ろは読まない, *, 1, 2\r\n");
    ASSERT_EQ(plain.out.status, run_status::completed) << plain.out.cause;
    EXPECT_TRUE(plain.blocks.empty());
    const run_result placed = run_text(k_network +
                                       "\r\n【節点座標】\r\n節点, x, y\r\n*節点座標\r\n"
                                       "1, 0, 0\r\nB, 180.5, -20\r\nE\r\n");
    ASSERT_EQ(placed.out.status, run_status::completed) << placed.out.cause;
    EXPECT_EQ(placed.log, plain.log);
    EXPECT_EQ(placed.report, plain.report);
    ASSERT_EQ(placed.blocks.size(), 1u);
    EXPECT_EQ(placed.blocks[0].key, "節点座標");
    EXPECT_EQ(placed.blocks[0].rows, (std::vector<block_row>{{"1", {0, 0}}, {"B", {180.5, -20}}}));
}

TEST(OptionalBlocks, CoordinatesReachOutTo1e15EitherWay) {
    const run_result r = run_text(k_network + "*節点座標\r\nA, 1e15, -1e15\r\nE\r\n");
    ASSERT_EQ(r.out.status, run_status::completed) << r.out.cause;
    ASSERT_EQ(r.blocks.size(), 1u);
    EXPECT_EQ(r.blocks[0].rows, (std::vector<block_row>{{"A", {1e15, -1e15}}}));
}

// After the last section the format reads nothing: bytes that are not text
// there still do not end the run.
TEST(OptionalBlocks, UnreadableBytesAfterTheLastSectionArePassedOver) {
    test::scripted_platform p;
    run_options o;
    o.data_file = "T.DAT";
    o.data_bytes = test::to_cp932(k_network) + "\x81\x20\xff\r\n" +
                   test::to_cp932("*節点座標\r\nA, 1, 2\r\nE\r\n");
    run_state st(p, o);
    const run_outcome r = run_calc(st);
    ASSERT_EQ(r.status, run_status::completed) << r.cause;
    ASSERT_EQ(st.blocks.size(), 1u);
    EXPECT_EQ(st.blocks[0].rows.size(), 1u);
}

// A block starts at its marker: a star directly followed by the key.  The
// key behind any other character is a text like any other.
TEST(OptionalBlocks, OnlyTheStarAndTheKeyStartABlock) {
    const run_result r = run_text(k_network + "x節点座標\r\nA, 1, 2\r\nE\r\n");
    EXPECT_EQ(r.out.status, run_status::completed);
    EXPECT_TRUE(r.blocks.empty());
}

TEST(OptionalBlocks, AFaultyBlockEndsTheRunWithItsCause) {
    const struct {
        std::string block, cause;
    } cases[] = {
        {"*節点座標\r\nX, 1, 2\r\nE\r\n", "T.DAT:23: 節点座標: 節点「X」は節点表にありません"},
        {"*節点座標\r\nA, 1, 2\r\nA, 3, 4\r\nE\r\n", "T.DAT:24: 節点座標: 節点「A」が2回あります"},
        {"*節点座標\r\nA, 1, y\r\nE\r\n",
         "T.DAT:23: 3 項目目: 節点座標のy（m）が入るところに \"y\" "
         "があります。数値として読めません。"},
        {"*節点座標\r\nA, 1, 2\r\n",
         "T.DAT:24: 1 項目目: 節点座標の節点名を読む前にデータファイルが終わりました。"},
        {"*節点座標\r\nE\r\n*節点座標\r\nE\r\n", "T.DAT:24: 節点座標のブロックが2つあります"},
        // Beyond 1e15 m either way: far outside any map, and beyond what the
        // picture can scale.
        {"*節点座標\r\nA, 0, 0\r\nB, 1.5e15, 0\r\nE\r\n",
         "T.DAT:24: 2 項目目: 節点座標: 節点「B」のx（m） 1.5E+15 は大きすぎます（座標は絶対値 "
         "1e15 m まで）"},
        // A design-pressure row names a case: 1 to the count of cases, as
        // a plain number of at most four digits.
        {"*設計水圧\r\n0, 20\r\nE\r\n",
         "T.DAT:23: 設計水圧: ケース「0」はありません（ケースは 1〜1）"},
        {"*設計水圧\r\n12345678901, 20\r\nE\r\n",
         "T.DAT:23: 設計水圧: ケース「12345678901」はありません（ケースは 1〜1）"},
        {"*節点座標\r\nA, 0, -1e308\r\nE\r\n",
         "T.DAT:23: 3 項目目: 節点座標: 節点「A」のy（m） -1E+308 は大きすぎます（座標は絶対値 "
         "1e15 m まで）"},
    };
    for (const auto& c : cases) {
        const run_result r = run_text(k_network + c.block);
        EXPECT_EQ(r.out.status, run_status::failed) << c.block;
        EXPECT_EQ(r.out.cause, c.cause) << c.block;
    }
}

}  // namespace
}  // namespace kanmo
