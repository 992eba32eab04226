// The network picture of whole runs, checked by its content against the
// report of the same run: every node and section once, each node's band from
// the effective head the node table prints, each label's diameter and flow
// from the pipe table, the devices' head changes from the route table; the
// same run gives the same bytes; EPANET coordinates; kanmo-cli --svg.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.h"
#include "data/run_state.h"
#include "export/network_picture.h"
#include "output/cp932.h"
#include "test_support.h"

namespace kanmo {
namespace {

// ---- A small XML reader: enough to check that the picture is well formed
// and to read its elements, their attributes and their text.

struct element {
    std::string name;
    std::map<std::string, std::string> attr;
    std::string text;  // the text of the element and everything inside it
    int depth = 0;
};

// Resolves the five named entities and numeric references; "" plus a failed
// expectation for anything else.
std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] != '&') {
            EXPECT_NE(s[i], '<') << s;
            out += s[i++];
            continue;
        }
        const size_t semi = s.find(';', i);
        if (semi == std::string::npos) {
            ADD_FAILURE() << "bare & in " << s;
            return out;
        }
        const std::string ent = s.substr(i + 1, semi - i - 1);
        static const std::map<std::string, std::string> named = {
            {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
        if (named.count(ent)) {
            out += named.at(ent);
        } else {
            ADD_FAILURE() << "unknown entity &" << ent << "; in " << s;
        }
        i = semi + 1;
    }
    return out;
}

std::vector<element> read_xml(const std::string& doc) {
    std::vector<element> all;
    std::vector<size_t> open;
    size_t i = 0;
    int roots = 0;
    if (doc.rfind("<?xml", 0) == 0) i = doc.find("?>") + 2;
    while (i < doc.size()) {
        if (doc[i] != '<') {
            const size_t next = doc.find('<', i);
            const std::string text = unescape(doc.substr(i, next - i));
            for (size_t k : open) all[k].text += text;
            if (open.empty() && text.find_first_not_of(" \n") != std::string::npos)
                ADD_FAILURE() << "text outside the root: " << text;
            i = next == std::string::npos ? doc.size() : next;
            continue;
        }
        const size_t end = doc.find('>', i);
        if (end == std::string::npos) {
            ADD_FAILURE() << "unclosed tag at " << i;
            break;
        }
        std::string tag = doc.substr(i + 1, end - i - 1);
        i = end + 1;
        if (tag[0] == '/') {
            if (open.empty() || all[open.back()].name != tag.substr(1)) {
                ADD_FAILURE() << "</" << tag.substr(1) << "> closes nothing open";
                break;
            }
            open.pop_back();
            continue;
        }
        const bool empty = tag.back() == '/';
        if (empty) tag.pop_back();
        element e;
        e.depth = static_cast<int>(open.size());
        const size_t sp = tag.find(' ');
        e.name = tag.substr(0, sp);
        static const std::regex attr_re("\\s*([a-zA-Z0-9:-]+)=\"([^\"<]*)\"");
        std::string rest = sp == std::string::npos ? "" : tag.substr(sp);
        std::smatch mt;
        while (std::regex_search(rest, mt, attr_re, std::regex_constants::match_continuous)) {
            EXPECT_TRUE(e.attr.emplace(mt[1], unescape(mt[2])).second)
                << "attribute twice: " << tag;
            rest = mt.suffix();
        }
        EXPECT_EQ(rest.find_first_not_of(" "), std::string::npos) << "bad tag <" << tag << ">";
        if (open.empty()) ++roots;
        all.push_back(e);
        if (!empty) open.push_back(all.size() - 1);
    }
    EXPECT_TRUE(open.empty()) << "elements left open";
    EXPECT_EQ(roots, 1);
    return all;
}

std::vector<const element*> with_class(const std::vector<element>& all, const std::string& cls) {
    std::vector<const element*> out;
    for (const element& e : all) {
        auto c = e.attr.find("class");
        if (c == e.attr.end()) continue;
        std::istringstream words(c->second);
        std::string w;
        while (words >> w)
            if (w == cls) out.push_back(&e);
    }
    return out;
}

std::vector<std::string> fields(const std::string& row) {
    std::istringstream in(row);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// ---- Runs.

struct pictured_run {
    run_outcome outcome;
    std::vector<std::string> report;
    picture_capture capture;
    std::map<int, std::string> case_names;
};

void run_with_picture(const std::string& data, pictured_run& out,
                      const std::string& clock = "12:00:00") {
    test::scripted_platform p;
    p.clock = clock;
    run_options o;
    o.data_file = "NET.DAT";
    o.data_bytes = data;
    o.observer = &out.capture;
    run_state st(p, o);
    out.outcome = run_calc(st);
    out.report = p.report;
    for (int c = 1; c <= st.cond.n_case; ++c) out.case_names[c] = st.case_name(c);
}

// The rows of the node and pipe data tables of each case (from column 10),
// by the case name line of their title blocks.
struct case_tables {
    std::set<std::string> node_rows, pipe_rows;
    std::vector<std::string> route_lines;
};
std::map<int, case_tables> tables_by_case(const pictured_run& r) {
    std::map<int, case_tables> out;
    int current = 0;
    int table = 0;  // 1 node, 2 pipe, 3 route
    for (const std::string& line : r.report) {
        for (const auto& [c, name] : r.case_names) {
            if (line == std::string(94, ' ') + name || line == std::string(90, ' ') + name)
                current = c;
        }
        if (line.find("［節 点 デ - タ］") != std::string::npos) table = 1;
        if (line.find("［管 路 デ - タ］") != std::string::npos) table = 2;
        if (line.find("NO - NO") != std::string::npos) table = 3;
        if (current == 0) continue;
        if (table == 3) out[current].route_lines.push_back(line);
        if (line.rfind(std::string(9, ' '), 0) != 0 || line.size() < 10 || line[9] == ' ') continue;
        if (line.find("****") != std::string::npos || line.find("(m)") != std::string::npos)
            continue;
        if (table == 1 && line.find("節点名") == std::string::npos)
            out[current].node_rows.insert(line.substr(9));
        if (table == 2 && line.find("始点") == std::string::npos)
            out[current].pipe_rows.insert(line.substr(9));
    }
    return out;
}

std::string fixture(const std::string& path) {
    return test::read_file(path);
}

const std::vector<std::pair<std::string, std::string>>& networks() {
    static const std::vector<std::pair<std::string, std::string>> all = {
        {"KGA.DAT", KANMO_EXAMPLES "/KGA.DAT"},
        {"two_loops", KANMO_FIXTURES "/epanet/two_loops.dat"},
        {"grid3_dead_end", KANMO_FIXTURES "/epanet/grid3_dead_end.dat"},
        {"REPORTS_A", KANMO_FIXTURES "/reports/REPORTS_A.DAT"},
        {"REPORTS_B", KANMO_FIXTURES "/reports/REPORTS_B.DAT"},
        {"shared-3mm-pipe", KANMO_FIXTURES "/shared-3mm-pipe.dat"},
    };
    return all;
}

// Every node and section once, bands and labels as the report prints them.
void check_against_report(const std::string& name, const pictured_run& r, int c,
                          const case_tables& t) {
    SCOPED_TRACE(name + ", load case " + std::to_string(c));
    const picture_model* m = r.capture.model(c);
    ASSERT_NE(m, nullptr);
    const std::vector<element> doc = read_xml(network_picture_svg(*m).text);

    // Nodes: one group per node row, its name, its row of the node table.
    std::map<int, int> seen;
    int rows_found = 0;
    for (const element* g : with_class(doc, "node")) {
        if (g->name != "g") continue;
        const int k = std::stoi(g->attr.at("data-node"));
        ++seen[k];
        ASSERT_GE(k, 1);
        ASSERT_LT(k, static_cast<int>(m->nodes.size()));
        EXPECT_EQ(g->attr.at("data-name"), m->nodes[k].name);
        EXPECT_NE(g->text.find(m->nodes[k].name), std::string::npos) << "node " << k;
        const std::string& row = g->attr.at("data-row");
        if (row.empty()) {
            EXPECT_EQ(g->attr.at("data-band"), "") << "node " << k;
            continue;
        }
        ++rows_found;
        if (t.node_rows.empty()) continue;  // this report has no node table
        EXPECT_EQ(t.node_rows.count(row), 1u) << "node " << k << " row not in the report: " << row;
        const std::vector<std::string> f = fields(row);
        ASSERT_EQ(f.size(), 5u) << row;
        const double eff = std::stod(f[3]);
        const int band = eff < 15   ? 0
                         : eff < 20 ? 1
                         : eff < 30 ? 2
                         : eff < 40 ? 3
                         : eff < 50 ? 4
                                    : 5;
        EXPECT_EQ(g->attr.at("data-band"), std::to_string(band)) << row;
        EXPECT_EQ(g->attr.at("data-static-high"), std::stod(f[4]) > 74 ? "1" : "0") << row;
    }
    for (int k = 1; k < static_cast<int>(m->nodes.size()); ++k)
        EXPECT_EQ(seen[k], 1) << "node " << k << " (" << m->nodes[k].name << ")";
    EXPECT_EQ(seen.size(), m->nodes.size() - 1);
    if (!t.node_rows.empty()) {
        EXPECT_EQ(static_cast<size_t>(rows_found), t.node_rows.size());
    }

    // Sections: one group each; label, diameter and flow as the pipe table.
    std::map<int, int> sections;
    std::set<std::string> pipe_rows;
    for (const element* g : with_class(doc, "pipe")) {
        if (g->name != "g") continue;
        const int s = std::stoi(g->attr.at("data-section"));
        ++sections[s];
        const std::string& row = g->attr.at("data-row");
        if (!g->attr.count("data-diam")) {
            EXPECT_EQ(row, "") << "section " << s;
            continue;
        }
        const std::string diam = g->attr.at("data-diam"), flow = g->attr.at("data-flow");
        EXPECT_NE(g->text.find("φ" + diam + " " + flow + " L/s"), std::string::npos)
            << "section " << s << ": " << g->text;
        if (t.pipe_rows.empty()) continue;  // this report has no pipe table
        pipe_rows.insert(row);
        EXPECT_EQ(t.pipe_rows.count(row), 1u)
            << "section " << s << " row not in the report: " << row;
        const std::vector<std::string> f = fields(row);
        ASSERT_GE(f.size(), 8u) << row;
        EXPECT_EQ(diam, f[2]) << row;
        std::string q = f[f.size() - 4];
        if (q[0] == '-') q = q.substr(1);
        EXPECT_EQ(flow, q) << row;
        // The arrow: from the node the water leaves, as the row's sign says.
        const int dir = std::stoi(g->attr.at("data-dir"));
        if (q == "0.000") {
            EXPECT_EQ(dir, 0) << row;
        } else {
            const bool against = f[f.size() - 4][0] == '-';
            const int from = std::stoi(g->attr.at("data-from")),
                      to = std::stoi(g->attr.at("data-to"));
            EXPECT_EQ(m->nodes[dir > 0 ? from : to].name, against ? f[1] : f[0]) << row;
        }
    }
    for (const auto& [s, count] : sections) EXPECT_EQ(count, 1) << "section " << s;
    EXPECT_EQ(sections.size(), m->pipes.size());
    if (!t.pipe_rows.empty()) {
        EXPECT_EQ(pipe_rows, t.pipe_rows);
    }

    // Devices: the head change the route table prints.
    for (const element* g : with_class(doc, "device")) {
        const std::string dh = g->attr.at("data-dh");
        bool in_routes = false;
        for (const std::string& line : t.route_lines)
            in_routes = in_routes || line.find("= " + dh + " m") != std::string::npos;
        EXPECT_TRUE(in_routes || t.route_lines.empty()) << "device head change " << dh;
    }
    // Closed loops numbered, open paths not.
    size_t closed = 0;
    for (const picture_loop& l : m->loops) closed += l.closed;
    EXPECT_EQ(with_class(doc, "loop").size(), closed);
}

TEST(NetworkPicture, AgreesWithTheReport) {
    for (const auto& [name, path] : networks()) {
        pictured_run r;
        run_with_picture(fixture(path), r);
        ASSERT_EQ(r.outcome.status, run_status::completed) << name << ": " << r.outcome.cause;
        const auto tables = tables_by_case(r);
        ASSERT_EQ(r.capture.cases().size(), r.case_names.size()) << name;
        for (int c : r.capture.cases()) {
            ASSERT_TRUE(tables.count(c)) << name << " case " << c;
            check_against_report(name, r, c, tables.at(c));
        }
    }
}

// The point where an element of the picture sits: a circle's centre, a
// rectangle's (the reservoir), a path's first point (a valve's corner).
struct place {
    double x = 0, y = 0;
};

place place_of(const element& e) {
    if (e.name == "circle") return {std::stod(e.attr.at("cx")), std::stod(e.attr.at("cy"))};
    if (e.name == "rect")
        return {std::stod(e.attr.at("x")) + std::stod(e.attr.at("width")) / 2,
                std::stod(e.attr.at("y")) + std::stod(e.attr.at("height")) / 2};
    place p;
    char m = 0, comma = 0;
    std::istringstream(e.attr.at("d")) >> m >> p.x >> comma >> p.y;
    return p;
}

// The first element after `g` (in document order) that is drawn inside it.
const element& first_inside(const std::vector<element>& doc, const element* g) {
    const size_t k = static_cast<size_t>(g - doc.data()) + 1;
    EXPECT_LT(k, doc.size());
    return doc.at(k);
}

double distance(place a, place b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The example's reducing valve and REPORTS_A's booster and valve are drawn,
// each at the node of its pressure-change point, on the pipe leading into
// that node and nearer to it than to the pipe's other end.  In the two loops
// sharing a pipe, a valve at node 5 sits on both pipes into 5 (from 2 and
// 4), also on the pipe 4-5 that loop 1 walks against the node table.
TEST(NetworkPicture, DrawsPumpsAndValves) {
    std::string two_loops = fixture(KANMO_FIXTURES "/epanet/two_loops.dat");
    const std::string no_points = "0.001, 48.0, 45.0, 1, 0, 0";
    ASSERT_NE(two_loops.find(no_points), std::string::npos);
    two_loops.replace(two_loops.find(no_points), no_points.size(), "0.001, 48.0, 45.0, 1, 0, 1");
    two_loops += "*\r\n5, -30\r\n";
    struct {
        std::string name, data;
        std::set<std::string> boosters, valves;  // the nodes they are named at
        size_t devices;
    } const cases[] = {
        {"KGA.DAT", fixture(KANMO_EXAMPLES "/KGA.DAT"), {}, {"8"}, 1},
        {"REPORTS_A", fixture(KANMO_FIXTURES "/reports/REPORTS_A.DAT"), {"6"}, {"8"}, 2},
        {"two_loops", two_loops, {}, {"5"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pictured_run r;
        run_with_picture(c.data, r);
        ASSERT_EQ(r.outcome.status, run_status::completed) << r.outcome.cause;
        const std::vector<element> doc = read_xml(network_picture_svg(r.capture, 1));
        std::map<int, std::string> names;
        std::map<int, place> nodes;
        for (const element* g : with_class(doc, "node")) {
            if (g->name != "g") continue;
            const int k = std::stoi(g->attr.at("data-node"));
            names[k] = g->attr.at("data-name");
            nodes[k] = place_of(first_inside(doc, g));
        }
        std::map<int, std::pair<int, int>> ends;
        for (const element* g : with_class(doc, "pipe"))
            if (g->name == "g")
                ends[std::stoi(g->attr.at("data-section"))] = {std::stoi(g->attr.at("data-from")),
                                                               std::stoi(g->attr.at("data-to"))};
        std::set<std::string> boosters, valves;
        for (const element* g : with_class(doc, "device")) {
            const bool booster = g->attr.at("class") == "device booster";
            const int node = std::stoi(g->attr.at("data-node"));
            (booster ? boosters : valves).insert(names[node]);
            EXPECT_NE(g->text.find(g->attr.at("data-dh")), std::string::npos) << g->text;
            const auto [from, to] = ends.at(std::stoi(g->attr.at("data-section")));
            ASSERT_TRUE(node == from || node == to) << "device at node " << names[node];
            const int other = node == from ? to : from;
            const place at = place_of(first_inside(doc, g));
            EXPECT_LT(distance(at, nodes[node]), distance(at, nodes[other]))
                << "device at node " << names[node];
        }
        EXPECT_EQ(boosters, c.boosters);
        EXPECT_EQ(valves, c.valves);
        EXPECT_EQ(with_class(doc, "device").size(), c.devices);
    }
}

// Every closed loop of the data file has its number on the picture, the
// last one of the list too.
TEST(NetworkPicture, EveryClosedLoopIsNumbered) {
    pictured_run r;
    run_with_picture(fixture(KANMO_FIXTURES "/epanet/two_loops.dat"), r);
    ASSERT_EQ(r.outcome.status, run_status::completed) << r.outcome.cause;
    const std::vector<element> doc = read_xml(network_picture_svg(r.capture, 1));
    std::set<std::string> numbers;
    for (const element* g : with_class(doc, "loop")) numbers.insert(g->attr.at("data-loop"));
    EXPECT_EQ(numbers, (std::set<std::string>{"1", "2"}));
}

// The example's picture is the one the README and docs/picture.md show
// (docs/picture-example.svg, from kanmo-cli --fixed-time 10:00:00): a change
// of the layout, a label's place or a symbol shows here.  After a wanted
// change, KANMO_UPDATE_GOLDEN=1 rewrites the file; look at it in a browser
// and make docs/picture-example.png anew before committing.
TEST(NetworkPicture, TheExampleIsThePictureOfTheManual) {
    const std::string want_path = KANMO_EXAMPLES "/../docs/picture-example.svg";
    test::scripted_platform p;
    p.clock = "10:00:00";
    run_options o;
    o.data_file = "KGA.DAT";
    o.data_bytes = fixture(KANMO_EXAMPLES "/KGA.DAT");
    picture_capture capture;
    o.observer = &capture;
    run_state st(p, o);
    ASSERT_EQ(run_calc(st).status, run_status::completed);
    const std::string svg = network_picture_svg(capture, 1);
    if (const char* u = std::getenv("KANMO_UPDATE_GOLDEN"); u && std::string(u) == "1")
        test::write_file(want_path, svg);
    const std::string want = test::read_file(want_path);
    ASSERT_FALSE(want.empty());
    if (svg == want) return;
    std::istringstream a(svg), b(want);
    std::string la, lb;
    for (int line = 1; std::getline(b, lb); ++line) {
        if (!std::getline(a, la)) la = "<end of the picture>";
        ASSERT_EQ(la, lb) << "line " << line;
    }
    FAIL() << "the picture is longer than docs/picture-example.svg";
}

// The labels of a dense network are smaller: the pipes of the 8 x 8 and
// 12 x 12 grids are shorter on paper than the example's or the 6 x 6 grid's,
// whose labels have the largest sizes.
TEST(NetworkPicture, DenseNetworksGetSmallerLabels) {
    auto fonts = [](const std::string& data) {
        pictured_run r;
        run_with_picture(data, r);
        EXPECT_EQ(r.outcome.status, run_status::completed) << r.outcome.cause;
        const std::string svg = network_picture_svg(r.capture, 1);
        auto size_of = [&](const std::string& cls) {
            const size_t at = svg.find(".kanmo-picture ." + cls + " { font-size: ");
            if (at == std::string::npos) return std::string("none");
            const size_t from = svg.find(": ", at) + 2;
            return svg.substr(from, svg.find_first_of(";p", from) - from);
        };
        return std::make_pair(size_of("pipe-label"), size_of("node-label"));
    };
    using sizes = std::pair<std::string, std::string>;
    EXPECT_EQ(fonts(fixture(KANMO_EXAMPLES "/KGA.DAT")), sizes("9.0", "11.0"));
    EXPECT_EQ(fonts(test::to_cp932(test::large_grid(6))), sizes("9.0", "11.0"));
    EXPECT_EQ(fonts(test::to_cp932(test::large_grid(8))), sizes("8.0", "10.0"));
    EXPECT_EQ(fonts(test::to_cp932(test::large_grid(12))), sizes("6.0", "8.0"));  // the smallest
}

TEST(NetworkPicture, SameRunSameBytes) {
    const std::string data = fixture(KANMO_EXAMPLES "/KGA.DAT");
    pictured_run a, b, later;
    run_with_picture(data, a);
    run_with_picture(data, b);
    run_with_picture(data, later, "09:30:15");
    for (int c : {1, 2}) {
        const std::string svg = network_picture_svg(a.capture, c);
        ASSERT_FALSE(svg.empty());
        EXPECT_EQ(svg, network_picture_svg(b.capture, c));
        const std::vector<element> doc = read_xml(network_picture_svg(later.capture, c));
        bool time_shown = false;
        for (const element& e : doc)
            time_shown = time_shown || (e.name == "text" && e.text == "09:30:15");
        EXPECT_TRUE(time_shown);
    }
    EXPECT_EQ(network_picture_svg(a.capture, 3), "");
}

// Names come from the data file: markup characters in them are escaped.
TEST(NetworkPicture, NamesAreEscaped) {
    std::string text = *cp932_to_utf8(fixture(KANMO_FIXTURES "/epanet/two_loops.dat"));
    const std::string odd = "A&<\"";
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\r\n3, 6,", "\r\n" + odd + ", 6,"},
             {"\r\n2, 3, 5,", "\r\n2, " + odd + ", 5,"},
             {"\r\n2, 3, 6, 5, 2", "\r\n2, " + odd + ", 6, 5, 2"},
             {"\r\n3, 17.0", "\r\n" + odd + ", 17.0"}}) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    pictured_run r;
    run_with_picture(test::to_cp932(text), r);
    ASSERT_EQ(r.outcome.status, run_status::completed) << r.outcome.cause;
    const std::string svg = network_picture_svg(r.capture, 1);
    const std::vector<element> doc = read_xml(svg);
    bool found = false;
    for (const element* g : with_class(doc, "node"))
        if (g->name == "g" && g->attr.at("data-name") == odd) {
            found = true;
            EXPECT_NE(g->text.find(odd), std::string::npos);
            EXPECT_NE(g->attr.at("data-row").find(odd), std::string::npos);
        }
    EXPECT_TRUE(found) << svg;
    EXPECT_NE(svg.find("A&amp;&lt;&quot;"), std::string::npos);

    // An EPANET map names the node by the ID kanmo's export gives it.
    const node_coordinates coords =
        read_inp_coordinates("[COORDINATES]\n A&<_ 0 0\n 1 100 0\n", "map.inp");
    ASSERT_EQ(coords.error, "");
    EXPECT_EQ(network_picture_svg(*r.capture.model(1), &coords).from_file, 2);
}

// The centre of node k's mark on the page.
std::pair<double, double> node_centre(const std::vector<element>& doc, int k) {
    for (size_t i = 0; i < doc.size(); ++i) {
        if (doc[i].name != "g" || !doc[i].attr.count("data-node") ||
            doc[i].attr.at("data-node") != std::to_string(k) ||
            doc[i].attr.at("class").find("node") != 0)
            continue;
        const element& mark = doc[i + 1];
        if (mark.name == "circle")
            return {std::stod(mark.attr.at("cx")), std::stod(mark.attr.at("cy"))};
        // The supply's reservoir: a 28 x 20 box around the node.
        return {std::stod(mark.attr.at("x")) + 14, std::stod(mark.attr.at("y")) + 10};
    }
    ADD_FAILURE() << "no node " << k;
    return {0, 0};
}

// Nodes that an EPANET map names sit as the map has them (turned the page's
// way up); the others are placed by the layout, fitted to them.
TEST(NetworkPicture, CoordinatesFromAnEpanetMap) {
    pictured_run r;
    run_with_picture(fixture(KANMO_EXAMPLES "/KGA.DAT"), r);
    const picture_model* m = r.capture.model(1);
    ASSERT_NE(m, nullptr);
    const node_coordinates coords = read_inp_coordinates(
        "[JUNCTIONS]\n 2  30  0\n[COORDINATES]\n;Node X Y\n 2  1000  500\n 3  1400  500\n"
        " 4  1000  900 ;north of 2\n unknown 0 0\n[END]\n",
        "map.inp");
    ASSERT_EQ(coords.error, "");
    const picture_svg svg = network_picture_svg(*m, &coords);
    EXPECT_EQ(svg.from_file, 3);
    EXPECT_EQ(svg.by_layout, static_cast<int>(m->nodes.size()) - 1 - 3);
    const std::vector<element> doc = read_xml(svg.text);
    const auto n2 = node_centre(doc, 2), n3 = node_centre(doc, 3), n4 = node_centre(doc, 4);
    EXPECT_NEAR(n3.second, n2.second, 0.11);  // 3 east of 2
    EXPECT_GT(n3.first, n2.first + 10);
    EXPECT_NEAR(n4.first, n2.first, 0.11);  // 4 north of 2: up on the page
    EXPECT_LT(n4.second, n2.second - 10);
    EXPECT_NEAR(n3.first - n2.first, n2.second - n4.second, 0.2);
    // Every node is still drawn, inside the network's part of the page.
    for (int k = 1; k < static_cast<int>(m->nodes.size()); ++k) {
        const auto p = node_centre(doc, k);
        EXPECT_GE(p.first, 40);
        EXPECT_LE(p.first, 900);
        EXPECT_GE(p.second, 40);
        EXPECT_LE(p.second, 800);
    }
}

// The data file's own coordinates block places the nodes of the picture and
// of the EPANET export's map; the nodes it leaves out are fitted around them.
TEST(NetworkPicture, CoordinatesFromTheDataFile) {
    const std::string block = test::to_cp932(
        "\r\n【節点座標】\r\n*節点座標\r\n2, 1000, 500\r\n3, 1400, 500\r\n4, 1000, 900\r\nE\r\n");
    pictured_run r;
    run_with_picture(fixture(KANMO_EXAMPLES "/KGA.DAT") + block, r);
    ASSERT_EQ(r.outcome.status, run_status::completed) << r.outcome.cause;
    const picture_model* m = r.capture.model(1);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->net.places.size(), 3u);
    const picture_svg svg = network_picture_svg(*m);
    EXPECT_EQ(svg.from_file, 3);
    const std::vector<element> doc = read_xml(svg.text);
    const auto n2 = node_centre(doc, 2), n3 = node_centre(doc, 3), n4 = node_centre(doc, 4);
    EXPECT_NEAR(n3.second, n2.second, 0.11);  // 3 east of 2
    EXPECT_GT(n3.first, n2.first + 10);
    EXPECT_NEAR(n4.first, n2.first, 0.11);  // 4 north of 2
    EXPECT_LT(n4.second, n2.second - 10);

    // The EPANET map: the placed nodes exactly where the block has them.
    const std::string inp = epanet_inp(m->net).text;
    const std::string map = inp.substr(inp.find("[COORDINATES]"));
    const std::regex placed(R"(\n 2 +1000 +500\n 3 +1400 +500\n 4 +1000 +900\n)");
    EXPECT_TRUE(std::regex_search(map, placed)) << map;
    const std::vector<layout_point> at = epanet_places(m->net);
    EXPECT_EQ(at[2].x, 1000);
    EXPECT_EQ(at[4].y, 900);
    EXPECT_NEAR(at[3].y, 500, 1e-9);
}

// kanmo-cli --svg: the picture of the wanted case, a case the data file does
// not have, bad options and a bad coordinates file.
TEST(NetworkPicture, BatchRunnerWritesThePicture) {
    KANMO_SKIP_WITHOUT_POSIX_SHELL();
    const std::string dir = test::make_temp_dir("picture_cli");
    test::write_file(dir + "/KGA.DAT", fixture(KANMO_EXAMPLES "/KGA.DAT"));
    test::write_file(dir + "/part.inp", "[COORDINATES]\r\n 1  0  0\r\n 9  500  0\r\n");
    test::write_file(dir + "/bad.inp", "[TITLE]\nx\n[COORDINATES]\n 1  0  0\n 2  10\n");
    struct {
        std::string args;
        int status;
        std::string err;
    } const cases[] = {
        {"--svg fire.svg --svg-case 2", 0,
         "kanmo-cli: network picture (load case 2) written to fire.svg\n"},
        {"--svg map.svg --coordinates part.inp --epanet net.inp", 0,
         "kanmo-cli: --coordinates: 2 node(s) placed from part.inp, 7 by the layout\n"},
        {"--svg none.svg --svg-case 3", 64,
         "kanmo-cli: --svg: the data file has no load case 3 (it has 2); no picture written\n"},
        {"--svg-case 0 --svg x.svg", 64, "kanmo-cli: --svg-case needs a case number from 1\n"},
        {"--svg-case 2", 64, "kanmo-cli: --svg-case and --coordinates need --svg FILE\n"},
        {"--svg x.svg --coordinates bad.inp", 1,
         "kanmo-cli: --coordinates: bad.inp:5: [COORDINATES]: 行は節点 ID と 2 つの数値（X "
         "Y）です（\" 2  10\" があります）\n"},
        {"--svg x.svg --coordinates missing.inp", 1,
         "kanmo-cli: --coordinates: cannot read missing.inp\n"},
    };
    for (const auto& c : cases) {
        const std::string cmd = "cd '" + dir + "' && '" KANMO_CLI "' --yes " + c.args +
                                " KGA.DAT </dev/null >stdout.txt 2>stderr.txt";
        const int rc = std::system(cmd.c_str());
        EXPECT_EQ(test::exit_status(rc), c.status) << c.args;
        const std::string err = test::read_file(dir + "/stderr.txt");
        EXPECT_NE(err.find(c.err), std::string::npos) << c.args << "\n" << err;
    }
    const std::vector<element> doc = read_xml(test::read_file(dir + "/fire.svg"));
    EXPECT_EQ(doc.front().attr.at("data-case"), "2");
    EXPECT_EQ(doc.front().attr.at("data-case-name"), "火災時");
    EXPECT_TRUE(std::filesystem::exists(dir + "/net.inp"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/map.svg"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/none.svg"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/x.svg"));
}

}  // namespace
}  // namespace kanmo
