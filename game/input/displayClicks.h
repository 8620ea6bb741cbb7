#pragma once
// The play area's input catcher: a press marks the screen as held and speeds the game up, a
// release clears the mark, a click leaves a ripple on the town.
#include "engine/scene/Scene.h"

namespace game {

class displayClicks : public ft::Component {
public:
    void onPointerDown(const ft::PointerEvent& e);
    void onPointerUp(const ft::PointerEvent& e);
    void onPointerClick(const ft::PointerEvent& e);
};

}  // namespace game
