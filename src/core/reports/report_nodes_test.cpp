#include <gtest/gtest.h>

#include "reports/report_test_fixture.h"
#include "reports/reports.h"

namespace kanmo {
namespace {

// The place a node's values are read from again after another solve (the
// design search) gives what the node data table shows: the supply from the
// start of loop 1, any other node from the end of the first loop position
// that reaches it.
TEST(NodeData, ReadAgainFromItsSourceEveryNodeShowsItsTableValue) {
    test::report_fixture f;
    f.build({{"A", "B", "C", "A"}, {"B", "D"}});
    run_state& st = f.st;
    for (int L = 1; L <= 2; ++L)
        for (long long j = 1; j <= 3; ++j) {
            st.lp_head_e(L, j) = static_cast<float>(40 + 10 * L + j);
            st.lp_gh_e(L, j) = static_cast<float>(j);
        }
    st.lp_head_s(1, 1) = 60.0f;
    st.node_gh(1) = 5.0f;
    st.node_count = 5.0f;
    st.node_label(5) = "E";  // in the node table, on no loop

    const struct {
        node_data_source at;
        float effective;
    } want[] = {
        {{1, 1, true}, 60.0f - 5.0f},   // A, the supply
        {{1, 1, false}, 51.0f - 1.0f},  // B, first reached by loop 1
        {{1, 2, false}, 52.0f - 2.0f},  // C
        {{2, 1, false}, 61.0f - 1.0f},  // D, only on loop 2
    };
    for (long long k = 1; k <= 4; ++k) {
        const auto& w = want[k - 1];
        const auto at = node_data_source_of(st, k);
        ASSERT_TRUE(at.has_value()) << k;
        EXPECT_EQ(at->L, w.at.L) << k;
        EXPECT_EQ(at->j, w.at.j) << k;
        EXPECT_EQ(at->supply, w.at.supply) << k;
        EXPECT_EQ(effective_head_at(st, *at), w.effective) << k;
        const auto shown = node_data_of(st, k);
        ASSERT_TRUE(shown.has_value()) << k;
        EXPECT_EQ(shown->effective, w.effective) << k;
    }
    EXPECT_FALSE(node_data_source_of(st, 5).has_value());
    EXPECT_FALSE(node_data_of(st, 5).has_value());

    // A first row that is not where loop 1 starts is a node like any other.
    std::swap(st.node_label(1), st.node_label(2));
    const auto b = node_data_source_of(st, 1);
    ASSERT_TRUE(b.has_value());
    EXPECT_FALSE(b->supply);
    EXPECT_EQ(effective_head_at(st, *b), 50.0f);
    const auto a = node_data_source_of(st, 2);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->L, 1);
    EXPECT_EQ(a->j, 3);  // C -> A closes loop 1
    EXPECT_FALSE(a->supply);
}

}  // namespace
}  // namespace kanmo
