#pragma once
// Fades an audio source with its distance from the camera: full at the camera, silent at 300.
#include <string>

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

    // The fade at `at`: 1 - distance / 300, limited to 0..1 by the source; 1 with no camera.
    static float fade(ft::Scene& scene, ft::Vec3 at);
    // `clip` once at `at`, faded from its first frame on.
    static void playAt(ft::Scene& scene, const std::string& clip, ft::Vec3 at);
};

}  // namespace game
