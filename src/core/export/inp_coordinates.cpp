// The [COORDINATES] section of an EPANET input file: one line per node, its
// ID and the X and Y of its place on EPANET's map.  The file comes from the
// user: every line of the section is checked, and the first wrong one ends
// the reading with its line number and what was found.
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <vector>

#include "data/causes.h"
#include "export/decimal_text.h"
#include "export/network_picture.h"
#include "input/optional_blocks.h"

namespace kanmo {

namespace {

// The text of a field for a message: at most 40 bytes, control bytes shown
// as '?'.
std::string shown(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 40)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    if (s.size() > 40) out += "...";
    return out;
}

// A decimal number, the same whatever the locale says.
bool read_number(std::string_view s, double& v) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    return parse_decimal(s, v) && std::isfinite(v);
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

node_coordinates read_inp_coordinates(std::string_view text, const std::string& file_name) {
    node_coordinates out;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool inside = false;
    bool seen = false;
    int line_no = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_no;
        const size_t semi = line.find(';');
        if (semi != std::string_view::npos) line = line.substr(0, semi);

        std::vector<std::string> fields;
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
            size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
            if (j > i) fields.emplace_back(line.substr(i, j - i));
            i = j;
        }
        if (fields.empty()) continue;
        if (fields[0][0] == '[') {
            inside = upper(fields[0]) == "[COORDINATES]";
            seen = seen || inside;
            continue;
        }
        if (!inside) continue;

        const std::string where = file_name + ":" + std::to_string(line_no) + ": ";
        if (fields.size() != 3) {
            out.error = where + cause_text(cause_id::coords_bad_line, {shown(line)});
            return out;
        }
        layout_point p;
        double* const xy[] = {&p.x, &p.y};
        for (int k = 0; k < 2; ++k)
            if (!read_number(fields[1 + k], *xy[k])) {
                out.error = where + cause_text(cause_id::coords_not_number,
                                               {shown(fields[0]), k == 0 ? "X" : "Y",
                                                shown(fields[1 + k])});
                return out;
            }
        if (std::fabs(p.x) > k_max_coordinate || std::fabs(p.y) > k_max_coordinate) {
            out.error = where + cause_text(cause_id::coords_too_far,
                                           {shown(fields[0]), shown(fields[1]), shown(fields[2])});
            return out;
        }
        if (!out.at.emplace(fields[0], p).second) {
            out.error = where + cause_text(cause_id::coords_twice, {shown(fields[0])});
            return out;
        }
    }
    if (!seen) out.error = file_name + ": " + cause_text(cause_id::coords_none);
    return out;
}

}  // namespace kanmo
