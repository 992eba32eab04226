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
    EXPECT_EQ("A B" + fit("##0", 12345LL), "A B12345");  // only blanks at the row's end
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

// Each case in the pattern as written and behind 30 more '#', which the
// short patterns' and the long patterns' ways both have to fill alike:
// rounding where nothing or one unit is left, carries, numbers of more
// digits than a 64-bit integer holds, and values beyond any number.
TEST(FmtPattern, RoundsAndFillsAlikeInShortAndLongPatterns) {
    const double inf = std::numeric_limits<double>::infinity();
    struct {
        const char* pattern;
        double value;
        const char* text;
    } cases[] = {
        {"#0.##0", 0.0006, "0.001"},
        {"#0.##0", 0.0005, "0.001"},
        {"#0.##0", 0.00049, "0.000"},
        {"#0.##0", 0.00006, "0.000"},  // not even the next digit
        {"#0.##0", -0.0006, "-0.001"},
        {"#0.#0", 0.125, "0.13"},
        {"#0.#0", 0.124999, "0.12"},
        {"##0", 2.5, "3"},
        {"##0", 1234.5678, "1235"},
        {"###,##0.#0", 99999.995, "100,000.00"},
        {"#0.##0", 999999999999999.9, "1000000000000000.000"},  // 15 digits, then a carry
        {"#0.##0", 1e17, "100000000000000000.000"},
        {"#0", 1.2345678901234568e17, "123456789012346000"},  // 15 digits kept
        {"###,##0", 9.87654321e20, "987,654,321,000,000,000,000"},
        {"#0.#0", 0.0, "0.00"},
        {"0.000000000000000000", 0.0, "0.000000000000000000"},
        {"0.000000000000000000", 0.5, "0.500000000000000000"},
        {"#0.##0", inf, "Inf"},
        {"#0.##0", -inf, "-Inf"},
        {"#0.##0", std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    const std::string pad(30, '#');
    for (const auto& c : cases) {
        EXPECT_EQ(fmt_pattern(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
        EXPECT_EQ(fmt_pattern(pad + c.pattern, c.value), c.text) << c.pattern << " " << c.value;
    }
    struct {
        const char* pattern;
        float value;
        const char* text;
    } float_cases[] = {
        {"#0.##0", 0.0005f, "0.001"},
        {"#0.##0", 0.00049f, "0.000"},
        {"#0.##0", 1e17f, "100000000000000000.000"},  // 7 digits kept
        {"#0", 3.4028235e38f, "340282300000000000000000000000000000000"},
        {"#0.#0", std::numeric_limits<float>::infinity(), "Inf"},
        {"#0.#0", -std::numeric_limits<float>::infinity(), "-Inf"},
    };
    for (const auto& c : float_cases) {
        EXPECT_EQ(fmt_pattern(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
        EXPECT_EQ(fmt_pattern(pad + c.pattern, c.value), c.text) << c.pattern << " " << c.value;
    }
    EXPECT_EQ(fmt_right("#0.##0", inf), "   Inf");
    EXPECT_EQ(fmt_right("##0.#0", -std::numeric_limits<float>::infinity()), "  -Inf");
    // Integers keep every digit, also beyond 17 of them.
    EXPECT_EQ(fmt_pattern("#0", 12345678901234567LL), "12345678901234567");
    EXPECT_EQ(fmt_pattern("#0.#0", 123456789012345678LL), "123456789012345678.00");
    EXPECT_EQ(fmt_pattern("###,##0", std::numeric_limits<long long>::min()),
              "-9,223,372,036,854,775,808");
    EXPECT_EQ(fmt_pattern("0.000000000000000000", 0LL), "0.000000000000000000");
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
    EXPECT_EQ(pad_text(1, ""), " ");
}

TEST(PadTextB, RightAlignedInDoubleColumns) {
    EXPECT_EQ(pad_text_b(8, " 節点 "), "    節点");
    EXPECT_EQ(pad_text_b(4, "節点一"), "節点一");
    EXPECT_EQ(pad_text_b(6, "　平常"), "　平常");  // full-width blanks stay
    EXPECT_EQ(pad_text_b(6, "AB"), "  AB");
    EXPECT_EQ(pad_text_b(5, "AB"), " AB");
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
    EXPECT_EQ(num_text(1.5e20f), "1.5E+20");
    // A float that seven digits cannot tell from its neighbour shows those
    // seven digits, without the zeros at their end.
    EXPECT_EQ(num_text(1.0000001f), "1");
    EXPECT_EQ(num_text(1.2300001f), "1.23");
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
    EXPECT_EQ(display_width("｡ｶﾟ"), 3u);   // the first and the last half-width katakana
    EXPECT_EQ(display_width("±1×2"), 6u);  // two-byte UTF-8: not in one byte of the code page
    EXPECT_EQ(display_width("😀a"), 3u);    // four-byte UTF-8
    EXPECT_EQ(display_width("😀"), 2u);
}

}  // namespace
}  // namespace kanmo
