#pragma once
// Ease curves for tweens. The default is OutQuad: it starts briskly and settles gently, which
// reads well for the pops, shrinks and slides the game uses; Linear is for glides.
#include <cstdint>

namespace ft {

enum class Ease : uint8_t { OutQuad, Linear, InQuad, InOutQuad, OutCubic, OutBack };
constexpr Ease kDefaultEase = Ease::OutQuad;

inline float applyEase(Ease e, float t) {
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

}  // namespace ft
