#pragma once
// Breathes an object's local scale around the scale it started with, on game time, so that it
// draws the eye (the drop-off beacon, the warning over a car) and stands still while the game
// is paused.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace game {

class Pulse : public ft::Component {
public:
    float period = 1;                   // seconds of game time per beat, > 0
    ft::Vec3 amount{0.2f, 0.2f, 0.2f};  // fraction of the base scale added at the beat's peak, per axis

    void onStart();
    void onFrame();

private:
    ft::Vec3 base_ = ft::Vec3::one();
    float phase_ = 0;  // 0..1 of the beat
};

}  // namespace game
