#include <gtest/gtest.h>

#include "input/stage_test_fixture.h"

namespace kanmo::test {
namespace {

// With the echo switched on, the first calculation conditions come back on
// the log under their column captions, each number right-aligned in its
// column.
TEST(ConditionsInput, TheFirstConditionsAreEchoedInTheirColumns) {
    stage_run r("計算条件 1\n*\n2,3,1,0,50,75,1,2,1,1,0,1\n");
    read_conditions_1(r.st);
    EXPECT_EQ(r.st.cond.diam_min, 75.0f);
    EXPECT_EQ(r.st.cond.echo_input, 1);
    const std::vector<std::string> want = {
        "    管    パ    流    管    検    最    経    印    調    チ    配　　結　　",
        "    種    イ    量    口    討    小    過    刷    書    エ    管　　果　　",
        "",
        "　　 2     3     1     0    50    75　　 1　　 2　　 1　   1　   0　   1",
        "",
    };
    EXPECT_EQ(r.log(), want);
}

}  // namespace
}  // namespace kanmo::test
