// EPANET input files read and mapped to nodes and pipes: the flow units, the
// devices of kanmo's own export, what is left out, and files that end with a
// cause.
#include "import/inp_to_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/die_error.h"
#include "test_support.h"

namespace kanmo {
namespace {

// Runs read_inp and inp_to_network in one call, so every test goes through both the reader and the
// mapping; nothing here catches, so a die_error thrown in either step passes straight out to the
// test.
imported_network import_text(const std::string& text) {
    return inp_to_network(read_inp(text));
}

// True when any note contains `part` as a substring, so a test can match a note by a fragment
// without its full wording; with no notes at all the result is false.
bool has_warning(const imported_network& n, const std::string& part) {
    return std::any_of(n.warnings.begin(), n.warnings.end(),
                       [&](const std::string& w) { return w.find(part) != std::string::npos; });
}

// Joins every note, each followed by a newline, for printing under a failing expectation; the
// result is empty when nothing was noted.
std::string all_warnings(const imported_network& n) {
    std::string s;
    for (const std::string& w : n.warnings) s += w + "\n";
    return s;
}

// A reservoir R (head 100), a junction J (elevation 10, demand 2), one pipe
// of length 1000 and diameter 10, in the flow unit `units`.
std::string one_pipe(const std::string& units) {
    // Only the Units line changes between calls, so every difference in the result comes from the
    // unit: flows, and in US units also lengths, heights and diameters.
    return "[RESERVOIRS]\n R 100\n[JUNCTIONS]\n J 10 2\n"
           "[PIPES]\n P R J 1000 10 110\n[OPTIONS]\n Units " +
           units + "\n[END]\n";
}

// Each row gives the L/s that a demand of 2 must become. In US units feet also turn into metres
// and inches into millimetres; for example, CFS gives 2 × 28.316846592 = 56.63 L/s, the 10 in pipe
// 254 mm, and 1000 ft of pipe 304.8 m.
TEST(InpImport, EveryFlowUnitConvertsToLitresMetresMillimetres) {
    struct unit_case {
        const char* units;
        // Expected flow of junction J in L/s, already multiplied out from the demand of 2.
        double lps;  // L/s of a demand of 2
        // When true, elevations, heads and lengths are in feet and diameters in inches.
        bool us;     // feet and inches
    };
    // CMS is cubic metres per second, so 2 gives 2000 L/s; CMD divides by 86.4 because 1 m³ a day
    // is 1000 L over 86400 s.
    const unit_case cases[] = {
        {"CFS", 2 * 28.316846592, true},
        {"GPM", 2 * 0.0630901964, true},
        {"MGD", 2 * 43.812636389, true},
        {"IMGD", 2 * 52.616782407, true},
        {"AFD", 2 * 14.276410157, true},
        {"LPS", 2, false},
        {"LPM", 2 / 60.0, false},
        {"MLD", 2 * 11.574074074, false},
        {"CMH", 2 / 3.6, false},
        {"CMD", 2 / 86.4, false},
        {"CMS", 2000, false},
        {"lps", 2, false},  // keywords in any case
    };
    for (const unit_case& c : cases) {
        SCOPED_TRACE(c.units);
        const imported_network n = import_text(one_pipe(c.units));
        ASSERT_EQ(n.net.nodes.size(), 2u);
        ASSERT_EQ(n.net.pipes.size(), 1u);
        EXPECT_EQ(n.net.nodes[0].name, "R");
        EXPECT_EQ(n.net.nodes[1].name, "J");
        // The tolerance is one millionth of the expected value because the demand is a float, and
        // the rows run from 2/60 ≈ 0.033 L/s up to 2000 L/s.
        EXPECT_NEAR(n.demand[1], c.lps, c.lps * 1e-6);
        // The supply is node 0 and draws no flow, whatever the unit.
        EXPECT_EQ(n.demand[0], 0.0f);
        const double ft = c.us ? 0.3048 : 1.0;
        // ft is 0.3048 in US units and 1 otherwise, so J's ground must be 3.048 m or 10 m.
        EXPECT_NEAR(n.ground[1], 10 * ft, 1e-5);
        // A reservoir's head is its high and its low water level at once: 100 ft gives 30.48 m for
        // both.
        EXPECT_NEAR(n.hwl, 100 * ft, 1e-4);
        EXPECT_NEAR(n.lwl, 100 * ft, 1e-4);
        EXPECT_NEAR(n.net.pipes[0].len, 1000 * ft, 1e-3);
        // In US units the diameter goes from inches to millimetres (10 × 25.4 = 254 mm); in SI
        // units it is taken as millimetres as written.
        EXPECT_NEAR(n.net.pipes[0].diam, c.us ? 254.0 : 10.0, 1e-4);
    }
}

TEST(InpImport, DemandsSumCategoriesTimesTheMultiplier) {
    // [DEMANDS] replaces the [JUNCTIONS] demand and adds its categories; a
    // junction without a [DEMANDS] line keeps its own.
    const imported_network n = import_text(
        "[JUNCTIONS]\n A 5 9\n B 6 1.5 ;school\n[RESERVOIRS]\n R 50\n"
        "[PIPES]\n P1 R A 100 200 110\n P2 A B 100 150 110\n"
        "[DEMANDS]\n A 2 ;homes\n A 3 ;offices\n"
        "[OPTIONS]\n UNITS LPS\n Demand Multiplier 2\n");
    // R becomes node 0 as the supply even though it is listed after the junctions, so index 1 is A
    // and index 2 is B.
    ASSERT_EQ(n.net.nodes.size(), 3u);
    // A: its [DEMANDS] lines, 2 + 3 = 5, replace its own 9, and the multiplier 2 makes 10 L/s.
    EXPECT_FLOAT_EQ(n.demand[1], 10.0f);
    // B has no [DEMANDS] line, so its own 1.5 times the multiplier 2 gives 3 L/s; the text after
    // the semicolon is a comment.
    EXPECT_FLOAT_EQ(n.demand[2], 3.0f);
    EXPECT_FLOAT_EQ(n.ground[2], 6.0f);
    // The multiplier and the [DEMANDS] categories are carried over in full, so neither of them
    // leaves a note.
    EXPECT_TRUE(n.warnings.empty()) << all_warnings(n);
}

// The tank line reads bottom 30, initial level 4, minimum level 1, maximum level 6, diameter 20
// and minimum volume 0.
TEST(InpImport, TankSupplyTakesItsMinimumAndMaximumLevels) {
    const imported_network n = import_text(
        "[TANKS]\n T 30 4 1 6 20 0\n[JUNCTIONS]\n J 5 1\n[PIPES]\n P T J 10 100 110\n"
        "[OPTIONS]\n UNITS LPS\n");
    // HWL = bottom + maximum level = 30 + 6 = 36 m.
    EXPECT_FLOAT_EQ(n.hwl, 36.0f);
    // LWL = bottom + minimum level = 30 + 1 = 31 m.
    EXPECT_FLOAT_EQ(n.lwl, 31.0f);
    // The tank's ground height is its bottom elevation, 30 m.
    EXPECT_FLOAT_EQ(n.ground[0], 30.0f);
    // The note names the level EPANET would start from: bottom + initial level = 30 + 4 = 34 m.
    EXPECT_TRUE(has_warning(n, "（EPANET は初期水位の 34 m から計算します）")) << all_warnings(n);
}

// In US units the tank's bottom and levels are feet.
TEST(InpImport, TankLevelsInFeetBecomeMetres) {
    // The same tank layout in GPM: bottom 100 ft, initial 5, minimum 1, maximum 20; the pipe's
    // diameter of 4 is read as inches.
    const imported_network n = import_text(
        "[TANKS]\n T 100 5 1 20 60 0\n[JUNCTIONS]\n J 5 1\n[PIPES]\n P T J 10 4 110\n"
        "[OPTIONS]\n UNITS GPM\n");
    // (100 + 20) ft × 0.3048 = 36.576 m.
    EXPECT_FLOAT_EQ(n.hwl, static_cast<float>(120 * 0.3048));
    // (100 + 1) ft × 0.3048 = 30.7848 m.
    EXPECT_FLOAT_EQ(n.lwl, static_cast<float>(101 * 0.3048));
    EXPECT_FLOAT_EQ(n.ground[0], static_cast<float>(100 * 0.3048));
    // The initial level in the note is (100 + 5) ft × 0.3048 = 32.004 m, written with all its
    // decimals.
    EXPECT_TRUE(has_warning(n, "初期水位の 32.004 m")) << all_warnings(n);
}

// Places are set only for IDs listed under [COORDINATES]: R and A have one, B does not.
TEST(InpImport, CoordinatesBecomeNodePlaces) {
    const imported_network n = import_text(
        "[RESERVOIRS]\n R 50\n[JUNCTIONS]\n A 5 1\n B 5 1\n"
        "[PIPES]\n P1 R A 100 200 110\n P2 A B 100 150 110\n"
        "[COORDINATES]\n R 0 0\n A 100.5 -20\n[OPTIONS]\n UNITS LPS\n");
    ASSERT_TRUE(n.net.nodes[1].place.has_value());
    EXPECT_DOUBLE_EQ(n.net.nodes[1].place->x, 100.5);
    EXPECT_DOUBLE_EQ(n.net.nodes[1].place->y, -20);
    // B has no coordinate line, so its place stays empty.
    EXPECT_FALSE(n.net.nodes[2].place.has_value());
}

// The devices as kanmo's export writes them: the pipe ends at a junction of
// its own (NODE_in), the device joins it to the node.
TEST(InpImport, ExportedValveAndPumpComeBackAsPressureChangePoints) {
    // With this title line, the file's comments are read as the export writes them: ";Network:"
    // gives the title, and ";node" and ";supply node" give the names that replace the IDs N2 and
    // N1.
    const imported_network n = import_text(
        "[TITLE]\nkanmo network, load case 1, final pass\n;Network: サンプル町\n"
        "[JUNCTIONS]\n N2 20 1 ;node 配水池前\n 8 12 0.5\n 8_in 12 0\n 9 15 0.5\n 9_in 15 0\n"
        "[RESERVOIRS]\n N1 62 ;supply node 配水池, low water level; ground height 58 m\n"
        "[PIPES]\n S1 N1 N2 850 250 110 0 Open\n 2-8 N2 8_in 400 150 110 0 Open\n"
        " 2-9 N2 9_in 300 100 110 0 Open\n"
        "[PUMPS]\n PMP_9 9_in 9 HEAD PMP_9 ;booster pump at node 9, wanted head 70 m\n"
        "[VALVES]\n PRV_8 8_in 8 150 PRV 28 0\n"
        "[CURVES]\n PMP_9 1.5 12.25\n[OPTIONS]\n Units LPS\n");
    // The title comes from the ";Network:" comment and not from the title line itself.
    EXPECT_EQ(n.title, "サンプル町");
    std::vector<std::string> names;
    for (const plain_node& nd : n.net.nodes) names.push_back(nd.name);
    // 8_in and 9_in are gone: each stood between its pipe and a device, so the pipes 2-8 and 2-9
    // now end at 8 and at 9.
    EXPECT_EQ(names, (std::vector<std::string>{"配水池", "配水池前", "8", "9"}));
    // The supply's ground height is the 58 m from its comment, not the reservoir head.
    EXPECT_FLOAT_EQ(n.ground[0], 58.0f);
    // The reservoir head, 62 m, becomes the low water level.
    EXPECT_FLOAT_EQ(n.lwl, 62.0f);
    ASSERT_EQ(n.net.pipes.size(), 3u);
    EXPECT_EQ(n.net.pipes[1].a, "配水池前");
    EXPECT_EQ(n.net.pipes[1].b, "8");
    EXPECT_EQ(n.net.pipes[2].b, "9");
    ASSERT_EQ(n.points.size(), 2u);
    EXPECT_EQ(n.points[0].node, "8");
    EXPECT_FLOAT_EQ(n.points[0].head, -40.0f);  // 28 m of pressure above ground 12 m
    EXPECT_EQ(n.points[1].node, "9");
    // The booster's setting is the wanted head in its comment, 70 m; the curve point (1.5, 12.25)
    // does not set it.
    EXPECT_FLOAT_EQ(n.points[1].head, 70.0f);
    // A file in the export's own shape imports without a single note.
    EXPECT_TRUE(n.warnings.empty()) << all_warnings(n);
}

// The comments of kanmo's own export are read only when they are whole: a
// name after "supply node " up to ", low water level", a node name after
// "node ", a number after "ground height " or "wanted head " up to a blank,
// a comma or a semicolon.
TEST(InpImport, ExportCommentsAreReadOnlyWhenWhole) {
    // Builds an export-shaped file around three comments (the supply's, N2's and the pump's) and
    // imports it, so each row changes only these comments.
    auto network = [](const std::string& supply, const std::string& node, const std::string& pump) {
        return import_text(
            "[TITLE]\nkanmo network, load case 1, final pass\n"
            "[JUNCTIONS]\n N2 20 1 ;" +
            node +
            "\n 9 15 0.5\n 9_in 15 0\n"
            "[RESERVOIRS]\n N1 62 ;" +
            supply +
            "\n"
            "[PIPES]\n S1 N1 N2 850 250 110 0 Open\n 2-9 N2 9_in 300 100 110 0 Open\n"
            "[PUMPS]\n PMP_9 9_in 9 HEAD PMP_9 ;" +
            pump +
            "\n"
            "[CURVES]\n PMP_9 1.5 12.25\n[OPTIONS]\n Units LPS\n");
    };
    // Each row holds the three comments, then the names expected for the supply and for N2, the
    // supply's ground height and the pump's head.
    const struct {
        const char *supply, *node, *pump;
        const char *supply_name, *node_name;
        float ground, head;  // head 0: no point, the pump left out
    } rows[] = {
        {"supply node 配水池, low water level; ground height 58,x", "node A", "wanted head 70;x",
         "配水池", "A", 58, 70},
        {"supply node 配水池 low water level; ground height 58 m", "node ", "wanted head 0.5 m",
         "N1", "N2", 58, 0.5f},
        {"supply node , low water level; ground height x", "node", "wanted head 0 m", "N1", "N2",
         62, 0},
        {"ground height 40", "a node A", "wanted head 1e999", "N1", "N2", 40, 0},
    };
    // Row 1 reads all three, each number stopping at a comma or a semicolon. Row 2 keeps N1 (no
    // comma before "low water level") and N2 (nothing after "node "), yet reads 0.5. Row 3 finds
    // no number, so the ground falls back to the head 62, and a head of 0 drops the pump. Row 4
    // reads ground 40 without a supply name, ignores "a node A", and the overflowing 1e999 drops
    // the pump.
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.supply) + " | " + r.node + " | " + r.pump);
        const imported_network n = network(r.supply, r.node, r.pump);
        ASSERT_GE(n.net.nodes.size(), 2u);
        EXPECT_EQ(n.net.nodes[0].name, r.supply_name);
        EXPECT_EQ(n.net.nodes[1].name, r.node_name);
        EXPECT_FLOAT_EQ(n.ground[0], r.ground);
        // A positive head must give exactly one point with that head; otherwise there must be no
        // point and the note that the file gives no wanted head.
        if (r.head > 0) {
            ASSERT_EQ(n.points.size(), 1u) << all_warnings(n);
            EXPECT_FLOAT_EQ(n.points[0].head, r.head);
        } else {
            EXPECT_TRUE(n.points.empty());
            EXPECT_TRUE(has_warning(n, "求める動水頭がファイルにないポンプです"))
                << all_warnings(n);
        }
    }
}

// With no [OPTIONS] the file is in GPM and feet; curve 1 is a single point, 1500 GPM at 250 ft.
TEST(InpImport, PumpOutOfTheReservoirMakesTheNodeItFeedsTheSupply) {
    // EPANET's first example network: the river's water is lifted into the
    // town by a pump with a one-point curve.
    const imported_network n = import_text(
        "[RESERVOIRS]\n 9 800\n[JUNCTIONS]\n 10 710 0\n 11 710 150\n"
        "[PIPES]\n 10 10 11 10530 18 100\n[PUMPS]\n 9 9 10 HEAD 1\n[CURVES]\n 1 1500 250\n");
    // Reservoir 9 and its pump are gone: node 10 becomes the supply, and 11 is the only other
    // node.
    ASSERT_EQ(n.net.nodes.size(), 2u);
    EXPECT_EQ(n.net.nodes[0].name, "10");
    // Supply level = reservoir head + design head = 800 + 250 = 1050 ft = 320.04 m, taken as both
    // HWL and LWL.
    EXPECT_NEAR(n.hwl, 1050 * 0.3048, 1e-3);
    EXPECT_NEAR(n.lwl, 1050 * 0.3048, 1e-3);
    // The supply's ground is node 10's elevation: 710 ft = 216.408 m.
    EXPECT_NEAR(n.ground[0], 710 * 0.3048, 1e-3);
    // The pump raises the supply's level instead of becoming a pressure-change point.
    EXPECT_TRUE(n.points.empty());
    EXPECT_TRUE(
        has_warning(n, "ポンプ「9」は水源「9」の水を節点「10」へ揚げます: 節点「10」を起点とし"))
        << all_warnings(n);
    // Its design point in kanmo's units: 250 ft at 1500 US gal/min.
    EXPECT_TRUE(has_warning(n, "設計揚程 76.2 m（流量 94.6353 L/s のとき）")) << all_warnings(n);
}

// No [OPTIONS], so the file is in GPM: elevations and heads are in feet and the PRV setting is in
// psi.
TEST(InpImport, PrvSettingInPsiIsTurnedIntoMetres) {
    const imported_network n = import_text(
        "[RESERVOIRS]\n R 300\n[JUNCTIONS]\n A 100 0\n A_in 100 0\n"
        "[PIPES]\n P R A_in 1000 8 110\n[VALVES]\n V A_in A 8 PRV 43.33 0\n");
    // A_in, with no demand and nothing but the pipe and the valve, disappears, and the one point
    // lands on A.
    ASSERT_EQ(n.points.size(), 1u);
    // 43.33 psi = 100 ft of water above a ground of 100 ft: 200 ft.
    EXPECT_NEAR(n.points[0].head, -200 * 0.3048, 1e-3);
}

// One file holding many things kanmo cannot carry; the test checks what survives and a fragment of
// every note.
TEST(InpImport, WhatKanmoCannotCarryIsListedAndTheRestImported) {
    const imported_network n = import_text(
        "[TITLE]\nTown\n"
        "[RESERVOIRS]\n R 80\n R2 70\n"
        "[JUNCTIONS]\n A 5 1 PAT\n B 5 1\n C 5 1\n D 5 1\n E 5 1\n F 5 1\n"
        "[PIPES]\n P1 R A 100 200 100\n P2 A B 100 150 110 0.5\n P3 B C 100 150 110 0 CV\n"
        " P4 C D 100 150 110 0 Closed\n P5 R2 B 100 150 110\n P6 A B 120 100 110\n"
        " P7 C E 100 50 110\n"
        "[PUMPS]\n PU C F POWER 10\n"
        "[VALVES]\n TCV1 B D 100 TCV 5\n"
        "[PATTERNS]\n PAT 1 2\n"
        "[CONTROLS]\n LINK P2 CLOSED AT TIME 2\n"
        "[EMITTERS]\n B 0.5\n"
        "[OPTIONS]\n UNITS LPS\n[COORDINATES]\n A 1 1\n");
    // A title line that is not the export's is taken as it stands.
    EXPECT_EQ(n.title, "Town");
    std::vector<std::string> names;
    for (const plain_node& nd : n.net.nodes) names.push_back(nd.name);
    // D is reached only through the closed P4 and the TCV, and F only through the POWER pump, so
    // both are left out; E is renamed E_.
    EXPECT_EQ(names, (std::vector<std::string>{"R", "A", "B", "C", "E_"}));
    EXPECT_EQ(n.net.pipes.size(), 4u);  // P1, P2, P3, P7
    // Fragments rather than whole notes, so the reason after each colon can change without
    // breaking this test.
    for (const char* w : {
             "貯水池「R2」は 2 つ目の水源です",
             "管「P4」は閉じている（CLOSED）ので取り込みません",
             "管「P5」は 2 つ目の水源につながるので取り込みません",
             "管「P6」は節点「A」と「B」の間の 2 本目の管です",
             "逆止弁（CV）のある管があります（P3）",
             "ポンプ「PU」（C - F）は揚程曲線を 1 点で与えていないポンプで、kanmo が持てません: "
             "取り込まず、両端の間はつなぎません",
             "弁「TCV1」（B - D）は種類が TCV で、kanmo が持てない弁です",
             "節点「D」は取り込む管で起点とつながらない",
             "節点「F」は取り込む管で起点とつながらない",
             "需要パターンは取り込みません",
             "28 行目の制御「LINK P2 CLOSED AT TIME 2」は取り込みません",
             "30 行目: 節点「B」のエミッタは取り込みません",
             "ヘーゼン・ウィリアムスの C が 100 の管が 1 本あります（P1）",
             "形状損失係数のある管が 1 本あります（P2）",
             "口径 55 mm 以下の管が 1 本あります（P7）",
             "節点「E」はデータファイルでは「E_」になります: E は節点表の終わりの印です",
         }) {
        // Each fragment is printed with all the notes, so a missing note shows what came out in
        // its place.
        EXPECT_TRUE(has_warning(n, w)) << w << "\n" << all_warnings(n);
    }
}

// Each note in full, with its IDs, line numbers and values in their places:
// one small file per note.
TEST(InpImport, NotesNameWhatWasLeftOutOrChanged) {
    // Lines 1 to 8; what a case adds starts on line 9.
    const std::string base =
        "[RESERVOIRS]\n R 80\n[JUNCTIONS]\n J 5 1\n[PIPES]\n P R J 100 200 110\n"
        "[OPTIONS]\n UNITS LPS\n";
    // Six junctions in a chain R-J1-…-J6, every pipe with C 100, so the C note names the first
    // five pipes and only counts the sixth.
    std::string six_pipes = "[RESERVOIRS]\n R 80\n[JUNCTIONS]\n";
    for (int k = 1; k <= 6; ++k) six_pipes += " J" + std::to_string(k) + " 5 1\n";
    six_pipes += "[PIPES]\n";
    for (int k = 1; k <= 6; ++k)
        six_pipes += " P" + std::to_string(k) + " " + (k == 1 ? "R" : "J" + std::to_string(k - 1)) +
                     " J" + std::to_string(k) + " 100 200 100\n";
    // Each case is a whole file and the full text of one note it must produce; in the two-valve
    // case V1 puts the point on A first, so V2 is dropped and Q runs on to A.
    const struct {
        std::string text, note;
    } cases[] = {
        {base + "[foo]\n x 1\n",
         "9 行目の [FOO] は EPANET のセクションではありません: 次のセクションまで読み飛ばしました"},
        {"[RESERVOIRS]\n R 80 PAT\n[JUNCTIONS]\n J 5 1\n[PIPES]\n P R J 100 200 110\n",
         "貯水池「R」の水頭パターンは取り込みません: 貯水池の水頭は一定です"},
        {base + "[STATUS]\n P Closed\n",
         "10 行目の [STATUS]「P Closed」は取り込みません: 管路「P」は [PIPES]、[PUMPS]、[VALVES] "
         "に書かれた状態のままです"},
        {base + "[LEAKAGE]\n P 1 2\n",
         "10 行目: 管「P」の漏水は取り込みません: kanmo は漏水を計算しません"},
        {base + "[OPTIONS]\n DEMAND MODEL PDA\n",
         "圧力に応じた需要（DEMAND MODEL PDA）は取り込みません: "
         "kanmo はどの節点の需要も全量を取り出します"},
        {base + "[RULES]\nRULE 1\nIF TANK 1 LEVEL ABOVE 19\nTHEN PUMP 3 STATUS IS CLOSED\nRULE 2\n",
         "[RULES] の規則 2 個は取り込みません: kanmo は一つの定常状態だけを計算します"},
        {base + "[QUALITY]\n J 1\n",
         "水質（[QUALITY]、[SOURCES]、QUALITY オプション）は取り込みません: "
         "kanmo は水質を計算しません"},
        {base + "[OPTIONS]\n HEADLOSS D-W\n",
         "損失水頭の式 D-W は使いません: "
         "kanmo はどの管もヘーゼン・ウィリアムス式（C = 110）で計算するので、"
         "管の粗度は取り込みません"},
        {six_pipes,
         "ヘーゼン・ウィリアムスの C が 100 の管が 6 本あります（P1、P2、P3、P4、P5 など計 6 本）: "
         "kanmo はどの管も C = 110 で計算します"},
        {"[TANKS]\n T 30 4 1 6 20 0\n[JUNCTIONS]\n J 5 1\n[PIPES]\n P T J 10 100 110\n"
         "[OPTIONS]\n UNITS LPS\n",
         "タンク「T」を起点にします: "
         "底の標高に最高水位を足した 36 m を高水位 HWL、"
         "最低水位を足した 31 m を低水位 LWL とし、"
         "kanmo は LWL から動水頭を計算します（EPANET は初期水位の 34 m から計算します）"},
        {base + "[TANKS]\n T 30 4 1 6 20 0\n[PIPES]\n Q T J 100 100 110\n",
         "タンク「T」は 2 つ目の水源です: kanmo の起点は 1 つなので、つながる管路とともに取り込み"
         "ません"},
        {base + "[TANKS]\n T 30 4 1 6 20 0\n[PIPES]\n Q T J 100 100 110\n",
         "管「Q」は 2 つ目の水源につながるので取り込みません"},
        {base + "[TANKS]\n T 30 4 1 6 20 0\n[PUMPS]\n PU T J HEAD C\n",
         "ポンプ「PU」は 2 つ目の水源につながるので取り込みません"},
        {base + "[PIPES]\n S J J 10 100 110\n", "管「S」は両端が同じ節点「J」なので取り込みません"},
        // J draws water, so the valve does not stand behind a junction of its
        // own: it goes, and K with it.
        {base + "[JUNCTIONS]\n K 5 0\n[VALVES]\n T J K 100 TCV 5\n",
         "弁「T」（J - K）は種類が TCV で、kanmo が持てない弁です（kanmo の弁は減圧弁だけです）: "
         "取り込まず、両端の間はつなぎません"},
        {base + "[JUNCTIONS]\n K 5 0\n[VALVES]\n T J K 100 TCV 5\n",
         "節点「K」は取り込む管で起点とつながらないので取り込みません"},
        // A reducing valve whose setting puts the wanted head below 0 m.
        {"[RESERVOIRS]\n R 300\n[JUNCTIONS]\n A 100 0\n A_in 100 0\n"
         "[PIPES]\n P R A_in 1000 200 110\n[VALVES]\n V A_in A 200 PRV -200 0\n"
         "[OPTIONS]\n UNITS LPS\n",
         "弁「V」は求める動水頭が 0 m 以下の減圧弁です: 取り込まず、管「P」を節点「A」まで延ばし"
         "ます"},
        // Two reducing valves into A, each behind a junction of its own.
        {"[RESERVOIRS]\n R 300\n[JUNCTIONS]\n A 100 0\n A_in 100 0\n A_in2 100 0\n"
         "[PIPES]\n P R A_in 1000 200 110\n Q R A_in2 1000 200 110\n"
         "[VALVES]\n V1 A_in A 200 PRV 20 0\n V2 A_in2 A 200 PRV 30 0\n[OPTIONS]\n UNITS LPS\n",
         "弁「V2」の先の節点「A」にはもう加減圧点があります: 取り込まず、管「Q」を節点「A」まで"
         "延ばします"},
        {"[RESERVOIRS]\n 9 800\n[JUNCTIONS]\n 10 710 5\n 11 710 150\n"
         "[PIPES]\n 10 10 11 10530 300 100\n[PUMPS]\n 9 9 10 HEAD 1\n[CURVES]\n 1 1500 25\n"
         "[OPTIONS]\n UNITS LPS\n",
         "ポンプ「9」は水源「9」の水を節点「10」へ揚げます: "
         "節点「10」を起点とし、"
         "その水位をポンプの設計揚程 25 m（流量 1500 L/s のとき）だけ上げます。"
         "ポンプの揚程は流量で変わりますが、kanmo の起点の水位は変わりません"},
        {"[RESERVOIRS]\n 9 800\n[JUNCTIONS]\n 10 710 5\n 11 710 150\n"
         "[PIPES]\n 10 10 11 10530 300 100\n[PUMPS]\n 9 9 10 HEAD 1\n[CURVES]\n 1 1500 25\n"
         "[OPTIONS]\n UNITS LPS\n",
         "節点「10」は起点になるので、その需要 5 L/s は取り込みません"},
        {"[RESERVOIRS]\n R 80\n[JUNCTIONS]\n \"\" 5 1\n[PIPES]\n P R \"\" 100 200 110\n",
         "節点「」はデータファイルでは「N」になります: データファイルの節点名は空にできません"},
        {base + "[COORDINATES]\n R 0 0\n J -2e15 7\n",
         "節点「J」の座標（-2e+15 7）は大きすぎるので取り込みません: 座標は絶対値 1e15 m までです"},
    };
    // The note must equal one warning exactly, unlike the fragments of has_warning.
    for (const auto& c : cases) {
        const imported_network n = import_text(c.text);
        EXPECT_NE(std::find(n.warnings.begin(), n.warnings.end(), c.note), n.warnings.end())
            << c.note << "\n"
            << all_warnings(n);
    }
    // The node beyond the farthest place is placed by the layout.
    const imported_network far = import_text(base + "[COORDINATES]\n R 0 0\n J -2e15 7\n");
    // J stays a node; only its place is dropped.
    ASSERT_EQ(far.net.nodes.size(), 2u);
    // R's place (0, 0) is within the range and kept.
    EXPECT_TRUE(far.net.nodes[0].place.has_value());
    EXPECT_FALSE(far.net.nodes[1].place.has_value());
}

// A part of the network that no pipe joins to the supply is left out with
// its pipes: the data file holds only what the supply reaches.
TEST(InpImport, APartTheSupplyDoesNotReachIsLeftOutWithItsPipes) {
    // X and Y are joined only to each other by Q, so neither of them reaches R.
    const imported_network n = import_text(
        "[RESERVOIRS]\n R 80\n[JUNCTIONS]\n J 5 1\n X 5 1\n Y 5 1\n"
        "[PIPES]\n P R J 100 200 110\n Q X Y 100 150 110\n[OPTIONS]\n UNITS LPS\n");
    std::vector<std::string> names;
    for (const plain_node& nd : n.net.nodes) names.push_back(nd.name);
    EXPECT_EQ(names, (std::vector<std::string>{"R", "J"}));
    ASSERT_EQ(n.net.pipes.size(), 1u);
    // Only P survives, with its ends in file order.
    EXPECT_EQ(n.net.pipes[0].a + "-" + n.net.pipes[0].b, "R-J");
    EXPECT_TRUE(has_warning(n,
                            "節点「X」は取り込む管で起点とつながらないので、その管とともに取り込"
                            "みません"))
        << all_warnings(n);
}

TEST(InpImport, NamesTheDataFileCannotHoldAreRenamed) {
    // "R 1" is quoted in the file, so its blank is part of the name and needs no renaming.
    const imported_network n = import_text(
        "[RESERVOIRS]\n \"R 1\" 80\n[JUNCTIONS]\n A€ 5 1\n A_ 5 1\n q\"x 5 1\n 配\"水\x01 5 1\n"
        "[PIPES]\n P1 \"R 1\" A€ 100 200 110\n P2 A€ A_ 100 150 110\n P3 A_ q\"x 100 150 110\n"
        " P4 q\"x 配\"水\x01 100 150 110\n[OPTIONS]\n UNITS LPS\n");
    std::vector<std::string> names;
    for (const plain_node& nd : n.net.nodes) names.push_back(nd.name);
    // A quote or a control character after a character of three bytes.
    EXPECT_EQ(names, (std::vector<std::string>{"R 1", "A_", "A__2", "q_x", "配_水_"}));
    // A€ is renamed first and takes A_, so the later junction that is really named A_ has to move.
    EXPECT_TRUE(has_warning(
        n, "節点「A€」はデータファイルでは「A_」になります: データファイルに書けない文字"))
        << all_warnings(n);
    // A taken name gets _2 added: A_ becomes A__2.
    EXPECT_TRUE(
        has_warning(n, "節点「A_」はデータファイルでは「A__2」になります: 同じ名前がもうあります"))
        << all_warnings(n);
    // Pipes follow the renames: P2 joined A€ and A_, and now joins A_ and A__2.
    EXPECT_EQ(n.net.pipes[1].a, "A_");
    EXPECT_EQ(n.net.pipes[1].b, "A__2");
}

TEST(InpImport, Cp932FileIsRead) {
    // "配水" in the Japanese code page as an ID.
    const imported_network n = import_text(
        "[RESERVOIRS]\n R 80\n[JUNCTIONS]\n \x94\x7A\x90\x85 5 1\n"
        "[PIPES]\n P1 R \x94\x7A\x90\x85 100 200 110\n[OPTIONS]\n UNITS LPS\n");
    // The name read from the code page is held as UTF-8, the same as any other name.
    EXPECT_EQ(n.net.nodes[1].name, "配水");
}

// Each file must throw a die_error whose cause contains the given fragment; a file that imports
// fails the case with "no error".
TEST(InpImport, BadFilesEndWithACause) {
    struct bad_case {
        const char* text;
        const char* cause;
    };
    // Numbers past the largest float (about 3.4e38) stop the import once they would be written:
    // 2e39 m of pipe, a flow of 1e40 or a ground of 1e40. The tank fails only at its top, 3e38 +
    // 1e38, while bottom + minimum, 3e38, still fits.
    const bad_case cases[] = {
        {"[JUNCTIONS]\n J 5 1\n[PIPES]\n", "水源（貯水池またはタンク）がありません"},
        {"[RESERVOIRS]\n R 80\n[JUNCTIONS]\n J 5 1\n", "とつながる管路がありません"},
        {"[RESERVOIRS]\n R 80\n[JUNCTIONS]\n J 5x 1\n",
         "4 行目 [JUNCTIONS]: 標高に数値でない \"5x\""},
        {"[RESERVOIRS]\n R 80\n[JUNCTIONS]\n J\n", "4 行目 [JUNCTIONS]: 項目が足りません"},
        // A long token is cut at 40 bytes.
        {"[RESERVOIRS]\n R 80\n[JUNCTIONS]\n J 5xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx 1\n",
         "標高に数値でない \"5xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
        {"[RESERVOIRS]\n R 80\n[JUNCTIONS]\n R 5\n", "節点 ID \"R\" が二度定義されています"},
        {"[RESERVOIRS]\n R 80\n[JUNCTIONS]\n J 1\n[PIPES]\n V R J 10 100 110\n"
         "[VALVES]\n V J R 100 PRV 5\n",
         "8 行目 [VALVES]: 管路 ID \"V\" が二度定義されています"},
        {"[RESERVOIRS]\n R 80\n[PIPES]\n P R X 100 100 110\n",
         "管路 P の節点 \"X\" はどの節点にもありません"},
        {"[RESERVOIRS]\n R 80\n[PUMPS]\n PU R X HEAD C1\n",
         "4 行目: 管路 PU の節点 \"X\" はどの節点にもありません"},
        {"[RESERVOIRS]\n R 80\n[VALVES]\n V R X 100 PRV 5\n",
         "4 行目: 管路 V の節点 \"X\" はどの節点にもありません"},
        {"[RESERVOIRS]\n R 80\n[JUNCTIONS]\n J 1\n[PIPES]\n P R J 0 100 110\n",
         "延長と口径は正の数"},
        {"[RESERVOIRS]\n R 80\n[JUNCTIONS]\n J 1\n[PIPES]\n P R J 10 100 110 0 Half\n",
         "OPEN、CLOSED、CV"},
        {"[OPTIONS]\n UNITS GPH\n", "流量の単位 \"GPH\" を知りません"},
        {"[RESERVOIRS]\n R nan\n", "水頭に数値でない \"nan\""},
        {"R 80\n", "最初の [セクション] 見出しより前にデータがあります"},
        {"[VALVES]\n V A B 100 XYZ 5\n", "弁の種類 \"XYZ\" を知りません"},
        {"[RESERVOIRS]\n R 80\n[VALVES]\n V R J 100 PRV\n", "4 行目 [VALVES]: 項目が足りません"},
        {"[DEMANDS]\n J 5\n", "節点 \"J\" はありません"},
        {"[RESERVOIRS]\n R 80\n[JUNCTIONS]\n J 1\n[PIPES]\n P R J 2e39 10 110\n",
         "管 R - J の延長または口径が大きすぎてデータファイルに書けません"},
        {"[RESERVOIRS]\n R 80\n[JUNCTIONS]\n J 1 1\n K 1 1e40\n[PIPES]\n P R J 10 100 110\n"
         " Q J K 10 100 110\n",
         "節点 K の水量が大きすぎてデータファイルに書けません"},
        {"[RESERVOIRS]\n R 80\n[JUNCTIONS]\n J 1e40 1\n[PIPES]\n P R J 10 100 110\n",
         "節点 J の地盤高が大きすぎてデータファイルに書けません"},
        {"\xFF\xFF\n", "UTF-8 でもシフト JIS（CP932）でもありません"},
        {"[RESERVOIRS]\n R 80\n[JUNCTIONS]\n J 1\n[PIPES]\n P R J 10 0 110\n",
         "延長と口径は正の数"},
        // A level beyond a float at the top of the tank only.
        {"[TANKS]\n T 3e38 0 0 1e38 20\n[JUNCTIONS]\n J 1 1\n[PIPES]\n P T J 10 100 110\n"
         "[OPTIONS]\n Units LPS\n",
         "水源の水位が大きすぎてデータファイルに書けません"},
        {"[TITLE]\nkanmo network\n[RESERVOIRS]\n R 80 ;supply node S, low water level; ground "
         "height 1e39 m\n[JUNCTIONS]\n J 1 1\n[PIPES]\n P R J 10 100 110\n",
         "節点 S の地盤高が大きすぎてデータファイルに書けません"},
        {"[RESERVOIRS]\n R 80\n[JUNCTIONS]\n J 1 0\n K_in 1 0\n K 1 1\n[PIPES]\n"
         " P R J 10 100 110\n Q J K_in 10 100 110\n[VALVES]\n V K_in K 100 PRV 1e39\n"
         "[OPTIONS]\n Units LPS\n",
         "節点 K の加減圧点の水頭が大きすぎてデータファイルに書けません"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.text);
        // The import has to throw; reaching ADD_FAILURE means it returned a network.
        try {
            import_text(c.text);
            ADD_FAILURE() << "no error";
        } catch (const die_error& e) {
            // Only die_error is caught; any other exception leaves the try and fails the test as
            // unexpected.
            EXPECT_NE(e.cause().find(c.cause), std::string::npos) << e.cause();
        }
    }
}

// R plus 400 junctions in one chain is 401 nodes, one more than k_max_import_nodes, and every
// junction reaches the supply, so only the count can fail.
TEST(InpImport, MoreThan400NodesEndWithACause) {
    std::string text = "[RESERVOIRS]\n R 100\n[JUNCTIONS]\n";
    for (int i = 1; i <= 400; ++i) text += " J" + std::to_string(i) + " 0 0.1\n";
    text += "[PIPES]\n";
    for (int i = 1; i <= 400; ++i)
        text += " P" + std::to_string(i) + " " + (i == 1 ? "R" : "J" + std::to_string(i - 1)) +
                " J" + std::to_string(i) + " 10 100 110\n";
    try {
        import_text(text + "[OPTIONS]\n UNITS LPS\n");
        ADD_FAILURE() << "no error";
    } catch (const die_error& e) {
        // The cause names the node count, 401.
        EXPECT_NE(e.cause().find("401"), std::string::npos) << e.cause();
    }
}

// The whole of an import, one line per item: the title and water levels, every
// node (name, ground height, flow, place), every pipe, every pressure-change
// point, then every note in order.
std::string summary(const imported_network& n) {
    // %.6g keeps six significant digits, so float noise stays out of the text: 2 GPM ×
    // 0.0630901964 = 0.12618039 L/s prints as 0.12618.
    auto g = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6g", v);
        return std::string(buf);
    };
    // The title is printed even when it is empty, as "title ;".
    std::string s = "title " + n.title + "; HWL " + g(n.hwl) + ", LWL " + g(n.lwl) + "\n";
    for (size_t i = 0; i < n.net.nodes.size(); ++i) {
        const plain_node& nd = n.net.nodes[i];
        // ground and demand are read at the node's index, so both must be as long as net.nodes.
        s += "node " + nd.name + " " + g(n.ground[i]) + " m " + g(n.demand[i]) + " L/s";
        // Only nodes with a place get " at x,y".
        if (nd.place) s += " at " + g(nd.place->x) + "," + g(nd.place->y);
        s += "\n";
    }
    for (const plain_pipe& p : n.net.pipes)
        s += "pipe " + p.a + "-" + p.b + " " + g(p.len) + " m " + g(p.diam) + " mm\n";
    for (const imported_point& p : n.points) s += "point " + p.node + " " + g(p.head) + " m\n";
    // Notes are listed in the order inp_to_network wrote them, so the expected text fixes that
    // order as well.
    for (const std::string& w : n.warnings) s += "- " + w + "\n";
    return s;
}

// Small files, each imported whole: the export's own comments, names the data
// file cannot hold, what is left out and why, the lists of pipes kanmo
// computes otherwise (five named in full, a sixth only counted), devices where
// the export puts them and elsewhere, and a pump that lifts the supply.
TEST(InpImport, SmallFilesImportedWhole) {
    // Each case holds a label for the trace, a whole file and the complete summary it must give.
    struct file_case {
        const char* what;
        std::string inp;
        std::string expected;
    };
    // Case 1: the emoji in the title, B😀, é1 and ก😀x become _, and the real B_ moves to B__2. A
    // keeps its ID because its ";node " is empty. P5, joining the same two nodes as P4, is
    // dropped. Loss coefficients on P1, P2, P4, Q1 and Q2 make 5 (P5 is gone), and P2, P3, Q1, Q2,
    // Q3 and Q4 (55 mm) make 6 small pipes.
    const file_case cases[] = {
        {"an export of kanmo with its devices and what the data file cannot hold",
         "[TITLE]\nkanmo network, load case 1, final pass\n;Network: 試験町😀\n"
         "[JUNCTIONS]\n N2 20 1 ;node 配水池前\n A 12 0.5 ;node \n E 11 0.25\n"
         " B😀 10 0\n B_ 10 0.75\n 8 12 0.5\n 8_in 12 0\n 9 15 0.5\n 9_in 15 0\n"
         " C1 9 0\n C2 9 0\n C3 9 0\n C4 9 0.1\n é1 9 0\n ก😀x 9 0\n K 5 1\n L 5 0\n M 5 0\n"
         "[RESERVOIRS]\n N1 62 ;supply node 配水池, low water level; ground height 58 m\n"
         " R2 70\n"
         "[PIPES]\n S1 N1 N2 850 250 110 0 Open\n P1 N2 A 300 150 100 0.2\n"
         " P2 A E 200 50 110 0.5\n P3 E B😀 100 40 110 0 CV\n P4 B😀 B_ 100 100 110 1\n"
         " P5 B_ B😀 100 100 110 0.3\n P6 N2 R2 100 100 110\n P7 A A 10 100 110\n"
         " P8 A B_ 10 100 110 0 Closed\n 2-8 N2 8_in 400 150 110\n 2-9 N2 9_in 300 100 110\n"
         " Q1 E C1 50 50 110 1\n Q2 C1 C2 50 50 110 1\n Q3 C2 C3 50 50 110\n"
         " Q4 C3 C4 50 55 110\n Q5 L M 50 100 110\n Q6 C4 é1 50 100 110\n"
         " Q7 é1 ก😀x 50 100 110\n"
         "[PUMPS]\n PMP_9 9_in 9 HEAD PMP_9 ;booster pump at node 9, wanted head 70 m\n"
         " PR R2 N2 HEAD PMP_9\n"
         "[VALVES]\n PRV_8 8_in 8 150 PRV 28 0\n TCV1 A B_ 100 TCV 5\n VR R2 N2 100 PRV 10\n"
         "[CURVES]\n PMP_9 1.5 12.25\n"
         "[COORDINATES]\n N1 0 0\n A 100 50\n B_ 1e16 0\n"
         "[OPTIONS]\n Units LPS\n",
         "title 試験町_; HWL 62, LWL 62\n"
         "node 配水池 58 m 0 L/s at 0,0\n"
         "node 配水池前 20 m 1 L/s\n"
         "node A 12 m 0.5 L/s at 100,50\n"
         "node E_ 11 m 0.25 L/s\n"
         "node B_ 10 m 0 L/s\n"
         "node B__2 10 m 0.75 L/s\n"
         "node 8 12 m 0.5 L/s\n"
         "node 9 15 m 0.5 L/s\n"
         "node C1 9 m 0 L/s\n"
         "node C2 9 m 0 L/s\n"
         "node C3 9 m 0 L/s\n"
         "node C4 9 m 0.1 L/s\n"
         "node _1 9 m 0 L/s\n"
         "node __x 9 m 0 L/s\n"
         "pipe 配水池-配水池前 850 m 250 mm\n"
         "pipe 配水池前-A 300 m 150 mm\n"
         "pipe A-E_ 200 m 50 mm\n"
         "pipe E_-B_ 100 m 40 mm\n"
         "pipe B_-B__2 100 m 100 mm\n"
         "pipe 配水池前-8 400 m 150 mm\n"
         "pipe 配水池前-9 300 m 100 mm\n"
         "pipe E_-C1 50 m 50 mm\n"
         "pipe C1-C2 50 m 50 mm\n"
         "pipe C2-C3 50 m 50 mm\n"
         "pipe C3-C4 50 m 55 mm\n"
         "pipe C4-_1 50 m 100 mm\n"
         "pipe _1-__x 50 m 100 mm\n"
         "point 8 -40 m\n"
         "point 9 70 m\n"
         "- 貯水池「R2」は 2 つ目の水源です: kanmo の起点は 1 "
         "つなので、つながる管路とともに取り込みません\n"
         "- 管「P6」は 2 つ目の水源につながるので取り込みません\n"
         "- 管「P7」は両端が同じ節点「A」なので取り込みません\n"
         "- 管「P8」は閉じている（CLOSED）ので取り込みません\n"
         "- 弁「TCV1」（A - B_）は種類が TCV で、kanmo が持てない弁です（kanmo "
         "の弁は減圧弁だけです）: 取り込まず、両端の間はつなぎません\n"
         "- 弁「VR」は 2 つ目の水源につながるので取り込みません\n"
         "- ポンプ「PR」は 2 つ目の水源につながるので取り込みません\n"
         "- 管「P5」は節点「B_」と「B😀」の間の 2 本目の管です: "
         "データファイルは管を両端の節点で示すので区別できず、取り込みません（EPANET "
         "で間に節点を置けば取り込めます）\n"
         "- 節点「K」は取り込む管で起点とつながらないので取り込みません\n"
         "- 節点「L」は取り込む管で起点とつながらないので、その管とともに取り込みません\n"
         "- 節点「M」は取り込む管で起点とつながらないので、その管とともに取り込みません\n"
         "- 節点「E」はデータファイルでは「E_」になります: E は節点表の終わりの印です\n"
         "- 節点「B😀」はデータファイルでは「B_」になります: データファイルに書けない文字（シフト "
         "JIS（CP932）にない文字、\"、制御文字）を _ にしました\n"
         "- 節点「B_」はデータファイルでは「B__2」になります: 同じ名前がもうあります\n"
         "- 節点「B_」の座標（1e+16 0）は大きすぎるので取り込みません: 座標は絶対値 1e15 m "
         "までです\n"
         "- 節点「é1」はデータファイルでは「_1」になります: データファイルに書けない文字（シフト "
         "JIS（CP932）にない文字、\"、制御文字）を _ にしました\n"
         "- 節点「ก😀x」はデータファイルでは「__x」になります: データファイルに書けない文字（シフト "
         "JIS（CP932）にない文字、\"、制御文字）を _ にしました\n"
         "- ヘーゼン・ウィリアムスの C が 100 の管が 1 本あります（P1）: kanmo はどの管も C = 110 "
         "で計算します\n"
         "- 逆止弁（CV）のある管があります（P3）: kanmo "
         "では水がどちら向きにも流れるので、開いた管として取り込みます\n"
         "- 形状損失係数のある管が 5 本あります（P1、P2、P4、Q1、Q2）: 形状損失は取り込みません\n"
         "- 口径 55 mm 以下の管が 6 本あります（P2、P3、Q1、Q2、Q3 など計 6 本）: kanmo "
         "はその損失水頭をウエストン式で、EPANET はヘーゼン・ウィリアムス式で計算します\n"},
        {"a file of another program: its first reservoir lifted by a pump",
         "[TITLE]\nPlain town\n;Network: 偽\n"
         "[TANKS]\n T 30 4 1 6 20 0\n[RESERVOIRS]\n R 10 ;supply node X, low water level\n"
         "[JUNCTIONS]\n J1 8 2 ;node Z\n J2 6 1\n"
         "[PIPES]\n P J1 J2 100 100 110\n PT T J2 100 100 110\n"
         "[PUMPS]\n PU R J1 HEAD C\n[CURVES]\n C 5 30\n[OPTIONS]\n Units LPS\n",
         "title Plain town; HWL 40, LWL 40\n"
         "node J1 8 m 0 L/s\n"
         "node J2 6 m 1 L/s\n"
         "pipe J1-J2 100 m 100 mm\n"
         "- タンク「T」は 2 つ目の水源です: kanmo の起点は 1 "
         "つなので、つながる管路とともに取り込みません\n"
         "- 管「PT」は 2 つ目の水源につながるので取り込みません\n"
         "- ポンプ「PU」は水源「R」の水を節点「J1」へ揚げます: "
         "節点「J1」を起点とし、その水位をポンプの設計揚程 30 m（流量 5 L/s "
         "のとき）だけ上げます。ポンプの揚程は流量で変わりますが、kanmo "
         "の起点の水位は変わりません\n"
         "- 節点「J1」は起点になるので、その需要 2 L/s は取り込みません\n"},
        {"a reservoir in feet, a comment of the export in a file of another program",
         "[RESERVOIRS]\n R 100 ;supply node X, low water level; ground height 5 m\n"
         "[JUNCTIONS]\n J 10 2 ;node Y\n"
         "[PIPES]\n P R J 0.5 0.03 110\n[OPTIONS]\n Units GPM\n",
         "title ; HWL 30.48, LWL 30.48\n"
         "node R 30.48 m 0 L/s\n"
         "node J 3.048 m 0.12618 L/s\n"
         "pipe R-J 0.1524 m 0.762 mm\n"
         "- 口径 55 mm 以下の管が 1 本あります（P）: kanmo はその損失水頭をウエストン式で、EPANET "
         "はヘーゼン・ウィリアムス式で計算します\n"},
        {"devices that stand where the export puts them, and elsewhere",
         "[RESERVOIRS]\n R 100\n"
         "[JUNCTIONS]\n A 10 1\n U1 10 0\n B 12 1\n U2 10 1\n C 10 1\n U3 10 0\n D 10 1\n"
         " U4 10 0\n U7 10 0\n F 10 1\n U8 10 0\n G 10 1\n U9 10 0\n"
         " U10 10 0\n H 10 1\n U11 10 0\n I 10 1\n U12 10 0\n K 10 1\n"
         "[PIPES]\n P1 R A 100 200 110\n P2 U1 A 100 150 110\n P3 A U2 100 150 110\n"
         " P4 A U3 100 150 110\n P5 U3 C 100 150 110\n P6 A D 100 150 110\n"
         " P7 A U4 100 150 110\n P10 A U7 100 150 110\n"
         " P11 A U8 100 150 110\n P12 A U9 100 150 110\n P13 A U10 100 150 110\n"
         " P14 A U11 100 150 110\n P15 A U12 100 150 110\n"
         "[VALVES]\n V1 U1 B 100 PRV 20\n V2 U2 C 100 PRV 20\n"
         " V3 U3 D 100 PRV 20\n V4 U4 A 100 PRV 20\n"
         " V7 R D 100 PRV 20\n V9 U7 F 100 PRV -10\n V10 U8 G 100 PRV -9.5\n"
         " V11 U9 B 100 PRV 30\n"
         "[PUMPS]\n PU1 U10 H HEAD C2\n PU2 U11 I HEAD C1 SPEED 1.2\n PU3 U12 K HEAD C1 ;wanted "
         "head 30 m\n"
         "[CURVES]\n C1 5 20\n C2 5 20\n C2 10 15\n[OPTIONS]\n Units LPS\n",
         "title ; HWL 100, LWL 100\n"
         "node R 100 m 0 L/s\n"
         "node A 10 m 1 L/s\n"
         "node B 12 m 1 L/s\n"
         "node U2 10 m 1 L/s\n"
         "node C 10 m 1 L/s\n"
         "node U3 10 m 0 L/s\n"
         "node D 10 m 1 L/s\n"
         "node U4 10 m 0 L/s\n"
         "node F 10 m 1 L/s\n"
         "node G 10 m 1 L/s\n"
         "node H 10 m 1 L/s\n"
         "node I 10 m 1 L/s\n"
         "node K 10 m 1 L/s\n"
         "pipe R-A 100 m 200 mm\n"
         "pipe B-A 100 m 150 mm\n"
         "pipe A-U2 100 m 150 mm\n"
         "pipe A-U3 100 m 150 mm\n"
         "pipe U3-C 100 m 150 mm\n"
         "pipe A-D 100 m 150 mm\n"
         "pipe A-U4 100 m 150 mm\n"
         "pipe A-F 100 m 150 mm\n"
         "pipe A-G 100 m 150 mm\n"
         "pipe A-H 100 m 150 mm\n"
         "pipe A-I 100 m 150 mm\n"
         "pipe A-K 100 m 150 mm\n"
         "point B -32 m\n"
         "point G -0.5 m\n"
         "- 弁「V2」（U2 - C）は専用の節点の後ろにない減圧弁です: "
         "取り込まず、両端の間はつなぎません\n"
         "- 弁「V3」（U3 - D）は専用の節点の後ろにない減圧弁です: "
         "取り込まず、両端の間はつなぎません\n"
         "- 弁「V4」（U4 - A）は専用の節点の後ろにない減圧弁です: "
         "取り込まず、両端の間はつなぎません\n"
         "- 弁「V7」（R - D）は専用の節点の後ろにない減圧弁です: "
         "取り込まず、両端の間はつなぎません\n"
         "- 弁「V9」は求める動水頭が 0 m 以下の減圧弁です: "
         "取り込まず、管「P10」を節点「F」まで延ばします\n"
         "- 弁「V11」の先の節点「B」にはもう加減圧点があります: "
         "取り込まず、管「P12」を節点「B」まで延ばします\n"
         "- ポンプ「PU1」は揚程曲線を 1 点で与えていないポンプで、kanmo が持てません: "
         "取り込まず、管「P13」を節点「H」まで延ばします\n"
         "- ポンプ「PU2」は回転速度比かパターンのあるポンプで、kanmo が持てません: "
         "取り込まず、管「P14」を節点「I」まで延ばします\n"
         "- ポンプ「PU3」は求める動水頭がファイルにないポンプです（kanmo "
         "のブースターポンプは求める動水頭を持ちます）: "
         "取り込まず、管「P15」を節点「K」まで延ばします\n"
         "- 管「P12」は節点「A」と「B」の間の 2 本目の管です: "
         "データファイルは管を両端の節点で示すので区別できず、取り込みません（EPANET "
         "で間に節点を置けば取り込めます）\n"},
    };
    // Case 2: R's head 10 plus the pump's 30 m gives levels of 40, J1 becomes the supply and loses
    // its 2 L/s, and T goes with PT. Its title is not the export's, so ";Network:", "supply node
    // X" and "node Z" are not read. Case 3 likewise ignores its comments: R's ground is its head,
    // 100 ft = 30.48 m, and 0.5 ft and 0.03 in give 0.1524 m and 0.762 mm.
    for (const file_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Case 4: U1, with no demand and only P2, folds into B with a point of −(20 + 12) = −32 m.
        // V10 wants −9.5 + 10 = 0.5 m, giving −0.5, while V9's −10 + 10 = 0 is dropped. U2 draws 1
        // L/s, U3 has two pipes, V4 leads back to A and V7 starts at R, so none of them stands
        // behind a junction of its own.
        EXPECT_EQ(summary(import_text(c.inp)), c.expected);
    }
}

}  // namespace
}  // namespace kanmo
