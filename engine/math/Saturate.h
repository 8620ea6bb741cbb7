#pragma once
// A real turned into an integer type, clamped to the type's range instead of overflowing (which
// is undefined for a float that does not fit); NaN gives 0. The fraction is cut towards zero.
#include <cmath>
#include <limits>

namespace ft {

template <class Int>
Int saturatingCast(double v) {
    using Limits = std::numeric_limits<Int>;
    if (std::isnan(v)) return 0;
    // Both bounds are powers of two (or zero), so they are exact as doubles.
    constexpr double top = static_cast<double>(Limits::max() / 2 + 1) * 2;  // max + 1
    constexpr double bottom = static_cast<double>(Limits::min());
    if (v >= top) return Limits::max();
    if (v <= bottom) return Limits::min();
    return static_cast<Int>(v);
}

}  // namespace ft
