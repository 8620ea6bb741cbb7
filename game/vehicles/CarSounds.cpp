#include "game/vehicles/CarSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/nav/NavAgent.h"
#include "game/vehicles/AudioController.h"
#include "game/vehicles/carController.h"

namespace game {

void CarSounds::onStart() {
    source_ = object().get<ft::AudioSource>();
    car_ = object().get<carController>();
    if (!source_ || !car_) return;
    int n = car_->currentCarNumber;
    if (n >= 0 && n < static_cast<int>(engineClips.size())) source_->clip = engineClips[static_cast<size_t>(n)];
    source_->loop = true;
    source_->pitch = idlePitch;
    source_->play();
}

void CarSounds::onFrame() {
    if (!source_ || !car_) return;
    ft::SceneObject* body = object().child(0);
    if (!wrecked_ && body && !body->activeSelf()) {
        wrecked_ = true;
        source_->stop();
        AudioController::playAt(scene(), crashClip, object().position());
        return;
    }
    if (wrecked_) return;
    // Only a hum that one of the device's voices plays is heard at its pitch: the others (most of
    // a big fleet) keep the pitch they had.
    if (source_->heard()) {
        float speed = car_->_agent && car_->_agent->enabled() ? car_->_agent->velocity().length() : 0;
        source_->pitch = idlePitch + speed * pitchPerSpeed;
    }

    bool warn = car_->selectIcon && car_->selectIcon->activeSelf();
    double now = scene().time().time;
    if (warn && !warned_ && now - lastWarning_ >= warningGap) {
        lastWarning_ = now;
        AudioController::playAt(scene(), warningClip, object().position());
    }
    warned_ = warn;
}

}  // namespace game
