// Optional blocks after the last section of a data file.
//
// The format reads nothing after its last section, so a file may carry more
// there and stay valid for every reader of the format.  A block is a marker
// field, a star directly followed by the block's key ("*節点座標"), then rows
// of a node name and the block's numbers, ended by a row whose name is "E"
// (nothing else of that row is read).  Text between blocks, such as their
// headings, is passed over like the text before a section's marker; a star
// followed by any other text is passed over as well.
//
//   【21】節点座標（x, y：m）
//   *節点座標
//   A, 0, 0
//   B, 120.5, 0
//   E
//
// A block may appear once; a node may appear once in it and must be a node
// of the node table.  A block of case rows names load cases (1, 2, ...)
// instead of nodes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/causes.h"

namespace kanmo {

struct run_state;

// One row of a block: a node name and the block's numbers.
struct block_row {
    std::string name;
    std::vector<double> values;

    bool operator==(const block_row&) const = default;
};

// A block as read: its key and its rows in file order.
struct named_block {
    std::string key;
    std::vector<block_row> rows;

    bool operator==(const named_block&) const = default;
};

// A kind of block the format knows: its key, the heading written before its
// marker, and the name of each number of a row (for causes and headings).
struct block_kind {
    std::string_view key;
    std::string_view heading;
    std::vector<std::string_view> values;
    bool case_rows = false;         // rows name load cases, not nodes
    section sect = section::none;   // the block as causes name it
    std::vector<item> value_items;  // each number of a row, as causes name it
    double limit = 0;               // the largest magnitude of a number; 0: any
};

// The known kinds, in the order they are written.
const std::vector<block_kind>& block_kinds();

// The key of the node-coordinates block.
inline constexpr std::string_view k_coordinates_key = "節点座標";
// The farthest a node may lie from the origin along x or along y, m: beyond
// any map grid, and the limit the picture takes from an EPANET file's
// coordinates as well.
inline constexpr double k_max_coordinate = 1e15;

// Reads the blocks that follow the last section into st.blocks; the log and
// the report are not touched.  Undecodable lines after the last section are
// passed over, as a run that reads no blocks never sees them.
void read_optional_blocks(run_state& st);

// The block with the key, or nullptr.
const named_block* find_block(const std::vector<named_block>& blocks, std::string_view key);

}  // namespace kanmo
