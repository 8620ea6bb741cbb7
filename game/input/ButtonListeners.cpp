/*
 * Turns raw pointer events on a button into event lists: double click, long press, down, up, enter
 * and exit. Each listener looks up its button on creation and raises its list through one shared
 * check, so a missing or non-interactable button stays silent. The double click and the long press
 * also measure scene time in their frame handlers.
 */
#include "game/input/ButtonListeners.h"

#include "engine/ui/Button.h"

namespace game {

namespace {
bool interactable(const ft::Ref<ft::Button>& b) { return b && b->interactable; }

void raiseIfInteractable(const ft::Ref<ft::Button>& b, ft::EventList& events) {
    if (interactable(b) && !events.empty()) events.invoke();
}
}  // namespace

void ButtonDoubleClickListener::onCreate() { button = object().get<ft::Button>(); }

void ButtonDoubleClickListener::onFrame() {
    // Time runs only between a first click and its possible second.
    if (clicks != 1) return;
    elapsedTime += scene().deltaTime();
    // Past the limit the first click is forgotten, so a later click counts as a new first one. A
    // second click exactly at the limit still makes a pair.
    if (elapsedTime > doubleClickDuration) {
        elapsedTime = 0;
        clicks = 0;
    }
}

void ButtonDoubleClickListener::onPointerClick(const ft::PointerEvent&) {
    uint8_t old = clicks;
    clicks = static_cast<uint8_t>(clicks + 1);
    if (old == 0) {
        elapsedTime = 0;
    } else if (clicks >= 2 && elapsedTime <= doubleClickDuration) {
        // Used up even on a button that is not interactable.
        elapsedTime = 0;
        // Starting again from zero means a quick third click opens a new pair instead of raising
        // the event again.
        clicks = 0;
        raiseIfInteractable(button, onDoubleClick);
    }
}

void ButtonLongPressListener::onCreate() { button = object().get<ft::Button>(); }

void ButtonLongPressListener::onFrame() {
    if (!isPointerDown || isLongPressed) return;
    elapsedTime += scene().deltaTime();
    if (elapsedTime >= holdDuration) {
        elapsedTime = 0;
        // Set until the pointer is released, so one hold raises the event once, at the moment the
        // duration is reached and not on release.
        isLongPressed = true;
        raiseIfInteractable(button, onLongPress);
    }
}

void ButtonLongPressListener::onPointerDown(const ft::PointerEvent&) { isPointerDown = true; }

void ButtonLongPressListener::onPointerUp(const ft::PointerEvent&) {
    // A short press leaves its time behind; clearing it here makes the next press count its full
    // duration.
    elapsedTime = 0;
    isPointerDown = false;
    isLongPressed = false;
}

void ButtonPointerDownListener::onCreate() { button = object().get<ft::Button>(); }
void ButtonPointerDownListener::onPointerDown(const ft::PointerEvent&) {
    raiseIfInteractable(button, onPointerDownEvent);
}
void ButtonPointerUpListener::onCreate() { button = object().get<ft::Button>(); }
void ButtonPointerUpListener::onPointerUp(const ft::PointerEvent&) { raiseIfInteractable(button, onPointerUpEvent); }
void ButtonPointerEnterListener::onCreate() { button = object().get<ft::Button>(); }
void ButtonPointerEnterListener::onPointerEnter(const ft::PointerEvent&) {
    raiseIfInteractable(button, onPointerEnterEvent);
}
void ButtonPointerExitListener::onCreate() { button = object().get<ft::Button>(); }
void ButtonPointerExitListener::onPointerExit(const ft::PointerEvent&) {
    raiseIfInteractable(button, onPointerExitEvent);
}

}  // namespace game
