#include "document/number_text.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#ifndef __cpp_lib_to_chars
#include <iomanip>
#include <locale>
#include <sstream>
#endif

namespace kanmo {

namespace {

// As the data file's reader converts a number: to double, then to the
// field's type.
template <class T>
T read_back(const std::string& s) {
    return static_cast<T>(std::strtod(s.c_str(), nullptr));
}

std::string fixed_text(double v, int decimals) {
#ifdef __cpp_lib_to_chars
    char buf[1500];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, res.ptr);
#else
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(decimals) << v;
    return out.str();
#endif
}

template <class T>
std::string shortest(T v) {
#ifdef __cpp_lib_to_chars
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string s(buf, res.ptr);
    if (read_back<T>(s) == v) return s;
#endif
    // One decimal more at a time; a value that needs more than the type's
    // smallest step never comes (every float and double ends within 1100
    // decimals), the bound only keeps the loop finite.
    std::string t;
    for (int decimals = 0; decimals <= 1100; ++decimals) {
        t = fixed_text(static_cast<double>(v), decimals);
        if (read_back<T>(t) == v) break;
    }
    return t;
}

}  // namespace

std::string float_text(float v) {
    return shortest(v);
}
std::string double_text(double v) {
    return shortest(v);
}

}  // namespace kanmo
