// Bounds-checked tables indexed like the design tables: a table created with
// upper bound n holds the indices lo..n inclusive (lo is 0 unless given).
// Reading or writing an index outside that range ends the run through
// die_error, naming the table and the index.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "data/die_error.h"

// A function only an error reaches: kept out of the callers' code.
#if defined(__GNUC__)
#define KANMO_COLD_PATH __attribute__((noinline, cold))
#else
#define KANMO_COLD_PATH
#endif

namespace kanmo {

// Converts a table index held as a floating-point number (the network tables
// keep counts and node rows as 32-bit floats) to an integer index the way the
// tables expect: rounded to the nearest integer, a half to the even neighbour.
inline long long as_index(double v) {
    if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0)
        throw die_error::arithmetic("index value out of range");
    return static_cast<long long>(std::nearbyint(v));
}

// The most elements one table may hold.  The tables are created with counts
// from the data file before the rows behind them are read, so a mistyped
// count must end the run here rather than exhaust the memory; no real
// network comes near this (the largest tables are nodes x load cases and
// loops x loop pipes).
inline constexpr long long k_table_max_elements = 1LL << 22;

// Checks the bounds a table is about to be created with: a negative upper
// bound (a negative count in the data file) or more elements than a table
// may hold ends the run.  Returns the number of elements along the index.
// `which` is the index (1 or 2 of a two-index table, 0 of a one-index one).
inline long long table_extent(const std::string& name, long long hi, long long lo,
                              int which = 0) {
    if (hi < 0 && hi < lo) throw die_error::table_size(name, which, hi);
    const long long n = hi >= lo ? hi - lo + 1 : 0;
    if (n > k_table_max_elements) throw die_error::table_size(name, which, hi);
    return n;
}

template <class T>
class tbl {
public:
    tbl() = default;
    explicit tbl(std::string name) : name_(std::move(name)) {}

    // Creates the table anew with indices lo..hi, every element value-initialised
    // (numbers 0, texts empty).  0 <= hi < lo gives an empty table; a negative
    // hi below lo ends the run (a negative count).
    void create(long long hi, long long lo = 0) {
        const long long n = table_extent(name_, hi, lo);
        lo_ = lo;
        hi_ = hi;
        v_.assign(static_cast<size_t>(n), T{});
    }
    // Releases the table; any later access is out of range.
    void release() {
        v_.clear();
        v_.shrink_to_fit();
        lo_ = 0;
        hi_ = -1;
    }

    T& operator()(long long i) { return v_[slot(i)]; }
    const T& operator()(long long i) const { return v_[slot(i)]; }

    // The elements first..last (first <= last) for a loop whose bounds stay
    // within them: both ends are checked here, once, and element i is then
    // p[i - first] without a check of its own.  The pointer holds until the
    // table is created anew or released.
    T* span(long long first, long long last) {
        const size_t s = slot(first);
        slot(last);
        return v_.data() + s;
    }

    bool created() const { return !v_.empty(); }
    long long lo() const { return lo_; }
    long long hi() const { return hi_; }
    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }

private:
    size_t slot(long long i) const {
        if (i < lo_ || i > hi_ || v_.empty()) [[unlikely]]
            bad_index(i);
        return static_cast<size_t>(i - lo_);
    }
    // Out of line, so that the check above stays small enough to inline.
    [[noreturn]] KANMO_COLD_PATH void bad_index(long long i) const {
        throw die_error::table_index(name_, i, hi_);
    }
    std::string name_;
    long long lo_ = 0;
    long long hi_ = -1;
    std::vector<T> v_;
};

// Two-dimensional table, indices (lo1..hi1, lo2..hi2).
template <class T>
class tbl2 {
public:
    tbl2() = default;
    explicit tbl2(std::string name) : name_(std::move(name)) {}

    void create(long long hi1, long long hi2, long long lo1 = 0, long long lo2 = 0) {
        const long long n1 = table_extent(name_, hi1, lo1, 1);
        const long long n2 = table_extent(name_, hi2, lo2, 2);
        if (n1 * n2 > k_table_max_elements) throw die_error::table_size(name_, 1, hi1);
        lo1_ = lo1;
        hi1_ = hi1;
        lo2_ = lo2;
        hi2_ = hi2;
        v_.assign(static_cast<size_t>(n1 * n2), T{});
    }
    void release() {
        v_.clear();
        v_.shrink_to_fit();
        lo1_ = lo2_ = 0;
        hi1_ = hi2_ = -1;
    }

    T& operator()(long long i, long long j) { return v_[slot(i, j)]; }
    const T& operator()(long long i, long long j) const { return v_[slot(i, j)]; }

    // The elements (i, first..last) of one row (first <= last), for a loop
    // whose bounds stay within them: both ends are checked here, once, and
    // element (i, j) is then p[j - first] without a check of its own.  The
    // pointer holds until the table is created anew or released.
    T* span(long long i, long long first, long long last) {
        const size_t s = slot(i, first);
        slot(i, last);
        return v_.data() + s;
    }
    const T* span(long long i, long long first, long long last) const {
        const size_t s = slot(i, first);
        slot(i, last);
        return v_.data() + s;
    }

    bool created() const { return !v_.empty(); }
    long long lo1() const { return lo1_; }
    long long hi1() const { return hi1_; }
    long long lo2() const { return lo2_; }
    long long hi2() const { return hi2_; }
    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }

private:
    size_t slot(long long i, long long j) const {
        if (v_.empty() || i < lo1_ || i > hi1_ || j < lo2_ || j > hi2_) [[unlikely]]
            bad_index(i, j);
        return static_cast<size_t>((i - lo1_) * (hi2_ - lo2_ + 1) + (j - lo2_));
    }
    // Out of line, so that the check above stays small enough to inline.
    [[noreturn]] KANMO_COLD_PATH void bad_index(long long i, long long j) const {
        if (v_.empty() || i < lo1_ || i > hi1_)
            throw die_error::table_index(name_, i, hi1_);
        throw die_error::table_index(name_, j, hi2_);
    }
    std::string name_;
    long long lo1_ = 0, hi1_ = -1, lo2_ = 0, hi2_ = -1;
    std::vector<T> v_;
};

}  // namespace kanmo
