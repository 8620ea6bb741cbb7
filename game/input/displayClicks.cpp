/*
 * Passes the play area's pointer events on to the GameController, and does nothing when none was
 * found at creation.
 */
#include "game/input/displayClicks.h"

#include "game/core/GameController.h"

namespace game {

void displayClicks::onCreate() { controller_ = GameController::Instance; }

void displayClicks::onPointerDown(const ft::PointerEvent&) {
    GameController* gc = controller_.get();
    if (!gc) return;
    gc->canDrag = true;
    // The test comes before the step, so a press at 2.05 still reaches 2.15.
    if (gc->currentScale < 2.1f) gc->currentScale += 0.1f;
}

void displayClicks::onPointerUp(const ft::PointerEvent&) {
    if (GameController* gc = controller_.get()) gc->canDrag = false;
}

void displayClicks::onPointerClick(const ft::PointerEvent&) {
    if (GameController* gc = controller_.get()) gc->checkRayCast();
}

}  // namespace game
