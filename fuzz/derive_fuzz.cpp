// libFuzzer target: the node table and loop list derived from arbitrary
// nodes and pipes.
//
// The bytes are read as a small network: a node count, then per node a name
// (now and then a duplicate, an empty name or "E") and a place on a coarse
// grid (so that nodes coincide and pipes cross or overlap), then pipes as
// pairs of nodes with a length and, sometimes, a solved flow.  The
// derivation must end with tables or a die_error; anything else is a
// finding: a crash, a sanitizer report, another exception, or tables that
// fail the structural checks of the tests (every pipe on a list, lists that
// chain from the supply, counts that agree, combinations the flow
// accumulation splits, shared pipes walked both ways).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/die_error.h"
#include "document/derive_tables.h"
#include "network_checks.h"

namespace {

using namespace kanmo;

struct byte_reader {
    const uint8_t* p;
    size_t n;
    size_t at = 0;
    uint8_t next() { return at < n ? p[at++] : 0; }
    bool done() const { return at >= n; }
};

plain_network decode(const uint8_t* data, size_t size) {
    byte_reader in{data, size};
    plain_network net;
    const int nodes = 1 + in.next() % 48;
    const bool placed = in.next() % 4 != 0;
    for (int i = 0; i < nodes; ++i) {
        const uint8_t b = in.next();
        std::string name = b < 4 ? "N" + std::to_string(b) : "N" + std::to_string(i + 10);
        if (b == 4) name = "E";
        if (b == 5) name.clear();
        plain_node node{name, std::nullopt};
        const uint8_t xy = in.next();
        if (placed) node.place = node_place{10.0 * (xy % 16), 10.0 * (xy / 16)};
        net.nodes.push_back(node);
    }
    while (!in.done() && net.pipes.size() < 160) {
        const int a = in.next() % nodes, b = in.next() % nodes;
        const uint8_t extra = in.next();
        plain_pipe p{net.nodes[a].name, net.nodes[b].name, 100, 10.0f * (extra >> 2), 0,
                     std::nullopt};
        if ((extra & 3) == 1) p.flow_ab = 1.5;
        if ((extra & 3) == 2) p.flow_ab = -1.5;
        net.pipes.push_back(p);
    }
    return net;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const plain_network net = decode(data, size);
    derived_tables t;
    try {
        t = derive_tables(net);
    } catch (const die_error&) {
        return 0;
    }
    for (const std::string& fault : test::table_faults(net, t)) {
        std::fprintf(stderr, "derive_tables: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
