#include "game/vehicles/AudioController.h"

#include "engine/view/AudioSource.h"
#include "engine/view/Camera.h"

namespace game {

void AudioController::onStart() { audioSource = object().get<ft::AudioSource>(); }

void AudioController::onFrame() {
    ft::Camera* cam = ft::Camera::main(scene());
    if (!cam || !audioSource) return;
    float d = ft::distance(object().position(), cam->object().position());
    audioSource->setVolume(1 - d * 0.0033333334f);
}

}  // namespace game
