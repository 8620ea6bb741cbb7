/*
 * Reads the stick from the input service on each call and stores nothing.
 */
#include "engine/input/Joystick.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

namespace ft {

bool Joystick::visible() const { return isActiveAndEnabled() && scene().service<Input>().primaryHeld(); }

Vec2 Joystick::centre() const { return scene().service<Input>().pressPosition(); }

Vec2 Joystick::value() const {
    if (!visible() || radius <= 0) return {};
    const Input& input = scene().service<Input>();
    Vec2 v = (input.pointerPosition() - input.pressPosition()) * (1.0f / radius);
    float length = v.length();
    // With radius 100, a drag of (300, 400) gives (3, 4), cut to (0.6, 0.8).
    return length > 1 ? v * (1.0f / length) : v;
}

}  // namespace ft
