#include "game/effects/Pulse.h"

#include <cmath>

#include "engine/math/Elementary.h"
#include "engine/scene/Scene.h"

namespace game {

void Pulse::onStart() { base_ = object().localScale(); }

void Pulse::onFrame() {
    phase_ = std::fmod(phase_ + scene().deltaTime() / period, 1.0f);
    // 0 at the start of each beat, 1 at its peak: a smooth swell, never below the base.
    float swell = 0.5f - 0.5f * ft::cos(phase_ * 2 * ft::kPi);
    object().setLocalScale(
        {base_.x * (1 + amount.x * swell), base_.y * (1 + amount.y * swell), base_.z * (1 + amount.z * swell)});
}

}  // namespace game
