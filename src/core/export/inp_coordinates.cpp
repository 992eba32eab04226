// The [COORDINATES] section of an EPANET input file: one line per node, its
// ID and the X and Y of its place on EPANET's map.  The file comes from the
// user: every line of the section is checked, and the first wrong one ends
// the reading with its line number and what was found.
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <vector>

#include "export/network_picture.h"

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
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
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

        const std::string where = file_name + ":" + std::to_string(line_no) + ": [COORDINATES]: ";
        if (fields.size() != 3) {
            out.error =
                where + "expected a node ID and two numbers (X Y), found \"" + shown(line) + "\"";
            return out;
        }
        layout_point p;
        if (!read_number(fields[1], p.x)) {
            out.error = where + "X of node " + shown(fields[0]) + ": expected a number, found \"" +
                        shown(fields[1]) + "\"";
            return out;
        }
        if (!read_number(fields[2], p.y)) {
            out.error = where + "Y of node " + shown(fields[0]) + ": expected a number, found \"" +
                        shown(fields[2]) + "\"";
            return out;
        }
        if (std::fabs(p.x) > 1e15 || std::fabs(p.y) > 1e15) {
            out.error = where + "node " + shown(fields[0]) + ": coordinates beyond 1e15 (" +
                        shown(fields[1]) + " " + shown(fields[2]) + ")";
            return out;
        }
        if (!out.at.emplace(fields[0], p).second) {
            out.error = where + "node " + shown(fields[0]) + " is given twice";
            return out;
        }
    }
    if (!seen) out.error = file_name + ": no [COORDINATES] section";
    return out;
}

}  // namespace kanmo
