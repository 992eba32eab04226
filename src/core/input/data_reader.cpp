/*
 * Turns a data file into a stream of typed fields. Opening loads the bytes, cuts them at 0x1A,
 * settles the encoding once for the whole file and splits the lines. Each line is decoded into
 * UTF-8 only when reading reaches it, and is cached in cur_ until the cursor leaves it. next_field
 * moves the cursor (li_, pos_) one field at a time, and the typed readers parse its text and check
 * ranges. Every failure throws die_error, naming the file and, once a field has been started, its
 * line and field number.
 */
#include "input/data_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>

#include "app/file_path.h"
#include "data/die_error.h"
#include "output/cp932.h"

namespace kanmo {

namespace {

// Only space and tab count as blanks; other whitespace stays in the field.
bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string quoted_for_message(const std::string& s) {
    return "\"" + s + "\"";
}

// A line of bytes below 0x80 reads the same in CP932 and in UTF-8.
bool plain_ascii(const std::string& bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

void data_reader::open(const std::string& path) {
    const std::filesystem::path p = file_path(path);
    std::error_code ec;
    // The error_code form does not throw; a status that cannot be learnt falls through to the
    // stream check below.
    const auto kind = std::filesystem::status(p, ec).type();
    if (kind == std::filesystem::file_type::not_found)
        throw die_error("cannot open the data file " + path + ": there is no such file");
    if (kind == std::filesystem::file_type::directory)
        throw die_error("cannot open the data file " + path + ": it is a folder, not a file");
    // Binary mode keeps CR bytes, which the line split strips itself.
    std::ifstream f(p, std::ios::binary);
    if (!f)
        throw die_error("cannot open the data file " + path +
                        ": it cannot be read (no permission, or held by another program)");
    std::string bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        // A throw while reading becomes badbit, so both kinds of failure reach the one check
        // below.
        f.setstate(std::ios::badbit);
    }
    if (f.bad()) throw die_error("cannot read the data file " + path + ": reading it failed");
    open_bytes(path, std::move(bytes));
}

void data_reader::open_bytes(const std::string& name, std::string bytes) {
    name_ = name;
    raw_.clear();
    // The cut comes before the BOM test and the encoding scan, so bytes after the mark never
    // decide the encoding.
    const size_t eof_mark = bytes.find('\x1A');
    if (eof_mark != std::string::npos) bytes.resize(eof_mark);
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (bytes.starts_with(bom)) {
        bytes.erase(0, bom.size());
        utf8_ = true;
    } else {
        const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        // A pure-ASCII file is taken as CP932; its lines read the same either way.
        utf8_ = !ascii && is_valid_utf8(bytes);
    }
    size_t start = 0;
    while (start < bytes.size()) {
        size_t nl = bytes.find('\n', start);
        size_t end = nl == std::string::npos ? bytes.size() : nl;
        size_t len = end - start;
        if (len > 0 && bytes[start + len - 1] == '\r') --len;
        raw_.push_back(bytes.substr(start, len));
        // A final newline adds no empty line: "a\n\nb\n" gives "a", "", "b", and the blank middle
        // line is one empty field.
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    // Reopening resets the cursor and field positions, so no state from an earlier file survives.
    li_ = 0;
    pos_ = 0;
    cur_decoded_ = false;
    field_in_line_ = 0;
    field_line_ = 0;
    field_no_ = 0;
    open_ = true;
}

void data_reader::close() {
    open_ = false;
    raw_.clear();
}

void data_reader::fail_line(const std::string& cause) {
    field_line_ = static_cast<int>(li_) + 1;
    field_no_ = field_in_line_ + 1;
    throw die_error(name_ + ":" + std::to_string(li_ + 1) + ": " + cause);
}

const std::string& data_reader::current_line() {
    // ASCII lines are copied without decoding, in either encoding.
    if (!cur_decoded_ && plain_ascii(raw_[li_])) {
        cur_ = raw_[li_];
        cur_decoded_ = true;
    }
    if (!cur_decoded_) {
        const std::string& raw = raw_[li_];
        std::optional<std::string> text;
        if (!utf8_) {
            text = cp932_to_utf8(raw);
            if (!text)
                fail_line(
                    "the line holds bytes that are not valid in the Japanese code page (CP932)");
        } else {
            // Only a file with the byte-order mark can hold a line that is
            // not UTF-8; any other file was taken as UTF-8 for being valid.
            if (!is_valid_utf8(raw))
                fail_line(
                    "the line holds bytes that are not valid UTF-8 (the file starts with the "
                    "UTF-8 byte-order mark)");
            // The round trip through CP932 gives each character its CP932 form, so a UTF-8 file
            // reads as the same file in CP932 would.
            const auto bytes = utf8_to_cp932(raw);
            if (!bytes)
                fail_line("the character " + describe_char(first_non_cp932(raw).value_or(0xFFFD)) +
                          " cannot be written in the Japanese code page (CP932) of the report");
            text = cp932_to_utf8(*bytes);
        }
        cur_ = std::move(*text);
        cur_decoded_ = true;
    }
    return cur_;
}

void data_reader::fail(const std::string& expected, const std::string& found) const {
    throw die_error::at_field(name_, field_line_, field_no_, expected, found);
}

std::string data_reader::next_field(const char* what, bool* quoted) {
    *quoted = false;
    if (!open_ || li_ >= raw_.size()) {
        // Past the end, the position given is the line after the last one, field 1.
        field_line_ = static_cast<int>(raw_.size()) + 1;
        field_no_ = 1;
        throw die_error(name_ + ":" + std::to_string(field_line_) +
                        ": field 1: the data file ended where " + std::string(what) +
                        " was expected");
    }
    const std::string& s = current_line();
    field_line_ = static_cast<int>(li_) + 1;
    field_no_ = ++field_in_line_;

    size_t p = pos_;
    while (p < s.size() && is_blank(s[p])) ++p;

    std::string value;
    if (p < s.size() && s[p] == '"') {
        *quoted = true;
        // An unclosed quote runs the field to the line end.
        size_t close = s.find('"', p + 1);
        if (close == std::string::npos) close = s.size();
        value = s.substr(p + 1, close - p - 1);
        p = close < s.size() ? close + 1 : close;
        // Whatever stands between the closing quote and the separator is
        // not part of the field.
        while (p < s.size() && s[p] != ',') ++p;
    } else {
        size_t end = s.find(',', p);
        if (end == std::string::npos) end = s.size();
        size_t e = end;
        while (e > p && is_blank(s[e - 1])) --e;
        value = s.substr(p, e - p);
        p = end;
    }

    // A comma that ends a line leaves one more, empty field on it: "1," reads 1, then "" (the
    // number 0), and only then moves to the next line.
    if (p < s.size()) {
        pos_ = p + 1;  // past the comma: the next field is on this line
    } else {
        ++li_;  // the line end separates: the next field starts the next line
        pos_ = 0;
        cur_decoded_ = false;
        field_in_line_ = 0;
    }
    return value;
}

std::optional<std::string> data_reader::scan_text() {
    if (at_end()) return std::nullopt;
    try {
        current_line();
    } catch (const die_error&) {
        // An undecodable line is skipped whole and its error dropped, so scanning can go on past
        // it.
        ++li_;
        pos_ = 0;
        cur_decoded_ = false;
        field_in_line_ = 0;
        return std::nullopt;
    }
    return read_text();
}

std::string data_reader::read_text(const char* what) {
    bool quoted;
    return next_field(what, &quoted);
}

double data_reader::parse_number(const std::string& text, bool quoted, const char* what) {
    std::string t = text;
    if (quoted) {
        // A quoted number may carry blanks inside its quotes; an unquoted one already lost them in
        // next_field.
        size_t b = t.find_first_not_of(" \t");
        size_t e = t.find_last_not_of(" \t");
        t = b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    }
    if (t.empty()) return 0.0;
    // Only a plain decimal number: sign, digits, point, exponent.
    size_t i = 0;
    if (t[i] == '+' || t[i] == '-') ++i;
    size_t digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    }
    // The mantissa needs one digit on either side of the point: "5." and ".5" pass, while "." and
    // "-" fail. An exponent needs its own digit, so "1e" fails.
    bool ok = digits > 0;
    if (ok && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t ed = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++ed;
        ok = ed > 0;
    }
    // Hex, "inf", "nan" and trailing text fail here, before strtod could accept them.
    if (!ok || i != t.size()) fail(what, quoted_for_message(text));
    errno = 0;
    const double v = std::strtod(t.c_str(), nullptr);
    // A well-formed but huge value such as "1e999" overflows to infinity and is caught here.
    if (!std::isfinite(v)) fail(std::string(what) + " within range", quoted_for_message(text));
    return v;
}

double data_reader::read_f64(const char* what) {
    bool quoted;
    std::string t = next_field(what, &quoted);
    return parse_number(t, quoted, what);
}

float data_reader::read_f32(const char* what) {
    bool quoted;
    std::string t = next_field(what, &quoted);
    const double v = parse_number(t, quoted, what);
    // "1e39" passes parse_number but exceeds the float range, so it fails here.
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        fail(std::string(what) + " within the range of a 32-bit number", quoted_for_message(t));
    return static_cast<float>(v);
}

int32_t data_reader::read_i32(const char* what) {
    bool quoted;
    std::string t = next_field(what, &quoted);
    // nearbyint uses the current rounding mode, which is to nearest-even by default: "2.5" gives 2
    // and "3.5" gives 4.
    const double v = std::nearbyint(parse_number(t, quoted, what));
    if (v < -2147483648.0 || v > 2147483647.0)
        fail(std::string(what) + " within the range of a 32-bit integer", quoted_for_message(t));
    return static_cast<int32_t>(v);
}

int16_t data_reader::read_i16(const char* what) {
    bool quoted;
    std::string t = next_field(what, &quoted);
    const double v = std::nearbyint(parse_number(t, quoted, what));
    if (v < -32768.0 || v > 32767.0)
        fail(std::string(what) + " within the range of a 16-bit integer", quoted_for_message(t));
    return static_cast<int16_t>(v);
}

}  // namespace kanmo
