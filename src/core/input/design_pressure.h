// Design pressures: the minimum effective head (有効水頭) each load case must
// keep at every node, and the nodes that are never checked (the supply, a
// node that feeds a booster).  Two optional blocks after the last section
// hold them:
//
//   【22】設計水圧（ケースごとの最小有効水頭：m）
//   *設計水圧
//   1, 30
//   E
//   【23】設計水圧を確かめない節点
//   *設計水圧対象外
//   8
//   E
//
// A case the block does not name keeps the default: 15 m in the normal case
// (0.15 MPa), 0 m in the fire cases.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kanmo {

struct named_block;

inline constexpr std::string_view k_design_pressure_key = "設計水圧";
inline constexpr std::string_view k_pressure_exempt_key = "設計水圧対象外";

struct design_pressure {
    std::vector<std::pair<int, float>> min_head;  // (case, m) set; the other cases take the default
    std::vector<std::string> exempt;              // node names never checked

    bool operator==(const design_pressure&) const = default;
};

float default_min_head(int case_no);

// The design pressures of the blocks a file holds (none: every default).
design_pressure design_pressure_of(const std::vector<named_block>& blocks);

// `base` with `over` on top: a case `over` sets replaces the base's value,
// its exempt nodes are added.
design_pressure merged(design_pressure base, const design_pressure& over);

}  // namespace kanmo
