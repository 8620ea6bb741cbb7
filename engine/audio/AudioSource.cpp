/*
 * Records what a source should be doing: the device follows play and stop only when the mixer next
 * runs its endFrame, whereas disabling gives up the voice at once.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Scene.h"

namespace ft {

void AudioSource::play() {
    playing_ = true;
    time_ = 0;
    // The new serial makes the mixer restart the clip even when the source already holds a voice.
    ++serial_;
}

void AudioSource::stop() { playing_ = false; }

void AudioSource::onStart() {
    if (playOnStart) play();
}

void AudioSource::onEnable() { AudioMixer::of(scene()).add(*this); }

void AudioSource::onDisable() {
    AudioMixer::of(scene()).remove(*this);
    playing_ = false;
}

SceneObject* playOneShot(Scene& scene, const std::string& clip, float volume, Vec3 at) {
    if (!scene.service<Audio>().clip(clip)) return nullptr;
    SceneObject& o = scene.create("Sound " + clip);
    o.setPosition(at);
    auto& source = o.add<AudioSource>();
    source.clip = clip;
    source.loop = false;
    source.destroyWhenDone = true;
    source.setVolume(volume);
    source.play();
    return &o;
}

}  // namespace ft
