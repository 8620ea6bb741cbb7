#pragma once
// The one seeded random source of the game (PCG32), identical on every platform.
#include <cstdint>

namespace ft {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint32_t next();
    // Uniform integer in [a, b), b excluded; returns a when b <= a.
    int integer(int a, int b);
    // Uniform real in [a, b], both bounds included.
    float real(float a, float b);
    uint64_t state() const { return state_; }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace ft
