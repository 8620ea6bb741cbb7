/*
 * Translates browser touch, mouse and wheel events into the pointer calls of the game's input. The
 * callbacks find their object through the user pointer, and its methods scale CSS coordinates to
 * canvas pixels before passing them on. Pointer 0 is the mouse and fingers are numbered from 1 by
 * their slot in a shared list, so a finger keeps its number from touch to lift. setCanvas has to
 * be given the current sizes for positions to come out right.
 */
#include "app/web/WebInput.h"

#include <emscripten/html5.h>

#include "engine/input/Input.h"

namespace app::web {

namespace {

WebInput& self(void* user) { return *static_cast<WebInput*>(user); }

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event lists the fingers still resting on the screen too; only those that caused it
        // are passed on.
        if (!t.isChanged) continue;
        auto x = static_cast<double>(t.targetX), y = static_cast<double>(t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) self(user).fingerDown(t.identifier, x, y);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) self(user).fingerMove(t.identifier, x, y);
        else self(user).fingerUp(t.identifier, x, y);  // end or cancel
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

// Only the main button presses; the page pins the canvas to the top-left corner of the viewport, so
// client coordinates are the canvas's, also when the mouse is let go outside it.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto x = static_cast<double>(e->clientX), y = static_cast<double>(e->clientY);
    // Moves are handled before the button test, so the pointer is followed whichever button is
    // held or none.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) self(user).mouseMove(x, y);
    else if (e->button != 0) return EM_FALSE;
    else if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) self(user).mouseDown(x, y);
    else self(user).mouseUp(x, y);
    return EM_TRUE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* user) {
    // A wheel notch is about 100 CSS pixels or 3 lines; the browser's y grows towards the user.
    double perStep = e->deltaMode == DOM_DELTA_PIXEL ? 100 : e->deltaMode == DOM_DELTA_LINE ? 3 : 1;
    // Scrolling by 200 pixels towards the user gives -2 steps, and 3 lines the other way give 1.
    self(user).wheel(-e->deltaY / perStep);
    return EM_TRUE;
}

}  // namespace

// The browser keeps `this` as the callbacks' user pointer, so the object must stay at its address
// while they are registered.
WebInput::WebInput(ft::Input& input, const char* canvas) : input_(input) {
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
    // Moves and releases are taken from the window, so a drag that leaves the canvas goes on and
    // can still end.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_wheel_callback(canvas, this, EM_TRUE, onWheel);
}

void WebInput::setCanvas(int width, int height, double cssWidth, double cssHeight) {
    // A canvas 1600 pixels wide shown 800 CSS pixels wide gives a scale of 2; a size of zero falls
    // back to 1 instead of dividing by it.
    scaleX_ = cssWidth > 0 ? width / cssWidth : 1;
    scaleY_ = cssHeight > 0 ? height / cssHeight : 1;
    height_ = height;
}

// Returns the slot plus one, leaving 0 to mean "not down". Lifted slots are skipped because their
// old identifier is still stored there.
int WebInput::idOf(long identifier) const {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].down && fingers_[i].identifier == identifier) return static_cast<int>(i) + 1;
    return 0;
}

void WebInput::fingerDown(long identifier, double cssX, double cssY) {
    // A second start for a finger already down becomes a move, so it never holds two slots.
    if (idOf(identifier) != 0) return fingerMove(identifier, cssX, cssY);
    size_t slot = 0;
    while (slot < fingers_.size() && fingers_[slot].down) ++slot;
    // The list grows only when every slot is taken. With fingers 1 and 2 down, lifting 1 frees its
    // slot and the next touch becomes pointer 1 again.
    if (slot == fingers_.size()) fingers_.emplace_back();
    fingers_[slot] = {true, identifier, cssX, cssY};
    input_.pointerDown(static_cast<int>(slot) + 1, x(cssX), y(cssY));
}

void WebInput::fingerMove(long identifier, double cssX, double cssY) {
    int id = idOf(identifier);
    if (id == 0) return;
    Finger& f = fingers_[static_cast<size_t>(id - 1)];
    // Kept in CSS pixels so that releaseAll can lift the finger where it was last seen.
    f.cssX = cssX;
    f.cssY = cssY;
    input_.pointerMove(id, x(cssX), y(cssY));
}

void WebInput::fingerUp(long identifier, double cssX, double cssY) {
    int id = idOf(identifier);
    if (id == 0) return;
    fingers_[static_cast<size_t>(id - 1)].down = false;
    liftUnread_ = true;
    input_.pointerUp(id, x(cssX), y(cssY));
}

void WebInput::mouseDown(double cssX, double cssY) {
    mouseDown_ = true;
    lastMouseX_ = cssX;
    lastMouseY_ = cssY;
    input_.pointerDown(0, x(cssX), y(cssY));
}

void WebInput::mouseMove(double cssX, double cssY) {
    lastMouseX_ = cssX;
    lastMouseY_ = cssY;
    input_.pointerMove(0, x(cssX), y(cssY));
}

void WebInput::mouseUp(double cssX, double cssY) {
    // The window also reports releases of presses that began outside the canvas; without a press
    // of ours there is nothing to lift.
    if (!mouseDown_) return;
    mouseDown_ = false;
    liftUnread_ = true;
    input_.pointerUp(0, x(cssX), y(cssY));
}

void WebInput::wheel(double steps) { input_.scroll(static_cast<float>(steps)); }

// Stays true after the last pointer is lifted for as long as liftUnread_ is set.
bool WebInput::positionsPending() const {
    for (const Finger& f : fingers_)
        if (f.down) return true;
    return mouseDown_ || liftUnread_;
}

// Lifts whatever is held through the normal paths, so the flags stay in step. A browser event that
// later reports the same lift finds nothing down and is ignored.
void WebInput::releaseAll() {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].down) fingerUp(fingers_[i].identifier, fingers_[i].cssX, fingers_[i].cssY);
    mouseUp(lastMouseX_, lastMouseY_);
}

}  // namespace app::web
