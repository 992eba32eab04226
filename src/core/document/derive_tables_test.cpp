/*
 * Tests derive_tables on networks built in code: make_net and grid build plain_networks, row and
 * area read the results, and test::table_faults gives the structural checks. The cases cover
 * networks that serve, the choice of pipe directions, networks rejected with a cause, the exact
 * field limit of the loop list, and whether table_faults itself notices broken tables.
 */
#include "document/derive_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "network_checks.h"
#include "test_support.h"

namespace kanmo {
namespace {

using names = std::vector<std::string>;

// One pipe from a to b; len defaults to 100 m, and flow_ab, when set, is a solved flow whose sign
// the direction test uses: a negative value sends the water from b to a.
struct pipe_spec {
    std::string a, b;
    float len = 100;
    std::optional<double> flow_ab = std::nullopt;
};

// Nodes with optional places (metres, y up), the supply first; pipes of
// 100 mm.
plain_network make_net(const names& nodes, const std::vector<pipe_spec>& pipes,
                       const std::map<std::string, node_place>& places = {}) {
    plain_network net;
    for (const std::string& n : nodes) {
        plain_node node{n, std::nullopt};
        // A node missing from places keeps no place, so a partial map draws only some of the
        // nodes.
        if (auto it = places.find(n); it != places.end()) node.place = it->second;
        net.nodes.push_back(node);
    }
    // Every pipe gets diameter 100, the spec's length, 0 in the next field and the optional flow.
    for (const pipe_spec& p : pipes) net.pipes.push_back({p.a, p.b, 100, p.len, 0, p.flow_ab});
    return net;
}

// A grid of rows x cols nodes named r.c, 100 m apart, the supply S above
// node 1.1.  Without places when `drawn` is false.
plain_network grid(int rows, int cols, bool drawn = true) {
    names nodes{"S"};
    std::vector<pipe_spec> pipes{{"S", "1.1"}};
    std::map<std::string, node_place> places{{"S", {0, 100}}};
    auto name = [](int r, int c) { return std::to_string(r) + "." + std::to_string(c); };
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            nodes.push_back(name(r, c));
            // Columns run right in x and rows run down in y, so row 1 sits at y 0 with the supply
            // at y 100 above node 1.1.
            places[name(r, c)] = {100.0 * (c - 1), -100.0 * (r - 1)};
            // Pipes join each node to its left and upper neighbours, so a rows x cols grid has
            // (rows - 1)(cols - 1) square faces: 3x3 gives 4, 6x6 gives 25 and 15x15 gives 196.
            if (c > 1) pipes.push_back({name(r, c - 1), name(r, c)});
            if (r > 1) pipes.push_back({name(r - 1, c), name(r, c)});
        }
    return make_net(nodes, pipes, drawn ? places : std::map<std::string, node_place>{});
}

// Throws rather than returning a default, so a node missing from the table fails the test.
const node_table_row& row(const derived_tables& t, const std::string& name) {
    for (const node_table_row& r : t.rows)
        if (r.name == name) return r;
    throw std::runtime_error("no row " + name);
}

// Signed area of a walk by the shoelace sum; the walk repeats its first node at the end, which
// closes the sum, and a negative result means clockwise with y up. For the square 1.1, 1.2, 2.2,
// 2.1 at (0,0), (100,0), (100,-100), (0,-100) the terms are 0, -10000, -10000 and 0, giving
// -10000.
double area(const plain_network& net, const loop_walk& w) {
    std::map<std::string, node_place> at;
    // Dereferences every place, so only networks with every node drawn may be passed.
    for (const plain_node& n : net.nodes) at[n.name] = *n.place;
    double s = 0;
    for (size_t i = 0; i + 1 < w.size(); ++i)
        s += at[w[i]].x * at[w[i + 1]].y - at[w[i + 1]].x * at[w[i]].y;
    return s / 2;
}

// Networks that serve: their tables pass every structural check and have the
// closed loops counted.
TEST(DeriveTables, NetworksThatServe) {
    const std::map<std::string, node_place> two_loop_places{
        {"S", {0, 100}},  {"A", {0, 0}},       {"B", {100, 0}},   {"C", {200, 0}},
        {"D", {0, -100}}, {"E2", {100, -100}}, {"F", {200, -100}}};
    // Two squares side by side under A: A-B-E2-D and B-C-F-E2 share the pipe B-E2.
    const std::vector<pipe_spec> two_loop_pipes{{"S", "A"},  {"A", "B"}, {"B", "C"},  {"A", "D"},
                                                {"B", "E2"}, {"C", "F"}, {"D", "E2"}, {"E2", "F"}};
    struct {
        std::string what;
        plain_network net;
        int closed;
    } cases[] = {
        {"tree",
         make_net({"S", "A", "B", "C", "D"}, {{"S", "A"}, {"A", "B"}, {"A", "C"}, {"C", "D"}}), 0},
        {"one loop",
         make_net({"S", "A", "B", "C"}, {{"S", "A"}, {"A", "B"}, {"B", "C"}, {"C", "A"}}), 1},
        {"loop through the supply", make_net({"S", "A", "B"}, {{"S", "A"}, {"A", "B"}, {"B", "S"}}),
         1},
        {"two loops sharing a pipe, drawn",
         make_net({"S", "A", "B", "C", "D", "E2", "F"}, two_loop_pipes, two_loop_places), 2},
        {"two loops sharing a pipe, no drawing",
         make_net({"S", "A", "B", "C", "D", "E2", "F"}, two_loop_pipes), 2},
        {"3x3 grid, drawn", grid(3, 3), 4},
        {"3x3 grid, no drawing", grid(3, 3, false), 4},
        {"6x6 grid, no drawing", grid(6, 6, false), 25},
        {"supply on no loop with two pipes",
         make_net({"S", "A", "B", "C", "D"}, {{"S", "A"}, {"S", "B"}, {"A", "C"}, {"B", "D"}}), 0},
        {"loops behind a path, behind a loop",
         make_net({"S", "A", "B", "C", "D", "E2", "F"}, {{"S", "A"},
                                                         {"A", "B"},
                                                         {"B", "C"},
                                                         {"C", "A"},
                                                         {"C", "D"},
                                                         {"D", "E2"},
                                                         {"E2", "F"},
                                                         {"F", "D"}}),
         2},
        {"two loops touching at one node",
         make_net({"S", "A", "B", "C", "D", "E2"}, {{"S", "A"},
                                                    {"A", "B"},
                                                    {"B", "C"},
                                                    {"C", "A"},
                                                    {"C", "D"},
                                                    {"D", "E2"},
                                                    {"E2", "C"}}),
         2},
        // Drawn with a crossing: the loops come from the network, not the faces.
        {"grid drawn with crossing pipes",
         make_net({"S", "A", "B", "C", "D"},
                  {{"S", "A"}, {"A", "B"}, {"B", "C"}, {"C", "D"}, {"D", "A"}},
                  {{"S", {0, 100}},
                   {"A", {0, 0}},
                   {"B", {100, -100}},
                   {"C", {100, 0}},
                   {"D", {0, -100}}}),
         1},
    };
    // Every case must derive without a die_error, pass every structural check and count its closed
    // loops as given.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        derived_tables t = derive_tables(c.net);
        EXPECT_EQ(test::table_faults(c.net, t), names{});
        EXPECT_EQ(t.closed, c.closed);
    }
}

TEST(DeriveTables, DrawnLoopsAreFacesClockwiseNumberedTopToBottom) {
    plain_network net = grid(3, 3);
    derived_tables t = derive_tables(net);
    ASSERT_EQ(t.closed, 4);
    // The path from the supply, then the four squares by their centres.
    EXPECT_EQ(t.loops[0], (names{"S", "1.1"}));
    const names corners[] = {{"1.1", "1.2", "2.2", "2.1"},
                             {"1.2", "1.3", "2.3", "2.2"},
                             {"2.1", "2.2", "3.2", "3.1"},
                             {"2.2", "2.3", "3.3", "3.2"}};
    for (int k = 0; k < 4; ++k) {
        // Each square is a walk of four corners plus the first again, hence five names; index 0 is
        // the path, so the squares start at 1.
        const loop_walk& w = t.loops[1 + k];
        EXPECT_EQ(w.size(), 5u);
        EXPECT_LT(area(net, w), 0) << "loop " << k + 1 << " runs counter-clockwise";
        for (const std::string& n : corners[k])
            EXPECT_NE(std::find(w.begin(), w.end(), n), w.end()) << "loop " << k + 1 << " " << n;
    }
    // Ten rows: the supply and the nine grid nodes, ordered from the supply outwards.
    EXPECT_EQ(t.rows.size(), 10u);
    EXPECT_EQ(t.rows[0].name, "S");
    EXPECT_EQ(t.rows[1].name, "1.1");
}

TEST(DeriveTables, DirectionsPreferTheWaterAndKeepFourPipeNodesPassingOn) {
    const std::vector<pipe_spec> triangle{{"S", "A"}, {"S", "B"}, {"A", "B"}};
    // Equally far: the order given decides, unless a solved flow says otherwise.
    EXPECT_EQ(row(derive_tables(make_net({"S", "A", "B"}, triangle)), "A").succ[0], "B");
    std::vector<pipe_spec> against = triangle;
    // A negative flow from A to B reverses that pipe, so B now sends to A.
    against[2].flow_ab = -2.5;
    EXPECT_EQ(row(derive_tables(make_net({"S", "A", "B"}, against)), "B").succ[0], "A");
    // Farther along the network: the water runs to the farther end.
    std::vector<pipe_spec> longer = triangle;
    // S-A at 300 m puts A farther from the supply than B at 100 m, so the A-B pipe runs from B to
    // A.
    longer[0].len = 300;
    EXPECT_EQ(row(derive_tables(make_net({"S", "A", "B"}, longer)), "B").succ[0], "A");
    // The drawing breaks a tie of network distance.
    plain_network drawn =
        make_net({"S", "A", "B"}, triangle, {{"S", {0, 0}}, {"A", {90, 0}}, {"B", {0, 50}}});
    // B is drawn nearer the supply (50 m against 90 m), so the A-B pipe runs from B to A.
    EXPECT_EQ(row(derive_tables(drawn), "B").succ[0], "A");

    // X is the farthest node and has four pipes: it still sends water to Q.
    plain_network star = make_net({"S", "P1", "P2", "P3", "Q", "X"}, {{"S", "P1", 1},
                                                                      {"S", "P2", 1},
                                                                      {"S", "P3", 1},
                                                                      {"P1", "Q", 1},
                                                                      {"X", "P1"},
                                                                      {"X", "P2"},
                                                                      {"X", "P3"},
                                                                      {"X", "Q"}});
    derived_tables t = derive_tables(star);
    EXPECT_EQ(test::table_faults(star, t), names{});
    // Three of X's pipes come in from P1, P2 and P3; the fourth must leave, toward Q, though Q is
    // nearer the supply.
    EXPECT_EQ(row(t, "X").in, 3);
    EXPECT_EQ(row(t, "X").succ[0], "Q");
}

TEST(DeriveTables, NetworksTheFileCannotHoldGiveCauses) {
    // K5 without one pipe, both of its ends fed by the supply: whichever node
    // comes last has four pipes in.
    std::vector<pipe_spec> k5{{"S", "A"}, {"S", "B"}};
    const names five{"A", "B", "C", "D", "F"};
    for (size_t i = 0; i < five.size(); ++i)
        for (size_t j = i + 1; j < five.size(); ++j)
            if (!(five[i] == "A" && five[j] == "B")) k5.push_back({five[i], five[j]});
    std::vector<pipe_spec> k5_leaf = k5;
    k5_leaf.push_back({"S", "X"});
    // K3,3 with the supply joined to A1: nine pipes between the A side and the B side.
    std::vector<pipe_spec> k33{{"S", "A1"}};
    for (const char* a : {"A1", "A2", "A3"})
        for (const char* b : {"B1", "B2", "B3"}) k33.push_back({a, b});
    names big;
    std::vector<pipe_spec> chain;
    // A chain of 401 nodes, N0 to N400, joined by 400 pipes.
    for (int i = 0; i < 401; ++i) {
        big.push_back("N" + std::to_string(i));
        if (i > 0) chain.push_back({big[i - 1], big[i]});
    }
    // In the 15x15 grid case, 196 squares of five names and one closing field each already need
    // 1176 fields, more than 1000.
    struct {
        std::string what;
        plain_network net;
        std::string cause;
    } cases[] = {
        {"no nodes", {}, "節点がありません"},
        {"no pipes", make_net({"S"}, {}), "管がありません"},
        {"a node without a name", make_net({"S", ""}, {{"S", ""}}),
         "2 番目の節点に名前がありません"},
        {"a node named E", make_net({"S", "E"}, {{"S", "E"}}), "節点名 E は使えません"},
        {"a name twice", make_net({"S", "A", "A"}, {{"S", "A"}}), "節点名「A」が二度あります"},
        {"a pipe to nowhere", make_net({"S", "A"}, {{"S", "B"}}), "管 S-B の節点「B」がありません"},
        {"a pipe from a node to itself", make_net({"S", "A"}, {{"S", "A"}, {"A", "A"}}),
         "管 A-A は同じ節点を両端にしています"},
        {"two pipes between the same nodes", make_net({"S", "A"}, {{"S", "A"}, {"A", "S"}}),
         "節点「A」と「S」の間に管が二本あります"},
        {"a node the supply does not reach",
         make_net({"S", "A", "B", "C"}, {{"S", "A"}, {"B", "C"}}),
         "節点「B」に配水池「S」から水が届きません"},
        {"a supply with four pipes",
         make_net({"S", "A", "B", "C", "D"}, {{"S", "A"}, {"S", "B"}, {"S", "C"}, {"S", "D"}}),
         "配水池の節点「S」に管が 4 本あります（S-A, S-B, S-C, S-D）"},
        {"three pipes in and three out",
         make_net({"S", "A", "B", "C", "X", "D", "F", "G"}, {{"S", "A"},
                                                             {"S", "B"},
                                                             {"S", "C"},
                                                             {"A", "X"},
                                                             {"B", "X"},
                                                             {"C", "X"},
                                                             {"X", "D"},
                                                             {"X", "F"},
                                                             {"X", "G"}}),
         "節点「X」に管が 6 本あります（X-A, X-B, X-C, X-D, X-F, X-G）"},
        {"four pipes into one node", make_net({"S", "A", "B", "C", "D", "F"}, k5), "の管 4 本（"},
        // F comes last, after a node with one pipe.
        {"four pipes into the last node", make_net({"S", "A", "B", "C", "D", "X", "F"}, k5_leaf),
         "節点「F」の管 4 本（"},
        {"loops that cannot all turn one way (K3,3)",
         make_net({"S", "A1", "A2", "A3", "B1", "B2", "B3"}, k33), "の網を管網に分けられません"},
        {"more than 400 nodes", make_net(big, chain), "節点が 401 個あります"},
        {"a loop list beyond its 1000 fields", grid(15, 15), "記入欄は 1000 個までです"},
    };
    // Each case must end in a die_error whose cause text, as die_cause returns it, contains the
    // case's fragment; the full text is printed on failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string cause = test::die_cause([&] { derive_tables(c.net); });
        EXPECT_NE(cause.find(c.cause), std::string::npos) << cause;
    }
}

// The loop list holds up to 1000 fields (names, the empty lines between
// lists): a ladder of 160 squares fed at one end, with a path of 35 pipes
// at the other, fills it exactly; one pipe more is too many.
TEST(DeriveTables, LoopListFillsItsThousandFields) {
    // Rungs t_i-b_i for i from 0 to 160, with rails between neighbours, give 160 squares; the tail
    // hangs a path of x nodes off b160.
    auto ladder = [](int tail) {
        names nodes{"S"};
        std::vector<pipe_spec> pipes{{"S", "t0"}};
        std::map<std::string, node_place> places{{"S", {0, 100}}};
        for (int i = 0; i <= 160; ++i) {
            const std::string t = "t" + std::to_string(i), b = "b" + std::to_string(i);
            nodes.insert(nodes.end(), {t, b});
            places[t] = {100.0 * i, 0};
            places[b] = {100.0 * i, -100};
            pipes.push_back({t, b});
            if (i > 0) {
                pipes.push_back({"t" + std::to_string(i - 1), t});
                pipes.push_back({"b" + std::to_string(i - 1), b});
            }
        }
        std::string last = "b160";
        for (int k = 1; k <= tail; ++k) {
            const std::string x = "x" + std::to_string(k);
            nodes.push_back(x);
            // The tail continues to the right of the last rung, from x 16000 along the lower rail.
            places[x] = {16000.0 + 100 * k, -100};
            pipes.push_back({last, x});
            last = x;
        }
        return make_net(nodes, pipes, places);
    };
    // With a tail of 35, the 160 squares of five names and the open paths S-t0 and b160 to x35, of
    // 2 and 36 names, give 838 names, plus 162 closing fields, 1000 in all; a tail of 36 makes
    // 1001.
    const plain_network full = ladder(35);
    const derived_tables t = derive_tables(full);
    EXPECT_EQ(test::table_faults(full, t), names{});
    EXPECT_EQ(t.closed, 160);
    size_t fields = t.loops.size();
    for (const loop_walk& w : t.loops) fields += w.size();
    EXPECT_EQ(fields, 1000u);
    EXPECT_EQ(test::die_cause([&] { derive_tables(ladder(36)); }),
              "管網が 162 個、記入欄が 1001 個になります: 管網は 500 個、記入欄は 1000 個までです");
}

// The checks the whole-run tests lean on must notice broken tables.
TEST(DeriveTables, ChecksNoticeBrokenTables) {
    plain_network net = grid(3, 3);
    const derived_tables good = derive_tables(net);
    // Each mutation edits a copy of the good tables and must raise at least one fault: a reversed
    // loop, a missing last list, two rows out of order, the path and a loop swapped, and an in
    // count one too high.
    auto faults_after = [&](auto&& breaking) {
        derived_tables t = good;
        breaking(t);
        return test::table_faults(net, t).size();
    };
    EXPECT_GT(
        faults_after([](derived_tables& t) { std::reverse(t.loops[2].begin(), t.loops[2].end()); }),
        0u);
    EXPECT_GT(faults_after([](derived_tables& t) { t.loops.pop_back(); }), 0u);
    EXPECT_GT(faults_after([](derived_tables& t) { std::swap(t.rows[1], t.rows[2]); }), 0u);
    EXPECT_GT(faults_after([](derived_tables& t) { std::swap(t.loops[0], t.loops[1]); }), 0u);
    EXPECT_GT(faults_after([](derived_tables& t) { t.rows[3].in += 1; }), 0u);
}

}  // namespace
}  // namespace kanmo
