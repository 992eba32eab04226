#include <gtest/gtest.h>

#include "input/stage_test_fixture.h"

namespace kanmo::test {
namespace {

using lines = std::vector<std::string>;

const std::string k_caption = "  口 径  管種なし   管種１  管種２   管種３　";

// Runs read_diameters over `text` with the given pipe-type names (n_ptype is
// their count) and two standard diameters.
stage_run& run(stage_run& r, const std::vector<std::string>& types, int echo) {
    r.st.cond.n_ptype = static_cast<int>(types.size());
    r.st.cond.n_diam = 2;
    r.st.cond.echo_input = echo;
    create_shared_tables(r.st);
    for (size_t t = 0; t < types.size(); ++t)
        r.st.ptype_name(static_cast<long long>(t) + 1) = types[t];
    read_diameters(r.st);
    return r;
}

TEST(Diameters, WithoutPipeTypesEachRowHoldsDiameterAndOnePrice) {
    for (int echo : {0, 1, 2}) {
        SCOPED_TRACE(echo);
        stage_run r("口径 単価\n*\n75, 12000\n1500, 1234567\n*\nNEXT\n");
        run(r, {}, echo);
        EXPECT_EQ(r.st.diam(1), 75.0f);
        EXPECT_EQ(r.st.diam_price(1, 0), 12000.0f);
        EXPECT_EQ(r.st.diam(2), 1500.0f);
        EXPECT_EQ(r.st.diam_price(2, 0), 1234567.0f);
        // The table is echoed whatever the echo switch says, with no names line.
        EXPECT_EQ(r.log(),
                  (lines{"", "", k_caption, "      75  12,000", "   1,500,234,567", "", ""}));
        EXPECT_EQ(r.questions(), 0u);
        skip_to_mark(r.st);
        EXPECT_EQ(r.st.in.read_text(), "NEXT");
    }
}

TEST(Diameters, OnePipeTypeAddsTheNamesLineAndAPriceColumn) {
    stage_run r("*\n75,12000,10000\n100,15000,13500\n");
    run(r, {"VP"}, 1);
    EXPECT_EQ(r.st.diam_price(2, 1), 13500.0f);
    EXPECT_EQ(r.log(), (lines{"", "", k_caption, "                   VP      ",
                              "      75  12,000  10,000", "     100  15,000  13,500", "", ""}));
}

TEST(Diameters, FivePipeTypesShowTheCaptionsOnly) {
    stage_run r("*\n75,1,2,3,4,5,6\n100,11,12,13,14,15,16\n*\nNEXT\n");
    run(r, {"A", "B", "C", "D", "E1"}, 1);
    EXPECT_EQ(r.st.diam_price(2, 5), 16.0f);
    EXPECT_EQ(r.log(),
              (lines{"", "", k_caption,
                     "                   A       B       C       D       E1      ", "", ""}));
    skip_to_mark(r.st);
    EXPECT_EQ(r.st.in.read_text(), "NEXT");
}

TEST(Diameters, FourPipeTypesStillShowTheRows) {
    stage_run r("*\n75,1,2,3,4,5\n100,11,12,13,14,15\n");
    run(r, {"A", "B", "C", "D"}, 0);
    EXPECT_EQ(r.log().size(), 8u);
    EXPECT_EQ(r.log()[5], "     100      11      12      13      14      15");
}

}  // namespace
}  // namespace kanmo::test

namespace kanmo::test {
namespace {

// A row short of its prices runs into the next section's marker: the cause
// says how many fields the row has (the diameter and a price for "no type"
// and for each type) and how many it had.
TEST(Diameters, AShortRowSaysItsFieldsBeforeTheNextMarker) {
    const struct {
        std::vector<std::string> types;
        std::string text, cause;
    } cases[] = {
        {{},
         "口径 単価\n*\n75, 12000\n150\n*\nNEXT\n",
         "KGA.DAT:4: 標準口径・単価の項目が足りません。2 項目のところ、1 "
         "項目で次の区分になりました。"},
        {{"VP"},
         "口径 単価\n*\n75, 12000, 9000\n150, 8000\n*\nNEXT\n",
         "KGA.DAT:4: 標準口径・単価の項目が足りません。3 項目のところ、2 "
         "項目で次の区分になりました。"},
    };
    for (const auto& c : cases) {
        stage_run r(c.text);
        EXPECT_EQ(die_cause([&] { run(r, c.types, 0); }), c.cause) << c.text;
    }
}

}  // namespace
}  // namespace kanmo::test
