#pragma once
// A car's own sounds on its audio source: the engine hum of its class, pitched up with its speed,
// a warning when another car comes inside its pick-up trigger (its select icon shows), and a crash
// when it is wrecked (its body hides). The hum stops with the wreck.
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace ft {
class AudioSource;
}

namespace game {

class carController;

class CarSounds : public ft::Component {
public:
    std::vector<std::string> engineClips;  // by class: taxi, van, bus
    std::string warningClip;
    std::string crashClip;
    float idlePitch = 0.8f;
    float pitchPerSpeed = 0.02f;  // per unit/s
    float warningGap = 2;         // seconds of game time between two warnings of one car

    void onStart();
    void onFrame();

private:
    ft::Ref<ft::AudioSource> source_;
    ft::Ref<carController> car_;
    bool warned_ = false;
    bool wrecked_ = false;
    double lastWarning_ = -1e9;
};

}  // namespace game
