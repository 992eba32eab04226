// JSON text between the web page's editor and the core: values read as
// written, numbers that come back as the same float, faults named by place.
#include "document/json_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "data/die_error.h"
#include "test_support.h"

namespace kanmo {
namespace {

TEST(JsonText, ReadsAndWritesBackEveryKindOfValue) {
    const std::string text =
        R"({"a":[1,-2.5,1e3,true,false,null],"名前":"配水池 \"1\"","o":{},"e":[]})";
    const json_value v = parse_json(text);
    ASSERT_EQ(v.k, json_value::kind::object);
    const json_value* a = v.find("a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->items.size(), 6u);
    EXPECT_EQ(a->items[1].num, -2.5);
    EXPECT_EQ(a->items[2].num, 1000);
    EXPECT_TRUE(a->items[3].b);
    EXPECT_EQ(a->items[5].k, json_value::kind::null);
    EXPECT_EQ(v.find("名前")->text, "配水池 \"1\"");
    EXPECT_EQ(v.find("missing"), nullptr);
    // Numbers read from text are written back as they were given.
    EXPECT_EQ(write_json(v), text);
}

TEST(JsonText, EscapesAndSurrogatePairsBecomeUtf8) {
    EXPECT_EQ(parse_json(R"("\u7bc0\u70b9 \ud842\udfb7 \n\t\/")").text, "節点 𠮷 \n\t/");
    // One, two, three and four bytes: ASCII, Latin, kana, beyond the BMP.
    EXPECT_EQ(parse_json(R"("\u0041\u00e9\u3042\ud83d\udca7")").text, "Aéあ💧");
    EXPECT_EQ(parse_json(R"("\u00E9\u00C9")").text, "éÉ");  // upper-case hex digits
    // The last code point of two bytes and the first of three; the edges of
    // the low surrogates and of the upper-case hex digits.
    EXPECT_EQ(parse_json(R"("\u07FF\u0800")").text, "\xDF\xBF\xE0\xA0\x80");
    EXPECT_EQ(parse_json(R"("\ud800\udc00\udbff\udfff")").text, "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF");
    EXPECT_EQ(parse_json(R"("\u00FF\u00AF")").text, "ÿ¯");
    EXPECT_EQ(write_json(json_value::of_string("a\"b\\c\n\x01")), R"("a\"b\\c\n\u0001")");
}

TEST(JsonText, FaultsAreNamedByTheirPlace) {
    struct bad_case {
        const char* text;
        const char* cause;
    };
    const bad_case cases[] = {
        {"", "1 文字目: 値があるはずのところで文書が終わっています"},
        {"{\"a\" 1}", "6 文字目: ':' があるはずです"},
        {"[1,2", "5 文字目: ']' があるはずです"},
        {"[1] x", "5 文字目: 値の後に余分な文字があります"},
        {"\"abc", "文字列が閉じていません"},
        {"[1.2.3]", "値があるはずのところに \"1.2.3\" があります"},
        {"[1O0]", "3 文字目: ']' があるはずです"},
        {"{1:2}", "欄の名前があるはずです"},
        {"\"\\ud800\"", "サロゲートが対になっていません"},
        {"\"\\ud800\\u0041\"", "14 文字目: \\u のサロゲートが対になっていません"},
        {"\"\\u00G9\"", "\\u の後には 16 進の数字が 4 つ要ります"},
        {"\"\\u0g41\"", "\\u の後には 16 進の数字が 4 つ要ります"},
        {"\"\\u0041", "文字列が閉じていません"},  // the escape ends the text
        {"\"\\u004", "\\u の後には 16 進の数字が 4 つ要ります"},
        {"\"\\x\"", "\\x という書き方はありません"},
        {"[1e999]", "値があるはずのところに"},
    };
    for (const auto& c : cases) {
        try {
            parse_json(c.text);
            ADD_FAILURE() << c.text << ": read without a fault";
        } catch (const die_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos)
                << c.text << ": " << e.what();
        }
    }
    // Deep nesting ends with a cause, not with the end of the stack.
    EXPECT_THROW(parse_json(std::string(100000, '[')), die_error);
}

// Lists and objects nest 64 deep, in any mix; one more is refused.
TEST(JsonText, NestsSixtyFourDeep) {
    auto nested = [](int lists, int objects) {
        std::string open, close;
        for (int k = 0; k < lists; ++k) open += "[", close = "]" + close;
        for (int k = 0; k < objects; ++k) open += "{\"a\":", close = "}" + close;
        return open + "1" + close;
    };
    for (const auto& [lists, objects] : {std::pair{64, 0}, {0, 64}, {32, 32}, {1, 63}}) {
        const std::string text = nested(lists, objects);
        json_value v;
        EXPECT_NO_THROW(v = parse_json(text)) << lists << " lists, " << objects << " objects";
        const std::string cause = test::die_cause([&] { parse_json("[" + text + "]"); });
        EXPECT_NE(cause.find("入れ子が深すぎます"), std::string::npos) << lists << " lists";
    }
}

TEST(JsonText, FloatsComeBackAsTheSameFloatInFewDigits) {
    const struct {
        float v;
        const char* text;
    } cases[] = {{0.001f, "0.001"},    {65.0f, "65"},    {-40.0f, "-40"}, {1.8f, "1.8"},
                 {0.1f + 0.2f, "0.3"}, {1e-7f, "1e-07"}, {3e9f, "3e+09"}, {58.9f, "58.9"}};
    for (const auto& c : cases) EXPECT_EQ(json_float_text(c.v), c.text);
    // Every float of a wide sweep reads back to itself.
    for (float v = 1e-6f; v < 1e7f; v *= 1.0173f) {
        for (const float w : {v, -v, v * 3.3333f}) {
            const json_value back = parse_json(json_float_text(w));
            EXPECT_EQ(static_cast<float>(back.num), w) << json_float_text(w);
        }
    }
    // Doubles (the places of the nodes) likewise, in at most 17 digits.
    for (const double v : {0.1, 1.0 / 3, -123456.789, 6.02e23, 1e-300})
        EXPECT_EQ(parse_json(json_double_text(v)).num, v) << json_double_text(v);
    EXPECT_EQ(json_double_text(0.1), "0.1");
}

// Values made in the core (the places of nodes, switches) are written as
// the text that reads back to them, in the fewest digits.
TEST(JsonText, MadeValuesAreWrittenInTheirShortestForm) {
    const struct {
        double v;
        const char* text;
    } cases[] = {{0, "0"},
                 {1, "1"},
                 {-1, "-1"},
                 {20, "2e+01"},
                 {2.5, "2.5"},
                 {0.1, "0.1"},
                 {0.1 + 0.2, "0.30000000000000004"},
                 {1e300, "1e+300"}};
    for (const auto& c : cases) {
        EXPECT_EQ(json_double_text(c.v), c.text);
        EXPECT_EQ(write_json(json_value::of_double(c.v)), c.text);
    }
    EXPECT_EQ(write_json(json_value::of_bool(true)), "true");
    EXPECT_EQ(write_json(json_value::of_bool(false)), "false");
}

// Every blank JSON allows parts values, wherever it stands; the escapes the
// writer does not make are read too; the edges of the surrogates and of the
// two-byte characters.
TEST(JsonText, BlanksEscapesAndTheEdgesOfTheCodePoints) {
    const json_value v = parse_json("\t[\r\n1 ,\t2\r,\n\"x\"]\r\n");
    ASSERT_EQ(v.items.size(), 3u);
    EXPECT_EQ(v.items[1].num, 2);
    EXPECT_EQ(parse_json(R"("\\\b\f\r")").text, "\\\b\f\r");
    EXPECT_EQ(parse_json(R"("\u007F\u0080")").text, "\x7F\xC2\x80");
    EXPECT_EQ(parse_json(R"("\uD7FF\uE000")").text, "\xED\x9F\xBF\xEE\x80\x80");
    EXPECT_EQ(write_json(json_value::of_string("\t\b")), R"("\t\u0008")");
}

// The place and the text of a fault at the edges the first table does not
// reach: the exact message, position included.
TEST(JsonText, FaultsAtTheEdgesGiveTheirPlaceExactly) {
    const struct {
        const char* text;
        const char* cause;
    } cases[] = {
        {"[x]", "エディタの文書の 2 文字目: 思いがけない文字 'x' があります"},
        {"\"a\x01\"", "エディタの文書の 4 文字目: 文字列の中に制御文字があります"},
        {"\"abc\\", "エディタの文書の 6 文字目: 文字列が閉じていません"},
        {R"("\udc00\u0041")", "エディタの文書の 8 文字目: \\u のサロゲートが対になっていません"},
        {R"("\ud800\ue000")", "エディタの文書の 14 文字目: \\u のサロゲートが対になっていません"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::die_cause([&] { parse_json(c.text); }), c.cause) << c.text;
}

// Values made in the core carry their number and the text they are written
// as; one that is not a number (a failed calculation) is written as 0, and a
// whole number beyond a float's exact range as itself.
TEST(JsonText, MadeValuesCarryTheirNumberAndText) {
    const json_value f = json_value::of_float(2.5f);
    EXPECT_EQ(f.num, 2.5);
    EXPECT_EQ(f.text, "2.5");
    const json_value d = json_value::of_double(0.1);
    EXPECT_EQ(d.num, 0.1);
    const json_value i = json_value::of_int(123456789);
    EXPECT_EQ(i.num, 123456789.0);
    EXPECT_EQ(write_json(i), "123456789");
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(json_float_text(inf), "0");
    EXPECT_EQ(json_float_text(-inf), "0");
    EXPECT_EQ(json_float_text(std::numeric_limits<float>::quiet_NaN()), "0");
    EXPECT_EQ(json_double_text(std::numeric_limits<double>::infinity()), "0");
    EXPECT_EQ(json_double_text(std::numeric_limits<double>::quiet_NaN()), "0");
}

}  // namespace
}  // namespace kanmo
