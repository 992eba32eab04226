#include "input/data_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/die_error.h"
#include "output/cp932.h"
#include "test_support.h"

namespace kanmo {
namespace {

data_reader reader_of(const std::string& utf8) {
    data_reader r;
    r.open_bytes("T.DAT", test::to_cp932(utf8));
    return r;
}

std::vector<std::string> all_fields(data_reader& r, int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back(r.read_text());
    return v;
}

TEST(DataReader, FieldRules) {
    struct {
        const char* text;
        std::vector<std::string> fields;
    } cases[] = {
        {"a,b\r\nc\r\n", {"a", "b", "c"}},
        {"  a ,\tb  \r\n", {"a", "b"}},                          // blanks around unquoted fields
        {"\"x, y \",z\r\n", {"x, y ", "z"}},                     // quoted text keeps commas, blanks
        {"a,,b\r\n", {"a", "", "b"}},                            // empty field
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},                      // empty line is one field
        {"a,\r\nb\r\n", {"a", "", "b"}},                         // comma then line end
        {"*,見出し\r\n1\r\n", {"*", "見出し", "1"}},             // marker inside a heading line
        {"* comment words\r\n*\r\n", {"* comment words", "*"}},  // no comma: not a marker
        {"a\nb", {"a", "b"}},                                    // LF alone, no final line end
        {"a\r\nb\x1A garbage\r\n", {"a", "b"}},                  // 0x1A ends the file
        {"\"q\"junk,n\r\n", {"q", "n"}},                         // after the closing quote
    };
    for (auto& c : cases) {
        data_reader r = reader_of(c.text);
        EXPECT_EQ(all_fields(r, static_cast<int>(c.fields.size())), c.fields) << c.text;
        EXPECT_THROW(r.read_text(), die_error) << c.text;  // nothing more
    }
}

TEST(DataReader, TwoSectionsOnOneLineReadLikeSeparateLines) {
    data_reader a = reader_of("*,1,2,*,3\r\n");
    data_reader b = reader_of("*\r\n1\r\n2\r\n*\r\n3\r\n");
    EXPECT_EQ(all_fields(a, 5), all_fields(b, 5));
}

TEST(DataReader, Numbers) {
    data_reader r = reader_of("1.5, -2 ,3e2,,\"7\",2.5,3.5,-2.5,+.5,2.5e-3,1E+2\r\n");
    EXPECT_FLOAT_EQ(r.read_f32(), 1.5f);
    EXPECT_EQ(r.read_i32(), -2);
    EXPECT_DOUBLE_EQ(r.read_f64(), 300.0);
    EXPECT_EQ(r.read_i32(), 0);  // empty field
    EXPECT_EQ(r.read_i16(), 7);
    EXPECT_EQ(r.read_i32(), 2);  // a half to the even neighbour
    EXPECT_EQ(r.read_i32(), 4);
    EXPECT_EQ(r.read_i16(), -2);
    EXPECT_FLOAT_EQ(r.read_f32(), 0.5f);
    EXPECT_DOUBLE_EQ(r.read_f64(), 0.0025);  // a signed exponent
    EXPECT_DOUBLE_EQ(r.read_f64(), 100.0);
}

// Every number reads as the C library's strtod reads it, to the bit: short
// ones, long ones, exponents near and past the range of exact powers of ten,
// zeros before and after the digits, negative zero.
TEST(DataReader, NumbersReadAsStrtodReadsThem) {
    std::vector<std::string> texts = {
        "0", "-0", "-0.0", "0.000", "+.5", "00012.5000", "0.1", "0.3", "1.15", "29.9",
        "123456789012345", "1234567890123456", "9007199254740993", "0.000000000000000000001",
        "1e22", "1e23", "1e-22", "1e-23", "12345e-27", "4.35E+2", "1.7976931348623157e308",
        "2.2250738585072014e-308", "5e-324", "0e400", "123.456e-3", "-99999.99999",
        "100000000000000000000000",
        // exponents too long for any integer
        "1e-99999999999", "-5e-2147483649"};
    std::mt19937_64 rng(7);
    for (int i = 0; i < 3000; ++i) {
        std::string t = (rng() & 1) ? "-" : "";
        const int before = static_cast<int>(rng() % 12), after = static_cast<int>(rng() % 12);
        for (int k = 0; k < before; ++k) t += static_cast<char>('0' + rng() % 10);
        if (before == 0 || after > 0 || (rng() & 1)) t += '.';
        for (int k = 0; k < std::max(after, before == 0 ? 1 : 0); ++k)
            t += static_cast<char>('0' + rng() % 10);
        if (rng() % 3 == 0) t += "e" + std::to_string(static_cast<int>(rng() % 61) - 30);
        texts.push_back(t);
    }
    std::string line;
    for (const std::string& t : texts) line += t + ",";
    data_reader r = reader_of(line + "\r\n");
    for (const std::string& t : texts) {
        const double want = std::strtod(t.c_str(), nullptr);
        const double got = r.read_f64();
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << t << ": " << got << " " << want;
    }
}

// A quoted number may have blanks and tabs inside its quotes.
TEST(DataReader, QuotedNumbersLoseTheirBlanks) {
    data_reader r = reader_of("\" 0.001 \",\"\t7\t\",\"   \",\"-2.5 \"\r\n");
    EXPECT_EQ(r.read_f32(), 0.001f);
    EXPECT_EQ(r.read_i32(), 7);
    EXPECT_EQ(r.read_f64(), 0.0);  // only blanks: an empty field
    EXPECT_EQ(r.read_i16(), -2);
}

TEST(DataReader, BadFieldsNameLineAndField) {
    struct {
        const char* text;
        int reads;  // numbers read before the bad one
        const char* cause;
    } cases[] = {
        {"1,2\r\n3,1O0\r\n", 3,
         "T.DAT:2: 2 項目目: 節点表の口径（mm）が入るところに \"1O0\" "
         "があります。数値として読めません。"},
        {"1 2\r\n", 0,
         "T.DAT:1: 1 項目目: 節点表の口径（mm）が入るところに \"1 2\" "
         "があります。数値として読めません。"},
        {"abc\r\n", 0,
         "T.DAT:1: 1 項目目: 節点表の口径（mm）が入るところに \"abc\" "
         "があります。数値として読めません。"},
        {"1e999\r\n", 0, "T.DAT:1: 1 項目目: 節点表の口径（mm） \"1e999\" は大きすぎます。"},
        {"1\r\n", 1,
         "T.DAT:2: 1 項目目: 節点表の口径（mm）を読む前にデータファイルが終わりました。"},
        // Something after the digits of the decimals or of the exponent, or
        // an exponent without digits.
        {"2.5a\r\n", 0,
         "T.DAT:1: 1 項目目: 節点表の口径（mm）が入るところに \"2.5a\" "
         "があります。数値として読めません。"},
        {"1e5x\r\n", 0,
         "T.DAT:1: 1 項目目: 節点表の口径（mm）が入るところに \"1e5x\" "
         "があります。数値として読めません。"},
        {"7,1e\r\n", 1,
         "T.DAT:1: 2 項目目: 節点表の口径（mm）が入るところに \"1e\" "
         "があります。数値として読めません。"},
        {"1E+\r\n", 0,
         "T.DAT:1: 1 項目目: 節点表の口径（mm）が入るところに \"1E+\" "
         "があります。数値として読めません。"},
        // An exponent beyond any integer is still far too large.
        {"1e99999999999\r\n", 0,
         "T.DAT:1: 1 項目目: 節点表の口径（mm） \"1e99999999999\" は大きすぎます。"},
    };
    for (auto& c : cases) {
        data_reader r = reader_of(c.text);
        r.begin_section(section::node_table);
        for (int i = 0; i < c.reads; ++i) r.read_f32(item::pipe_diam);
        try {
            r.read_f32(item::pipe_diam);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const die_error& e) {
            EXPECT_EQ(e.cause(), c.cause);
        }
    }
    // Too large for any number at all, also where a 64-bit number is read.
    data_reader huge = reader_of("1e999\r\n");
    huge.begin_section(section::node_table);
    EXPECT_EQ(test::die_cause([&] { huge.read_f64(item::pipe_diam); }),
              "T.DAT:1: 1 項目目: 節点表の口径（mm） \"1e999\" は大きすぎます。");
    data_reader big = reader_of("40000,1e39\r\n");
    EXPECT_THROW(big.read_i16(), die_error);
    EXPECT_THROW(big.read_f32(), die_error);
}

// The next section's marker read inside a section shows why a field could
// not be read: a row of a known length is short (expected and found, at the
// marker's line), anything else ran into the next section.
TEST(DataReader, TheNextMarkerShowsAShortSection) {
    struct {
        const char* text;
        int record;  // fields of the row; 0: none begun
        int texts;   // text fields read before the numbers
        const char* cause;
    } cases[] = {
        {"1,2,3\r\n*\r\n5\r\n", 4, 0,
         "T.DAT:1: 計算条件 1の項目が足りません。4 項目のところ、3 項目で次の区分になりました。"},
        {"A\r\n*\r\n", 3, 2,
         "T.DAT:1: 計算条件 1の項目が足りません。3 項目のところ、1 項目で次の区分になりました。"},
        // The row runs onto the next section's heading: words, then the marker.
        {"1,2,3\r\n計算条件 その２,注記\r\n\r\n*\r\n", 4, 0,
         "T.DAT:1: 計算条件 1の項目が足りません。4 項目のところ、3 項目で次の区分になりました。"},
        // A word among numbers is a mistyped number, not a short row.
        {"1,2,3\r\nl0\r\n5\r\n*\r\n", 4, 0,
         "T.DAT:2: 1 項目目: 計算条件 1の項目が入るところに \"l0\" "
         "があります。数値として読めません。"},
        // Also when the number stands with a blank before its comma.
        {"1,2,3\r\nl0\r\n5 ,a\r\n*\r\n", 4, 0,
         "T.DAT:2: 1 項目目: 計算条件 1の項目が入るところに \"l0\" "
         "があります。数値として読めません。"},
        // The marker after blanks, and with more on its line.
        {"1,2,3\r\n計算条件\r\n  *,1\r\n", 4, 0,
         "T.DAT:1: 計算条件 1の項目が足りません。4 項目のところ、3 項目で次の区分になりました。"},
        // The marker on the heading's own line, a number after it.
        {"1,2,3\r\n計算条件,*\r\n5\r\n", 4, 0,
         "T.DAT:1: 計算条件 1の項目が足りません。4 項目のところ、3 項目で次の区分になりました。"},
        // A row with only its first field.
        {"1\r\n計算条件\r\n*\r\n", 4, 0,
         "T.DAT:1: 計算条件 1の項目が足りません。4 項目のところ、1 項目で次の区分になりました。"},
        // The heading may take seven lines before the marker, not eight.
        {"1,2,3\r\nA\r\nB\r\nC\r\nD\r\nF\r\nG\r\nH\r\n*\r\n", 4, 0,
         "T.DAT:1: 計算条件 1の項目が足りません。4 項目のところ、3 項目で次の区分になりました。"},
        {"1,2,3\r\nA\r\nB\r\nC\r\nD\r\nF\r\nG\r\nH\r\nI\r\n*\r\n", 4, 0,
         "T.DAT:2: 1 項目目: 計算条件 1の項目が入るところに \"A\" "
         "があります。数値として読めません。"},
        // Words up to the end of the file: no marker, a mistyped number.
        {"1,2,3\r\nA\r\n", 4, 0,
         "T.DAT:2: 1 項目目: 計算条件 1の項目が入るところに \"A\" "
         "があります。数値として読めません。"},
        // Without a row begun, a word is a mistyped number too.
        {"1,2\r\n計算条件\r\n*\r\n", 0, 0,
         "T.DAT:2: 1 項目目: 計算条件 1の項目が入るところに \"計算条件\" "
         "があります。数値として読めません。"},
        // Only a word says the row ran onto a heading: a quoted number too
        // large is too large, whatever follows.
        {"1,2,3\r\n\"1e999\"\r\n*\r\n", 4, 0,
         "T.DAT:2: 1 項目目: 計算条件 1の項目 \"1e999\" は大きすぎます。"},
        // A marker read as a text of the row counts where it stood, not
        // where the reading stopped.
        {"A,*\r\nB\r\n*\r\n", 4, 2,
         "T.DAT:1: 計算条件 1の項目が足りません。4 項目のところ、1 項目で次の区分になりました。"},
        {"*\r\nB,C,D\r\nx\r\n", 12, 4,
         "T.DAT:1: 計算条件 1の途中で次の区分の区切り記号 * になりました。行か項目が足りないか、"
         "項目が多すぎる行があるか、終わりの E がありません。"},
        {"A,B\r\n*\r\n", 0, 2,
         "T.DAT:2: 計算条件 1の途中で次の区分の区切り記号 * になりました。行か項目が足りないか、"
         "項目が多すぎる行があるか、終わりの E がありません。"},
    };
    for (auto& c : cases) {
        data_reader r = reader_of(c.text);
        r.begin_section(section::conditions_1);
        r.begin_record(c.record);
        for (int i = 0; i < c.texts; ++i) r.read_text();
        EXPECT_EQ(test::die_cause([&] {
                      for (;;) r.read_f32();
                  }),
                  c.cause)
            << c.text;
    }
    // A quoted "*" is a text like any other.
    data_reader q = reader_of("1,\"*\",x\r\n");
    q.begin_section(section::conditions_1);
    q.begin_record(3);
    q.read_f32();
    EXPECT_EQ(q.read_text(), "*");
    EXPECT_EQ(test::die_cause([&] { q.read_f32(item::piping); }),
              "T.DAT:1: 3 項目目: 計算条件 1の配管が入るところに \"x\" "
              "があります。数値として読めません。");
}

// A reader opened again reads the new file from its start, and a line
// passed over for its bytes leaves the count of fields as on any new line.
TEST(DataReader, CountsLinesAndFieldsAfresh) {
    data_reader r = reader_of("1,2,3\r\n4,5\r\n");
    EXPECT_EQ(all_fields(r, 4), (std::vector<std::string>{"1", "2", "3", "4"}));
    r.open_bytes("U.DAT", "6,x\r\n");
    EXPECT_EQ(r.line(), 0);  // nothing read yet
    EXPECT_EQ(r.field(), 0);
    EXPECT_EQ(r.read_i32(), 6);
    EXPECT_EQ(test::die_cause([&] { r.read_i32(); }),
              "U.DAT:1: 2 項目目: データファイルの項目が入るところに \"x\" "
              "があります。数値として読めません。");

    r.open_bytes("T.DAT", std::string("1,2\r\n3,\x81\x20\r\n4,x\r\n"));
    EXPECT_EQ(r.scan_text(), "1");
    EXPECT_EQ(r.scan_text(), "2");
    EXPECT_EQ(r.scan_text(), std::nullopt);  // line 2 is no text of the code page
    EXPECT_EQ(r.scan_text(), "4");
    EXPECT_EQ(test::die_cause([&] { r.read_i32(); }),
              "T.DAT:3: 2 項目目: データファイルの項目が入るところに \"x\" "
              "があります。数値として読めません。");
    EXPECT_TRUE(r.at_end());
    EXPECT_EQ(r.scan_text(), std::nullopt);
}

TEST(DataReader, InvalidCp932NamesTheLine) {
    data_reader r;
    r.open_bytes("T.DAT", std::string("1\r\n2,\x81\x20\r\n"));  // 0x81 0x20 is no character
    EXPECT_EQ(r.read_i32(), 1);
    try {
        r.read_i32();
        ADD_FAILURE();
    } catch (const die_error& e) {
        EXPECT_NE(e.cause().find("T.DAT:2:"), std::string::npos) << e.cause();
    }
}

TEST(DataReader, DecodesTheWindowsCodePage) {
    // Characters that the Windows code page maps differently from plain
    // Shift_JIS: the wave dash, the full-width minus, circled digits.
    data_reader r = reader_of("～,－,①,\\\r\n");
    EXPECT_EQ(all_fields(r, 4), (std::vector<std::string>{"～", "－", "①", "\\"}));
}

// A file is UTF-8 when it starts with the byte-order mark, or when it holds
// bytes beyond ASCII and is valid UTF-8 as a whole; otherwise CP932.
TEST(DataReader, ReadsUtf8FilesAsTheirCp932Form) {
    const std::string bom = "\xEF\xBB\xBF";
    struct {
        std::string bytes;
        bool utf8;
        std::vector<std::string> fields;
    } cases[] = {
        {"表題,Ａ１\r\n水理\r\n", true, {"表題", "Ａ１", "水理"}},
        {bom + "表題,Ａ１\r\n水理\r\n", true, {"表題", "Ａ１", "水理"}},
        {bom + "*,1\r\n", true, {"*", "1"}},  // the mark is not part of the first field
        {"*,1\r\n", false, {"*", "1"}},
        {test::to_cp932("表題,Ａ１\r\n水理\r\n"), false, {"表題", "Ａ１", "水理"}},
        // Characters that have no code of their own read as the CP932 file
        // saved from the same text gives them: wave dash, minus sign, yen.
        {"〜,−,¥,～\r\n", true, {"～", "－", "\\", "～"}},
        // Only what stands before the end mark 0x1A counts.
        {"水\x1A\x81\x40", true, {"水"}},
        {test::to_cp932("水") + "\x1A\xE6\xB0\xB4", false, {"水"}},
    };
    for (auto& c : cases) {
        data_reader r;
        r.open_bytes("T.DAT", c.bytes);
        EXPECT_EQ(r.is_utf8(), c.utf8) << c.bytes;
        EXPECT_EQ(all_fields(r, static_cast<int>(c.fields.size())), c.fields) << c.bytes;
        EXPECT_THROW(r.read_text(), die_error) << c.bytes;  // nothing more
    }
}

TEST(DataReader, Utf8ErrorsNameTheLine) {
    struct {
        std::string bytes;
        int reads;  // fields read before the bad line
        const char* cause;
    } cases[] = {
        {"1\r\n表題,😀\r\n", 1,
         "T.DAT:2: 文字 \"😀\" (U+1F600) は報告書の文字コード Shift_JIS（CP932）で書けません。"},
        {"*\r\n€100\r\n", 1,
         "T.DAT:2: 文字 \"€\" (U+20AC) は報告書の文字コード Shift_JIS（CP932）で書けません。"},
        // After the byte-order mark the file is UTF-8 whatever follows.
        {"\xEF\xBB\xBF"
         "1\r\n2\r\n\x81\x40\r\n",
         2,
         "T.DAT:3: この行に UTF-8 として正しくないバイトがあります（ファイルは UTF-8 の BOM "
         "で始まって"
         "います）。"},
        // A byte above F4 starts no UTF-8 character, even before three
        // continuation bytes.
        {"\xEF\xBB\xBF"
         "1\r\n\xF9\x90\x80\x80\r\n",
         1,
         "T.DAT:2: この行に UTF-8 として正しくないバイトがあります（ファイルは UTF-8 の BOM "
         "で始まって"
         "います）。"},
        // Half-width katakana in CP932 can happen to be valid UTF-8 (ﾃｽ is
        // C3 BD, UTF-8 for ý): UTF-8 wins, and ý has no CP932 form.
        {test::to_cp932("ﾃｽ"), 0,
         "T.DAT:1: 文字 \"ý\" (U+00FD) は報告書の文字コード Shift_JIS（CP932）で書けません。"},
    };
    for (auto& c : cases) {
        data_reader r;
        r.open_bytes("T.DAT", c.bytes);
        for (int i = 0; i < c.reads; ++i) r.read_text();
        EXPECT_EQ(test::die_cause([&] { r.read_text(); }), c.cause) << c.bytes;
    }
}

TEST(DataReader, PlainAsciiLinesReadAsTheyStand) {
    // A line of bytes below 0x80 is taken without decoding: the code page
    // maps every such byte to the same character (the backslash and the
    // tilde included).
    std::string ascii;
    for (int c = 0; c < 0x80; ++c) ascii.push_back(static_cast<char>(c));
    EXPECT_EQ(cp932_to_utf8(ascii), std::optional<std::string>(ascii));
    data_reader r;
    r.open_bytes("T.DAT", std::string("A\\B,~x,\t 7\r\n\x82\xa0,\\\r\n"));
    EXPECT_EQ(all_fields(r, 2), (std::vector<std::string>{"A\\B", "~x"}));
    EXPECT_EQ(r.read_i32(), 7);
    EXPECT_EQ(all_fields(r, 2), (std::vector<std::string>{"あ", "\\"}));
}

}  // namespace
}  // namespace kanmo
