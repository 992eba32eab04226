/*
 * Finds the leading decimal digits of a positive finite double and the power of ten of the first
 * one. With 128-bit integers and 1 to 17 digits asked for, exact_value works them out in integers
 * from the double's mantissa and exponent, using scaled for each trial power of ten. Subnormals,
 * numbers beyond 128 bits and estimates that do not settle go to library_digits, which parses the
 * library's scientific text instead. scientific_digits writes the number that scientific_value
 * returns as characters.
 */
#include "output/decimal_digits.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kanmo {

namespace {

// 5^0 .. 5^27 and 10^0 .. 10^17: the powers below 2^64.
template <uint64_t base, size_t n>
constexpr std::array<uint64_t, n> powers() {
    std::array<uint64_t, n> p{};
    p[0] = 1;
    for (size_t i = 1; i < n; ++i) p[i] = p[i - 1] * base;
    return p;
}
constexpr auto k_pow5 = powers<5, 28>();
// The largest exponent in k_pow5, 27; scaled gives up beyond it.
constexpr int k_max_pow5 = static_cast<int>(k_pow5.size()) - 1;
constexpr auto k_pow10 = powers<10, 18>();

// The digits through the standard library (or printf, where the library has
// no floating-point to_chars): the numbers the exact arithmetic below does not
// reach.
int library_digits(double mag, int significant, char* out) {
    char buf[64];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, mag, std::chars_format::scientific,
                                 significant - 1);
    *r.ptr = '\0';
#else
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, mag);
#endif
    // buf: D.DDDDDDe+XX
    int n = 0;
    const char* p = buf;
    // Every character before the exponent but the point goes to out: `significant` digits, no NUL.
    for (; *p != 'e'; ++p)
        if (*p != '.') out[n++] = *p;
    int exp10 = 0;
    ++p;
    if (*p == '+') ++p;
    // from_chars reads a leading '-' but not a '+', hence the skip above.
    std::from_chars(p, buf + std::strlen(buf), exp10);
    return exp10;
}

#ifdef __SIZEOF_INT128__

using u128 = unsigned __int128;

// floor(m * 2^e * 10^k) and how the part cut off compares with one half
// (-1 below, 0 equal, 1 above), all exact; false when the numbers would not
// fit in 128 bits.
bool scaled(uint64_t m, int e, int k, uint64_t& q, int& half) {
    u128 num;
    u128 den;
    if (k >= 0) {
        if (k > k_max_pow5) return false;
        // 10^k = 5^k * 2^k: the factor five is multiplied in here, and the factor two is left to
        // the shift by t.
        num = static_cast<u128>(m) * k_pow5[k];  // below 2^117
        const int t = e + k;                     // the power of two left
        if (t >= 0) {
            if (t > 10) return false;
            q = static_cast<uint64_t>(num << t);
            // A product above 64 bits saturates q, which the caller takes as too many digits.
            if ((num << t) >> 64) q = ~0ULL;
            half = -1;
            return true;
        }
        const int s = -t;  // a division by 2^s: a shift
        if (s >= 127) return false;
        const u128 quot = num >> s;
        if (quot >> 64) return false;
        q = static_cast<uint64_t>(quot);
        const u128 rest = num - (quot << s);
        // s is at least 1 here, so this is half of the divisor 2^s.
        const u128 half_unit = static_cast<u128>(1) << (s - 1);
        half = rest < half_unit ? -1 : rest == half_unit ? 0 : 1;
        return true;
    } else {
        const int j = -k;
        if (j > k_max_pow5) return false;
        const int t = e - j;
        if (t >= 0) {
            // These limits keep m << t (m below 2^53) and 5^j << -t below 2^128.
            if (t > 74) return false;
            num = static_cast<u128>(m) << t;
            den = k_pow5[j];
        } else {
            if (-t > 63) return false;
            num = m;
            den = static_cast<u128>(k_pow5[j]) << -t;
        }
    }
    const u128 quot = num / den;
    const u128 rest = num - quot * den;
    if (quot >> 64) return false;
    q = static_cast<uint64_t>(quot);
    // rest is below den, so doubling it cannot overflow; it compares the cut part with den / 2
    // without a fraction.
    const u128 twice = rest << 1;
    half = twice < den ? -1 : twice == den ? 0 : 1;
    return true;
}

bool exact_value(double mag, int significant, uint64_t& digits, int& exp10) {
    uint64_t bits;
    std::memcpy(&bits, &mag, sizeof bits);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    // A biased exponent of 0 also covers zero; all these cases fall back to library_digits.
    if (biased == 0 || biased == 0x7FF) return false;  // subnormal, infinite
    const uint64_t m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    const int e = biased - 1075;  // mag = m * 2^e, 2^(e+52) <= mag < 2^(e+53)
    // floor(log10(2^(e+52))): the power of ten of the first digit, or one less.
    int x = ((e + 52) * 78913) >> 18;
    const uint64_t low = k_pow10[significant - 1];
    const uint64_t high = k_pow10[significant];
    uint64_t q = 0;
    int half = 0;
    // At most four estimates, each moving x by one until q has exactly `significant` digits.
    // Example: 999.5 with 3 digits gives e = -43, x = 2, k = 0, q = 999 and half = 0.
    for (int tries = 0;; ++tries) {
        if (tries == 4 || !scaled(m, e, significant - 1 - x, q, half)) return false;
        if (q >= high)
            ++x;
        else if (q < low)
            --x;
        else
            break;
    }
    // Ties go to the even digit: 999 is odd and becomes 1000, which equals high, so the carry
    // below makes it 100 with x = 3, as in 1.00e+03.
    if (half > 0 || (half == 0 && (q & 1) != 0)) ++q;
    if (q == high) {
        q = low;
        ++x;
    }
    digits = q;
    exp10 = x;
    return true;
}

#endif

}  // namespace

int scientific_value(double mag, int significant, uint64_t& digits) {
#ifdef __SIZEOF_INT128__
    int exp10 = 0;
    // Outside 1 to 17 digits, or when exact_value gives up, the library's text is read.
    if (significant >= 1 && significant <= 17 && exact_value(mag, significant, digits, exp10))
        return exp10;
#endif
    char out[64];
    const int exp10_of_library = library_digits(mag, significant, out);
    digits = 0;
    for (int i = 0; i < significant; ++i)
        digits = digits * 10 + static_cast<uint64_t>(out[i] - '0');
    return exp10_of_library;
}

int scientific_digits(double mag, int significant, char* out) {
    uint64_t q = 0;
    const int exp10 = scientific_value(mag, significant, q);
    int i = significant;
    // Two digits per division, from the right. For q = 12345 with 5 digits: '45', then '23', then
    // the lone '1' in out[0].
    for (; i >= 2; i -= 2) {
        const unsigned two = static_cast<unsigned>(q % 100);
        q /= 100;
        out[i - 1] = static_cast<char>('0' + two % 10);
        out[i - 2] = static_cast<char>('0' + two / 10);
    }
    if (i == 1) out[0] = static_cast<char>('0' + q);
    return exp10;
}

}  // namespace kanmo
