// Name and section lookups of the node table's successor slots, built once
// per model.  The network stages ask, for every loop pipe, which slot holds
// a pair of names or a section number; scanning all node rows and slots for
// each would make reading a network cost the product of its node and loop
// sizes.  Each lookup answers as the scan it stands for: the first or the
// last matching slot in node-row and slot order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kanmo {

struct run_state;

// A slot of the node table; row 0 is no slot.
struct slot_ref {
    int32_t row = 0;
    int32_t slot = 0;
    bool found() const { return row != 0; }
    // The place of the slot in node-row and slot order.
    long long order() const { return static_cast<long long>(row) * 4 + slot; }
};

// Whether the slot count of a node row can be walked: a finite number that
// rounds to at most 3.  A row that fails ends the run in any scan that
// reaches it, so the lookups leave such a table to the scans.
bool walkable_slots(float node_out);

// The used slot count of a walkable row (0 for a negative count).
int used_slots(float node_out);

// The first row whose slot count cannot be walked, or node_count + 1.
long long first_unwalkable_row(const run_state& st);

using name_pair = std::pair<std::string_view, std::string_view>;

struct name_pair_hash {
    size_t operator()(const name_pair& p) const noexcept {
        const size_t a = std::hash<std::string_view>{}(p.first);
        const size_t b = std::hash<std::string_view>{}(p.second);
        return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    }
};

// Slots by (node name, successor name).  The views point into the node
// table, which must not change while the lookup is used.
using pair_slots = std::unordered_map<name_pair, slot_ref, name_pair_hash>;

inline slot_ref find_slot(const pair_slots& m, std::string_view node, std::string_view succ) {
    auto it = m.find(name_pair{node, succ});
    return it == m.end() ? slot_ref{} : it->second;
}

}  // namespace kanmo
