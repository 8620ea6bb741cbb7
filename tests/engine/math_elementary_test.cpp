/*
 * Holds the engine's float maths functions to the C library's double versions. Two sweeps run the
 * functions over floats of both signs, picked evenly by bit pattern, and let each result differ
 * from the library's rounded answer by at most one representable float. A separate table checks
 * zeros, infinities, NaN and domain limits, where the answer must be exact, sign included.
 * Distance is counted by turning floats into ordered integers, so one limit serves tiny and huge
 * results alike.
 */
#include "engine/math/Elementary.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace ft {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kPiF = 3.14159265358979323846f;

// Floats in order as integers, so the difference of two is how many floats lie between them.
int64_t ordinal(float f) {
    // Float bits are sign and magnitude, so clearing the sign bit and negating puts negatives in
    // order below zero. 1.0f gives 1065353216 and the next float up one more; both zeros give 0.
    // The result is 64-bit because the gap between two large floats of opposite sign does not fit
    // 32 bits.
    const auto i = std::bit_cast<int32_t>(f);
    return i < 0 ? -static_cast<int64_t>(i & 0x7fffffff) : i;
}

// Steps of the result between `got` and `want`; NaN only matches NaN.
int64_t stepsApart(float got, float want) {
    // A lone NaN is as far off as can be, so it fails any limit. Infinity comes just after the
    // largest float, so those two count as one step apart.
    if (std::isnan(got) || std::isnan(want)) return std::isnan(got) && std::isnan(want) ? 0 : INT64_MAX;
    return std::llabs(ordinal(got) - ordinal(want));
}

// Floats of both signs from `from` to `to` (positive), about `count` of them spread evenly over
// the bit patterns, so every binade between gets its share.
std::vector<float> spread(float from, float to, int count) {
    // Positive floats rise with their bits, so both ends must be positive, from the smaller. There
    // are as many floats from 1 to 2 as from 2 to 4, so both get equal shares. A step of at least
    // 1 means a narrow range is taken whole.
    const auto lo = std::bit_cast<uint32_t>(from), hi = std::bit_cast<uint32_t>(to);
    const uint32_t step = std::max<uint32_t>(1, (hi - lo) / static_cast<uint32_t>(count));
    std::vector<float> xs;
    for (uint64_t b = lo; b <= hi; b += step) {
        const float x = std::bit_cast<float>(static_cast<uint32_t>(b));
        xs.push_back(x);
        xs.push_back(-x);
    }
    return xs;
}

// The reference: the C library's double function, rounded to float. Ours must be that float or its
// neighbour (the two roundings can fall either side of a half).
TEST(Elementary, OneArgumentWithinOneStepOfTheDoubleLibrary) {
    struct Case {
        const char* name;
        float (*ours)(float);
        double (*reference)(double);
        float from, to;
    };
    // sin and cos get a separate range from 8 up, so that ordinary angles keep 200,000 picks of
    // their own. asin and acos stop at 1, the edge of their domain.
    const Case cases[] = {
        {"sin", ft::sin, [](double x) { return std::sin(x); }, 1e-30f, 8.0f},
        {"sin", ft::sin, [](double x) { return std::sin(x); }, 8.0f, std::numeric_limits<float>::max()},
        {"cos", ft::cos, [](double x) { return std::cos(x); }, 1e-30f, 8.0f},
        {"cos", ft::cos, [](double x) { return std::cos(x); }, 8.0f, std::numeric_limits<float>::max()},
        {"tan", ft::tan, [](double x) { return std::tan(x); }, 1e-30f, std::numeric_limits<float>::max()},
        {"atan", ft::atan, [](double x) { return std::atan(x); }, 1e-30f, std::numeric_limits<float>::max()},
        {"asin", ft::asin, [](double x) { return std::asin(x); }, 1e-30f, 1.0f},
        {"acos", ft::acos, [](double x) { return std::acos(x); }, 1e-30f, 1.0f},
    };
    for (const Case& c : cases) {
        int64_t worst = 0;
        float worstAt = 0;
        for (float x : spread(c.from, c.to, 200000)) {
            const int64_t steps = stepsApart(c.ours(x), static_cast<float>(c.reference(x)));
            // Keeping just the worst argument gives one failure line per case instead of one for
            // each bad sample.
            if (steps > worst) worst = steps, worstAt = x;
        }
        EXPECT_LE(worst, 1) << c.name << " at " << worstAt;
    }
}

TEST(Elementary, TwoArgumentsWithinOneStepOfTheDoubleLibrary) {
    struct Case {
        const char* name;
        float (*ours)(float, float);
        double (*reference)(double, double);
        std::vector<float> firsts, seconds;  // in the library's order: atan2 takes y first
    };
    // Every first meets every second, negatives included. pow of a negative base to a fractional
    // power is NaN on both sides, which counts as 0 steps. hypot of two values near 3e38 passes
    // the largest float, so the rounded reference is infinity.
    const Case cases[] = {
        {"atan2", ft::atan2, [](double y, double x) { return std::atan2(y, x); }, spread(1e-38f, 3e38f, 400),
         spread(1e-38f, 3e38f, 400)},
        // Powers that stay in range as well as ones that overflow or underflow.
        {"pow", ft::pow, [](double x, double y) { return std::pow(x, y); }, spread(1e-6f, 1e6f, 400),
         spread(1e-3f, 40.0f, 400)},
        {"hypot", ft::hypot, [](double x, double y) { return std::hypot(x, y); }, spread(1e-38f, 3e38f, 400),
         spread(1e-38f, 3e38f, 400)},
    };
    for (const Case& c : cases) {
        int64_t worst = 0;
        float worstA = 0, worstB = 0;
        for (float a : c.firsts)
            for (float b : c.seconds) {
                const int64_t steps = stepsApart(c.ours(a, b), static_cast<float>(c.reference(a, b)));
                if (steps > worst) worst = steps, worstA = a, worstB = b;
            }
        EXPECT_LE(worst, 1) << c.name << "(" << worstA << ", " << worstB << ")";
    }
}

// Zeros keep their sign, and the edges give the C library's answers.
TEST(Elementary, EdgesGiveTheLibraryAnswers) {
    struct Case {
        const char* what;
        float got, want;
    };
    // 1.0000001f rounds to the float just above 1, the first argument outside asin's domain. 10^39
    // is over the largest float, about 3.4e38, hence infinity; 10^-46 is under half the smallest,
    // about 1.4e-45, hence 0. The last hypot row comes to about 4.24e38, again infinity.
    const Case cases[] = {
        {"sin(-0)", ft::sin(-0.0f), -0.0f},
        {"sin(inf)", ft::sin(kInf), kNaN},
        {"sin(nan)", ft::sin(kNaN), kNaN},
        {"cos(0)", ft::cos(0.0f), 1.0f},
        {"cos(-inf)", ft::cos(-kInf), kNaN},
        {"tan(-0)", ft::tan(-0.0f), -0.0f},
        {"atan(-inf)", ft::atan(-kInf), -kPiF / 2},
        {"atan(-0)", ft::atan(-0.0f), -0.0f},
        {"asin(1)", ft::asin(1.0f), kPiF / 2},
        {"asin(-0)", ft::asin(-0.0f), -0.0f},
        {"asin(1.0000001)", ft::asin(1.0000001f), kNaN},
        {"acos(1)", ft::acos(1.0f), 0.0f},
        {"acos(-1)", ft::acos(-1.0f), kPiF},
        {"acos(-2)", ft::acos(-2.0f), kNaN},
        {"atan2(0, 0)", ft::atan2(0.0f, 0.0f), 0.0f},
        {"atan2(-0, 0)", ft::atan2(-0.0f, 0.0f), -0.0f},
        {"atan2(0, -0)", ft::atan2(0.0f, -0.0f), kPiF},
        {"atan2(-0, -1)", ft::atan2(-0.0f, -1.0f), -kPiF},
        {"atan2(1, 0)", ft::atan2(1.0f, 0.0f), kPiF / 2},
        {"atan2(-1, -0)", ft::atan2(-1.0f, -0.0f), -kPiF / 2},
        {"atan2(inf, -inf)", ft::atan2(kInf, -kInf), 3 * kPiF / 4},
        {"atan2(-inf, inf)", ft::atan2(-kInf, kInf), -kPiF / 4},
        {"atan2(1, -inf)", ft::atan2(1.0f, -kInf), kPiF},
        {"atan2(nan, 1)", ft::atan2(kNaN, 1.0f), kNaN},
        {"pow(nan, 0)", ft::pow(kNaN, 0.0f), 1.0f},
        {"pow(1, nan)", ft::pow(1.0f, kNaN), 1.0f},
        {"pow(2, nan)", ft::pow(2.0f, kNaN), kNaN},
        {"pow(4, 0.5)", ft::pow(4.0f, 0.5f), 2.0f},
        {"pow(2, 10)", ft::pow(2.0f, 10.0f), 1024.0f},
        {"pow(-2, 3)", ft::pow(-2.0f, 3.0f), -8.0f},
        {"pow(-2, 2)", ft::pow(-2.0f, 2.0f), 4.0f},
        {"pow(-2, 0.5)", ft::pow(-2.0f, 0.5f), kNaN},
        {"pow(-0, 3)", ft::pow(-0.0f, 3.0f), -0.0f},
        {"pow(-0, -3)", ft::pow(-0.0f, -3.0f), -kInf},
        {"pow(0, -2)", ft::pow(0.0f, -2.0f), kInf},
        {"pow(-1, inf)", ft::pow(-1.0f, kInf), 1.0f},
        {"pow(0.5, inf)", ft::pow(0.5f, kInf), 0.0f},
        {"pow(0.5, -inf)", ft::pow(0.5f, -kInf), kInf},
        {"pow(-inf, 3)", ft::pow(-kInf, 3.0f), -kInf},
        {"pow(-inf, -3)", ft::pow(-kInf, -3.0f), -0.0f},
        {"pow(10, 39)", ft::pow(10.0f, 39.0f), kInf},
        {"pow(10, -46)", ft::pow(10.0f, -46.0f), 0.0f},
        {"hypot(inf, nan)", ft::hypot(kInf, kNaN), kInf},
        {"hypot(-3, 4)", ft::hypot(-3.0f, 4.0f), 5.0f},
        {"hypot(3e38, 3e38)", ft::hypot(3e38f, 3e38f), static_cast<float>(3e38 * std::sqrt(2.0))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stepsApart(c.got, c.want), 0) << c.what << " gave " << c.got;
        // A NaN's sign is the processor's own.
        if (!std::isnan(c.want)) {
            // Both zeros share ordinal 0, so the step count cannot tell -0 from 0; the sign bit
            // does.
            EXPECT_EQ(std::signbit(c.got), std::signbit(c.want)) << c.what << " gave " << c.got;
        }
    }
}

}  // namespace
}  // namespace ft
