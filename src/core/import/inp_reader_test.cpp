// The EPANET file reader on its own: the options and sections it reads or
// notes as left out, the blanks between fields, and the causes of lines it
// cannot read.
#include "import/inp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/die_error.h"
#include "test_support.h"

namespace kanmo {
namespace {

// A reservoir R and a junction J (elevation 5, demand 1) joined by one pipe,
// with `extra` after them.
std::string small_net(const std::string& extra) {
    return "[RESERVOIRS]\n R 80\n[JUNCTIONS]\n J 5 1\n[PIPES]\n P R J 100 200 110\n" + extra;
}

std::string left_out_text(const inp_network& n) {
    std::string s;
    for (const std::string& w : n.left_out) s += w + "\n";
    return s;
}

bool notes(const inp_network& n, const std::string& part) {
    return left_out_text(n).find(part) != std::string::npos;
}

TEST(InpReader, OptionsAreReadIntoTheNetwork) {
    const inp_network n =
        read_inp(small_net("[OPTIONS]\n Headloss d-w\n Specific Gravity 0.9\n"
                           "[PUMPS]\n PU J R HEAD C1 SPEED 1.2\n[CURVES]\n C1 10 20\n"));
    EXPECT_EQ(n.headloss, "D-W");
    EXPECT_DOUBLE_EQ(n.specific_gravity, 0.9);
    ASSERT_EQ(n.pumps.size(), 1u);
    EXPECT_DOUBLE_EQ(n.pumps[0].speed, 1.2);
    EXPECT_EQ(n.pumps[0].head_curve, "C1");
}

// A tank's levels, the pressure unit, a pump given by its power and one with
// a pattern, and each item's comment and line.
TEST(InpReader, TanksPumpsAndThePressureUnitKeepWhatTheFileSays) {
    const inp_network n =
        read_inp(small_net("[TANKS]\n T 10 2 1 5 20 ;upper tank\n"
                           "[PUMPS]\n PU J T POWER 7.5\n PV T J HEAD C1 PATTERN P1\n"
                           "[OPTIONS]\n Pressure kPa\n"));
    ASSERT_EQ(n.sources.size(), 2u);
    const inp_source& t = n.sources[1];
    EXPECT_TRUE(t.tank);
    EXPECT_EQ(t.id, "T");
    EXPECT_DOUBLE_EQ(t.head, 10);
    EXPECT_DOUBLE_EQ(t.init, 2);
    EXPECT_DOUBLE_EQ(t.min, 1);
    EXPECT_DOUBLE_EQ(t.max, 5);
    EXPECT_EQ(t.comment, "upper tank");
    EXPECT_EQ(t.line, 8);
    ASSERT_EQ(n.pumps.size(), 2u);
    EXPECT_DOUBLE_EQ(n.pumps[0].power, 7.5);
    EXPECT_EQ(n.pumps[0].head_curve, "");
    EXPECT_FALSE(n.pumps[0].has_pattern);
    EXPECT_TRUE(n.pumps[1].has_pattern);
    EXPECT_EQ(n.pumps[1].head_curve, "C1");
    EXPECT_EQ(n.pressure_unit, inp_pressure_unit::kpa);
}

// Each row: what follows the small network, and a part of the left-out list
// that it must (or must not) make.
TEST(InpReader, WhatIsLeftOutIsNotedOnlyWhenTheFileHasIt) {
    struct row {
        const char* extra;
        const char* note;
        bool noted;
    };
    const row rows[] = {
        {"[DEMANDS]\n J 2 PAT\n", "需要パターンは取り込みません", true},
        {"[DEMANDS]\n J 2\n", "需要パターンは取り込みません", false},
        {"[OPTIONS]\n Pattern 1\n", "需要パターンは取り込みません", true},
        {"[OPTIONS]\n Pattern\n", "需要パターンは取り込みません", false},
        {"[OPTIONS]\n Quality Age\n",
         "水質（[QUALITY]、[SOURCES]、QUALITY オプション）は取り込みません", true},
        {"[OPTIONS]\n Quality None\n",
         "水質（[QUALITY]、[SOURCES]、QUALITY オプション）は取り込みません", false},
        {"[QUALITY]\n J 0.5\n", "水質（[QUALITY]、[SOURCES]、QUALITY オプション）は取り込みません",
         true},
        {"[SOURCES]\n R CONCEN 1\n",
         "水質（[QUALITY]、[SOURCES]、QUALITY オプション）は取り込みません", true},
        {"[RULES]\nRULE 1\nIF TANK T LEVEL > 5\nTHEN PIPE P STATUS IS CLOSED\n"
         "RULE 2\nIF TANK T LEVEL < 1\nTHEN PIPE P STATUS IS OPEN\n",
         "[RULES] の規則 2 個は取り込みません", true},
        {"[OPTIONS]\n Demand Model PDA\n", "圧力に応じた需要（DEMAND MODEL PDA）は取り込みません",
         true},
        {"[OPTIONS]\n Demand Model DDA\n", "圧力に応じた需要（DEMAND MODEL PDA）は取り込みません",
         false},
        {"[JUNCTIONS]\n K 5 1 PAT\n", "需要パターンは取り込みません", true},
        {"[PATTERNS]\n PAT 1 2\n", "需要パターンは取り込みません", true},
        {"[PATTERNS]\n PAT\n", "需要パターンは取り込みません", true},
        {"[STATUS]\n P Closed\n", "8 行目の [STATUS]「P Closed」は取り込みません: 管路「P」は",
         true},
        {"[RESERVOIRS]\n R2 70 PAT\n", "貯水池「R2」の水頭パターンは取り込みません", true},
        {"[RULES]\nRULE 1\nIF TANK T LEVEL > 5\nTHEN PIPE P STATUS IS CLOSED\n",
         "[RULES] の規則 1 個は取り込みません", true},
        {"[OPTIONS]\n Quality\n",
         "水質（[QUALITY]、[SOURCES]、QUALITY オプション）は取り込みません", false},
        {"[OPTIONS]\n Demand Model\n", "圧力に応じた需要（DEMAND MODEL PDA）は取り込みません",
         false},
        {"[OPTIONS]\n Demand Charge PDA\n", "圧力に応じた需要（DEMAND MODEL PDA）は取り込みません",
         false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.extra);
        const inp_network n = read_inp(small_net(r.extra));
        EXPECT_EQ(notes(n, r.note), r.noted) << left_out_text(n);
    }
}

TEST(InpReader, DemandsOfAReservoirArePassedOverAndJunctionDemandsReplaceTheirBase) {
    const inp_network n = read_inp(small_net("[DEMANDS]\n R 5\n J 2\n J 3\n"));
    ASSERT_EQ(n.junctions.size(), 1u);
    EXPECT_DOUBLE_EQ(n.junctions[0].demand, 5);
}

// Tabs, vertical tabs, form feeds and carriage returns all part fields; a
// sign in front of a number is allowed.
TEST(InpReader, EveryBlankPartsFieldsAndAPlusSignIsANumber) {
    const inp_network n = read_inp("[RESERVOIRS]\r\n R\t80\r\n[JUNCTIONS]\n J\v+5\f1 \r\n K 6 1\n");
    ASSERT_EQ(n.junctions.size(), 2u);
    EXPECT_EQ(n.junctions[0].id, "J");
    EXPECT_DOUBLE_EQ(n.junctions[0].elev, 5);
    EXPECT_DOUBLE_EQ(n.junctions[0].demand, 1);
    ASSERT_EQ(n.sources.size(), 1u);
    EXPECT_DOUBLE_EQ(n.sources[0].head, 80);
}

// Comment lines of [TITLE] are kept for the data file's title; comments of
// other sections and blank title lines are not.
TEST(InpReader, OnlyTheTitlesCommentLinesAreKept) {
    const inp_network n =
        read_inp("[TITLE]\nTown\n; drawn 2024\n\n[JUNCTIONS]\n; elevations in m\n J 5 1\n");
    EXPECT_EQ(n.title, (std::vector<std::string>{"Town"}));
    EXPECT_EQ(n.title_comments, (std::vector<std::string>{"drawn 2024"}));
}

TEST(InpReader, BadLinesEndWithTheirCause) {
    struct bad_case {
        std::string text;
        std::string cause;
    };
    const std::string forty(40, 'x');
    const bad_case cases[] = {
        {small_net("[DEMANDS]\n J\n"), "8 行目 [DEMANDS]: 項目が足りません"},
        {small_net("[DEMANDS]\n K 2\n"), "節点 \"K\" はありません"},
        {small_net("[OPTIONS]\n Headloss\n"), "8 行目 [OPTIONS]: 項目が足りません"},
        {small_net("[OPTIONS]\n Headloss Manning\n"), "\"Manning\" があります"},
        {small_net("[OPTIONS]\n Specific Gravity\n"), "項目が足りません"},
        {small_net("[OPTIONS]\n Pressure\n"), "8 行目 [OPTIONS]: 項目が足りません"},
        {small_net("[OPTIONS]\n Pressure atm\n"), "圧力の単位 \"atm\" を知りません"},
        {small_net("[TANKS]\n T 10 2 1 5\n"), "8 行目 [TANKS]: 項目が足りません"},
        {small_net("[TANKS]\n T 10 2 1 5 d\n"), "直径に数値でない \"d\""},
        {small_net("[TANKS]\n J 10 2 1 5 20\n"), "節点 ID \"J\" が二度定義されています"},
        {small_net("[PUMPS]\n PU J R SPEED\n"), "ポンプの SPEED に値がありません"},
        {small_net("[PUMPS]\n PU J R FLOW 5\n"), "（\"FLOW\" があります）"},
        {small_net("[PIPES]\n Q R J 1 1 1 0.5 Shut\n"), "（\"Shut\" があります）"},
        // A quoted ID runs to the next quote, the one right after the first too.
        {"[RESERVOIRS]\n \"\"x 80\n", "水頭に数値でない \"x\""},
        {small_net("[OPTIONS]\n Specific Gravity 0\n"), "8 行目 [OPTIONS]: 比重は正の数です"},
        // Too few fields in each kind of line.
        {"[RESERVOIRS]\n R\n", "2 行目 [RESERVOIRS]: 項目が足りません"},
        {small_net("[PIPES]\n Q R J 1 1\n"), "8 行目 [PIPES]: 項目が足りません"},
        {small_net("[PUMPS]\n PU J R\n"), "8 行目 [PUMPS]: 項目が足りません"},
        {small_net("[PUMPS]\n PU J R HEAD C1 SPEED\n"), "ポンプの SPEED に値がありません"},
        {small_net("[CURVES]\n C1 1\n"), "8 行目 [CURVES]: 項目が足りません"},
        {small_net("[COORDINATES]\n J 1\n"), "8 行目 [COORDINATES]: 項目が足りません"},
        {small_net("[OPTIONS]\n Units\n"), "8 行目 [OPTIONS]: 項目が足りません"},
        {small_net("[OPTIONS]\n Demand Multiplier\n"), "8 行目 [OPTIONS]: 項目が足りません"},
        // A sign only in front; a data line before any section; a NUL byte;
        // a section name in the case the file gives, shown in capitals.
        {"[JUNCTIONS]\n J 1+5\n", "標高に数値でない \"1+5\""},
        {" J 5 1\n[JUNCTIONS]\n", "1 行目"},
        {small_net(std::string("[JUNCTIONS]\n K") + '\0' + " 5\n"), "8 行目"},
        {small_net("[junctionz]\n K 5\n[Pipes]\n Q\n"), "10 行目 [PIPES]: 項目が足りません"},
        // A token of 40 bytes is shown whole, one of 41 is cut with "...".
        {"[RESERVOIRS]\n R " + forty + "\n", "\"" + forty + "\""},
        {"[RESERVOIRS]\n R " + forty + "y\n", "\"" + forty + "...\""},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            read_inp(c.text);
            ADD_FAILURE() << "no error";
        } catch (const die_error& e) {
            EXPECT_NE(e.cause().find(c.cause), std::string::npos) << e.cause();
        }
    }
}

// Everything the reader keeps of a file, one line per item, to compare whole.
std::string read_whole(const inp_network& n) {
    auto g = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6g", v);
        return std::string(buf);
    };
    std::string s;
    for (const std::string& t : n.title) s += "title [" + t + "]\n";
    for (const std::string& t : n.title_comments) s += "title comment [" + t + "]\n";
    s += "headloss " + n.headloss + ", multiplier " + g(n.demand_multiplier) + ", gravity " +
         g(n.specific_gravity) + "\n";
    for (const inp_junction& j : n.junctions)
        s += "junction " + j.id + " " + g(j.elev) + " " + g(j.demand) + " [" + j.comment +
             "] line " + std::to_string(j.line) + "\n";
    for (const inp_source& r : n.sources)
        s += std::string(r.tank ? "tank " : "reservoir ") + r.id + " " + g(r.head) + " " +
             g(r.init) + " " + g(r.min) + " " + g(r.max) + " [" + r.comment + "] line " +
             std::to_string(r.line) + "\n";
    for (const inp_pipe& p : n.pipes)
        s += "pipe " + p.id + " " + p.from + "-" + p.to + " " + g(p.length) + " " + g(p.diam) +
             " " + g(p.rough) + " " + g(p.minor) + " status " +
             std::to_string(static_cast<int>(p.status)) + " [" + p.comment + "] line " +
             std::to_string(p.line) + "\n";
    for (const inp_pump& p : n.pumps)
        s += "pump " + p.id + " " + p.from + "-" + p.to + " head " + p.head_curve + " power " +
             g(p.power) + " speed " + g(p.speed) + (p.has_pattern ? " pattern" : "") + " [" +
             p.comment + "] line " + std::to_string(p.line) + "\n";
    for (const inp_valve& v : n.valves)
        s += "valve " + v.id + " " + v.from + "-" + v.to + " " + g(v.diam) + " " + v.type + " " +
             g(v.setting) + " " + g(v.minor) + " [" + v.comment + "] line " +
             std::to_string(v.line) + "\n";
    for (const auto& [id, points] : n.curves)
        for (const auto& [x, y] : points) s += "curve " + id + " " + g(x) + " " + g(y) + "\n";
    for (const auto& [id, xy] : n.coords)
        s += "place " + id + " " + g(xy.first) + " " + g(xy.second) + "\n";
    for (const std::string& w : n.left_out) s += "- " + w + "\n";
    return s;
}

// A file with a byte-order mark, CR LF line ends and lower-case keywords,
// every kind of item with its comment and line, valves with and without
// their loss coefficient, pipes with a loss coefficient and a status, and
// what is left out; reading stops at [END].
TEST(InpReader, AFileIsReadWhole) {
    const std::string text =
        "\xEF\xBB\xBF[title]\r\n Town of Z \r\n;drawn\r\n"
        "[junctions]\r\n J1 5 1 ;first\r\n J2 6\r\n"
        "[reservoirs]\r\n R 80 ;the source\r\n"
        "[tanks]\r\n T 10 2 1 5 20 0 ;upper\r\n"
        "[pipes]\r\n P1 R J1 100 200 110 0.5 closed ;shut\r\n P2 J1 J2 50 150 100 cv\r\n"
        " P3 J2 T 10 100 120 0.25\r\n P4 J1 T 10 100 110 open\r\n P5 J2 R 10 100 110 closed\r\n"
        "[pumps]\r\n PU J2 T head C1 speed 1.5 pattern X ;lift\r\n"
        "[valves]\r\n V1 J1 J2 100 prv 30 2 ;reduce\r\n V2 J1 T 80 gpv C1 3\r\n"
        " V3 J2 T 80 pcv 40 7\r\n V4 T J1 80 tcv 5\r\n"
        "[curves]\r\n C1 10 20\r\n C1 15 12\r\n"
        "[coordinates]\r\n J1 1.5 -2\r\n"
        "[zones]\r\n a b\r\n"
        "[options]\r\n units lps\r\n demand multiplier 1.5\r\n specific gravity 0.98\r\n"
        " headloss c-m\r\n"
        "[end]\r\n"
        "[junctions]\r\n J3 1 1\r\n";
    EXPECT_EQ(read_whole(read_inp(text)),
              "title [Town of Z]\n"
              "title comment [drawn]\n"
              "headloss C-M, multiplier 1.5, gravity 0.98\n"
              "junction J1 5 1 [first] line 5\n"
              "junction J2 6 0 [] line 6\n"
              "reservoir R 80 0 0 0 [the source] line 8\n"
              "tank T 10 2 1 5 [upper] line 10\n"
              "pipe P1 R-J1 100 200 110 0.5 status 1 [shut] line 12\n"
              "pipe P2 J1-J2 50 150 100 0 status 2 [] line 13\n"
              "pipe P3 J2-T 10 100 120 0.25 status 0 [] line 14\n"
              "pipe P4 J1-T 10 100 110 0 status 0 [] line 15\n"
              "pipe P5 J2-R 10 100 110 0 status 1 [] line 16\n"
              "pump PU J2-T head C1 power 0 speed 1.5 pattern [lift] line 18\n"
              "valve V1 J1-J2 100 PRV 30 2 [reduce] line 20\n"
              "valve V2 J1-T 80 GPV 0 3 [] line 21\n"
              "valve V3 J2-T 80 PCV 40 0 [] line 22\n"
              "valve V4 T-J1 80 TCV 5 0 [] line 23\n"
              "curve C1 10 20\n"
              "curve C1 15 12\n"
              "place J1 1.5 -2\n"
              "- 29 行目の [ZONES] は EPANET のセクションではありません: "
              "次のセクションまで読み飛ばしました\n");
    // The last line needs no line end.
    EXPECT_EQ(read_inp("[JUNCTIONS]\n J 1").junctions.size(), 1u);
}

}  // namespace
}  // namespace kanmo
