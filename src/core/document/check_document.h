// What the data file's format cannot hold, found in a document before it is
// written: each problem in the engineer's words, with its place (the
// section, the node, the pipe, the row and column of the section's table),
// so that the editor can show it where it is.
#pragma once

#include <string>
#include <vector>

#include "document/data_document.h"

namespace kanmo {

struct document_problem {
    std::string text;                // what is wrong, in Japanese
    std::string section;             // the section's Japanese name, as its heading gives it
    std::string node;                // the node concerned, when there is one
    std::string pipe_from, pipe_to;  // the pipe concerned, when there is one
    int row = 0;     // row of the section's table (1-based); 0 = the section as a whole
    int column = 0;  // field within the row (1-based); 0 = the row as a whole

    // The problem as one line: the place, then the text.
    std::string where_and_what() const;
};

// The section names the writer's headings and the problems use, as the
// manual names the sections.
namespace doc_section {
inline constexpr const char* conditions_1 = "計算条件 1";
inline constexpr const char* conditions_2 = "計算条件 2";
inline constexpr const char* demand = "家庭用水量";
inline constexpr const char* population = "人口別時間係数";
inline constexpr const char* titles = "表題・ケース名";
inline constexpr const char* ptype_names = "管種名";
inline constexpr const char* ptype_dmin = "管種の最小口径";
inline constexpr const char* ptype_dmax = "管種の最大口径";
inline constexpr const char* diameters = "標準口径・単価";
inline constexpr const char* range_lo = "口径範囲の下限";
inline constexpr const char* range_hi = "口径範囲の上限";
inline constexpr const char* prov_diam = "仮口径";
inline constexpr const char* prov_grad = "仮動水勾配";
inline constexpr const char* nodes = "節点表";
inline constexpr const char* loops = "管網";
inline constexpr const char* attributes = "節点属性";
inline constexpr const char* case_flows = "ケース別流量";
inline constexpr const char* misc_categories = "雑給水の種別";
inline constexpr const char* misc_counts = "雑給水の数";
inline constexpr const char* pressure_points = "加減圧点";
inline constexpr const char* coordinates = "節点座標";
inline constexpr const char* design_pressure = "設計水圧";
inline constexpr const char* pressure_exempt = "設計水圧対象外";
}  // namespace doc_section

// Every problem, in the order of the file; empty when the document can be
// written.
std::vector<document_problem> check_document(const data_document& doc);

}  // namespace kanmo
