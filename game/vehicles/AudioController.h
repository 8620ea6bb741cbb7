#pragma once
// Fades an audio source with its distance from the camera: full at the camera, silent at 300.
#include "engine/scene/Scene.h"

namespace ft {
class AudioSource;
}

namespace game {

class AudioController : public ft::Component {
public:
    ft::Ref<ft::AudioSource> audioSource;

    void onStart();
    void onFrame();
};

}  // namespace game
