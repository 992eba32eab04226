#include "output/fmt.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "output/decimal_digits.h"

namespace kanmo {

namespace {

// A non-negative magnitude as decimal digits: value = 0.d1d2d3... x 10^point,
// that is the first `point` digits are the integer part.
struct decimal {
    std::string digits;  // no leading zeros unless the value is 0
    int point = 0;
};

// mag in the form of printf's "%.*e" with `significant` digits, correctly
// rounded, ended by a NUL; std::to_chars gives the same text without
// printf's cost.
std::string_view scientific_text(char (&buf)[64], double mag, int significant) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, mag, std::chars_format::scientific,
                                 significant - 1);
    *r.ptr = '\0';
    return std::string_view(buf, static_cast<size_t>(r.ptr - buf));
#else
    const int n = std::snprintf(buf, sizeof buf, "%.*e", significant - 1, mag);
    return std::string_view(buf, static_cast<size_t>(n));
#endif
}

decimal to_decimal(double mag, int significant) {
    decimal d;
    if (mag == 0) {
        d.digits.assign(1, '0');
        d.point = 1;
        return d;
    }
    char digits[17];
    d.point = scientific_digits(mag, significant, digits) + 1;
    d.digits.assign(digits, static_cast<size_t>(significant));
    return d;
}

decimal to_decimal(long long v) {
    decimal d;
    unsigned long long m =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    d.digits = std::to_string(m);
    d.point = static_cast<int>(d.digits.size());
    return d;
}

// round(|value| * 10^decimals), a half away from zero, as a decimal string
// without leading zeros ("0" for zero).
std::string scaled_round(const decimal& d, int decimals) {
    const int keep = d.point + decimals;  // digits that stay
    if (keep <= 0) {
        const bool up = keep == 0 && !d.digits.empty() && d.digits[0] >= '5';
        return up ? "1" : "0";
    }
    const size_t n_digits = d.digits.size();
    if (n_digits <= 17 && keep <= 18) {
        // The same in integers: the digits that stay, the next one rounding up.
        uint64_t q = 0;
        for (char c : d.digits) q = q * 10 + static_cast<uint64_t>(c - '0');
        const int len = static_cast<int>(n_digits);
        uint64_t kept;
        if (keep >= len) {
            kept = q;
            for (int i = len; i < keep; ++i) kept *= 10;
        } else {
            uint64_t unit = 1;
            for (int i = keep; i < len; ++i) unit *= 10;
            kept = q / unit;
            if (q % unit >= unit / 2) ++kept;
        }
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, kept);
        return std::string(buf, r.ptr);
    }
    // Every digit stays: here are only an integer's digits (keep is their
    // count and the decimals) and a floating-point value's 15 or 7 digits
    // whose decimals reach past the 18th place.  Zeros make up the rest.
    if (d.digits == "0") return "0";
    return d.digits + std::string(static_cast<size_t>(keep) - n_digits, '0');
}

// Room for the text of a pattern of at most k_short_pattern characters
// filled with at most 19 digits: the sign, the integer part with its
// groups, the point and the decimals.
constexpr size_t k_short_pattern = 32;
struct short_text {
    std::array<char, 1 + 2 * k_short_pattern + 1 + k_short_pattern> c;
    size_t size = 0;
    void push_back(char ch) { c[size++] = ch; }
    void append(size_t n, char ch) {
        std::fill_n(c.data() + size, n, ch);
        size += n;
    }
    void append(std::string_view t) {
        std::copy(t.begin(), t.end(), c.data() + size);
        size += t.size();
    }
    std::string_view view() const { return {c.data(), size}; }
};

// The text of the pattern for n = round(|value| * 10^decimals) (decimal
// digits without leading zeros, "0" for zero), appended to out.
template <class Text>
void fill_pattern(const pattern_form& f, std::string_view n, bool negative, Text& out) {
    const size_t decimals = f.decimals;
    // The integer part: the digits before the last `decimals` (none for a
    // value below 1), then "0" placeholders in front up to their count.
    const size_t int_digits = n != "0" && n.size() > decimals ? n.size() - decimals : 0;
    const size_t int_len = std::max(int_digits, f.zeros);
    if (negative) out.push_back('-');
    for (size_t i = 0; i < int_len; ++i) {
        if (f.grouping && i > 0 && (int_len - i) % 3 == 0) out.push_back(',');
        out.push_back(i < int_len - int_digits ? '0' : n[i - (int_len - int_digits)]);
    }
    if (decimals > 0) {
        out.push_back('.');
        // The last `decimals` digits, with zeros in front when there are fewer.
        if (n.size() >= decimals) {
            out.append(n.substr(n.size() - decimals));
        } else {
            out.append(decimals - n.size(), '0');
            out.append(n);
        }
    }
}

std::string fill_pattern(const pattern_form& f, std::string_view n, bool negative) {
    std::string out;
    const size_t int_len = std::max(n.size(), f.zeros);
    out.reserve(1 + int_len + int_len / 3 + 1 + f.decimals);
    fill_pattern(f, n, negative, out);
    return out;
}

std::string apply_pattern(std::string_view pattern, const decimal& d, bool negative) {
    const pattern_form f = form_of(pattern);
    return fill_pattern(f, scaled_round(d, static_cast<int>(f.decimals)), negative);
}

// The pattern's text for a floating-point magnitude, its leading
// `significant` digits rounded as to_decimal rounds them and then to the
// pattern's decimals as scaled_round does, all in integers; false when the
// rounded number would not fit or the pattern is long (the caller then goes
// the long way).
bool pattern_of_magnitude(const digit_pattern& pattern, double mag, int significant, bool negative,
                          short_text& out) {
    static constexpr auto k_pow10 = [] {
        std::array<uint64_t, 19> p{};
        p[0] = 1;
        for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
        return p;
    }();
    if (pattern.text.size() > k_short_pattern) return false;
    const pattern_form& f = pattern.form;
    uint64_t kept = 0;
    if (mag != 0) {
        uint64_t q = 0;
        const int keep = scientific_value(mag, significant, q) + 1 + static_cast<int>(f.decimals);
        if (keep <= 0) {
            kept = keep == 0 && q / k_pow10[significant - 1] >= 5 ? 1 : 0;
        } else if (keep >= significant) {
            if (keep > 18) return false;
            kept = q * k_pow10[keep - significant];
        } else {
            const uint64_t unit = k_pow10[significant - keep];
            kept = q / unit;
            if (q % unit >= unit / 2) ++kept;
        }
    }
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, kept);
    out.size = 0;
    fill_pattern(f, std::string_view(buf, static_cast<size_t>(r.ptr - buf)), negative, out);
    return true;
}

// The text of a finite or non-finite floating-point value in the pattern:
// in `fast` when the short way reaches it, otherwise in `slow`.
std::string_view pattern_view(const digit_pattern& pattern, double value, int significant,
                              short_text& fast, std::string& slow) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value < 0 ? "-Inf" : "Inf");
    const double mag = std::fabs(value);
    if (pattern_of_magnitude(pattern, mag, significant, value < 0, fast)) return fast.view();
    slow = apply_pattern(pattern.text, to_decimal(mag, significant), value < 0);
    return slow;
}

std::string right_in_field(std::string_view pattern, std::string_view s) {
    const size_t L = pattern.size();
    if (s.size() >= L) return std::string(s.substr(s.size() - L));
    std::string out;
    out.reserve(L);
    out.append(L - s.size(), ' ');
    out += s;
    return out;
}

std::string plain_text(double mag_signed, int max_sig, bool is_float) {
    if (std::isnan(mag_signed)) return "NaN";
    if (std::isinf(mag_signed)) return mag_signed < 0 ? "-Inf" : "Inf";
    if (mag_signed == 0) return "0";
    const bool negative = mag_signed < 0;
    const double mag = std::fabs(mag_signed);
    char buf[64];
    int p = 1;
    for (; p <= max_sig; ++p) {
        scientific_text(buf, mag, p);
        if (is_float ? std::strtof(buf, nullptr) == static_cast<float>(mag)
                     : std::strtod(buf, nullptr) == mag)
            break;
    }
    if (p > max_sig) p = max_sig;
    decimal d = to_decimal(mag, p);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    const int exp10 = d.point - 1;
    std::string out = negative ? "-" : "";
    if (exp10 >= max_sig || exp10 < -4) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back('.');
            out += d.digits.substr(1);
        }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
        return out + e;
    }
    if (d.point <= 0) {
        out += "0." + std::string(static_cast<size_t>(-d.point), '0') + d.digits;
    } else if (d.point >= static_cast<int>(d.digits.size())) {
        out += d.digits + std::string(static_cast<size_t>(d.point) - d.digits.size(), '0');
    } else {
        out += d.digits.substr(0, static_cast<size_t>(d.point)) + "." +
               d.digits.substr(static_cast<size_t>(d.point));
    }
    return out;
}

}  // namespace

std::string fmt_pattern(std::string_view pattern, double value) {
    short_text fast;
    std::string slow;
    return std::string(pattern_view(digit_pattern(pattern), value, 15, fast, slow));
}

std::string fmt_pattern(std::string_view pattern, float value) {
    short_text fast;
    std::string slow;
    return std::string(
        pattern_view(digit_pattern(pattern), static_cast<double>(value), 7, fast, slow));
}

std::string fmt_pattern(std::string_view pattern, long long value) {
    return apply_pattern(pattern, to_decimal(value), value < 0);
}

std::string fmt_right(std::string_view pattern, double value) {
    short_text fast;
    std::string slow;
    return right_in_field(pattern, pattern_view(digit_pattern(pattern), value, 15, fast, slow));
}
std::string fmt_right(std::string_view pattern, float value) {
    short_text fast;
    std::string slow;
    return right_in_field(
        pattern, pattern_view(digit_pattern(pattern), static_cast<double>(value), 7, fast, slow));
}
std::string fmt_right(std::string_view pattern, long long value) {
    return right_in_field(pattern, fmt_pattern(pattern, value));
}

namespace {

column_number column_of(std::string_view pattern, std::string_view text) {
    column_number n{std::string(), pattern.size()};
    n.text.reserve(std::max(text.size(), pattern.size()));
    if (text.size() < pattern.size()) n.text.append(pattern.size() - text.size(), ' ');
    n.text += text;
    return n;
}

}  // namespace

column_number fit(const digit_pattern& pattern, double value) {
    short_text fast;
    std::string slow;
    return column_of(pattern.text, pattern_view(pattern, value, 15, fast, slow));
}
column_number fit(const digit_pattern& pattern, float value) {
    short_text fast;
    std::string slow;
    return column_of(pattern.text,
                     pattern_view(pattern, static_cast<double>(value), 7, fast, slow));
}
column_number fit(std::string_view pattern, double value) {
    return fit(digit_pattern(pattern), value);
}
column_number fit(std::string_view pattern, float value) {
    return fit(digit_pattern(pattern), value);
}
column_number fit(std::string_view pattern, long long value) {
    return column_of(pattern, fmt_pattern(pattern, value));
}

std::string operator+(std::string row, const column_number& n) {
    if (n.text.size() > n.width) {
        size_t blanks = 0;
        while (blanks < row.size() && row[row.size() - 1 - blanks] == ' ') ++blanks;
        const size_t take = std::min(n.text.size() - n.width, blanks > 0 ? blanks - 1 : 0);
        row.resize(row.size() - take);
    }
    row += n.text;
    return row;  // moved out, where returning `row += ...` would copy it
}

std::string operator+(const column_number& n, std::string_view rest) {
    return n.text + std::string(rest);
}

size_t utf8_length(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

size_t display_width(std::string_view text) {
    size_t w = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp;
        size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else {
            cp = c & 0x07;
            len = 4;
        }
        for (size_t k = 1; k < len && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += len;
        // One byte in the Japanese code page: ASCII and half-width katakana.
        w += (cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F)) ? 1 : 2;
    }
    return w;
}

std::string pad_text(int n, std::string_view text) {
    std::string s(text);
    const size_t len = utf8_length(text);
    if (n > 0 && len < static_cast<size_t>(n)) s.append(static_cast<size_t>(n) - len, ' ');
    return s;
}

std::string pad_text_b(int n, std::string_view text) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos)
        text = {};
    else {
        size_t e = text.find_last_not_of(' ');
        text = text.substr(b, e - b + 1);
    }
    const long long k = n - 2 * static_cast<long long>(utf8_length(text));
    std::string s;
    if (k > 0) s.assign(static_cast<size_t>(k), ' ');
    s += text;
    return s;
}

std::string num_text(float value) {
    return plain_text(static_cast<double>(value), 7, true);
}
std::string num_text(double value) {
    return plain_text(value, 15, false);
}
std::string num_text(long long value) {
    return std::to_string(value);
}

}  // namespace kanmo
