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

namespace kanmo {

// Converts a table index held as a floating-point number (the network tables
// keep counts and node rows as 32-bit floats) to an integer index the way the
// tables expect: rounded to the nearest integer, a half to the even neighbour.
inline long long as_index(double v) {
    if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0)
        throw die_error::arithmetic("index value out of range");
    return static_cast<long long>(std::nearbyint(v));
}

template <class T>
class tbl {
public:
    tbl() = default;
    explicit tbl(std::string name) : name_(std::move(name)) {}

    // Creates the table anew with indices lo..hi, every element value-initialised
    // (numbers 0, texts empty).  hi < lo gives an empty table.
    void create(long long hi, long long lo = 0) {
        lo_ = lo;
        hi_ = hi;
        v_.assign(hi >= lo ? static_cast<size_t>(hi - lo + 1) : 0, T{});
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

    bool created() const { return !v_.empty(); }
    long long lo() const { return lo_; }
    long long hi() const { return hi_; }
    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }

private:
    size_t slot(long long i) const {
        if (i < lo_ || i > hi_ || v_.empty()) throw die_error::table_index(name_, i, lo_, hi_);
        return static_cast<size_t>(i - lo_);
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
        lo1_ = lo1;
        hi1_ = hi1;
        lo2_ = lo2;
        hi2_ = hi2;
        const long long n1 = hi1 >= lo1 ? hi1 - lo1 + 1 : 0;
        const long long n2 = hi2 >= lo2 ? hi2 - lo2 + 1 : 0;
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

    bool created() const { return !v_.empty(); }
    long long lo1() const { return lo1_; }
    long long hi1() const { return hi1_; }
    long long lo2() const { return lo2_; }
    long long hi2() const { return hi2_; }
    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }

private:
    size_t slot(long long i, long long j) const {
        if (v_.empty() || i < lo1_ || i > hi1_)
            throw die_error::table_index(name_ + " (first index)", i, lo1_, hi1_);
        if (j < lo2_ || j > hi2_)
            throw die_error::table_index(name_ + " (second index)", j, lo2_, hi2_);
        return static_cast<size_t>((i - lo1_) * (hi2_ - lo2_ + 1) + (j - lo2_));
    }
    std::string name_;
    long long lo1_ = 0, hi1_ = -1, lo2_ = 0, hi2_ = -1;
    std::vector<T> v_;
};

}  // namespace kanmo
