#pragma once
// A burst that flies apart and fades: each child with a mesh moves out from the centre by
// `spread` times its starting offset and grows by `growth`, while every colour fades to nothing
// over `life` seconds of game time. On the crash effects.
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace game {

class BurstFx : public ft::Component {
public:
    float life = 1;  // seconds, > 0
    float spread = 2.5f;
    float growth = 1.8f;

    void onStart();
    void onFrame();

private:
    struct Piece {
        ft::Ref<ft::SceneObject> object;
        ft::Vec3 offset, scale;
        std::vector<float> alphas;
    };
    std::vector<Piece> pieces_;
    float age_ = 0;
};

}  // namespace game
