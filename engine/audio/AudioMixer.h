#pragma once
// The scene's playing sources mapped onto the device's voices, once a frame after every handler
// has set its volumes: the loudest sources (the fade makes that the nearest) get the voices, the
// rest wait silent. Clips advance on real time, so a sped-up town does not speed up its sounds.
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Scene.h"

namespace ft {

class AudioSource;

class AudioMixer : public SceneSystem {
public:
    // The scene's mixer, made on first use.
    static AudioMixer& of(Scene& scene);

    void endFrame(Scene& scene) override;
    // Enabled sources, in the order they were enabled.
    const std::vector<AudioSource*>& sources() const { return sources_; }

    void add(AudioSource& s);
    void remove(AudioSource& s);

private:
    void assignVoices(AudioDevice& device, const std::vector<AudioSource*>& chosen);

    Scene* scene_ = nullptr;
    std::vector<AudioSource*> sources_;
    AudioSource* voices_[AudioDevice::kVoices] = {};
    int nextVoice_ = 0;
};

}  // namespace ft
