#pragma once
// Keeps a world-space panel turned like the main camera, so it reads square to the screen.
#include "engine/scene/Scene.h"

namespace game {

class CameraLookAt : public ft::Component {
public:
    void onAfterFrame();
};

}  // namespace game
