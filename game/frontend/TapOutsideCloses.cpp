/*
 * Switches the backdrop from the panel's enable and disable hooks, so Close need only deactivate
 * the panel.
 */
#include "game/frontend/TapOutsideCloses.h"

#include "engine/scene/Scene.h"

namespace game {

void TapOutsideCloses::onEnable() {
    if (backdrop) backdrop->setActive(true);
}

void TapOutsideCloses::onDisable() {
    if (backdrop) backdrop->setActive(false);
}

void TapOutsideCloses::Close() { object().setActive(false); }

}  // namespace game
