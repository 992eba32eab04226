#include "data/die_error.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kanmo {
namespace {

// A count of the data file too large or negative for the table it sizes is
// named by where it stands in the file; which index of a two-index table
// matters, and a table no count sizes is an overrun.
TEST(DieError, ABadCountIsNamedByItsPlaceInTheDataFile) {
    const struct {
        const char* table;
        int which;
        long long hi;
        const char* cause;
    } cases[] = {
        {"pop", 0, -3, "人口表の行数（家庭用水量の 3 項目目）が負の数 -3 です。"},
        {"case_name", 0, 5000000,
         "ケース数（計算条件 2 の 4 項目目） 5000000 は大きすぎます。桁を確かめてください。"},
        {"case_demand", 2, -1, "ケース数（計算条件 2 の 4 項目目）が負の数 -1 です。"},
        {"misc_qty", 2, -2, "雑給水種別数（計算条件 2 の 5 項目目）が負の数 -2 です。"},
        {"misc_count", 2, -2, "雑給水種別数（計算条件 2 の 5 項目目）が負の数 -2 です。"},
        {"diam_price", 2, -4, "管種数（計算条件 1 の 1 項目目）が負の数 -4 です。"},
        {"diam_price", 1, -4, "口径数（計算条件 1 の 2 項目目）が負の数 -4 です。"},
        {"pchg_head", 0, -1, "加減圧点数（計算条件 2 の 6 項目目）が負の数 -1 です。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(die_error::table_size(c.table, c.which, c.hi).cause(), c.cause)
            << c.table << " " << c.which;
    const std::string overrun = die_error(cause_id::table_overrun).cause();
    for (const auto& [table, which] : {std::pair{"pop", 1}, std::pair{"pop", 2},
                                       std::pair{"ptype_name", 2}, std::pair{"node_gh", 0}})
        EXPECT_EQ(die_error::table_size(table, which, -1).cause(), overrun)
            << table << " " << which;
}

}  // namespace
}  // namespace kanmo
