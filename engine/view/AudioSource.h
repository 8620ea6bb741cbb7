#pragma once
// A sound source on an object: which clip, whether it plays, how loud. No sound is produced yet;
// the data is kept for a mixer to read.
#include <algorithm>
#include <string>

#include "engine/scene/Component.h"

namespace ft {

class AudioSource : public Component {
public:
    std::string clip;
    bool playing = false;
    bool loop = true;

    float volume() const { return volume_; }
    // Kept within 0..1, so a fade may overshoot without care.
    void setVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

private:
    float volume_ = 1;
};

}  // namespace ft
