#include "engine/math/Elementary.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ft {
namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in two parts: the first has 33 significant bits, so k times it is exact for k below 2^20.
constexpr double kHalfPiHigh = 0x1.921fb544p+0;
constexpr double kHalfPiLow = 0x1.0b4611a626331p-34;
// Arguments from here on are reduced with the bits of 2/pi below instead.
constexpr double kLargeArgument = 0x1p19;
// The first 320 bits of the fraction of 2/pi, most significant first.
constexpr uint64_t kTwoOverPiBits[5] = {0xa2f9836e4e441529, 0xfc2757d1f534ddc0, 0xdb6295993c439041, 0xfe5163abdebbc561,
                                        0xb7246e3a424dd2e0};
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
constexpr double kSqrtHalf = 0x1.6a09e667f3bcdp-1;

__extension__ typedef unsigned __int128 Uint128;

constexpr double inverseFactorial(int n) {
    double f = 1;
    for (int i = 2; i <= n; ++i) f *= i;
    return 1 / f;
}

// Taylor series; their first left-out terms are below 1e-17 of the result over the reduced ranges.
// sin r on |r| <= pi/4: r + r^3 (s1 + r^2 (s2 + ...)).
double sinReduced(double r) {
    constexpr double s[7] = {-inverseFactorial(3),  inverseFactorial(5),  -inverseFactorial(7), inverseFactorial(9),
                             -inverseFactorial(11), inverseFactorial(13), -inverseFactorial(15)};
    double z = r * r, p = s[6];
    for (int i = 5; i >= 0; --i) p = s[i] + z * p;
    return r + r * z * p;
}

double cosReduced(double r) {
    constexpr double c[8] = {-inverseFactorial(2),  inverseFactorial(4),  -inverseFactorial(6),  inverseFactorial(8),
                             -inverseFactorial(10), inverseFactorial(12), -inverseFactorial(14), inverseFactorial(16)};
    double z = r * r, p = c[7];
    for (int i = 6; i >= 0; --i) p = c[i] + z * p;
    return 1 + z * p;
}

// x = r + quadrant * pi/2 with |r| <= pi/4 (a hair more where x is near an odd multiple of pi/4).
struct Reduced {
    double r;
    int quadrant;  // 0 to 3
};

// The 128 bits of 2/pi from bit `first` on (bit 1 is the first after the point; bits at 0 and
// before are the zeros of the integer part).
Uint128 twoOverPiWindow(int first) {
    if (first < 1) return twoOverPiWindow(1) >> (1 - first);
    const int skip = first - 1, word = skip / 64, shift = skip % 64;
    auto part = [&](int k) {
        uint64_t w = kTwoOverPiBits[k] << shift;
        if (shift != 0) w |= kTwoOverPiBits[k + 1] >> (64 - shift);
        return w;
    };
    return (Uint128{part(word)} << 64) | part(word + 1);
}

// Payne and Hanek's reduction: x = m 2^e with an integer m of 24 bits, and m 2^e 2/pi modulo 4
// needs only the bits of 2/pi from e - 1 on; the product's top two bits are the quadrant.
Reduced reduceLarge(float x) {
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const int e = static_cast<int>((bits >> 23) & 0xff) - 150;
    const uint64_t m = (bits & 0x7fffff) | 0x800000;
    // Turns as a fixed-point number with 126 fraction bits, modulo 4 by the 128-bit wrap.
    Uint128 turns = m * twoOverPiWindow(e - 1);
    // Round to the nearest quadrant; what is left lies within half a quadrant either side.
    int quadrant = static_cast<int>((turns + (Uint128{1} << 125)) >> 126);
    Uint128 rest = turns - (Uint128{static_cast<unsigned>(quadrant)} << 126);
    bool negative = (rest >> 127) != 0;
    if (negative) rest = -rest;
    double high = static_cast<double>(static_cast<uint64_t>(rest >> 64));
    double low = static_cast<double>(static_cast<uint64_t>(rest));
    double r = (high * 0x1p64 + low) * 0x1p-126 * kHalfPi;
    if (std::signbit(x)) negative = !negative, quadrant = -quadrant;
    return {negative ? -r : r, quadrant & 3};
}

// For a finite x.
Reduced reduce(float x) {
    const double d = x;
    if (std::fabs(d) >= kLargeArgument) return reduceLarge(x);
    const double k = std::nearbyint(d * kTwoOverPi);
    // d - k * high is exact (the two are within a factor of two of each other once k is not 0).
    return {(d - k * kHalfPiHigh) - k * kHalfPiLow, static_cast<int>(k) & 3};
}

// atan u on |u| <= tan(pi/24).
double atanReduced(double u) {
    constexpr double a[10] = {-1.0 / 3, 1.0 / 5,   -1.0 / 7, 1.0 / 9,   -1.0 / 11,
                              1.0 / 13, -1.0 / 15, 1.0 / 17, -1.0 / 19, 1.0 / 21};
    double z = u * u, p = a[9];
    for (int i = 8; i >= 0; --i) p = a[i] + z * p;
    return u + u * z * p;
}

// atan t for t >= 0, infinity included: 1/t above 1, then the nearest multiple of pi/12 is taken
// out with atan t = k pi/12 + atan((t - c) / (1 + t c)), c = tan(k pi/12).
double atanNonNegative(double t) {
    constexpr double kTan[4] = {0, 0x1.126145e9ecd56p-2, 0x1.279a74590331cp-1, 1};
    constexpr double kAngle[4] = {0, 0x1.0c152382d7366p-2, 0x1.0c152382d7366p-1, kQuarterPi};
    // tan(pi/24), tan(3 pi/24), tan(5 pi/24): where the nearest multiple changes.
    constexpr double kBetween[3] = {0x1.0d9fd31c98bf9p-3, 0x1.a827999fcef32p-2, 0x1.88df153d6a676p-1};
    const bool inverted = t > 1;
    if (inverted) t = 1 / t;
    int k = 0;
    while (k < 3 && t >= kBetween[k]) ++k;
    double a = kAngle[k] + atanReduced(k == 0 ? t : (t - kTan[k]) / (1 + t * kTan[k]));
    return inverted ? kHalfPi - a : a;
}

// The angle of (x, y) for y >= 0, both finite or infinite, not NaN.
double angleUpperHalf(double y, double x) {
    double a;
    if (y == 0) a = 0;
    else if (x == 0) return kHalfPi;
    else if (std::isinf(x) && std::isinf(y)) a = kQuarterPi;
    else a = atanNonNegative(y / std::fabs(x));  // a float's y over x is never out of double range
    return std::signbit(x) ? kPi - a : a;
}

// Where 2^t is finite and not 0 for a float, with room to spare.
constexpr double kExp2Limit = 300;

// 2^t for |t| <= kExp2Limit: 2^n e^(f ln 2) with n the integer nearest t.
double exp2Bounded(double t) {
    const double n = std::nearbyint(t);
    constexpr auto terms = [] {
        std::array<double, 16> a{};
        for (int k = 0; k < 16; ++k) a[k] = inverseFactorial(k);
        return a;
    }();
    const double z = (t - n) * kLn2;  // |z| <= ln(2)/2
    double p = terms[15];
    for (int k = 14; k >= 0; --k) p = terms[k] + z * p;
    const auto scale = std::bit_cast<double>(static_cast<uint64_t>(1023 + static_cast<int>(n)) << 52);
    return p * scale;
}

// log2 a for a normal, finite a > 0: e + log2 m with m in [sqrt(1/2), sqrt(2)), and
// ln m = 2 atanh s, s = (m - 1) / (m + 1).
double log2Positive(double a) {
    const auto bits = std::bit_cast<uint64_t>(a);
    int e = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    double m = std::bit_cast<double>((bits & 0xfffffffffffffull) | 0x3ff0000000000000ull);  // [1, 2)
    if (m >= 2 * kSqrtHalf) m *= 0.5, ++e;
    constexpr auto terms = [] {
        std::array<double, 13> a{};
        for (int k = 0; k < 13; ++k) a[k] = 1.0 / (2 * k + 1);
        return a;
    }();
    const double s = (m - 1) / (m + 1), z = s * s;
    double p = terms[12];
    for (int k = 11; k >= 0; --k) p = terms[k] + z * p;
    return e + 2 * s * p * kInvLn2;
}

bool isOddInteger(float y) {
    // Floats from 2^24 on are all even.
    return std::fabs(y) < 0x1p24f && std::nearbyint(y) == y && static_cast<int32_t>(y) % 2 != 0;
}

}  // namespace

float sin(float x) {
    if (x == 0 || !std::isfinite(x)) return x == 0 ? x : x - x;  // keeps -0; NaN for infinities
    Reduced v = reduce(x);
    double s = (v.quadrant & 1) ? cosReduced(v.r) : sinReduced(v.r);
    return static_cast<float>(v.quadrant & 2 ? -s : s);
}

float cos(float x) {
    if (!std::isfinite(x)) return x - x;
    Reduced v = reduce(x);
    double c = (v.quadrant & 1) ? sinReduced(v.r) : cosReduced(v.r);
    return static_cast<float>((v.quadrant + 1) & 2 ? -c : c);
}

float tan(float x) {
    if (x == 0 || !std::isfinite(x)) return x == 0 ? x : x - x;
    Reduced v = reduce(x);
    double s = sinReduced(v.r), c = cosReduced(v.r);
    return static_cast<float>((v.quadrant & 1) ? -c / s : s / c);
}

float atan(float x) {
    if (std::isnan(x) || x == 0) return x;
    return static_cast<float>(std::copysign(atanNonNegative(std::fabs(static_cast<double>(x))), x));
}

float atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    return static_cast<float>(std::copysign(angleUpperHalf(std::fabs(static_cast<double>(y)), x), y));
}

float asin(float x) {
    if (std::isnan(x) || x == 0) return x;
    if (!(std::fabs(x) <= 1)) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    // (1 - d)(1 + d) is exact in double for a float d.
    const double side = std::sqrt((1 - d) * (1 + d));
    return static_cast<float>(std::copysign(angleUpperHalf(std::fabs(d), side), d));
}

float acos(float x) {
    if (std::isnan(x)) return x;
    if (!(std::fabs(x) <= 1)) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    return static_cast<float>(angleUpperHalf(std::sqrt((1 - d) * (1 + d)), d));
}

float pow(float x, float y) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    if (y == 0 || x == 1) return 1;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool odd = isOddInteger(y);
    if (std::isinf(y)) {
        const float ax = std::fabs(x);
        if (ax == 1) return 1;
        return (ax > 1) == (y > 0) ? inf : 0;
    }
    if (x == 0) return y < 0 ? (odd ? std::copysign(inf, x) : inf) : (odd ? x : 0.0f);
    if (std::isinf(x)) {
        const float magnitude = y > 0 ? inf : 0;
        return x < 0 && odd ? -magnitude : magnitude;
    }
    if (x < 0 && std::nearbyint(y) != y) return std::numeric_limits<float>::quiet_NaN();
    // Floats and their logs keep y log2|x| within +-160 or so; beyond the limit the float result
    // is infinite or 0 either way.
    const double t = static_cast<double>(y) * log2Positive(std::fabs(static_cast<double>(x)));
    const double magnitude = t > kExp2Limit ? static_cast<double>(inf) : t < -kExp2Limit ? 0.0 : exp2Bounded(t);
    return static_cast<float>(x < 0 && odd ? -magnitude : magnitude);
}

float hypot(float x, float y) {
    if (std::isinf(x) || std::isinf(y)) return std::numeric_limits<float>::infinity();
    const double a = x, b = y;
    // Squares of floats are exact in double and cannot overflow it.
    return static_cast<float>(std::sqrt(a * a + b * b));
}

}  // namespace ft
