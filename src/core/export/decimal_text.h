// Decimal numbers written and read the same whatever the locale says: the
// standard's floating-point to_chars/from_chars where the library has them,
// and otherwise (the C++ library of the WebAssembly build) the same results
// by other means.
#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

#ifndef __cpp_lib_to_chars
#include <locale>
#include <sstream>
#endif

namespace kanmo {

// v with one decimal, v already rounded to tenths ("12.3", "-0.5", "0.0").
inline std::string decimal_1(double v) {
#ifdef __cpp_lib_to_chars
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return std::string(buf, res.ptr);
#else
    const long long t = std::llround(v * 10);
    const unsigned long long a =
        t < 0 ? 0ULL - static_cast<unsigned long long>(t) : static_cast<unsigned long long>(t);
    return (t < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
#endif
}

// The whole of s as a decimal number ("-12.5", "3", "1e3"; no blanks, no
// plus sign); false when s is anything else.
inline bool parse_decimal(std::string_view s, double& v) {
#ifdef __cpp_lib_to_chars
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
#else
    const std::string_view digits = s.substr(!s.empty() && s[0] == '-' ? 1 : 0);
    if (digits.empty() || !((digits[0] >= '0' && digits[0] <= '9') || digits[0] == '.'))
        return false;
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        return false;
    std::istringstream in{std::string(s)};
    in.imbue(std::locale::classic());
    double d = 0;
    in >> std::noskipws >> d;
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
    v = d;
    return true;
#endif
}

}  // namespace kanmo
