#pragma once
// The play area's input catcher: a press marks the screen as held and speeds the game up, a
// release clears the mark, a click leaves a ripple on the town.
#include "engine/scene/Scene.h"

namespace game {

class GameController;

class displayClicks : public ft::Component {
public:
    void onCreate();
    void onPointerDown(const ft::PointerEvent& e);
    void onPointerUp(const ft::PointerEvent& e);
    void onPointerClick(const ft::PointerEvent& e);

private:
    // Found at creation, before any press can reach the catcher: holds the flags it sets.
    ft::Ref<GameController> controller_;
};

}  // namespace game
