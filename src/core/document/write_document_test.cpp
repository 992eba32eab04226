/*
 * Checks the writer byte for byte against whole files and reads what it writes back through
 * read_document. whole_town builds a document that fills every section, and each test copies it
 * and changes what it needs. The first test compares the UTF-8 and CP932 texts and reads the CP932
 * bytes back to an equal document. The second makes numbers wider than their captions, and the
 * third breaks a long loop walk over lines. The fourth switches to given flows and diameters with
 * no pipe types, then reads its UTF-8 bytes back.
 */
#include "document/write_document.h"

#include <gtest/gtest.h>

#include "document/read_document.h"
#include "output/cp932.h"
#include "test_support.h"

namespace kanmo {
namespace {

// A small town with every section a file can have: two pipe types, designed
// diameters, eleven load cases (more than a line of ten), the node
// attributes and the flows per case, two kinds of miscellaneous water, a
// reducing valve, the node places and the design pressures.  Names with a
// comma are quoted and stand in a caption by their number.
data_document whole_town() {
    data_document d;
    calc_cond& c = d.cond;
    c.n_ptype = 2;
    c.n_diam = 2;
    // A value of 2 is neither 0 nor 1, so sections 3, 4, 16 and 17 are all written.
    c.flow_given = 2;
    // A value of 0 brings in the sizing sections 10 to 13.
    c.diam_given = 0;
    c.diam_design = 1;  // as a run derives it from the diameters designed
    c.diam_floor = 50;
    c.diam_min = 75;
    c.show_progress = 0;
    c.print_opt = 2;
    c.stmt_opt = 1;
    c.echo_input = 0;
    c.piping = 0;
    c.rep_to_file = 1;
    c.conv_tol = 0.01f;
    c.hwl = 65;
    c.lwl = 62.5f;
    // Eleven cases is one more than fits on a line, so the per-case sizing rows wrap. This count
    // matches the eleven names built below.
    c.n_case = 11;
    c.n_misc = 2;
    c.n_press = 1;
    // The fields are unit_supply, peak_ratio and n_pop, which section 3 prints as 250, 1.8 and 2.
    // n_pop matches the two population rows.
    d.dom = {250, 1.8f, 2};
    d.population = {{1000, 2.5f}, {5000, 1.8f}};
    d.title = "試験町 ";  // a blank at the end only: quoted
    // 火災,2 has a comma, so it is quoted in section 5 and replaced by ケース3 in every case caption.
    // The loop adds 火災3 to 火災10, for eleven names in all.
    d.case_names = {"平常時", "火災1", "火災,2"};
    for (int k = 3; k <= 10; ++k) d.case_names.push_back("火災" + std::to_string(k));
    // VP,HI is quoted in section 6 and is captioned 管種2 over its prices.
    d.pipe_types = {{"DIP", 0, 100}, {"VP,HI", 100, 1000}};
    // Each diameter has three prices: one with no pipe type, then one per type in pipe_types
    // order.
    d.diameters = {{75, {25000, 20000, 35000}}, {100, {30000, 25000, 40000}}};
    // lo and hi hold one bound per standard diameter.
    d.sizing.lo = {0, 85};
    d.sizing.hi = {85, 1000};
    // Each case gets one provisional diameter and gradient: 150 and 5 for the first case, 100 and
    // 10 for the other ten.
    for (int k = 0; k < 11; ++k) {
        d.sizing.prov_diam.push_back(k == 0 ? 150 : 100);
        d.sizing.prov_grad.push_back(k == 0 ? 5 : 10);
    }
    // Each row holds the name, three successors, three diameters, three lengths, three types, then
    // in and out. 交差点北口 sets the ten-column width of the name and first-successor columns.
    d.nodes = {
        {"1", {"交差点北口", "", ""}, {200, 0, 0}, {850, 0, 0}, {2, 0, 0}, 0, 1},
        {"交差点北口", {"B", "C", ""}, {1, 1, 0}, {320, 280, 0}, {0, 1, 0}, 1, 2},
        {"B", {"D", "", ""}, {1, 0, 0}, {330, 0, 0}, {}, 1, 1},
        {"C", {"D", "", ""}, {1, 0, 0}, {290, 0, 0}, {}, 1, 1},
        {"D", {"", "", ""}, {}, {}, {}, 2, 0},
    };
    // An open route from 1, and a closed loop that starts and ends at 交差点北口.
    d.loops = {{"1", "交差点北口"}, {"交差点北口", "B", "D", "C", "交差点北口"}};
    d.attributes = {{"1", 0, 0, 0, 70, 0},
                    {"交差点北口", 300, 350, 0, 32.5f, 0},
                    {"B", 450, 500, 0, 30, 0},
                    {"C", 380, 400, 1440, 28.4f, 2},
                    {"D", 520, 600, 0, 26.8f, 0}};
    // The case flows are built before the rename below, so they keep the plain name B. Every case
    // has 1.5 at D and 0 elsewhere.
    for (const node_attribute_row& a : d.attributes)
        d.case_flows.push_back({a.name, a.gh, std::vector<float>(11, a.name == "D" ? 1.5f : 0)});
    d.attributes[2].name = "\tB";  // the row's own label, a tab in front only: quoted
    d.misc_categories = {{"事業所", 100}, {"店舗,飲食", 20}};
    // These rows are built after the rename, so the third row's name is \tB and the test for B
    // never matches. Only C gets a count: 12 of the second kind.
    for (const node_attribute_row& a : d.attributes)
        d.misc_counts.push_back({a.name, {a.name == "B" ? 80.0f : 0, a.name == "C" ? 12.0f : 0}});
    // A negative head, which the section 20 heading marks as a reducing valve.
    d.pressure_points = {{"D", -20}};
    d.has_coordinates = true;
    d.coordinates = {{"1", {0, 0}},
                     {"交差点北口", {850, 0}},
                     {"B", {850, 330}},
                     {"C", {1130, 0}},
                     {"D", {1130, 330.5}}};
    // Minimum heads for cases 1 and 2, and two exempt nodes, fill both design pressure blocks.
    d.pressure.min_head = {{1, 15}, {2, 10}};
    d.pressure.exempt = {"1", "交差点北口"};
    return d;
}

// The whole file, line by line: every heading, caption, marker and row;
// names to the left of their columns, numbers and their captions to the
// right; quoted names; a table of eleven values going on on a second line,
// with captions only over the first ten.
TEST(WriteDocument, TheWholeFileOfATownWithEverySection) {
    const data_document d = whole_town();
    // In this layout, 節点 and the short names are padded to the ten columns of 交差点北口. Each number
    // sits under the last character of its caption, as 2 does under 管種数. In sections 12 and 13 the
    // eleventh value wraps to a line of its own, padded to six columns, the width of 平常時.
    const std::string expected =
        "管路網水理計算データファイル\r\n"
        "各区分の見出しと列名は区切りの * の前にあり、計算では読み飛ばされる。\r\n"
        "\r\n"
        "【1】計算条件 1\r\n"
        "管種数, 口径数, 流量区分, 口径区分, 検討口径(mm), 最小口径(mm), 経過表示, 印刷区分, 調書, "
        "チェック, 配管, 結果出力\r\n"
        "*\r\n"
        "     2,      2,        2,        0,           50,           75,        0,        2,    1, "
        "       0,    0,        1\r\n"
        "\r\n"
        "【2】計算条件 2\r\n"
        "収束精度(m), HWL(m), LWL(m), ケース数, 雑給水種別数, 加減圧点数\r\n"
        "*\r\n"
        "       0.01,     65,   62.5,       11,            2,          1\r\n"
        "\r\n"
        "【3】家庭用水量\r\n"
        "1人1日給水量(L), 時間係数, 人口表の行数\r\n"
        "*\r\n"
        "            250,      1.8,            2\r\n"
        "\r\n"
        "【4】人口別時間係数　人口の小さい順\r\n"
        "人口(人), 時間係数\r\n"
        "*\r\n"
        "    1000,      2.5\r\n"
        "    5000,      1.8\r\n"
        "\r\n"
        "【5】表題・ケース名　表題、ケース1（平常時）、ケース2以降（火災時）\r\n"
        "*\r\n"
        "\"試験町 \"\r\n"
        "平常時\r\n"
        "火災1\r\n"
        "\"火災,2\"\r\n"
        "火災3\r\n"
        "火災4\r\n"
        "火災5\r\n"
        "火災6\r\n"
        "火災7\r\n"
        "火災8\r\n"
        "火災9\r\n"
        "火災10\r\n"
        "\r\n"
        "【6】管種名\r\n"
        "*\r\n"
        "DIP, \"VP,HI\"\r\n"
        "\r\n"
        "【7】管種の最小口径　(mm)　この値を含む\r\n"
        "*\r\n"
        "0, 100\r\n"
        "\r\n"
        "【8】管種の最大口径　(mm)　この値を含まない\r\n"
        "*\r\n"
        "100, 1000\r\n"
        "\r\n"
        "【9】標準口径・単価　口径(mm)　単価(円/m)\r\n"
        "口径, 管種なし,   DIP, 管種2\r\n"
        "*\r\n"
        "  75,    25000, 20000, 35000\r\n"
        " 100,    30000, 25000, 40000\r\n"
        "\r\n"
        "【10】口径範囲の下限　(mm)　この値を含む　標準口径の順\r\n"
        "*\r\n"
        "0, 85\r\n"
        "\r\n"
        "【11】口径範囲の上限　(mm)　この値を含まない　標準口径の順\r\n"
        "*\r\n"
        "85, 1000\r\n"
        "\r\n"
        "【12】仮口径　(mm)　ケースの順\r\n"
        "平常時, 火災1, ケース3, 火災3, 火災4, 火災5, 火災6, 火災7, 火災8, 火災9\r\n"
        "*\r\n"
        "   150,   100,     100,   100,   100,   100,   100,   100,   100,   100\r\n"
        "   100\r\n"
        "\r\n"
        "【13】仮動水勾配　(‰)　ケースの順\r\n"
        "平常時, 火災1, ケース3, 火災3, 火災4, 火災5, 火災6, 火災7, 火災8, 火災9\r\n"
        "*\r\n"
        "     5,    10,      10,    10,    10,    10,    10,    10,    10,    10\r\n"
        "    10\r\n"
        "\r\n"
        "【14】節点表　口径 1=計算で決める　管種 0=口径で決める　最後は E の行\r\n"
        "節点      , 後続点1   , 後続点2, 後続点3, 口径1, 口径2, 口径3, 距離1, 距離2, 距離3, "
        "管種1, 管種2, 管種3, 入, 出\r\n"
        "*\r\n"
        "1         , 交差点北口,        ,        ,   200,     0,     0,   850,     0,     0,     "
        "2,     0,     0,  0,  1\r\n"
        "交差点北口, B         , C      ,        ,     1,     1,     0,   320,   280,     0,     "
        "0,     1,     0,  1,  2\r\n"
        "B         , D         ,        ,        ,     1,     0,     0,   330,     0,     0,     "
        "0,     0,     0,  1,  1\r\n"
        "C         , D         ,        ,        ,     1,     0,     0,   290,     0,     0,     "
        "0,     0,     0,  1,  1\r\n"
        "D         ,           ,        ,        ,     0,     0,     0,     0,     0,     0,     "
        "0,     0,     0,  2,  0\r\n"
        "E         ,           ,        ,        ,     0,     0,     0,     0,     0,     0,     "
        "0,     0,     0,  0,  0\r\n"
        "\r\n"
        "【15】管網　閉じた管網と開いた路線を節点名でたどる　空行で区切る　最後は E\r\n"
        "*\r\n"
        "1,          交差点北口\r\n"
        "\r\n"
        "交差点北口, B,          D,          C,          交差点北口\r\n"
        "E\r\n"
        "\r\n"
        "【16】節点属性　節点表の順\r\n"
        "節点      , 現在人口, 将来人口, 消火栓水量(m3/日), 地盤高(m), 消火ケース\r\n"
        "*\r\n"
        "1         ,        0,        0,                 0,        70,          0\r\n"
        "交差点北口,      300,      350,                 0,      32.5,          0\r\n"
        "\"\tB\"      ,      450,      500,                 0,        30,          0\r\n"
        "C         ,      380,      400,              1440,      28.4,          2\r\n"
        "D         ,      520,      600,                 0,      26.8,          0\r\n"
        "\r\n"
        "【17】ケース別流量　(L/s)　節点表の順\r\n"
        "節点      , 地盤高(m), 平常時, 火災1, ケース3, 火災3, 火災4, 火災5, 火災6, 火災7, 火災8, "
        "火災9, 火災10\r\n"
        "*\r\n"
        "1         ,        70,      0,     0,       0,     0,     0,     0,     0,     0,     0,  "
        "   0,      0\r\n"
        "交差点北口,      32.5,      0,     0,       0,     0,     0,     0,     0,     0,     0,  "
        "   0,      0\r\n"
        "B         ,        30,      0,     0,       0,     0,     0,     0,     0,     0,     0,  "
        "   0,      0\r\n"
        "C         ,      28.4,      0,     0,       0,     0,     0,     0,     0,     0,     0,  "
        "   0,      0\r\n"
        "D         ,      26.8,    1.5,   1.5,     1.5,   1.5,   1.5,   1.5,   1.5,   1.5,   1.5,  "
        " 1.5,    1.5\r\n"
        "\r\n"
        "【18】雑給水の種別\r\n"
        "名称       , 単位水量(L/日)\r\n"
        "*\r\n"
        "事業所     ,            100\r\n"
        "\"店舗,飲食\",             20\r\n"
        "\r\n"
        "【19】雑給水の数　節点表の順\r\n"
        "節点      , 事業所, 種別2\r\n"
        "*\r\n"
        "1         ,      0,     0\r\n"
        "交差点北口,      0,     0\r\n"
        "\"\tB\"      ,      0,     0\r\n"
        "C         ,      0,    12\r\n"
        "D         ,      0,     0\r\n"
        "\r\n"
        "【20】加減圧点　正=ブースターポンプ　負=減圧弁\r\n"
        "節点, 加減圧(m)\r\n"
        "*\r\n"
        "D   ,       -20\r\n"
        "\r\n"
        "【節点座標】節点の位置(m)　最後は E\r\n"
        "節点      , x(m),  y(m)\r\n"
        "*節点座標\r\n"
        "1         ,    0,     0\r\n"
        "交差点北口,  850,     0\r\n"
        "B         ,  850,   330\r\n"
        "C         , 1130,     0\r\n"
        "D         , 1130, 330.5\r\n"
        "E\r\n"
        "\r\n"
        "【設計水圧】ケースごとの最小有効水頭(m)　最後は E\r\n"
        "ケース, 最小有効水頭(m)\r\n"
        "*設計水圧\r\n"
        "1     ,              15\r\n"
        "2     ,              10\r\n"
        "E\r\n"
        "\r\n"
        "【設計水圧対象外】水圧を確かめない節点　最後は E\r\n"
        "節点\r\n"
        "*設計水圧対象外\r\n"
        "1\r\n"
        "交差点北口\r\n"
        "E\r\n";
    const std::string out = write_document(d, document_encoding::utf8);
    // The UTF-8 form starts with the three byte-order mark bytes, and the rest is the text itself.
    ASSERT_EQ(out.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(out.substr(3), expected);
    // The same text in CP932, and read back to the same document.
    const std::string cp932 = write_document(d, document_encoding::cp932);
    EXPECT_EQ(cp932_to_utf8(cp932), expected);
    EXPECT_EQ(read_document("T.DAT", cp932), d);
}

// Numbers wider than their captions: the captions of numbers stand right,
// over the numbers' last digits, those of names left; "E" and the case
// numbers of the design pressures stand left as names do.
TEST(WriteDocument, CaptionsOfNumbersStandRightOverWiderNumbers) {
    // Every value changed below is wider than its caption, so the captions take the padding and
    // stay right-aligned over their numbers.
    data_document d = whole_town();
    calc_cond& c = d.cond;
    c.n_ptype = 1;  // one pipe type is still a typed table
    d.pipe_types.resize(1);
    // Two prices per diameter now: the no-type price and the one remaining type.
    for (standard_diameter& sd : d.diameters) sd.price.resize(2);
    c.flow_given = 123456789;  // neither 0 nor 1: both tables
    c.diam_given = -12345678;  // not 0: no sizing tables
    c.diam_design = 0;
    // The sizing lists are emptied, as no written section holds them now.
    d.sizing = {};
    // Small negative values test the text of floats. The expected lines write them in plain
    // decimals with no exponent.
    c.diam_floor = -0.0012345678f;
    c.diam_min = -0.00012345678f;
    c.show_progress = -123456789;
    c.print_opt = 123456789;
    c.stmt_opt = 12345;
    c.echo_input = 123456789;
    c.piping = 12345;
    c.conv_tol = -0.000012345678f;
    c.hwl = 1234567;
    c.lwl = -123456;
    d.dom.peak_ratio = -0.00012345678f;
    d.population[0] = {-12345678, -0.00012345678f};
    d.diameters[0] = {-0.0012345678f, {-0.0012345678f, -0.0012345678f}};
    node_table_row& r = d.nodes[1];
    r.diam = {1234567, 1234567, 1234567};
    r.len = {1234567, 1234567, 1234567};
    r.type = {1234567, 1234567, 1234567};
    r.in = -1.5f;
    r.out = -2.5f;
    // In the expected text, 1.234567e18f is written out as 1234566977477935104 and -1e9f as
    // -1000000000.
    d.attributes[0] = {"1", -12345678, -12345678, 1.234567e18f, -1e9f, -1e9f};
    d.case_flows[0].gh = -1e9f;
    d.case_flows[0].flow[0] = -1e9f;
    d.misc_categories[0].unit = 1.234567e18f;
    d.misc_counts[0].count = {-12345678, -12345678};
    d.pressure_points[0].head = -1e9f;
    d.coordinates[0].at = {-123456789, -123456789};
    d.pressure.min_head[0].second = -1.2345678e-10f;
    // Section 2's captions get leading blanks; for example, 収束精度(m) is eleven columns and sits
    // right-aligned over the fifteen columns of -0.000012345678. Sections 10 to 13 are gone, and
    // the design pressure case numbers still stand left.
    const std::string expected =
        "管路網水理計算データファイル\r\n"
        "各区分の見出しと列名は区切りの * の前にあり、計算では読み飛ばされる。\r\n"
        "\r\n"
        "【1】計算条件 1\r\n"
        "管種数, 口径数,  流量区分,  口径区分,  検討口径(mm),   最小口径(mm),   経過表示,  "
        "印刷区分,  調書,  チェック,  配管, 結果出力\r\n"
        "*\r\n"
        "     1,      2, 123456789, -12345678, -0.0012345678, -0.00012345678, -123456789, "
        "123456789, 12345, 123456789, 12345,        1\r\n"
        "\r\n"
        "【2】計算条件 2\r\n"
        "    収束精度(m),  HWL(m),  LWL(m), ケース数, 雑給水種別数, 加減圧点数\r\n"
        "*\r\n"
        "-0.000012345678, 1234567, -123456,       11,            2,          1\r\n"
        "\r\n"
        "【3】家庭用水量\r\n"
        "1人1日給水量(L),       時間係数, 人口表の行数\r\n"
        "*\r\n"
        "            250, -0.00012345678,            2\r\n"
        "\r\n"
        "【4】人口別時間係数　人口の小さい順\r\n"
        " 人口(人),       時間係数\r\n"
        "*\r\n"
        "-12345678, -0.00012345678\r\n"
        "     5000,            1.8\r\n"
        "\r\n"
        "【5】表題・ケース名　表題、ケース1（平常時）、ケース2以降（火災時）\r\n"
        "*\r\n"
        "\"試験町 \"\r\n"
        "平常時\r\n"
        "火災1\r\n"
        "\"火災,2\"\r\n"
        "火災3\r\n"
        "火災4\r\n"
        "火災5\r\n"
        "火災6\r\n"
        "火災7\r\n"
        "火災8\r\n"
        "火災9\r\n"
        "火災10\r\n"
        "\r\n"
        "【6】管種名\r\n"
        "*\r\n"
        "DIP\r\n"
        "\r\n"
        "【7】管種の最小口径　(mm)　この値を含む\r\n"
        "*\r\n"
        "0\r\n"
        "\r\n"
        "【8】管種の最大口径　(mm)　この値を含まない\r\n"
        "*\r\n"
        "100\r\n"
        "\r\n"
        "【9】標準口径・単価　口径(mm)　単価(円/m)\r\n"
        "         口径,      管種なし,           DIP\r\n"
        "*\r\n"
        "-0.0012345678, -0.0012345678, -0.0012345678\r\n"
        "          100,         30000,         25000\r\n"
        "\r\n"
        "【14】節点表　口径 1=計算で決める　管種 0=口径で決める　最後は E の行\r\n"
        "節点      , 後続点1   , 後続点2, 後続点3,   口径1,   口径2,   口径3,   距離1,   距離2,   "
        "距離3,   管種1,   管種2,   管種3,   入,   出\r\n"
        "*\r\n"
        "1         , 交差点北口,        ,        ,     200,       0,       0,     850,       0,    "
        "   0,       2,       0,       0,    0,    1\r\n"
        "交差点北口, B         , C      ,        , 1234567, 1234567, 1234567, 1234567, 1234567, "
        "1234567, 1234567, 1234567, 1234567, -1.5, -2.5\r\n"
        "B         , D         ,        ,        ,       1,       0,       0,     330,       0,    "
        "   0,       0,       0,       0,    1,    1\r\n"
        "C         , D         ,        ,        ,       1,       0,       0,     290,       0,    "
        "   0,       0,       0,       0,    1,    1\r\n"
        "D         ,           ,        ,        ,       0,       0,       0,       0,       0,    "
        "   0,       0,       0,       0,    2,    0\r\n"
        "E         ,           ,        ,        ,       0,       0,       0,       0,       0,    "
        "   0,       0,       0,       0,    0,    0\r\n"
        "\r\n"
        "【15】管網　閉じた管網と開いた路線を節点名でたどる　空行で区切る　最後は E\r\n"
        "*\r\n"
        "1,          交差点北口\r\n"
        "\r\n"
        "交差点北口, B,          D,          C,          交差点北口\r\n"
        "E\r\n"
        "\r\n"
        "【16】節点属性　節点表の順\r\n"
        "節点      ,  現在人口,  将来人口,   消火栓水量(m3/日),   地盤高(m),  消火ケース\r\n"
        "*\r\n"
        "1         , -12345678, -12345678, 1234566977477935104, -1000000000, -1000000000\r\n"
        "交差点北口,       300,       350,                   0,        32.5,           0\r\n"
        "\"\tB\"      ,       450,       500,                   0,          30,           0\r\n"
        "C         ,       380,       400,                1440,        28.4,           2\r\n"
        "D         ,       520,       600,                   0,        26.8,           0\r\n"
        "\r\n"
        "【17】ケース別流量　(L/s)　節点表の順\r\n"
        "節点      ,   地盤高(m),      平常時, 火災1, ケース3, 火災3, 火災4, 火災5, 火災6, 火災7, "
        "火災8, 火災9, 火災10\r\n"
        "*\r\n"
        "1         , -1000000000, -1000000000,     0,       0,     0,     0,     0,     0,     0,  "
        "   0,     0,      0\r\n"
        "交差点北口,        32.5,           0,     0,       0,     0,     0,     0,     0,     0,  "
        "   0,     0,      0\r\n"
        "B         ,          30,           0,     0,       0,     0,     0,     0,     0,     0,  "
        "   0,     0,      0\r\n"
        "C         ,        28.4,           0,     0,       0,     0,     0,     0,     0,     0,  "
        "   0,     0,      0\r\n"
        "D         ,        26.8,         1.5,   1.5,     1.5,   1.5,   1.5,   1.5,   1.5,   1.5,  "
        " 1.5,   1.5,    1.5\r\n"
        "\r\n"
        "【18】雑給水の種別\r\n"
        "名称       ,      単位水量(L/日)\r\n"
        "*\r\n"
        "事業所     , 1234566977477935104\r\n"
        "\"店舗,飲食\",                  20\r\n"
        "\r\n"
        "【19】雑給水の数　節点表の順\r\n"
        "節点      ,    事業所,     種別2\r\n"
        "*\r\n"
        "1         , -12345678, -12345678\r\n"
        "交差点北口,         0,         0\r\n"
        "\"\tB\"      ,         0,         0\r\n"
        "C         ,         0,        12\r\n"
        "D         ,         0,         0\r\n"
        "\r\n"
        "【20】加減圧点　正=ブースターポンプ　負=減圧弁\r\n"
        "節点,   加減圧(m)\r\n"
        "*\r\n"
        "D   , -1000000000\r\n"
        "\r\n"
        "【節点座標】節点の位置(m)　最後は E\r\n"
        "節点      ,       x(m),       y(m)\r\n"
        "*節点座標\r\n"
        "1         , -123456789, -123456789\r\n"
        "交差点北口,        850,          0\r\n"
        "B         ,        850,        330\r\n"
        "C         ,       1130,          0\r\n"
        "D         ,       1130,      330.5\r\n"
        "E\r\n"
        "\r\n"
        "【設計水圧】ケースごとの最小有効水頭(m)　最後は E\r\n"
        "ケース,      最小有効水頭(m)\r\n"
        "*設計水圧\r\n"
        "1     , -0.00000000012345679\r\n"
        "2     ,                   10\r\n"
        "E\r\n"
        "\r\n"
        "【設計水圧対象外】水圧を確かめない節点　最後は E\r\n"
        "節点\r\n"
        "*設計水圧対象外\r\n"
        "1\r\n"
        "交差点北口\r\n"
        "E\r\n";
    // Only the text after the byte-order mark is compared, and this document is not read back.
    EXPECT_EQ(write_document(d, document_encoding::utf8).substr(3), expected);
}

// A walk of more than ten names goes on on the next line, ten names a line,
// each name's comma followed by blanks up to the widest name.
TEST(WriteDocument, ALongWalkOfTheLoopListTakesTenNamesALine) {
    data_document d = whole_town();
    loop_walk w;
    // The names are 1 to 21; the two-digit names 10 to 21 make every name slot two columns wide.
    for (int k = 1; k <= 21; ++k) w.push_back(std::to_string(k));
    // The short second walk shares that width, because width is taken over all walks. So 1 is
    // followed by a comma and two blanks.
    d.loops = {w, {"1", "2"}};
    const std::string text = write_document(d, document_encoding::utf8);
    // The search covers the loop section from its marker to E, including the blank line between
    // the walks.
    EXPECT_NE(text.find("\r\n*\r\n"
                        "1,  2,  3,  4,  5,  6,  7,  8,  9,  10\r\n"
                        "11, 12, 13, 14, 15, 16, 17, 18, 19, 20\r\n"
                        "21\r\n"
                        "\r\n"
                        "1,  2\r\n"
                        "E\r\n"),
              std::string::npos)
        << text;
}

// The same town with its flows and diameters given, no pipe types, one load
// case and no optional blocks: only the sections such a file has, the node
// table without its type columns, and a node name with a comma quoted in
// every table.
TEST(WriteDocument, TheWholeFileOfATownOfGivenFlowsWithoutPipeTypes) {
    data_document d = whole_town();
    calc_cond& c = d.cond;
    // With no pipe types, sections 6 to 8 and the type columns of the node table are gone.
    c.n_ptype = 0;
    // With flows given, sections 3, 4, 16, 18 and 19 are left out while section 17 stays. n_misc
    // still shows 2 in section 2.
    c.flow_given = 1;
    // A nonzero diam_given drops sections 10 to 13.
    c.diam_given = 1;
    c.diam_design = 0;
    c.n_case = 1;
    // With n_press at 0, section 20 is not written.
    c.n_press = 0;
    d.dom = {};
    d.population.clear();
    // With a single case, only 平常時 remains in section 5 and as the one flow caption.
    d.case_names.resize(1);
    d.pipe_types.clear();
    // One price per diameter: the no-type column only.
    for (standard_diameter& sd : d.diameters) sd.price.resize(1);
    d.sizing = {};
    // C is renamed C,1 wherever it appears, so the file quotes it in the node, loop and flow
    // tables.
    auto rename = [](std::string& s) {
        if (s == "C") s = "C,1";
    };
    for (node_table_row& r : d.nodes) {
        rename(r.name);
        for (std::string& n : r.succ) rename(n);
        // The type values are cleared, as the file written has no type columns.
        r.type = {};
    }
    for (loop_walk& w : d.loops)
        for (std::string& n : w) rename(n);
    d.attributes.clear();
    d.misc_categories.clear();
    d.misc_counts.clear();
    for (case_flow_row& f : d.case_flows) {
        rename(f.name);
        f.flow.resize(1);
    }
    d.pressure_points.clear();
    // With no coordinates and an empty pressure, both optional blocks are left out, and the file
    // ends with section 17.
    d.has_coordinates = false;
    d.coordinates.clear();
    d.pressure = {};
    // "C,1" is five columns, so in the loop walk it is followed by a comma and six blanks to reach
    // the ten columns of 交差点北口.
    const std::string expected =
        "管路網水理計算データファイル\r\n"
        "各区分の見出しと列名は区切りの * の前にあり、計算では読み飛ばされる。\r\n"
        "\r\n"
        "【1】計算条件 1\r\n"
        "管種数, 口径数, 流量区分, 口径区分, 検討口径(mm), 最小口径(mm), 経過表示, 印刷区分, 調書, "
        "チェック, 配管, 結果出力\r\n"
        "*\r\n"
        "     0,      2,        1,        1,           50,           75,        0,        2,    1, "
        "       0,    0,        1\r\n"
        "\r\n"
        "【2】計算条件 2\r\n"
        "収束精度(m), HWL(m), LWL(m), ケース数, 雑給水種別数, 加減圧点数\r\n"
        "*\r\n"
        "       0.01,     65,   62.5,        1,            2,          0\r\n"
        "\r\n"
        "【5】表題・ケース名　表題、ケース1（平常時）、ケース2以降（火災時）\r\n"
        "*\r\n"
        "\"試験町 \"\r\n"
        "平常時\r\n"
        "\r\n"
        "【9】標準口径・単価　口径(mm)　単価(円/m)\r\n"
        "口径, 管種なし\r\n"
        "*\r\n"
        "  75,    25000\r\n"
        " 100,    30000\r\n"
        "\r\n"
        "【14】節点表　口径 1=計算で決める　最後は E の行\r\n"
        "節点      , 後続点1   , 後続点2, 後続点3, 口径1, 口径2, 口径3, 距離1, 距離2, 距離3, 入, "
        "出\r\n"
        "*\r\n"
        "1         , 交差点北口,        ,        ,   200,     0,     0,   850,     0,     0,  0,  "
        "1\r\n"
        "交差点北口, B         , \"C,1\"  ,        ,     1,     1,     0,   320,   280,     0,  1, "
        " 2\r\n"
        "B         , D         ,        ,        ,     1,     0,     0,   330,     0,     0,  1,  "
        "1\r\n"
        "\"C,1\"     , D         ,        ,        ,     1,     0,     0,   290,     0,     0,  1, "
        " 1\r\n"
        "D         ,           ,        ,        ,     0,     0,     0,     0,     0,     0,  2,  "
        "0\r\n"
        "E         ,           ,        ,        ,     0,     0,     0,     0,     0,     0,  0,  "
        "0\r\n"
        "\r\n"
        "【15】管網　閉じた管網と開いた路線を節点名でたどる　空行で区切る　最後は E\r\n"
        "*\r\n"
        "1,          交差点北口\r\n"
        "\r\n"
        "交差点北口, B,          D,          \"C,1\",      交差点北口\r\n"
        "E\r\n"
        "\r\n"
        "【17】ケース別流量　(L/s)　節点表の順\r\n"
        "節点      , 地盤高(m), 平常時\r\n"
        "*\r\n"
        "1         ,        70,      0\r\n"
        "交差点北口,      32.5,      0\r\n"
        "B         ,        30,      0\r\n"
        "\"C,1\"     ,      28.4,      0\r\n"
        "D         ,      26.8,    1.5\r\n";
    const std::string out = write_document(d, document_encoding::utf8);
    EXPECT_EQ(out.substr(3), expected);
    // The UTF-8 bytes, byte-order mark included, are read back to an equal document.
    EXPECT_EQ(read_document("T.DAT", out), d);
}

}  // namespace
}  // namespace kanmo
