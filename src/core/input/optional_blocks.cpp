/*
 * Reads the optional blocks that may follow a data file's last section. read_optional_blocks first
 * collects the node names of the node table, then scans every remaining field; any field that is
 * not a star followed by a known key is passed over, and each marker hands control to read_block,
 * which reads rows until one is named "E". block_kinds is the fixed table that marker_kind
 * searches, and each finished block is appended to st.blocks, where find_block later looks it up
 * by key. A second block of one kind, an unknown or repeated row name, or a number past the kind's
 * limit throws a die_error.
 */
#include "input/optional_blocks.h"

#include <cmath>
#include <set>

#include "data/run_state.h"
#include "input/design_pressure.h"
#include "network/network_common.h"
#include "output/fmt.h"

namespace kanmo {

const std::vector<block_kind>& block_kinds() {
    // Built once, on the first call; only the coordinates kind sets a limit, and only the
    // design-pressure kind names load cases instead of nodes.
    static const std::vector<block_kind> kinds = {
        {k_coordinates_key,
         "節点座標（x, y：m）",
         {"x (m)", "y (m)"},
         false,
         section::block_coordinates,
         {item::coord_x, item::coord_y},
         k_max_coordinate},
        {k_design_pressure_key,
         "設計水圧（ケースごとの最小有効水頭：m）",
         {"最小有効水頭 (m)"},
         true,
         section::block_design_pressure,
         {item::min_head}},
        {k_pressure_exempt_key,
         "設計水圧を確かめない節点",
         {},
         false,
         section::block_pressure_exempt,
         {}},
    };
    return kinds;
}

// Linear search in file order; the first block with the key wins.
const named_block* find_block(const std::vector<named_block>& blocks, std::string_view key) {
    for (const named_block& b : blocks)
        if (b.key == key) return &b;
    return nullptr;
}

namespace {

// The kind whose marker the field is: a star directly followed by the key.
const block_kind* marker_kind(const std::string& field) {
    // A lone "*" or an empty field cannot be a marker, since the key needs at least one character
    // after the star.
    if (field.size() < 2 || field[0] != '*') return nullptr;
    const std::string_view key = std::string_view(field).substr(1);
    for (const block_kind& k : block_kinds())
        if (k.key == key) return &k;
    return nullptr;
}

die_error at_line(const run_state& st, cause_id c, std::initializer_list<std::string> values) {
    return die_error::at_line(st.in.name(), st.in.line(), c, values);
}

// A load case's number as written: 1 to n_case, digits only.
bool is_case(const run_state& st, const std::string& name) {
    // Rejecting more than four digits before std::stoi keeps it from throwing out_of_range on
    // input such as "12345678901", and the to_string comparison rejects leading zeros, so "01" is
    // not case 1.
    if (name.empty() || name.size() > 4 ||
        name.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int c = std::stoi(name);
    return c >= 1 && c <= st.cond.n_case && std::to_string(c) == name;
}

named_block read_block(run_state& st, const block_kind& kind, const std::set<std::string>& nodes) {
    named_block b{std::string(kind.key), {}};
    std::set<std::string> seen;
    st.in.begin_section(kind.sect);
    for (;;) {
        block_row row;
        // A name of "E" ends the block before anything else of that row is read.
        row.name = st.in.read_text(kind.case_rows ? item::block_case : item::block_node);
        if (row.name == "E") return b;
        const std::string key(kind.key);
        if (kind.case_rows && !is_case(st, row.name))
            throw at_line(st, cause_id::block_case_missing,
                          {key, row.name, std::to_string(st.cond.n_case)});
        if (!kind.case_rows && !nodes.count(row.name))
            throw at_line(st, cause_id::block_node_missing, {key, row.name});
        // seen is local to this block, so the same node may appear once in each of several blocks.
        if (!seen.insert(row.name).second)
            throw at_line(st,
                          kind.case_rows ? cause_id::block_case_twice : cause_id::block_node_twice,
                          {key, row.name});
        for (item w : kind.value_items) {
            const double v = st.in.read_f64(w);
            // The test is strictly greater, so with the limit 1e15 the values 1e15 and -1e15 pass
            // while 1.5e15 and -1e308 throw; a limit of 0 turns the check off.
            if (kind.limit > 0 && std::fabs(v) > kind.limit)
                throw die_error::at_field(st.in.name(), st.in.line(), st.in.field(),
                                          cause_id::block_coordinate_too_large,
                                          {key, row.name, item_name(w), num_text(v)});
            row.values.push_back(v);
        }
        b.rows.push_back(std::move(row));
    }
}

}  // namespace

void read_optional_blocks(run_state& st) {
    std::set<std::string> nodes;
    const long long n = node_rows(st);
    for (long long i = 1; i <= n; ++i) nodes.insert(st.node_name(i));
    while (!st.in.at_end()) {
        const std::optional<std::string> field = st.in.scan_text();
        // An empty result is passed over like any field that is not a marker.
        if (!field) continue;
        const block_kind* kind = marker_kind(*field);
        if (!kind) continue;
        // The repeat is found at the second marker, before its rows are read, so the cause names
        // that marker's line.
        if (find_block(st.blocks, kind->key))
            throw at_line(st, cause_id::block_twice, {std::string(kind->key)});
        st.blocks.push_back(read_block(st, *kind, nodes));
    }
}

}  // namespace kanmo
