#include "reports/report_common.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kanmo {
namespace {

// A section number of a table: a whole number from 1 to the count of
// sections; anything else (an empty slot's 0, a fraction, beyond the
// count, not a number) is none.
TEST(SectionNumber, OnlyWholeNumbersOfTheNetwork) {
    const struct {
        float v;
        long long s;
    } cases[] = {{1, 1}, {3, 3}, {0, 0}, {-2, 0}, {2.5f, 0}, {4, 0}, {NAN, 0}};
    for (const auto& c : cases) EXPECT_EQ(section_number(c.v, 3), c.s) << c.v;
}

}  // namespace
}  // namespace kanmo
