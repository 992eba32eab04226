#include "input/design_pressure.h"

#include <gtest/gtest.h>

namespace kanmo {
namespace {

// Design pressures given on top of a file's own: a case given again takes
// the new value in its place, a new case is added, an exempt node is named
// once.
TEST(DesignPressure, GivenOnTopReplacesCasesAndAddsExemptNodesOnce) {
    const design_pressure file{{{1, 20.0f}, {2, 15.0f}}, {"A", "B"}};
    const design_pressure over{{{2, 25.0f}, {3, 10.0f}}, {"B", "C"}};
    const design_pressure want{{{1, 20.0f}, {2, 25.0f}, {3, 10.0f}}, {"A", "B", "C"}};
    EXPECT_EQ(merged(file, over), want);
    EXPECT_EQ(merged(file, design_pressure{}), file);
}

}  // namespace
}  // namespace kanmo
