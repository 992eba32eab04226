// Fixed-width fields for the progress log and the reports.
//
// Every number that reaches the log or a report goes through fmt_right with a
// digit pattern ("#0.##0", "###,##0", ...); names go through pad_text or
// pad_text_b.  The column layouts of every echo and report table follow from
// the widths these produce.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kanmo {

// The value formatted with the pattern, right-aligned in a field exactly as
// wide as the pattern; a text longer than the field loses its leftmost
// characters (the sign first).  Rounding is a half away from zero on the
// value's decimal form (7 significant digits for a 32-bit float, 15 for a
// 64-bit float, exact for integers).
std::string fmt_right(std::string_view pattern, double value);
std::string fmt_right(std::string_view pattern, float value);
std::string fmt_right(std::string_view pattern, long long value);
inline std::string fmt_right(std::string_view pattern, int value) {
    return fmt_right(pattern, static_cast<long long>(value));
}
inline std::string fmt_right(std::string_view pattern, int16_t value) {
    return fmt_right(pattern, static_cast<long long>(value));
}

// A number of a report row, in a column as wide as its pattern, that is
// never cut.  Joined to the row before it (operator+), a number that fits
// comes out as fmt_right puts it; a wider one takes the blanks before it but
// one, so that it still ends where its column ends, and where there are too
// few blanks it pushes the rest of the row to the right.
struct column_number {
    std::string text;  // the whole number
    size_t width = 0;  // the column: the pattern's width
};

// What a digit pattern asks for: the decimals ('#' or '0' after the point),
// the '0' placeholders of the integer part, and whether it groups by three.
struct pattern_form {
    size_t decimals = 0;
    size_t zeros = 0;
    bool grouping = false;
};

constexpr pattern_form form_of(std::string_view pattern) {
    pattern_form f;
    bool after_point = false;
    for (char c : pattern) {
        if (after_point) {
            if (c == '#' || c == '0') ++f.decimals;
        } else if (c == '.') {
            after_point = true;
        } else if (c == '0') {
            ++f.zeros;
        } else if (c == ',') {
            f.grouping = true;
        }
    }
    return f;
}

// A digit pattern read once.  A table's column declared as a constant
// (`constexpr digit_pattern k_level{"####0.##0"};`) is read when the program
// is compiled, not for every number of the column.
struct digit_pattern {
    constexpr explicit digit_pattern(std::string_view p) : text(p), form(form_of(p)) {}
    std::string_view text;
    pattern_form form;
};
column_number fit(const digit_pattern& pattern, double value);
column_number fit(const digit_pattern& pattern, float value);
column_number fit(std::string_view pattern, double value);
column_number fit(std::string_view pattern, float value);
column_number fit(std::string_view pattern, long long value);
inline column_number fit(std::string_view pattern, int value) {
    return fit(pattern, static_cast<long long>(value));
}
std::string operator+(std::string row, const column_number& n);
std::string operator+(const column_number& n, std::string_view rest);

// The value formatted with the pattern, without the field (no padding, no cut).
std::string fmt_pattern(std::string_view pattern, double value);
std::string fmt_pattern(std::string_view pattern, float value);
std::string fmt_pattern(std::string_view pattern, long long value);

// The text left-aligned in a field of n characters; never cut.  A full-width
// character counts as one character.
std::string pad_text(int n, std::string_view text);

// The text without leading and trailing half-width blanks, right-aligned in n
// columns counting every character as two; never cut.
std::string pad_text_b(int n, std::string_view text);

// Plain number text: the shortest decimal text that reads back as the same
// value (at most 7 significant digits for a 32-bit float, 15 for a 64-bit
// float), exponent form for very large or small magnitudes ("1E+20").
std::string num_text(float value);
std::string num_text(double value);
std::string num_text(long long value);
inline std::string num_text(int value) {
    return num_text(static_cast<long long>(value));
}

// Number of characters (code points) of a UTF-8 text.
size_t utf8_length(std::string_view text);

// Display width of a UTF-8 text in half-width columns: a character that the
// Japanese code page stores in one byte (ASCII, half-width katakana) takes one
// column, every other character two.
size_t display_width(std::string_view text);

}  // namespace kanmo
