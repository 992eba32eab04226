#include "input/optional_blocks.h"

#include <set>

#include "data/run_state.h"
#include "network/network_common.h"

namespace kanmo {

const std::vector<block_kind>& block_kinds() {
    static const std::vector<block_kind> kinds = {
        {k_coordinates_key, "節点座標（x, y：m）", {"x (m)", "y (m)"}},
    };
    return kinds;
}

const named_block* find_block(const std::vector<named_block>& blocks, std::string_view key) {
    for (const named_block& b : blocks)
        if (b.key == key) return &b;
    return nullptr;
}

namespace {

// The kind whose marker the field is: a star directly followed by the key.
const block_kind* marker_kind(const std::string& field) {
    if (field.size() < 2 || field[0] != '*') return nullptr;
    const std::string_view key = std::string_view(field).substr(1);
    for (const block_kind& k : block_kinds())
        if (k.key == key) return &k;
    return nullptr;
}

std::string at_line(const run_state& st) {
    return st.in.name() + ":" + std::to_string(st.in.line()) + ": ";
}

named_block read_block(run_state& st, const block_kind& kind, const std::set<std::string>& nodes) {
    named_block b{std::string(kind.key), {}};
    std::set<std::string> seen;
    const std::string name_what = std::string(kind.key) + "の節点名";
    std::vector<std::string> value_what;
    for (std::string_view v : kind.values)
        value_what.push_back(std::string(kind.key) + "の " + std::string(v));
    for (;;) {
        block_row row;
        row.name = st.in.read_text(name_what.c_str());
        if (row.name == "E") return b;
        if (!nodes.count(row.name))
            throw die_error(at_line(st) + std::string(kind.key) + ": 節点「" + row.name +
                            "」は節点表にありません");
        if (!seen.insert(row.name).second)
            throw die_error(at_line(st) + std::string(kind.key) + ": 節点「" + row.name +
                            "」が2回あります");
        for (const std::string& w : value_what) row.values.push_back(st.in.read_f64(w.c_str()));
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
        if (!field) continue;
        const block_kind* kind = marker_kind(*field);
        if (!kind) continue;
        if (find_block(st.blocks, kind->key))
            throw die_error(at_line(st) + std::string(kind->key) + "のブロックが2つあります");
        st.blocks.push_back(read_block(st, *kind, nodes));
    }
}

}  // namespace kanmo
