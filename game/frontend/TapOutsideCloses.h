#pragma once
// A panel that a tap anywhere outside it closes: a backdrop behind it, over the rest of the screen,
// is shown exactly while the panel is and takes the tap instead of the town or the buttons under it.
#include "engine/scene/Component.h"
#include "engine/life/Ref.h"

namespace game {

class TapOutsideCloses : public ft::Component {
public:
    ft::Ref<ft::SceneObject> backdrop;  // its widget lies over the screen, just behind the panel

    void onEnable();
    void onDisable();
    void Close();  // the backdrop's tap
};

}  // namespace game
