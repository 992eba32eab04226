#include "output/cp932.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#if __has_include(<iconv.h>)
#include <iconv.h>
#endif

namespace kanmo {
namespace {

[[maybe_unused]] std::string utf8_of(char32_t c) {  // for the iconv cross-check
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// The characters the Windows code page treats in its own way, and the
// edges of its ranges, on every platform (the cross-check against iconv
// below runs only where glibc is).
TEST(Cp932, CharactersOfTheWindowsCodePage) {
    struct {
        const char* text;
        const char* bytes;
    } both_ways[] = {
        {"\\", "\x5C"},  // backslash, not the yen sign
        {"~", "\x7E"},   // tilde, not the overline
        {"ｱ", "\xB1"},   // half-width katakana
        {"｡", "\xA1"},
        {"ﾟ", "\xDF"},
        {"\xEF\xBD\x9E", "\x81\x60"},  // U+FF5E FULLWIDTH TILDE (the wave dash key)
        {"\xEF\xBC\x8D", "\x81\x7C"},  // U+FF0D FULLWIDTH HYPHEN-MINUS
        {"\xE2\x80\x95", "\x81\x5C"},  // U+2015 HORIZONTAL BAR
        {"\xE2\x88\xA5", "\x81\x61"},  // U+2225 PARALLEL TO
        {"\xEF\xBF\xA0", "\x81\x91"},  // U+FFE0 FULLWIDTH CENT SIGN
        {"\xEF\xBF\xA2", "\x81\xCA"},  // U+FFE2 FULLWIDTH NOT SIGN
        {"①", "\x87\x40"},             // NEC row 13
        {"㍻", "\x87\x7E"},
        {"∵", "\x81\xE6"},             // in JIS X 0208 and in both extensions
        {"Ⅰ", "\x87\x54"},             // NEC row 13 and IBM extension
        {"ⅰ", "\xFA\x40"},             // NEC-selected and IBM extension
        {"髙", "\xFB\xFC"},            // IBM extension
        {"\xEE\x80\x80", "\xF0\x40"},  // U+E000: first of the user-defined area
        {"\xEE\x9D\x97", "\xF9\xFC"},  // U+E757: its last
        {"水理計算書", "\x90\x85\x97\x9D\x8C\x76\x8E\x5A\x8F\x91"},
        {"", ""},
    };
    for (auto& c : both_ways) {
        EXPECT_EQ(utf8_to_cp932(c.text), std::string(c.bytes)) << c.text;
        EXPECT_EQ(cp932_to_utf8(c.bytes), std::string(c.text)) << c.text;
    }
    EXPECT_EQ(utf8_to_cp932(std::string(1, '\0')), std::string(1, '\0'));
    EXPECT_EQ(cp932_to_utf8(std::string(1, '\0')), std::string(1, '\0'));

    // Read back as another character.
    struct {
        const char* text;
        const char* bytes;
    } one_way[] = {
        {"\xE3\x80\x9C", "\x81\x60"},  // U+301C WAVE DASH
        {"\xE2\x88\x92", "\x81\x7C"},  // U+2212 MINUS SIGN
        {"\xE2\x80\x94", "\x81\x5C"},  // U+2014 EM DASH
        {"\xE2\x80\x96", "\x81\x61"},  // U+2016 DOUBLE VERTICAL LINE
        {"\xC2\xA5", "\x5C"},          // U+00A5 YEN SIGN
        {"\xE2\x80\xBE", "\x7E"},      // U+203E OVERLINE
        {"\xC2\xAC", "\x81\xCA"},      // U+00AC NOT SIGN
        {"\xF3\xA0\x80\x81", ""},      // U+E0001 LANGUAGE TAG: nothing
    };
    for (auto& c : one_way) EXPECT_EQ(utf8_to_cp932(c.text), std::string(c.bytes)) << c.text;
    // Several codes, one character.
    EXPECT_EQ(cp932_to_utf8("\x87\x9A\xFA\x5B\xED\x40\xFA\x5C"), "∵∵纊纊");

    for (const char* text : {"😀", "\xE2\x82\xAC" /* euro */, "\xF0\xA0\xAE\xB7" /* 𠮷 */,
                             "\xEE\x9D\x98" /* U+E758 */, "\xC2\x80"}) {
        EXPECT_EQ(utf8_to_cp932(text), std::nullopt) << text;
    }
    for (const char* bytes : {"\x80", "\xA0", "\xFD", "\xFF", "\x81", "a\x81", "\x81\x3F",
                              "\x81\x7F", "\x81\xFD", "\x85\x40", "\xEF\x40", "\xEB\x40"}) {
        EXPECT_EQ(cp932_to_utf8(bytes), std::nullopt) << testing::PrintToString(bytes);
    }
}

TEST(Cp932, Utf8ValidityAndMessages) {
    EXPECT_TRUE(is_valid_utf8(""));
    EXPECT_TRUE(is_valid_utf8("abc 水理 😀"));
    for (const char* bad :
         {"\x80", "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
          "\xF5\x80\x80\x80", "\xE6\xB0", "a\xE6", "\xFE", "\xE6\xB0\x34", "\xC3\x41", "a\x80"}) {
        EXPECT_FALSE(is_valid_utf8(bad)) << testing::PrintToString(bad);
        EXPECT_EQ(utf8_to_cp932(bad), std::nullopt) << testing::PrintToString(bad);
    }
    EXPECT_EQ(first_non_cp932("水理"), std::nullopt);
    EXPECT_EQ(first_non_cp932("A～😀€"), U'😀');
    EXPECT_EQ(first_non_cp932("\xE3\x80\x9C"), std::nullopt);  // the wave dash has a form
    EXPECT_EQ(describe_char(U'😀'), "\"😀\" (U+1F600)");
    EXPECT_EQ(describe_char(U'€'), "\"€\" (U+20AC)");
    // Control characters by their number alone; characters of every length
    // of UTF-8 in quotes.
    const struct {
        char32_t c;
        const char* text;
    } described[] = {
        {0x85, "U+0085"},
        {0x1F, "U+001F"},
        {0x7F, "U+007F"},
        {0x9F, "U+009F"},
        {0x20, "\" \" (U+0020)"},
        {0xA0, "\"\u00A0\" (U+00A0)"},
        {0x2000B, "\"\U0002000B\" (U+2000B)"},  // a name's character beyond the code page
        {0x10FFFD, "\"\U0010FFFD\" (U+10FFFD)"},
    };
    for (const auto& d : described) EXPECT_EQ(describe_char(d.c), d.text) << d.text;
    // A text ends where it ends, whatever the memory after it holds.
    const std::string bytes = "A\x82\xA0";
    EXPECT_EQ(cp932_to_utf8(std::string_view(bytes).substr(0, 2)),
              std::nullopt);  // a lone lead byte
    EXPECT_EQ(cp932_to_utf8(bytes), "Aあ");
    const std::string utf8 = "A\xE6\xB0\xB4";
    EXPECT_EQ(utf8_to_cp932(std::string_view(utf8).substr(0, 1)), "A");
}

#if __has_include(<iconv.h>) && defined(__GLIBC__)

// The table was made from glibc's iconv "CP932" (scripts/gen-cp932-table);
// it must convert every code and every character exactly as iconv does.
class iconv_conv {
public:
    iconv_conv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~iconv_conv() {
        if (ok()) iconv_close(cd_);
    }
    iconv_conv(const iconv_conv&) = delete;
    iconv_conv& operator=(const iconv_conv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::string> operator()(std::string_view in) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::vector<char> buf(in.size() * 4 + 16);
        char* src = const_cast<char*>(in.data());
        size_t src_left = in.size();
        char* dst = buf.data();
        size_t dst_left = buf.size();
        if (iconv(cd_, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1))
            return std::nullopt;
        if (iconv(cd_, nullptr, nullptr, &dst, &dst_left) == static_cast<size_t>(-1))
            return std::nullopt;
        return std::string(buf.data(), buf.size() - dst_left);
    }

private:
    iconv_t cd_;
};

TEST(Cp932, EveryCodeDecodesAsIconv) {
    iconv_conv conv("UTF-8", "CP932");
    if (!conv.ok()) GTEST_SKIP() << "iconv has no CP932";
    int valid = 0;
    for (unsigned b = 0; b < 0x100; ++b) {
        const std::string in(1, static_cast<char>(b));
        ASSERT_EQ(cp932_to_utf8(in), conv(in)) << "byte " << b;
    }
    // Every pair: a character of two bytes, two of one, or neither.
    for (unsigned code = 0; code < 0x10000; ++code) {
        const std::string in{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const auto expect = conv(in);
        ASSERT_EQ(cp932_to_utf8(in), expect) << "bytes " << std::hex << code;
        if (expect) ++valid;
    }
    EXPECT_EQ(valid, 191 * 191 + 9604);  // single bytes twice over, and the pairs
}

TEST(Cp932, EveryCharacterEncodesAsIconv) {
    iconv_conv conv("CP932", "UTF-8");
    if (!conv.ok()) GTEST_SKIP() << "iconv has no CP932";
    int written = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string in = utf8_of(c);
        const auto expect = conv(in);
        ASSERT_EQ(utf8_to_cp932(in), expect) << "U+" << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(first_non_cp932(in).has_value(), !expect.has_value())
            << "U+" << std::hex << static_cast<unsigned>(c);
        if (expect) ++written;
    }
    EXPECT_EQ(written, 9406 + 128);  // with the tag characters written as nothing
    // Texts that are not UTF-8 fail in both.
    for (const char* bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                            "\xE6\xB0", "a\xE6\xB0\x34", "\xFF", "\x80"}) {
        EXPECT_EQ(conv(bad), std::nullopt) << testing::PrintToString(bad);
        EXPECT_EQ(utf8_to_cp932(bad), std::nullopt) << testing::PrintToString(bad);
    }
}

// Longer texts of random codes: whole strings, both ways.
TEST(Cp932, RandomTextsConvertAsIconv) {
    iconv_conv dec("UTF-8", "CP932");
    iconv_conv enc("CP932", "UTF-8");
    if (!dec.ok() || !enc.ok()) GTEST_SKIP() << "iconv has no CP932";
    std::mt19937 rng(932);
    const unsigned char picks[] = {0x00, 0x20, 0x41, 0x5C, 0x7E, 0x7F, 0x80, 0x81, 0x87,
                                   0x9F, 0xA0, 0xA1, 0xDF, 0xE0, 0xEA, 0xED, 0xEE, 0xEF,
                                   0xF0, 0xF9, 0xFA, 0xFC, 0xFD, 0xFF, 0x40, 0x7E, 0xFC};
    int valid = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string in;
        const int len = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < len; ++i)
            in += static_cast<char>(rng() % 3 == 0 ? picks[rng() % sizeof picks] : rng() % 256);
        const auto text = dec(in);
        ASSERT_EQ(cp932_to_utf8(in), text) << testing::PrintToString(in);
        if (!text) continue;
        ++valid;
        ASSERT_EQ(utf8_to_cp932(*text), enc(*text)) << *text;
    }
    EXPECT_GT(valid, 1000);
}

#else

// Where there is no glibc (the Windows build) there is nothing to compare
// with; the table itself is the same on every platform.
TEST(Cp932, ConvertsAsIconv) { GTEST_SKIP() << "the cross-check needs glibc's iconv"; }

#endif

}  // namespace
}  // namespace kanmo
