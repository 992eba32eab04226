#include "input/data_reader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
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

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string quoted_for_message(const std::string& s) { return "\"" + s + "\""; }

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
    const auto kind = std::filesystem::status(p, ec).type();
    if (kind == std::filesystem::file_type::not_found)
        throw die_error(cause_id::data_file_missing, {path});
    if (kind == std::filesystem::file_type::directory)
        throw die_error(cause_id::data_file_is_folder, {path});
    std::ifstream f(p, std::ios::binary);
    if (!f) throw die_error(cause_id::data_file_locked, {path});
    std::string bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        f.setstate(std::ios::badbit);
    }
    if (f.bad()) throw die_error(cause_id::data_file_read_failed, {path});
    open_bytes(path, std::move(bytes));
}

void data_reader::open_bytes(const std::string& name, std::string bytes) {
    name_ = name;
    raw_.clear();
    const size_t eof_mark = bytes.find('\x1A');
    if (eof_mark != std::string::npos) bytes.resize(eof_mark);
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (bytes.starts_with(bom)) {
        bytes.erase(0, bom.size());
        utf8_ = true;
    } else {
        const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        utf8_ = !ascii && is_valid_utf8(bytes);
    }
    size_t start = 0;
    while (start < bytes.size()) {
        size_t nl = bytes.find('\n', start);
        size_t end = nl == std::string::npos ? bytes.size() : nl;
        size_t len = end - start;
        if (len > 0 && bytes[start + len - 1] == '\r') --len;
        raw_.push_back(bytes.substr(start, len));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    li_ = 0;
    pos_ = 0;
    cur_decoded_ = false;
    field_in_line_ = 0;
    field_line_ = 0;
    field_no_ = 0;
    begin_section(section::none);
    open_ = true;
}

void data_reader::begin_section(section s) {
    section_ = s;
    begin_record(0);
}

void data_reader::begin_record(int fields) {
    record_fields_ = fields;
    record_read_ = 0;
    marker_at_ = 0;
    marker_line_ = 0;
    record_line_ = 0;
}

// Whether the fields from the start of line `line` (0-based) up to the next
// marker "*" are all words (no number among them): the heading of the next
// section.  Looks a few lines ahead at most.
bool data_reader::only_words_up_to_marker(size_t line) const {
    for (size_t l = line; l < raw_.size() && l < line + 8; ++l) {
        const std::string& s = raw_[l];
        size_t p = 0;
        for (;;) {
            size_t end = s.find(',', p);
            if (end == std::string::npos) end = s.size();
            size_t b = p, e = end;
            while (b < e && is_blank(s[b])) ++b;
            while (e > b && is_blank(s[e - 1])) --e;
            const std::string f = s.substr(b, e - b);
            if (f == "*") return true;
            char* stop = nullptr;
            if (!f.empty() && (std::strtod(f.c_str(), &stop), *stop == '\0')) return false;
            if (end == s.size()) break;
            p = end + 1;
        }
    }
    return false;
}

void data_reader::close() {
    open_ = false;
    raw_.clear();
}

void data_reader::fail_line(cause_id c, std::initializer_list<std::string> values) {
    field_line_ = static_cast<int>(li_) + 1;
    field_no_ = field_in_line_ + 1;
    throw die_error::at_line(name_, static_cast<int>(li_) + 1, c, values);
}

const std::string& data_reader::current_line() {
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
                fail_line(cause_id::line_not_cp932);
        } else {
            // Only a file with the byte-order mark can hold a line that is
            // not UTF-8; any other file was taken as UTF-8 for being valid.
            if (!is_valid_utf8(raw))
                fail_line(cause_id::line_not_utf8);
            const auto bytes = utf8_to_cp932(raw);
            if (!bytes)
                fail_line(cause_id::char_not_cp932,
                          {describe_char(first_non_cp932(raw).value_or(0xFFFD))});
            text = cp932_to_utf8(*bytes);
        }
        cur_ = std::move(*text);
        cur_decoded_ = true;
    }
    return cur_;
}

// A field that cannot be read.  When the next section's marker was read as a
// field of this section, the section is short of fields (or its rows do not
// line up): that is the cause, at the marker's line.
void data_reader::fail(cause_id c, item what, const std::string& found) const {
    // A row of a known length whose fields ran onto the next section's
    // heading (a line of words before the marker): the row is short.
    if (marker_at_ == 0 && c == cause_id::field_not_number && record_fields_ > 0 &&
        field_no_ == 1 && field_line_ > record_line_ && record_read_ > 1 &&
        only_words_up_to_marker(static_cast<size_t>(field_line_ - 1)))
        throw die_error::at_line(name_, record_line_, cause_id::too_few_fields,
                                 {section_name(section_), std::to_string(record_fields_),
                                  std::to_string(record_read_ - 1)});
    if (marker_at_ > 0) {
        if (record_fields_ > 0 && marker_at_ > 1)
            throw die_error::at_line(name_, record_line_, cause_id::too_few_fields,
                                     {section_name(section_), std::to_string(record_fields_),
                                      std::to_string(marker_at_ - 1)});
        throw die_error::at_line(name_, marker_line_, cause_id::section_ran_into_marker,
                                 {section_name(section_)});
    }
    if (c == cause_id::file_ended || c == cause_id::file_ended_before_marker)
        throw die_error::at_field(name_, field_line_, field_no_, c,
                                  {section_name(section_), item_name(what)});
    throw die_error::at_field(name_, field_line_, field_no_, c,
                              {section_name(section_), item_name(what), found});
}

std::string data_reader::next_field(item what, bool* quoted) {
    *quoted = false;
    if (!open_ || li_ >= raw_.size()) {
        field_line_ = static_cast<int>(raw_.size()) + 1;
        field_no_ = 1;
        fail(what == item::marker ? cause_id::file_ended_before_marker : cause_id::file_ended, what,
             "");
    }
    const std::string& s = current_line();
    field_line_ = static_cast<int>(li_) + 1;
    field_no_ = ++field_in_line_;

    size_t p = pos_;
    while (p < s.size() && is_blank(s[p])) ++p;

    std::string value;
    if (p < s.size() && s[p] == '"') {
        *quoted = true;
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

    if (++record_read_ == 1) record_line_ = field_line_;
    if (!*quoted && value == "*" && marker_at_ == 0 && what != item::marker) {
        marker_at_ = record_read_;
        marker_line_ = field_line_;
    }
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
        ++li_;
        pos_ = 0;
        cur_decoded_ = false;
        field_in_line_ = 0;
        return std::nullopt;
    }
    return read_text();
}

std::string data_reader::read_text(item what) {
    bool quoted;
    return next_field(what, &quoted);
}

namespace {

// A plain decimal number (checked) of at most 15 digits, a power of ten from
// 10^-22 to 10^22 away from an integer: both are exact doubles, so one
// multiplication or division rounds once, to the same double as strtod.
// nullopt for any other number.
std::optional<double> exact_decimal(std::string_view t) {
    static constexpr double k_pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    size_t i = 0;
    const bool negative = t[0] == '-';
    if (t[0] == '+' || t[0] == '-') ++i;
    uint64_t m = 0;
    int digits = 0;
    int scale = 0;  // the power of ten of the last digit
    bool point = false;
    for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
        if (t[i] == '.') {
            point = true;
            continue;
        }
        if (m == 0 && t[i] == '0') {
            if (point) --scale;
            continue;
        }
        if (++digits > 15) return std::nullopt;
        m = m * 10 + static_cast<uint64_t>(t[i] - '0');
        if (point) --scale;
    }
    if (i < t.size()) {
        int e = 0;
        const auto r =
            std::from_chars(t.data() + i + 1 + (t[i + 1] == '+'), t.data() + t.size(), e);
        if (r.ec != std::errc() || e < -400 || e > 400) return std::nullopt;
        scale += e;
    }
    double v = static_cast<double>(m);
    if (m != 0) {
        if (scale < -22 || scale > 22) return std::nullopt;
        v = scale < 0 ? v / k_pow10[-scale] : v * k_pow10[scale];
    }
    return negative ? -v : v;
}

}  // namespace

double data_reader::parse_number(const std::string& text, bool quoted, item what) {
    std::string t = text;
    if (quoted) {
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
    bool ok = digits > 0;
    if (ok && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t ed = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++ed;
        ok = ed > 0;
    }
    if (!ok || i != t.size()) fail(cause_id::field_not_number, what, quoted_for_message(text));
    if (const auto exact = exact_decimal(t)) return *exact;
    errno = 0;
    const double v = std::strtod(t.c_str(), nullptr);
    if (!std::isfinite(v)) fail(cause_id::field_too_large, what, quoted_for_message(text));
    return v;
}

double data_reader::read_f64(item what) {
    bool quoted;
    std::string t = next_field(what, &quoted);
    return parse_number(t, quoted, what);
}

float data_reader::read_f32(item what) {
    bool quoted;
    std::string t = next_field(what, &quoted);
    const double v = parse_number(t, quoted, what);
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        fail(cause_id::field_too_large, what, quoted_for_message(t));
    return static_cast<float>(v);
}

int32_t data_reader::read_i32(item what) {
    bool quoted;
    std::string t = next_field(what, &quoted);
    const double v = std::nearbyint(parse_number(t, quoted, what));
    if (v < -2147483648.0 || v > 2147483647.0)
        fail(cause_id::field_too_large, what, quoted_for_message(t));
    return static_cast<int32_t>(v);
}

int16_t data_reader::read_i16(item what) {
    bool quoted;
    std::string t = next_field(what, &quoted);
    const double v = std::nearbyint(parse_number(t, quoted, what));
    if (v < -32768.0 || v > 32767.0)
        fail(cause_id::field_too_large, what, quoted_for_message(t));
    return static_cast<int16_t>(v);
}

}  // namespace kanmo
