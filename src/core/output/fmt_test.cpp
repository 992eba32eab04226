#include "output/fmt.h"

#include <gtest/gtest.h>

#include <limits>

namespace kanmo {
namespace {

TEST(FmtRight, PatternsOfTheProgram) {
    // One case per line: pattern, value, expected field.
    EXPECT_EQ(fmt_right("#0.##0", 0.5f), " 0.500");
    EXPECT_EQ(fmt_right("####,##0", 1234), "   1,234");
    EXPECT_EQ(fmt_right("0", 12), "2");
    EXPECT_EQ(fmt_right("###0", 0), "   0");
    EXPECT_EQ(fmt_right("#0", 123), "23");
    EXPECT_EQ(fmt_right("#0.##0", -0.25f), "-0.250");
    EXPECT_EQ(fmt_right("#0.##0", -12.25f), "12.250");
    EXPECT_EQ(fmt_right("##,###,###,##0", 1234), "         1,234");
    EXPECT_EQ(fmt_right("##0.#0", -123.45f), "123.45");
    EXPECT_EQ(fmt_right("#,##0", 999), "  999");
    EXPECT_EQ(fmt_right("##0,##0", 1234567), "234,567");
    EXPECT_EQ(fmt_right("###,###,##0", 1234567), "  1,234,567");
    EXPECT_EQ(fmt_right("###,##0.#0", 1234.5), "  1,234.50");
    EXPECT_EQ(fmt_right("#,##0.##0", 1234.5678), "1,234.568");
    EXPECT_EQ(fmt_right("####,##0.##0", -1234567.0), ",234,567.000");  // 14 > 12: cut
    EXPECT_EQ(fmt_right("###0.0", 12.34f), "  12.3");
    EXPECT_EQ(fmt_right("#####0.#0", 0.0), "     0.00");
    EXPECT_EQ(fmt_right("#########0", 2147483647), "2147483647");
    EXPECT_EQ(fmt_right("###0", -5), "  -5");
    // A whole number under a pattern with decimals: zeros after the point.
    EXPECT_EQ(fmt_right("###0.#0", 12LL), "  12.00");
    EXPECT_EQ(fmt_right("##,##0.0", -1200LL), "-1,200.0");
}

TEST(Fit, ANumberWiderThanItsColumnIsNeverCut) {
    // One case per line: the row before the number, pattern, value, the row
    // after it.  A number that fits comes out as fmt_right puts it; a wider
    // one takes the blanks before it but one, then pushes the row right.
    EXPECT_EQ("A   " + fit("####0.##0", 12.5f), "A      12.500");
    EXPECT_EQ("A   " + fit("####0.##0", -1234.5f), "A   -1234.500");
    EXPECT_EQ("A   " + fit("####0.##0", -12495.89f), "A  -12495.890");
    EXPECT_EQ("A   " + fit("####0.##0", -124950.9f), "A -124950.900");
    EXPECT_EQ("A" + fit("##0", 12345LL), "A12345");
    EXPECT_EQ("   " + fit("##,##0", 1234567LL), " 1,234,567");
    EXPECT_EQ(fit("##0", 12345LL) + "  B", "12345  B");
    EXPECT_EQ("A  " + fit("###0", 5LL) + "  " + fit("###0", -123456LL) + "  C",
              "A     5 -123456  C");
    for (float v : {0.0f, 1.5f, -99.25f, 12345.678f})
        EXPECT_EQ("  " + fit("####0.##0", v), "  " + fmt_right("####0.##0", v)) << v;
}

TEST(FmtPattern, ALongPatternGivesTheTextOfItsShortForm) {
    // Leading '#' change nothing but the field's width; a pattern longer
    // than 32 characters is filled another way, which must give the same
    // text.  Each short pattern against itself behind 30 more '#'.
    const std::string pad(30, '#');
    for (const char* p : {"#0.##0", "###,##0.#0", "##0", "#,##0.##0", "0000.0"}) {
        const std::string long_pattern = pad + p;
        for (double v : {0.0, 0.5, -0.125, 2.5, 1234.5678, -1234567.0, 99999.995, 1e-9}) {
            EXPECT_EQ(fmt_pattern(long_pattern, v), fmt_pattern(p, v)) << p << " " << v;
            const float f = static_cast<float>(v);
            EXPECT_EQ(fmt_pattern(long_pattern, f), fmt_pattern(p, f)) << p << " " << f;
            const std::string text = fmt_pattern(p, f);
            EXPECT_EQ(fmt_right(long_pattern, f),
                      std::string(long_pattern.size() - text.size(), ' ') + text)
                << p << " " << f;
        }
    }
    EXPECT_EQ(fmt_right(pad + "###,##0.#0", 1234.5), std::string(30, ' ') + "  1,234.50");
    EXPECT_EQ(("AB" + fit(pad + "#0", 7.0)).size(), 2 + pad.size() + 2);
}

TEST(FmtRight, RoundsHalfAwayFromZero) {
    EXPECT_EQ(fmt_right("#0", 2.5), " 3");
    EXPECT_EQ(fmt_right("#0", -2.5), "-3");
    EXPECT_EQ(fmt_right("#0", 3.5f), " 4");
    EXPECT_EQ(fmt_right("##0.#0", 0.125f), "  0.13");
    EXPECT_EQ(fmt_right("##0.#0", -0.125f), " -0.13");
    EXPECT_EQ(fmt_right("###0", 12.5f), "  13");
    EXPECT_EQ(fmt_right("###0", 12.4f), "  12");
    EXPECT_EQ(fmt_right("###0", 0.4f), "   0");  // nothing left before the point
    EXPECT_EQ(fmt_right("###0", 0.6f), "   1");
    EXPECT_EQ(fmt_right("#0.#0", 0.004), " 0.00");
    EXPECT_EQ(fmt_right("#0.##0", 9.9995), "10.000");  // carry into a new digit
    EXPECT_EQ(fmt_right("###0", 999.5), "1000");
    // A 32-bit float is rounded from its 7-digit decimal form: 2.675f is
    // 2.67499995... in binary but reads 2.675.
    EXPECT_EQ(fmt_right("##0.#0", 2.675f), "  2.68");
    EXPECT_EQ(fmt_right("##0.#0", 1.005f), "  1.01");
}

TEST(FmtRight, SmallNegativeKeepsItsSign) {
    EXPECT_EQ(fmt_right("#0.##0", -0.0004), "-0.000");
    EXPECT_EQ(fmt_right("#0.##0", 0.0004), " 0.000");
}

TEST(PadText, LeftAlignedNeverCut) {
    EXPECT_EQ(pad_text(5, "AB"), "AB   ");
    EXPECT_EQ(pad_text(5, "ABCDEFG"), "ABCDEFG");
    EXPECT_EQ(pad_text(5, "節点"), "節点   ");  // a full-width character counts as one
    EXPECT_EQ(pad_text(0, "A"), "A");
    EXPECT_EQ(pad_text(3, ""), "   ");
}

TEST(PadTextB, RightAlignedInDoubleColumns) {
    EXPECT_EQ(pad_text_b(8, " 節点 "), "    節点");
    EXPECT_EQ(pad_text_b(4, "節点一"), "節点一");
    EXPECT_EQ(pad_text_b(6, "　平常"), "　平常");  // full-width blanks stay
    EXPECT_EQ(pad_text_b(6, "AB"), "  AB");
    EXPECT_EQ(pad_text_b(4, "   "), "    ");
}

TEST(NumText, ShortestDecimalForm) {
    EXPECT_EQ(num_text(1.5f), "1.5");
    EXPECT_EQ(num_text(0.1f), "0.1");
    EXPECT_EQ(num_text(100.0f), "100");
    EXPECT_EQ(num_text(-2.25f), "-2.25");
    EXPECT_EQ(num_text(0.0f), "0");
    EXPECT_EQ(num_text(1234567.0f), "1234567");
    EXPECT_EQ(num_text(12345678.0f), "1.234568E+07");
    EXPECT_EQ(num_text(1e20f), "1E+20");
    // The exponent form starts below 1E-04, as C's %G does.
    EXPECT_EQ(num_text(0.0001f), "0.0001");
    EXPECT_EQ(num_text(0.00009f), "9E-05");
    EXPECT_EQ(num_text(-0.000012345f), "-1.2345E-05");
    EXPECT_EQ(num_text(0.00009), "9E-05");
    EXPECT_EQ(num_text(0.001302f), "0.001302");
    // Just above a power of two a float is coarser than seven digits: its
    // shortest form has six (seven digits of it would read 0.0009770039).
    EXPECT_EQ(num_text(0.000977004f), "0.000977004");
    EXPECT_EQ(num_text(0.1), "0.1");
    EXPECT_EQ(num_text(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(num_text(42), "42");
    // Values beyond any number are named.
    EXPECT_EQ(num_text(std::numeric_limits<float>::infinity()), "Inf");
    EXPECT_EQ(num_text(-std::numeric_limits<double>::infinity()), "-Inf");
    EXPECT_EQ(num_text(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST(DisplayWidth, FullWidthCountsTwo) {
    EXPECT_EQ(display_width("abc"), 3u);
    EXPECT_EQ(display_width("節点"), 4u);
    EXPECT_EQ(display_width("ｼｽﾃﾑ"), 4u);  // half-width katakana: one byte, one column
    EXPECT_EQ(display_width("　"), 2u);
    EXPECT_EQ(display_width("Ａ1"), 3u);
}

}  // namespace
}  // namespace kanmo
