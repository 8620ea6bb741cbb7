/*
 * Generates PCG32 numbers: next() steps a 64-bit state and scrambles the old one into 32 bits.
 * integer() and real() draw from it, so the order of calls decides every later result.
 */
#include "engine/time/Random.h"

namespace ft {

void Random::reseed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the state to run through its full period.
    inc_ = (seed << 1u) | 1u;
    next();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    next();
}

uint32_t Random::next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Random::integer(int a, int b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps the draw exactly uniform.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    // For a span of 10 the limit is 4294967290, so the top six values are drawn again.
    uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::real(float a, float b) {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    float u = static_cast<float>(next() >> 8) / 16777215.0f;
    float v = a + (b - a) * u;
    if (a <= b) return v < a ? a : (v > b ? b : v);
    return v;
}

}  // namespace ft
