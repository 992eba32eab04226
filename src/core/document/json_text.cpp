/*
 * Builds, reads and writes a tree of JSON values. The factories set a value's kind and, for
 * numbers, both the double and the exact text to write later. set and push append to the parallel
 * keys and items vectors. parse_json runs a recursive-descent reader with one cursor over the
 * input and throws a die_error carrying the 1-based byte position at the first fault. Numbers read
 * from text keep that text, so write_json, which walks the tree without blanks, gives them back
 * unchanged.
 */
#include "document/json_text.h"

#include <cmath>
#include <cstdio>

#include "data/die_error.h"
#include "export/decimal_text.h"

namespace kanmo {

// num holds the float widened to double; text is the shortest form that reads back to the same
// float.
json_value json_value::of_float(float v) {
    json_value j;
    j.k = kind::number;
    j.num = v;
    j.text = json_float_text(v);
    return j;
}

json_value json_value::of_double(double v) {
    json_value j;
    j.k = kind::number;
    j.num = v;
    j.text = json_double_text(v);
    return j;
}

// The text comes from the integer itself, so a whole number is written exactly even where num, a
// double, cannot hold it.
json_value json_value::of_int(long long v) {
    json_value j;
    j.k = kind::number;
    j.num = static_cast<double>(v);
    j.text = std::to_string(v);
    return j;
}

json_value json_value::of_string(std::string s) {
    json_value j;
    j.k = kind::string;
    j.text = std::move(s);
    return j;
}

json_value json_value::of_bool(bool v) {
    json_value j;
    j.k = kind::boolean;
    j.b = v;
    return j;
}

json_value json_value::array() {
    json_value j;
    j.k = kind::array;
    return j;
}

json_value json_value::object() {
    json_value j;
    j.k = kind::object;
    return j;
}

// No duplicate check: a repeated key adds a second member, and find returns the first. The
// returned reference dies at the next set or push if the vector reallocates.
json_value& json_value::set(std::string key, json_value v) {
    keys.push_back(std::move(key));
    items.push_back(std::move(v));
    return items.back();
}

json_value& json_value::push(json_value v) {
    items.push_back(std::move(v));
    return items.back();
}

// Linear search over keys; index i of keys names items[i].
const json_value* json_value::find(std::string_view key) const {
    if (k != kind::object) return nullptr;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return &items[i];
    return nullptr;
}

std::string json_float_text(float v) {
    // JSON has no form for NaN or infinity, so these are written as 0.
    if (!std::isfinite(v)) return "0";
    if (v == 0) return "0";
    // The fewest significant digits that give back the same float: at most
    // nine.  Whole numbers below 2^24 are written as such.
    if (v == std::nearbyint(v) && std::fabs(v) < 16777216.0f)
        return std::to_string(static_cast<long long>(v));
    char buf[40];
    // Tries 1 to 9 significant digits and keeps the first text that parses back to v. For 58.9f, 1
    // digit gives "6e+01" and 2 digits give "59", both wrong; 3 digits give "58.9". If no try
    // matches, buf keeps the 9-digit text.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        double back = 0;
        if (parse_decimal(buf, back) && static_cast<float>(back) == v) break;
    }
    return buf;
}

std::string json_double_text(double v) {
    // Same search as for floats, up to 17 digits, with no whole-number shortcut. So 20 already
    // matches at one digit as "2e+01".
    if (!std::isfinite(v) || v == 0) return "0";
    char buf[40];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        double back = 0;
        if (parse_decimal(buf, back) && back == v) break;
    }
    return buf;
}

namespace {

// Each reading method starts at at_ and moves it past what it consumed; a fault throws at once and
// leaves nothing half-built to the caller.
class json_reader {
public:
    explicit json_reader(std::string_view s) : s_(s) {}

    json_value document() {
        json_value v = value(0);
        blanks();
        // Only blanks may follow the single top value; "[1] x" fails at position 5.
        if (at_ < s_.size()) fail(cause_id::json_trailing);
        return v;
    }

private:
    std::string_view s_;
    size_t at_ = 0;

    // at_ + 1 is a byte count from 1, so a multi-byte UTF-8 character counts as several positions.
    [[noreturn]] void fail(cause_id c, const std::string& value = {}) const {
        throw die_error(c, {std::to_string(at_ + 1), value});
    }

    void blanks() {
        while (at_ < s_.size() &&
               (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r'))
            ++at_;
    }

    // Skips blanks first, so punctuation may be preceded by any JSON blank.
    bool take(char c) {
        blanks();
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    void expect(char c) {
        if (!take(c)) fail(cause_id::json_expected_char, std::string(1, c));
    }

    // Compares the exact letters at the cursor without skipping blanks; value has already skipped
    // them.
    bool word(std::string_view w) {
        if (s_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    // The top value has depth 0 and each array or object adds one. Sixty-four nested containers
    // put the innermost scalar at depth 64, which passes; a 65th fails, so recursion stays bounded
    // on deep input.
    json_value value(int depth) {
        if (depth > 64) fail(cause_id::json_too_deep);
        blanks();
        if (at_ >= s_.size()) fail(cause_id::json_ends_early);
        const char c = s_[at_];
        json_value v;
        if (c == '{') {
            ++at_;
            v.k = json_value::kind::object;
            // An empty object must return here; otherwise the loop below would demand a member
            // name.
            if (take('}')) return v;
            do {
                blanks();
                // Member names must be quoted strings; "{1:2}" fails here.
                if (at_ >= s_.size() || s_[at_] != '"') fail(cause_id::json_member_name);
                v.keys.push_back(string_text());
                expect(':');
                v.items.push_back(value(depth + 1));
            } while (take(','));
            expect('}');
        } else if (c == '[') {
            ++at_;
            v.k = json_value::kind::array;
            if (take(']')) return v;
            do v.items.push_back(value(depth + 1));
            while (take(','));
            expect(']');
        } else if (c == '"') {
            v.k = json_value::kind::string;
            v.text = string_text();
        } else if (word("true")) {
            v.k = json_value::kind::boolean;
            v.b = true;
        } else if (word("false")) {
            // b keeps its default false. The null branch below changes nothing, so v stays kind
            // null.
            v.k = json_value::kind::boolean;
        } else if (word("null")) {
        } else {
            // Any other text is taken as a number and validated afterwards. "1.2.3" is gathered
            // whole and then rejected by parse_decimal; "1e999" parses but is not finite and is
            // rejected too.
            v.k = json_value::kind::number;
            v.text = number_text();
            if (!parse_decimal(v.text, v.num) || !std::isfinite(v.num))
                fail(cause_id::json_unknown_word, v.text);
        }
        return v;
    }

    std::string number_text() {
        const size_t start = at_;
        while (at_ < s_.size() &&
               (std::string_view("+-.eE").find(s_[at_]) != std::string_view::npos ||
                (s_[at_] >= '0' && s_[at_] <= '9')))
            ++at_;
        // Reading "[1O0]" takes "1" and stops at 'O', so the fault comes from the later
        // expect(']'). A character that cannot start a number fails here, and value has already
        // ensured at_ is in range.
        if (at_ == start) fail(cause_id::json_unexpected_char, std::string(1, s_[at_]));
        return std::string(s_.substr(start, at_ - start));
    }

    // Exactly four hex digits, in either case. Too little text or any other character fails.
    unsigned hex4() {
        if (at_ + 4 > s_.size()) fail(cause_id::json_short_escape);
        unsigned u = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = s_[at_++];
            u <<= 4;
            if (h >= '0' && h <= '9')
                u |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
                u |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                u |= static_cast<unsigned>(h - 'A' + 10);
            else
                fail(cause_id::json_short_escape);
        }
        return u;
    }

    // Encodes by range into one to four bytes; for example, 0xE9 becomes C3 A9.
    static void put_utf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // The cursor starts on the opening quote and ends just past the closing one.
    std::string string_text() {
        ++at_;  // the opening quote
        std::string out;
        for (;;) {
            if (at_ >= s_.size()) fail(cause_id::json_open_string);
            const char c = s_[at_++];
            if (c == '"') return out;
            // Raw bytes below 0x20 are refused; bytes of 0x80 and above are copied unchanged, so
            // UTF-8 input passes straight through.
            if (static_cast<unsigned char>(c) < 0x20) fail(cause_id::json_control_char);
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= s_.size()) fail(cause_id::json_open_string);
            const char e = s_[at_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp = hex4();
                    if (cp >= 0xD800 && cp < 0xDC00 && s_.substr(at_, 2) == "\\u") {
                        at_ += 2;
                        const unsigned lo = hex4();
                        if (lo < 0xDC00 || lo >= 0xE000) fail(cause_id::json_lone_surrogate);
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    } else if (cp >= 0xD800 && cp < 0xE000) {
                        fail(cause_id::json_lone_surrogate);
                    }
                    put_utf8(out, cp);
                    break;
                }
                default:
                    fail(cause_id::json_unknown_escape, std::string(1, e));
            }
        }
    }
};

void write_string(std::string& out, const std::string& s) {
    out += '"';
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void write_value(std::string& out, const json_value& v) {
    switch (v.k) {
        case json_value::kind::null:
            out += "null";
            break;
        case json_value::kind::boolean:
            out += v.b ? "true" : "false";
            break;
        case json_value::kind::number:
            // A number with no stored text is narrowed to float and written in its shortest float
            // form.
            out += v.text.empty() ? json_float_text(static_cast<float>(v.num)) : v.text;
            break;
        case json_value::kind::string:
            write_string(out, v.text);
            break;
        case json_value::kind::array:
            out += '[';
            for (size_t i = 0; i < v.items.size(); ++i) {
                if (i) out += ',';
                write_value(out, v.items[i]);
            }
            out += ']';
            break;
        case json_value::kind::object:
            out += '{';
            // Walks keys and takes each member's value from items at the same index.
            for (size_t i = 0; i < v.keys.size(); ++i) {
                if (i) out += ',';
                write_string(out, v.keys[i]);
                out += ':';
                write_value(out, v.items[i]);
            }
            out += '}';
            break;
    }
}

}  // namespace

json_value parse_json(std::string_view text) {
    return json_reader(text).document();
}

// Writes the whole tree on one line with no blanks.
std::string write_json(const json_value& v) {
    std::string out;
    write_value(out, v);
    return out;
}

}  // namespace kanmo
