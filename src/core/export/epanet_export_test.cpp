// The EPANET input file written from a solved case: IDs, demands by
// continuity, the supply, pipes, the pressure-change points and what is left
// out.  (Solving the written files in EPANET: tests/epanet_check_test.cpp.)
#include "export/epanet_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "export/epanet_layout.h"

namespace kanmo {
namespace {

// The lines of a section of the file, without its header and comment lines,
// with runs of blanks squeezed to one and the end comment cut off.
std::vector<std::string> section(const std::string& text, const std::string& name) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            inside = line == "[" + name + "]";
            continue;
        }
        if (!inside) continue;
        const size_t semi = line.find(';');
        if (semi != std::string::npos) line.resize(semi);
        std::string squeezed;
        std::istringstream words(line);
        std::string w;
        while (words >> w) squeezed += (squeezed.empty() ? "" : " ") + w;
        if (!squeezed.empty()) out.push_back(squeezed);
    }
    return out;
}

epanet_pipe pipe(int sect, int from, int to, float len, float diam, double q_design, double q) {
    epanet_pipe p;
    p.sect = sect;
    p.from = from;
    p.to = to;
    p.length = len;
    p.diam = diam;
    p.coef = 110;
    p.design_flow = q_design;
    p.flow = q;
    p.loss = 0.5;
    return p;
}

// Supply 1, a closed loop 1 - A - B - 1 and a path B - C:
// design flows 1->A 10 L/s, A->B 4, 1->B 6, B->C 3.
epanet_model loop_and_path() {
    epanet_model m;
    m.case_name = "平常時";
    m.case_no = 1;
    m.lwl = 50;
    m.conv_tol = 0.001f;
    m.nodes = {{"", 0}, {"1", 20}, {"A", 21}, {"B", 22.5f}, {"C", 23}};
    m.pipes = {pipe(1, 1, 2, 100, 0.15f, 0.010, 0.0098), pipe(2, 1, 3, 120, 0.1f, 0.006, 0.0062),
               pipe(3, 2, 3, 80, 0.1f, 0.004, 0.0038), pipe(4, 3, 4, 60, 0.075f, 0.003, 0.003)};
    m.pipes[0].on_closed_loop = m.pipes[1].on_closed_loop = m.pipes[2].on_closed_loop = true;
    return m;
}

TEST(EpanetExport, SafeIds) {
    struct {
        std::string name;
        std::string id;
    } const cases[] = {
        {"A1", "A1"},
        {"Ａ１", "A1"},    // full-width letters and digits fold to ASCII
        {"配水池", "N7"},  // nothing usable: N + node row
        {"北1", "N7"},     // a lost character would make names collide: N + row
        {"a;b", "a_b"},    // ';' starts a comment in EPANET
        {"x y", "x_y"},
        {"x\"y", "x_y"},
        {"[x", "_x"},  // a line that begins with '[' is a section header
        {"", "N7"},
        {std::string(40, 'Z'), std::string(31, 'Z')},
        {"A💧B", "N7"},    // a character of four bytes, lost
        {"é", "N7"},      // two bytes, lost
        {"！～", "!~"},   // the first and last of the full-width signs
        {"x\x7F", "N7"},  // DEL is no printable character
        // The bytes are read as UTF-8 by their bit patterns, without a check
        // for overlong forms: a character written in more bytes than it
        // needs still reads as that character, in two, three or four bytes.
        {"\xC0\xA1\xC1\x81", "!A"},
        {"\xE0\x81\x81", "A"},
        {"\xF0\x80\x81\x81", "A"},
        {"\xF0\x8F\xBC\xA1", "A"},   // full-width A in four bytes
        {"\xF8\x80\x81\x81", "N7"},  // F8 leads no sequence: three bytes, then one
        // A name cut inside a character: the lead byte reads as itself.
        {"x\xC1", "N7"},
        {"x\xC9", "N7"},
        {"x\xE9", "N7"},
    };
    for (const auto& c : cases) EXPECT_EQ(epanet_safe_id(c.name, 7), c.id) << c.name;
}

// Names that want the same ID: the later node falls back to N + its row,
// and when that is taken too, to N + row + "_2", "_3" ...
TEST(EpanetExport, IdsThatCollideGetACount) {
    struct {
        std::vector<std::string> names;  // rows 1, 2, 3 ... on a chain of pipes
        std::vector<std::string> ids;
    } const cases[] = {
        {{"1", "N3", "N3"}, {"", "1", "N3", "N3_2"}},
        {{"N3_2", "N3", "N3"}, {"", "N3_2", "N3", "N3_3"}},
    };
    for (const auto& c : cases) {
        epanet_model m;
        m.nodes.push_back({"", 0});
        for (const std::string& name : c.names) m.nodes.push_back({name, 10});
        for (int i = 1; i + 1 < static_cast<int>(m.nodes.size()); ++i)
            m.pipes.push_back(pipe(i, i, i + 1, 100, 0.1f, 0.001, 0.001));
        EXPECT_EQ(epanet_inp(m).node_id, c.ids) << c.names.back();
    }
}

// A supply that no exported pipe leaves is still the reservoir; a model
// without nodes gives a file with no nodes.
TEST(EpanetExport, SupplyWithoutPipesAndEmptyModel) {
    epanet_model m = loop_and_path();
    m.pipes = {m.pipes[3]};  // only B -> C
    m.unwalked[1] = {1, 2};
    const epanet_file f = epanet_inp(m);
    EXPECT_EQ(f.node_id, (std::vector<std::string>{"", "1", "", "B", "C"}));
    EXPECT_EQ(section(f.text, "RESERVOIRS"), std::vector<std::string>{"1 50"});
    EXPECT_EQ(section(f.text, "JUNCTIONS"), (std::vector<std::string>{"B 22.5 -3", "C 23 3"}));
    EXPECT_EQ(section(f.text, "COORDINATES").size(), 3u);

    for (const epanet_model& empty : {epanet_model{}, [] {
                                          epanet_model e;
                                          e.nodes.resize(1);
                                          return e;
                                      }()}) {
        const epanet_file g = epanet_inp(empty);
        for (const char* name : {"JUNCTIONS", "RESERVOIRS", "PIPES", "COORDINATES"})
            EXPECT_TRUE(section(g.text, name).empty()) << name;
        EXPECT_NE(g.text.find("[END]"), std::string::npos);
    }
}

TEST(EpanetExport, JunctionsReservoirAndPipes) {
    const epanet_file f = epanet_inp(loop_and_path());
    // Draws by continuity: A 10 - 4 = 6, B 4 + 6 - 3 = 7, C 3 L/s.
    EXPECT_EQ(section(f.text, "JUNCTIONS"),
              (std::vector<std::string>{"A 21 6", "B 22.5 7", "C 23 3"}));
    EXPECT_EQ(section(f.text, "RESERVOIRS"), std::vector<std::string>{"1 50"});
    EXPECT_EQ(section(f.text, "PIPES"),
              (std::vector<std::string>{"1-A 1 A 100 150 110 0 Open", "1-B 1 B 120 100 110 0 Open",
                                        "A-B A B 80 100 110 0 Open", "B-C B C 60 75 110 0 Open"}));
    const std::vector<std::string> opts = section(f.text, "OPTIONS");
    EXPECT_NE(std::find(opts.begin(), opts.end(), "Units LPS"), opts.end());
    EXPECT_NE(std::find(opts.begin(), opts.end(), "Headloss H-W"), opts.end());
    EXPECT_EQ(section(f.text, "COORDINATES").size(), 4u);
    EXPECT_TRUE(section(f.text, "PUMPS").empty());
    EXPECT_TRUE(section(f.text, "VALVES").empty());
    EXPECT_TRUE(f.warnings.empty());
    EXPECT_EQ(f.node_id, (std::vector<std::string>{"", "1", "A", "B", "C"}));

    // The title notes say how closely kanmo balanced the loops, to the micrometre.
    epanet_model fine = loop_and_path();
    fine.conv_tol = 0.000125f;
    EXPECT_NE(epanet_inp(fine).text.find("head-loss sum is within 0.000125 m.\n"),
              std::string::npos);
}

// The places of the data file's coordinates block go to the map to the
// centimetre, both axes.
TEST(EpanetExport, CoordinatesToTheCentimetre) {
    epanet_model m = loop_and_path();
    m.places = {{1, {0, 0}}, {2, {100.25, -40.5}}, {3, {12.75, 80.13}}, {4, {-7.01, 300.99}}};
    EXPECT_EQ(
        section(epanet_inp(m).text, "COORDINATES"),
        (std::vector<std::string>{"1 0 0", "A 100.25 -40.5", "B 12.75 80.13", "C -7.01 300.99"}));
}

// A value that rounds to zero from below is written 0, not -0.
TEST(EpanetExport, TinyNegativesAreWrittenAsZero) {
    epanet_model m = loop_and_path();
    m.places = {{1, {0, 0}}, {2, {100, 0}}, {3, {100, 100}}, {4, {-0.001, -0.004}}};
    EXPECT_EQ(section(epanet_inp(m).text, "COORDINATES").back(), "C 0 0");
}

// The reservoir's comment names the supply node only when its ID is not its
// name.  A network of the supply alone still has its reservoir.
TEST(EpanetExport, ReservoirLine) {
    EXPECT_NE(epanet_inp(loop_and_path())
                  .text.find("\n 1               50  ;supply node, low water level; ground height "
                             "20 m\n"),
              std::string::npos);
    epanet_model alone;
    alone.lwl = 50;
    alone.nodes = {{"", 0}, {"1", 20}};
    const epanet_file f = epanet_inp(alone);
    EXPECT_EQ(section(f.text, "RESERVOIRS"), std::vector<std::string>{"1 50"});
    EXPECT_EQ(section(f.text, "COORDINATES"), std::vector<std::string>{"1 0 0"});
}

// The title notes: no network line without a title; the loops' limit to the
// micrometre (0.0012345 m as a 32-bit value is 0.00123449997).
TEST(EpanetExport, TitleNotes) {
    epanet_model m = loop_and_path();
    m.conv_tol = 0.0012345f;
    const std::string text = epanet_inp(m).text;
    EXPECT_EQ(text.find(";Network:"), std::string::npos);
    EXPECT_NE(text.find("head-loss sum is within 0.001234 m.\n"), std::string::npos) << text;
}

// The inlet node and the device take the first 27 characters of their node's
// ID, so that "_in" and "PRV_" keep them within 31: an ID of 27 characters
// whole, one of 28 cut.
TEST(EpanetExport, DeviceIdsWithinEpanetsLength) {
    for (const size_t n : {27, 28}) {
        epanet_model m = loop_and_path();
        m.nodes[4].name = std::string(n, 'C');
        epanet_pipe& p = m.pipes[3];
        p.point = 1;
        p.point_setting = -40;
        p.head_from = 45.2f;
        p.loss = 0.7;
        p.head_to = 40;
        const std::string stem(27, 'C');
        EXPECT_EQ(section(epanet_inp(m).text, "VALVES"),
                  std::vector<std::string>{"PRV_" + stem + " " + stem + "_in " +
                                           std::string(n, 'C') + " 75 PRV 17 0"})
            << n;
    }
}

TEST(EpanetExport, NamesThatCollideOrAreNotAsciiAreMappedInComments) {
    epanet_model m = loop_and_path();
    m.nodes[2].name = "Ｂ";      // folds to "B", which node 3 also wants
    m.nodes[4].name = "消火栓";  // not ASCII at all
    const epanet_file f = epanet_inp(m);
    EXPECT_EQ(f.node_id, (std::vector<std::string>{"", "1", "B", "N3", "N4"}));
    EXPECT_NE(f.text.find(" N3              22.5            7  ;node B\n"), std::string::npos)
        << f.text;
    EXPECT_NE(f.text.find(";node 消火栓"), std::string::npos);
    EXPECT_NE(f.text.find(";node Ｂ"), std::string::npos);
}

TEST(EpanetExport, SmallPipesAreFlagged) {
    epanet_model m = loop_and_path();
    m.pipes[3].diam = 0.05f;
    const epanet_file f = epanet_inp(m);
    EXPECT_NE(f.text.find("section 4; 55 mm or less"), std::string::npos) << f.text;
    ASSERT_EQ(f.warnings.size(), 1u);
    EXPECT_EQ(f.warnings[0].rfind("口径 55 mm 以下の管が 1 本あります", 0), 0u) << f.warnings[0];
}

// 55 mm is a small pipe, 55.5 mm is not.
TEST(EpanetExport, SmallPipesFrom55MmDown) {
    for (const auto& [diam, warned] :
         std::vector<std::pair<float, bool>>{{0.055f, true}, {0.0555f, false}}) {
        epanet_model m = loop_and_path();
        m.pipes[3].diam = diam;
        EXPECT_EQ(epanet_inp(m).warnings.size(), warned ? 1u : 0u) << diam;
    }
}

TEST(EpanetExport, ValveOnAPathBecomesAPrv) {
    epanet_model m = loop_and_path();
    epanet_pipe& p = m.pipes[3];  // B -> C, valve at C wanting 40 m
    p.point = 1;
    p.point_setting = -40;
    p.head_from = 45.2f;
    p.loss = 0.7;
    p.head_to = 40;
    const epanet_file f = epanet_inp(m);
    EXPECT_EQ(section(f.text, "VALVES"), std::vector<std::string>{"PRV_C C_in C 75 PRV 17 0"});
    EXPECT_EQ(section(f.text, "PIPES").back(), "B-C B C_in 60 75 110 0 Open");
    EXPECT_EQ(section(f.text, "JUNCTIONS").back(), "C_in 23 0");
    EXPECT_TRUE(f.warnings.empty());

    // On the map the valve's inlet node sits 0.85 of the way from B to C.
    m.places = {{1, {0, 0}}, {2, {100, 0}}, {3, {100, 100}}, {4, {300, 20}}};
    EXPECT_EQ(section(epanet_inp(m).text, "COORDINATES").back(), "C_in 270 32");

    // The valve's comment gives the wanted head and the ground height to the
    // millimetre.
    m.nodes[4].ground = 23.125f;
    const std::string text = epanet_inp(m).text;
    EXPECT_NE(text.find("reducing valve at node C: wanted head 40 m less ground height 23.125 m"),
              std::string::npos)
        << text;
}

TEST(EpanetExport, ValveBelowItsSettingIsWarnedAbout) {
    epanet_model m = loop_and_path();
    epanet_pipe& p = m.pipes[3];
    p.point = 1;
    p.point_setting = -40;
    p.head_from = 39.5f;  // arrives with 38.8 m, below the setting
    p.loss = 0.7;
    p.head_to = 37.6f;
    const epanet_file f = epanet_inp(m);
    ASSERT_EQ(f.warnings.size(), 1u);
    EXPECT_NE(f.warnings[0].find("届く水頭 38.8 m は設定 40 m より低い"), std::string::npos)
        << f.warnings[0];
    EXPECT_EQ(section(f.text, "VALVES").size(), 1u);
}

TEST(EpanetExport, BoosterOnAPathBecomesAPumpWithItsDesignPoint) {
    epanet_model m = loop_and_path();
    epanet_pipe& p = m.pipes[3];
    p.point = 1;
    p.point_setting = 60;
    p.head_from = 45.2f;
    p.loss = 0.7;
    p.head_to = 60;  // raised from 44.5 m: 15.5 m at 3 L/s
    const epanet_file f = epanet_inp(m);
    EXPECT_EQ(section(f.text, "PUMPS"), std::vector<std::string>{"PMP_C C_in C HEAD PMP_C"});
    EXPECT_EQ(section(f.text, "CURVES"), std::vector<std::string>{"PMP_C 3 15.5"});
    EXPECT_TRUE(f.warnings.empty());
}

TEST(EpanetExport, PointsThatCannotBeCarriedAreLeftOutWithAWarning) {
    struct {
        int pipe;
        float setting;
        double flow;
        float head_to;
        std::string warning;
    } const cases[] = {
        {2, -40, 0.0038, 40, "節点「B」の減圧弁は閉じた管網の上にあり"},
        {3, 60, 0.0, 60, "節点「C」のブースターポンプには節点へ向かう流れがない"},
        {3, -40, -0.003, 40, "節点「C」の減圧弁には節点へ向かう流れがない"},
        {3, 60, 0.003, 44, "節点「C」のブースターポンプは kanmo の解で水頭を加えていない"},
    };
    for (const auto& c : cases) {
        epanet_model m = loop_and_path();
        epanet_pipe& p = m.pipes[c.pipe];
        p.point = 1;
        p.point_setting = c.setting;
        p.flow = c.flow;
        p.head_from = 45.2f;
        p.loss = 0.7;
        p.head_to = c.head_to;
        const epanet_file f = epanet_inp(m);
        ASSERT_EQ(f.warnings.size(), 1u) << c.warning;
        EXPECT_EQ(f.warnings[0].rfind(c.warning, 0), 0u) << f.warnings[0];
        EXPECT_TRUE(section(f.text, "PUMPS").empty());
        EXPECT_TRUE(section(f.text, "VALVES").empty());
    }
}

// A point at the edges of what the file can carry, on the path B -> C
// (3 L/s) unless said otherwise: a valve warned about only when the water
// arrives more than half a millimetre below its setting, a pump written only
// when kanmo's solution raises the head, nothing for a pipe without a point
// or a point without a setting.
TEST(EpanetExport, PointsAtTheirLimits) {
    struct {
        const char* what;
        int pipe, point;
        float setting, head_from;
        double loss;
        float head_to;
        std::vector<std::string> valves, curves;
        size_t warnings;
    } const cases[] = {
        {"valve, arriving 0.5 mm below",
         3,
         1,
         -40,
         40,
         0.0005,
         40,
         {"PRV_C C_in C 75 PRV 17 0"},
         {},
         0},
        {"valve, arriving 0.55 mm below",
         3,
         1,
         -40,
         40,
         0.00055,
         40,
         {"PRV_C C_in C 75 PRV 17 0"},
         {},
         1},
        {"valve, arriving at its setting",
         3,
         1,
         -40,
         40,
         0,
         40,
         {"PRV_C C_in C 75 PRV 17 0"},
         {},
         0},
        {"pump adding nothing", 3, 1, 60, 45, 0, 45, {}, {}, 1},
        {"pump adding 0.5 m", 3, 1, 60, 45, 0, 45.5f, {}, {"PMP_C 3 0.5"}, 0},
        {"pump wanting 0.5 m", 3, 1, 0.5f, 45, 0, 46, {}, {"PMP_C 3 1"}, 0},
        {"valve on the first pipe, a loop pipe", 0, 1, -40, 60, 0.5, 40, {}, {}, 1},
        {"setting without a point", 3, 0, -40, 45, 0.7, 40, {}, {}, 0},
        {"point without a setting", 3, 1, 0, 45, 0.7, 40, {}, {}, 0},
    };
    for (const auto& c : cases) {
        epanet_model m = loop_and_path();
        epanet_pipe& p = m.pipes[static_cast<size_t>(c.pipe)];
        p.point = c.point;
        p.point_setting = c.setting;
        p.head_from = c.head_from;
        p.loss = c.loss;
        p.head_to = c.head_to;
        const epanet_file f = epanet_inp(m);
        EXPECT_EQ(section(f.text, "VALVES"), c.valves) << c.what;
        EXPECT_EQ(section(f.text, "CURVES"), c.curves) << c.what;
        EXPECT_EQ(f.warnings.size(), c.warnings) << c.what;
    }
}

TEST(EpanetExport, UnwalkedSectionsAndMissingPipesAreReported) {
    epanet_model m = loop_and_path();
    m.nodes.push_back({"D", 24});
    m.unwalked[5] = {4, 5};
    m.missing.push_back({2, 1, "C", "X"});
    const epanet_file f = epanet_inp(m);
    EXPECT_EQ(f.node_id.back(), "");  // D: no exported pipe touches it
    ASSERT_EQ(f.warnings.size(), 2u);
    EXPECT_EQ(f.warnings[0],
              "管網 2 の 1 番目の管（C - X）は節点表のどの管でもないので書き出しません");
    EXPECT_EQ(f.warnings[1],
              "区間 5（C - D）はどの管網・路線にもなく水理の値がないので書き出しません: "
              "その水量は節点「C」で取り出します");
}

// A network with every kind of line the file has: a closed loop from a
// supply whose name is not ASCII, a full-width name, IDs of 14, 27 and more
// characters, a reducing valve and a booster pump on paths, a pipe of 50 mm,
// a pipe that another loop position holds in another diameter, a section no
// loop walks and a loop position that names no pipe.  The values have more
// decimals than the file keeps (lengths, heights and heads to 0.1 mm,
// diameters to 0.001 mm, flows to 0.0001 L/s, pump flows to 0.000001 L/s,
// places to the centimetre).
epanet_model whole_file_model() {
    epanet_model m;
    m.title = "テスト町";
    m.case_name = "火災時";
    m.case_no = 2;
    m.lwl = 62.03125f;
    m.conv_tol = 0.001f;
    m.loop_count = 1;
    const std::string pump_node = "PumpHouse_North_District_No01";  // 29 characters
    m.nodes = {{"", 0},
               {"配水池", 20.03125f},
               {"A", 21.03125f},
               {"Ｂ", 22.5f},
               {"Valve_Chamber1", 23.03125f},  // 14 characters
               {pump_node, 24},
               {"E1", 25},
               {"F", 26}};
    epanet_pipe ab = pipe(3, 2, 3, 80, 0.0977515f, 0.004, 0.0038);
    ab.coef = 110.12525f;
    ab.other_diams = {0.1001235f};
    epanet_pipe valve = pipe(4, 3, 4, 60, 0.075f, 0.003, 0.003);
    valve.point = 1;
    valve.point_setting = -40.0625f;
    valve.head_from = 45.2f;
    valve.loss = 0.7;
    valve.head_to = 40.0625f;
    epanet_pipe pump = pipe(5, 2, 5, 90.03125f, 0.05f, 0.00123456, 0.00212345678);
    pump.coef = 100;
    pump.point = 2;
    pump.point_setting = 60.03125f;
    pump.head_from = 46;
    pump.loss = 1.25;
    pump.head_to = 59.78125f;
    m.pipes = {pipe(1, 1, 2, 100, 0.15f, 0.012, 0.0118),
               pipe(2, 1, 3, 120, 0.1f, 0.006, 0.0062),
               ab,
               valve,
               pump,
               pipe(6, 5, 6, 40, 0.05f, 0.0005, 0.0005)};
    m.pipes[0].on_closed_loop = m.pipes[1].on_closed_loop = m.pipes[2].on_closed_loop = true;
    m.unwalked[7] = {6, 7};
    m.missing.push_back({1, 4, "Ｂ", "X"});
    m.places = {{1, {0, 0}},     {2, {100.125, -0.125}}, {3, {100, 100}}, {4, {300, 20}},
                {5, {200, -40}}, {6, {250, -60}},        {7, {500, 500}}};
    return m;
}

// The whole file, line by line.  Worked out by hand:
//  - IDs: 配水池 keeps nothing, so N1; Ｂ folds to B; the pump's node keeps
//    its 29 characters, its inlet node and pump take the first 27 of them;
//    A-<pump node> has 31 characters and stays, <pump node>-E1 would have 32
//    and becomes S6.
//  - Draws by continuity (L/s): A 12 - 4 - 1.23456 = 6.76544, B 6 + 4 - 3 = 7,
//    the valve's node 3, the pump's node 1.23456 - 0.5 = 0.73456, E1 0.5
//    (the section to F is not exported: its water is drawn at E1).
//  - The valve: 40.0625 m wanted less 23.03125 m ground = 17.03125 m; the
//    pump: 59.78125 m less 46 - 1.25 m arriving = 15.03125 m at 2.12345678 L/s.
//  - Inlet nodes 0.85 of the way along their pipe: the valve's from B
//    (100, 100) to (300, 20), the pump's from A (100.125, -0.125) to
//    (200, -40): (185.01875, -34.01875).
//  - Numbers cut to their decimals with halves to even (the ones above are
//    exact in binary): 62.03125 -> 62.0312, 6.76544 -> 6.7654; the 32-bit
//    diameter 0.0977515 m is 97.75149822 mm -> 97.751.
//  - Fields in columns of 16; a field of 15 characters or more is followed by
//    one blank.
TEST(EpanetExport, WholeFile) {
    const epanet_file f = epanet_inp(whole_file_model());
    const std::string want = R"([TITLE]
kanmo network, load case 2, final pass
Hazen-Williams C as in kanmo; demands are kanmo's design draws

;Network: テスト町
;Load case 2: 火災時
;Exported from the solution of load case 2 with the final working diameters.
;kanmo balances the loops until each loop's head-loss sum is within 0.001 m.
;Flows in L/s, lengths and heads in m, diameters in mm.

[JUNCTIONS]
 ;ID             Elev            Demand          Pattern
 A               21.0312         6.7654
 B               22.5            7  ;node Ｂ
 Valve_Chamber1  23.0312         3
 PumpHouse_North_District_No01 24              0.7346
 E1              25              0.5
 Valve_Chamber1_in 23.0312         0  ;inlet of the reducing valve at node Valve_Chamber1
 PumpHouse_North_District_No_in 24              0  ;inlet of the booster pump at node PumpHouse_North_District_No01

[RESERVOIRS]
 ;ID             Head            Pattern
 N1              62.0312  ;supply node 配水池, low water level; ground height 20.0312 m

[PIPES]
 ;ID             Node1           Node2           Length          Diameter        Roughness       MinorLoss       Status
 N1-A            N1              A               100             150             110             0               Open  ;section 1
 N1-B            N1              B               120             100             110             0               Open  ;section 2
 A-B             A               B               80              97.751          110.125         0               Open  ;section 3; another loop position holds 100.124 mm
 B-Valve_Chamber1 B               Valve_Chamber1_in 60              75              110             0               Open  ;section 4
 A-PumpHouse_North_District_No01 A               PumpHouse_North_District_No_in 90.0312         50              100             0               Open  ;section 5; 55 mm or less: kanmo uses Weston's formula, EPANET Hazen-Williams
 S6              PumpHouse_North_District_No01 E1              40              50              110             0               Open  ;section 6; 55 mm or less: kanmo uses Weston's formula, EPANET Hazen-Williams

[PUMPS]
 ;ID             Node1           Node2           Parameters
 PMP_PumpHouse_North_District_No PumpHouse_North_District_No_in PumpHouse_North_District_No01 HEAD PMP_PumpHouse_North_District_No  ;booster pump at node PumpHouse_North_District_No01, wanted head 60.031 m

[VALVES]
 ;ID             Node1           Node2           Diameter        Type            Setting         MinorLoss
 PRV_Valve_Chamber1 Valve_Chamber1_in Valve_Chamber1  75              PRV             17.0312         0  ;reducing valve at node Valve_Chamber1: wanted head 40.062 m less ground height 23.031 m

[CURVES]
 ;ID             Flow            Head
;PUMP: design point of the booster pump, kanmo's flow and head rise
 PMP_PumpHouse_North_District_No 2.123457        15.0312

[TIMES]
 Duration           0

[REPORT]
 Status             No
 Summary            No

[OPTIONS]
 Units              LPS
 Headloss           H-W
 Specific Gravity   1.0
 Viscosity          1.0
 Trials             1000
 Accuracy           0.0000001
 Unbalanced         Stop
 Demand Multiplier  1.0
 Quality            None

[COORDINATES]
 ;Node           X-Coord         Y-Coord
 N1              0               0
 A               100.12          -0.12
 B               100             100
 Valve_Chamber1  300             20
 PumpHouse_North_District_No01 200             -40
 E1              250             -60
 Valve_Chamber1_in 270             32
 PumpHouse_North_District_No_in 185.02          -34.02

[END]
)";
    EXPECT_EQ(f.text, want);
    EXPECT_EQ(f.node_id, (std::vector<std::string>{"", "N1", "A", "B", "Valve_Chamber1",
                                                   "PumpHouse_North_District_No01", "E1", ""}));
    EXPECT_EQ(f.pipe_id, (std::vector<std::string>{"N1-A", "N1-B", "A-B", "B-Valve_Chamber1",
                                                   "A-PumpHouse_North_District_No01", "S6"}));
    EXPECT_EQ(f.warnings,
              (std::vector<std::string>{
                  "口径 55 mm 以下の管が 2 本あります: kanmo はその損失をウェストン公式で、EPANET "
                  "はヘーゼン・ウィリアムス公式で計算するので、損失が違います",
                  "管網 1 の 4 番目の管（Ｂ - X）は節点表のどの管でもないので書き出しません",
                  "区間 7（E1 - F）はどの管網・路線にもなく水理の値がないので書き出しません: "
                  "その水量は節点「E1」で取り出します"}));
}

// The map: on a grid of pipes no two pipes cross, and each pipe is drawn
// about as long as it is.
TEST(EpanetExport, LayoutFollowsThePipes) {
    const int n = 4;
    epanet_model m;
    m.nodes.resize(n * n + 1);
    auto row = [&](int r, int c) { return r * n + c + 1; };
    int sect = 0;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            m.nodes[row(r, c)].name = std::to_string(row(r, c));
            const float len = 100.0f + 20.0f * ((r + 2 * c) % 3);
            if (c + 1 < n)
                m.pipes.push_back(pipe(++sect, row(r, c), row(r, c + 1), len, 0.1f, 0, 0));
            if (r + 1 < n)
                m.pipes.push_back(pipe(++sect, row(r, c), row(r + 1, c), len, 0.1f, 0, 0));
        }
    }
    const std::vector<layout_point> xy = epanet_layout(m);
    auto cross = [](layout_point a, layout_point b, layout_point c, layout_point d) {
        auto side = [](layout_point p, layout_point q, layout_point r) {
            return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        };
        return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
    };
    for (size_t i = 0; i < m.pipes.size(); ++i) {
        const epanet_pipe& p = m.pipes[i];
        const double drawn = std::hypot(xy[p.to].x - xy[p.from].x, xy[p.to].y - xy[p.from].y);
        EXPECT_GT(drawn, 0.75 * p.length) << "pipe " << p.sect;
        EXPECT_LT(drawn, 1.33 * p.length) << "pipe " << p.sect;
        for (size_t j = i + 1; j < m.pipes.size(); ++j) {
            const epanet_pipe& q = m.pipes[j];
            EXPECT_FALSE(cross(xy[p.from], xy[p.to], xy[q.from], xy[q.to]))
                << "pipes " << p.sect << " and " << q.sect << " cross";
        }
    }
}

}  // namespace
}  // namespace kanmo
