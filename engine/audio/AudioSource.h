#pragma once
// A sound on an object: a clip by name (Audio.h), looped or once, at a volume and a pitch. The
// scene's mixer (AudioMixer.h) hands the loudest playing sources to the device each frame; a
// source stops when its object is disabled or destroyed.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft {

class SceneObject;
class Scene;

class AudioSource : public Component {
public:
    std::string clip;
    bool loop = true;
    bool playOnStart = false;
    bool destroyWhenDone = false;   // a one-shot's own object goes when its clip ends
    bool playsWhilePaused = false;  // a button's click: the menu of a paused scene still clicks
    float pitch = 1;                // playback speed, > 0

    float volume() const { return volume_; }
    // Kept within 0..1, so a fade may overshoot without care.
    void setVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

    // From the start of the clip, also when it already plays.
    void play();
    void stop();
    bool playing() const { return playing_; }
    float time() const { return time_; }        // seconds into the clip
    bool heard() const { return voice_ >= 0; }  // one of the device's voices plays it

    void onStart();
    void onEnable();
    void onDisable();

private:
    friend class AudioMixer;
    float volume_ = 1;
    bool playing_ = false;
    float time_ = 0;
    int voice_ = -1;
    uint32_t serial_ = 0;       // goes up at each play()
    uint32_t voiceSerial_ = 0;  // the play() its voice was started for
};

// A clip played once on an object of its own, which goes when the clip ends. The caller may add
// a fade to the object it returns; null (and nothing made) when no clip has that name.
SceneObject* playOneShot(Scene& scene, const std::string& clip, float volume = 1, Vec3 at = {});

}  // namespace ft
