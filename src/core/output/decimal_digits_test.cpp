#include "output/decimal_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace kanmo {
namespace {

// The digits and the power of ten as "D.DDDe+XX", printf's form.
std::string as_printf(double mag, int significant) {
    char digits[17];
    const int exp10 = scientific_digits(mag, significant, digits);
    std::string s(1, digits[0]);
    if (significant > 1) s += "." + std::string(digits + 1, static_cast<size_t>(significant - 1));
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
    return s + e;
}

std::string printf_text(double mag, int significant) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, mag);
    return buf;
}

// Every value against printf at every number of digits the reports use and
// the neighbours: 7 for 32-bit values, 15 for 64-bit ones.
void expect_as_printf(const std::vector<double>& values) {
    for (double v : values)
        for (int sig : {1, 2, 6, 7, 8, 14, 15, 16, 17})
            ASSERT_EQ(as_printf(v, sig), printf_text(v, sig)) << v << " with " << sig << " digits";
}

TEST(ScientificDigits, ValuesOfTheReportsAndTheirEdges) {
    // Halves (ties go to the even digit), carries into a new digit, values
    // of 32-bit floats widened, the largest and smallest normal numbers and
    // numbers below the normal range.
    // clang-format off
    const std::vector<double> edges = {
        1.0, 0.5, 2.5, 0.125, 0.00048828125, 9.9995, 9.99999995, 999.5, 99999.95, 0.1, 0.3, 1e-3,
        0.001234, 123.45, 1234.5678, 1234567.0, 2147483647.0, 1e15, 1e16, 1e17, 1e22, 1e23,
        static_cast<double>(0.1f), static_cast<double>(12.34f), static_cast<double>(123.45f),
        static_cast<double>(3.4028235e38f), static_cast<double>(1.17549435e-38f),
        1.7976931348623157e308, 2.2250738585072014e-308, 4.9406564584124654e-324, 1e-310, 5e-5,
        9.5e-5, 0.000099999995, 1e-5};
    // clang-format on
    expect_as_printf(edges);
}

TEST(ScientificDigits, PowersOfTwoAndTenAndTheirNeighbours) {
    std::vector<double> v;
    for (int p = -1074; p <= 1023; ++p) v.push_back(std::ldexp(1.0, p));
    for (int p = -300; p <= 300; ++p) {
        const double t = std::pow(10.0, p);
        v.insert(v.end(), {t, std::nextafter(t, 0.0), std::nextafter(t, HUGE_VAL)});
    }
    expect_as_printf(v);
}

TEST(ScientificDigits, RandomValuesOfEveryRange) {
    std::mt19937_64 rng(20261213);
    std::vector<double> v;
    // Any finite bit pattern, and 32-bit values widened, as the reports have them.
    for (int i = 0; i < 15000; ++i) {
        double d;
        const uint64_t bits = rng() & ~(1ULL << 63);
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d) && d > 0) v.push_back(d);
        float f;
        const uint32_t fbits = static_cast<uint32_t>(rng()) & 0x7FFFFFFFu;
        std::memcpy(&f, &fbits, sizeof f);
        if (std::isfinite(f) && f > 0) v.push_back(static_cast<double>(f));
    }
    // Magnitudes of flows, heads and lengths: 0.001 to 100,000 with few
    // decimals, where halves are common.
    std::uniform_int_distribution<long long> n(1, 100000000);
    for (int i = 0; i < 15000; ++i) {
        const double d = static_cast<double>(n(rng)) / std::pow(10.0, static_cast<int>(rng() % 9));
        v.push_back(d);
        v.push_back(static_cast<double>(static_cast<float>(d)));
        v.push_back(static_cast<double>(n(rng)) / 1024.0);
    }
    expect_as_printf(v);
}

}  // namespace
}  // namespace kanmo
