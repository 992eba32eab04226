#include "input/data_reader.h"

#include <gtest/gtest.h>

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
        {"1,2\r\n3,1O0\r\n", 3, "T.DAT:2: field 2: expected a number, found \"1O0\""},
        {"1 2\r\n", 0, "T.DAT:1: field 1: expected a number, found \"1 2\""},
        {"abc\r\n", 0, "T.DAT:1: field 1: expected a number, found \"abc\""},
        {"1e999\r\n", 0, "T.DAT:1: field 1: expected a number within range, found \"1e999\""},
        {"1\r\n", 1, "T.DAT:2: field 1: the data file ended where a number was expected"},
    };
    for (auto& c : cases) {
        data_reader r = reader_of(c.text);
        for (int i = 0; i < c.reads; ++i) r.read_f32();
        try {
            r.read_f32();
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const die_error& e) {
            EXPECT_EQ(e.cause(), c.cause);
        }
    }
    data_reader big = reader_of("40000,1e39\r\n");
    EXPECT_THROW(big.read_i16(), die_error);
    EXPECT_THROW(big.read_f32(), die_error);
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
         "T.DAT:2: the character \"😀\" (U+1F600) cannot be written in the Japanese code page "
         "(CP932) of the report"},
        {"*\r\n€100\r\n", 1,
         "T.DAT:2: the character \"€\" (U+20AC) cannot be written in the Japanese code page "
         "(CP932) of the report"},
        // After the byte-order mark the file is UTF-8 whatever follows.
        {"\xEF\xBB\xBF"
         "1\r\n2\r\n\x81\x40\r\n",
         2,
         "T.DAT:3: the line holds bytes that are not valid UTF-8 (the file starts with the UTF-8 "
         "byte-order mark)"},
        // A byte above F4 starts no UTF-8 character, even before three
        // continuation bytes.
        {"\xEF\xBB\xBF"
         "1\r\n\xF9\x90\x80\x80\r\n",
         1,
         "T.DAT:2: the line holds bytes that are not valid UTF-8 (the file starts with the UTF-8 "
         "byte-order mark)"},
        // Half-width katakana in CP932 can happen to be valid UTF-8 (ﾃｽ is
        // C3 BD, UTF-8 for ý): UTF-8 wins, and ý has no CP932 form.
        {test::to_cp932("ﾃｽ"), 0,
         "T.DAT:1: the character \"ý\" (U+00FD) cannot be written in the Japanese code page "
         "(CP932) of the report"},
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
