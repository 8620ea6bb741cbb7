/*
 * Sets a source's volume each frame from its distance to the main camera. playAt starts a one-shot
 * at the right volume, then adds this component to it so the fade keeps up as the camera moves.
 */
#include "game/vehicles/AudioController.h"

#include "engine/audio/AudioSource.h"
#include "engine/view/Camera.h"

namespace game {

void AudioController::onStart() { audioSource = object().get<ft::AudioSource>(); }

void AudioController::onFrame() {
    if (!audioSource || !ft::Camera::main(scene())) return;
    audioSource->setVolume(fade(scene(), object().position()));
}

float AudioController::fade(ft::Scene& scene, ft::Vec3 at) {
    ft::Camera* cam = ft::Camera::main(scene);
    if (!cam) return 1;
    float d = ft::distance(at, cam->object().position());
    // 150 units away gives 0.5; beyond 300 the result is negative.
    return 1 - d * 0.0033333334f;
}

void AudioController::playAt(ft::Scene& scene, const std::string& clip, ft::Vec3 at) {
    if (ft::SceneObject* o = ft::playOneShot(scene, clip, fade(scene, at), at)) o->add<AudioController>();
}

}  // namespace game
