#include "document/document_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/run.h"
#include "data/run_state.h"
#include "document/read_document.h"
#include "document/write_document.h"
#include "export/epanet_export.h"
#include "network_checks.h"
#include "plain_networks.h"
#include "test_support.h"

namespace kanmo {
namespace {

// The fields of the per-node rows, for comparing them.
auto fields(const node_attribute_row& r) {
    return std::make_tuple(r.name, r.pop_now, r.pop_future, r.hydrant_q, r.gh, r.hydrant_case);
}
auto fields(const misc_count_row& r) {
    return std::make_pair(r.name, r.count);
}
std::vector<std::pair<std::string, std::pair<double, double>>> fields(
    const std::vector<placed_node>& c) {
    std::vector<std::pair<std::string, std::pair<double, double>>> out;
    for (const placed_node& p : c) out.push_back({p.name, {p.at.x, p.at.y}});
    return out;
}

data_document example() {
    return read_document_file(std::string(KANMO_EXAMPLES) + "/KGA.DAT");
}

// The balanced flows (L/s, from the first named node to the second) and the
// heads (m) of load case 1 of a document's run.
struct solution {
    std::map<std::pair<std::string, std::string>, double> flow;
    std::map<std::string, double> head;
};

solution solve(const data_document& doc, const std::string& tag) {
    const std::string dir = test::make_temp_dir("document_network_" + tag);
    test::scripted_platform p;
    epanet_capture capture(1);
    run_options o;
    o.data_file = dir + "/KGA.DAT";
    o.report_file = dir + "/出力結果.txt";
    o.observer = &capture;
    test::write_file(o.data_file, write_document(doc, document_encoding::cp932));
    run_state st(p, o);
    const run_outcome r = run_calc(st);
    EXPECT_EQ(r.status, run_status::completed) << tag << ": " << r.cause;
    solution s;
    if (!capture.captured()) return s;
    const epanet_model& m = capture.model();
    for (const epanet_pipe& q : m.pipes) {
        const std::string &a = m.nodes[q.from].name, &b = m.nodes[q.to].name;
        s.flow[{a, b}] = q.flow * 1000;
        s.flow[{b, a}] = -q.flow * 1000;
    }
    for (const epanet_position& q : m.positions) {
        s.head.emplace(m.nodes[q.from].name, q.head_s);
        s.head.emplace(m.nodes[q.to].name, q.head_e);
    }
    return s;
}

// The example's nodes and pipes, made into tables again, give the same
// network and the same solution.
TEST(DocumentNetwork, ExampleKeepsItsSolutionThroughNodesAndPipes) {
    const data_document doc = example();
    const plain_network net = network_of(doc);
    ASSERT_EQ(net.nodes.size(), 9u);
    ASSERT_EQ(net.pipes.size(), 10u);
    EXPECT_EQ(net.nodes[0].name, "1");
    const plain_pipe& main = net.pipes[0];
    EXPECT_EQ(std::make_pair(main.a, main.b), std::make_pair(std::string("1"), std::string("2")));
    EXPECT_EQ(main.diam, doc.nodes[0].diam[0]);
    EXPECT_EQ(main.len, doc.nodes[0].len[0]);

    data_document again = doc;
    set_network(again, net);
    EXPECT_EQ(test::table_faults(net, {again.nodes, again.loops, 2}), std::vector<std::string>{});
    EXPECT_FALSE(again.has_coordinates);

    const solution before = solve(doc, "before"), after = solve(again, "after");
    ASSERT_EQ(after.flow.size(), before.flow.size());
    for (const auto& [pipe, q] : before.flow)
        EXPECT_NEAR(after.flow.at(pipe), q, 0.01) << pipe.first << "-" << pipe.second;
    ASSERT_EQ(after.head.size(), before.head.size());
    for (const auto& [node, h] : before.head) EXPECT_NEAR(after.head.at(node), h, 0.01) << node;
}

// New node order, a node gone and a node added: the per-node tables follow
// by name, the coordinates come with the places.
TEST(DocumentNetwork, PerNodeRowsFollowTheNewOrderByName) {
    data_document doc = example();
    plain_network net = network_of(doc);
    // Node 9 goes, node 10 hangs from node 8 instead; every node gets a place.
    std::erase_if(net.nodes, [](const plain_node& n) { return n.name == "9"; });
    std::erase_if(net.pipes, [](const plain_pipe& p) { return p.b == "9"; });
    net.nodes.push_back({"10", std::nullopt});
    net.pipes.push_back({"8", "10", 1, 120, 0, std::nullopt});
    std::reverse(net.nodes.begin() + 1, net.nodes.end());
    for (size_t i = 0; i < net.nodes.size(); ++i)
        net.nodes[i].place =
            node_place{10.0 * static_cast<double>(i), -5.0 * static_cast<double>(i % 3)};

    std::map<std::string, node_attribute_row> attr_before;
    for (const node_attribute_row& r : doc.attributes) attr_before[r.name] = r;
    std::map<std::string, misc_count_row> misc_before;
    for (const misc_count_row& r : doc.misc_counts) misc_before[r.name] = r;
    ASSERT_FALSE(misc_before.empty());

    set_network(doc, net);
    ASSERT_EQ(doc.nodes.size(), 9u);
    ASSERT_EQ(doc.attributes.size(), 9u);
    ASSERT_EQ(doc.misc_counts.size(), 9u);
    ASSERT_EQ(doc.coordinates.size(), 9u);
    EXPECT_TRUE(doc.has_coordinates);
    for (size_t i = 0; i < doc.nodes.size(); ++i) {
        const std::string& n = doc.nodes[i].name;
        SCOPED_TRACE(n);
        EXPECT_EQ(doc.attributes[i].name, n);
        EXPECT_EQ(doc.misc_counts[i].name, n);
        EXPECT_EQ(doc.coordinates[i].name, n);
        if (n == "10") {
            EXPECT_EQ(fields(doc.attributes[i]), fields(node_attribute_row{"10"}));
            EXPECT_EQ(doc.misc_counts[i].count,
                      std::vector<float>(static_cast<size_t>(doc.cond.n_misc), 0.0f));
        } else {
            EXPECT_EQ(fields(doc.attributes[i]), fields(attr_before[n]));
            EXPECT_EQ(fields(doc.misc_counts[i]), fields(misc_before[n]));
        }
    }
    // The changed document is written, read back with its coordinates and runs.
    const data_document back =
        read_document("changed.dat", write_document(doc, document_encoding::utf8));
    EXPECT_EQ(fields(back.coordinates), fields(doc.coordinates));
    EXPECT_EQ(network_of(back).pipes.size(), 10u);
    solve(doc, "changed");
}

// A network the file cannot hold leaves the document as it was.
TEST(DocumentNetwork, RefusedNetworkLeavesTheDocument) {
    data_document doc = example();
    const data_document before = doc;
    plain_network net = network_of(doc);
    net.pipes.push_back({"9", "9", 100, 10, 0, std::nullopt});
    EXPECT_NE(test::die_cause([&] { set_network(doc, net); }), "");
    EXPECT_EQ(doc.nodes, before.nodes);
    EXPECT_EQ(doc.loops, before.loops);
    ASSERT_EQ(doc.attributes.size(), before.attributes.size());
    for (size_t i = 0; i < doc.attributes.size(); ++i)
        EXPECT_EQ(fields(doc.attributes[i]), fields(before.attributes[i]));
    EXPECT_EQ(doc.has_coordinates, before.has_coordinates);
}

// The per-node tables the conditions call for follow the new node order, a
// new node with a row of zeros as long as the cases or categories; the
// tables they do not call for stay empty.  Coordinates are those of the new
// network only.
TEST(DocumentNetwork, PerNodeTablesAsTheConditionsCallFor) {
    struct {
        int flow_given, n_case, n_misc;
    } cases[] = {{0, 2, 0}, {1, 2, 2}, {2, 2, 2}, {2, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("flow_given " + std::to_string(c.flow_given) + ", " +
                     std::to_string(c.n_case) + " cases, " + std::to_string(c.n_misc) +
                     " categories");
        const bool attributes = c.flow_given != 1, flows = c.flow_given != 0,
                   misc = c.flow_given != 1 && c.n_misc > 0;
        const std::vector<float> case_zeros(static_cast<size_t>(c.n_case), 0.0f),
            misc_zeros(static_cast<size_t>(c.n_misc), 0.0f);
        data_document doc;
        doc.cond.flow_given = c.flow_given;
        doc.cond.n_case = c.n_case;
        doc.cond.n_misc = c.n_misc;
        const node_attribute_row attr_a{"A", 5, 6, 7, 8, 1}, attr_s{"S", 1, 2, 3, 4, 0};
        const case_flow_row flow_a{"A", 3, std::vector<float>(case_zeros.size(), 1.5f)};
        const misc_count_row misc_a{"A", std::vector<float>(misc_zeros.size(), 2.0f)};
        if (attributes) doc.attributes = {attr_a, attr_s};
        if (flows) doc.case_flows = {flow_a};
        if (misc) doc.misc_counts = {misc_a};
        doc.coordinates = {{"Z", {5, 5}}, {"S", {9, 9}}};
        doc.has_coordinates = true;

        set_network(doc, test::sketch("S:0,0 A:100,0 B", "S-A A-B"));

        std::vector<node_attribute_row> want_attributes;
        if (attributes) want_attributes = {attr_s, attr_a, {"B"}};
        std::vector<case_flow_row> want_flows;
        if (flows) want_flows = {{"S", 0, case_zeros}, flow_a, {"B", 0, case_zeros}};
        std::vector<misc_count_row> want_misc;
        if (misc) want_misc = {{"S", misc_zeros}, misc_a, {"B", misc_zeros}};
        EXPECT_EQ(doc.attributes, want_attributes);
        EXPECT_EQ(doc.case_flows, want_flows);
        EXPECT_EQ(doc.misc_counts, want_misc);
        EXPECT_EQ(doc.coordinates, (std::vector<placed_node>{{"S", {0, 0}}, {"A", {100, 0}}}));
        EXPECT_TRUE(doc.has_coordinates);
    }
}

// Every slot that holds a section comes back as a pipe with its diameter,
// length and type; a slot without a successor or without a diameter holds
// none.
TEST(DocumentNetwork, PipesComeBackFromEverySlot) {
    plain_network net = test::sketch("S A B C D", "S-A A-B/120 A-C/130 A-D/140");
    const float diam[] = {200, 150, 1, 10}, type[] = {0, 2, 3, 1};
    for (size_t i = 0; i < net.pipes.size(); ++i) {
        net.pipes[i].diam = diam[i];
        net.pipes[i].type = type[i];
    }
    data_document doc;
    doc.cond.flow_given = 1;
    set_network(doc, net);
    ASSERT_EQ(doc.nodes[1].name, "A");
    ASSERT_EQ(doc.nodes[1].out, 3);
    doc.nodes[2].succ[0] = "S";  // B: a successor without a diameter
    doc.nodes[0].diam[1] = 150;  // S: a diameter without a successor
    auto text = [](const plain_network& n) {
        std::vector<std::string> out;
        for (const plain_pipe& p : n.pipes)
            out.push_back(p.a + "-" + p.b + " " + std::to_string(static_cast<int>(p.diam)) +
                          " mm " + std::to_string(static_cast<int>(p.len)) + " m type " +
                          std::to_string(static_cast<int>(p.type)));
        return out;
    };
    EXPECT_EQ(text(network_of(doc)),
              (std::vector<std::string>{"S-A 200 mm 100 m type 0", "A-B 150 mm 120 m type 2",
                                        "A-C 1 mm 130 m type 3", "A-D 10 mm 140 m type 1"}));
}

}  // namespace
}  // namespace kanmo
