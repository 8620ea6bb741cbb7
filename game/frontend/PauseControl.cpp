/*
 * Switches the menu and the scene's pause flag together; the flag alone holds the state, so
 * pausing works without a menu.
 */
#include "game/frontend/PauseControl.h"

#include "engine/scene/Scene.h"

namespace game {

void PauseControl::Pause() {
    if (menu) menu->setActive(true);
    scene().setPaused(true);
}

void PauseControl::Resume() {
    if (menu) menu->setActive(false);
    scene().setPaused(false);
}

bool PauseControl::paused() const { return scene().paused(); }

}  // namespace game
