#pragma once
// Drags its object in the x/y plane while the primary button is held, keeping the grabbed
// point under the pointer when it sits on the main camera.
#include "engine/scene/Scene.h"

namespace game {

class ClickAndDrag : public ft::Component {
public:
    ft::Vec2 mouseClickPos;
    ft::Vec2 mouseCurrentPos;
    bool panning = false;

    void onFrame();
};

}  // namespace game
