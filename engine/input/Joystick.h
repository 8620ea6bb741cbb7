#pragma once
// A floating on-screen joystick: it appears where the primary press starts and reads the pointer's
// offset from there. Values are worked out from this frame's input snapshot whenever they are
// asked for, so a reader sees the same values whatever order the frame handlers run in.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft {

class Joystick : public Component {
public:
    float radius = 100;  // pixels of pointer travel for a full deflection; > 0

    // Each in -1..1 (the pair is clamped to the unit circle); 0 while no press is held or while
    // the joystick is disabled.
    float horizontal() const { return value().x; }
    float vertical() const { return value().y; }
    Vec2 value() const;

    // For the renderer: shown while a press is held, the base at the press, the knob at the
    // clamped offset. Pixels from the bottom-left corner, like Input.
    bool visible() const;
    Vec2 centre() const;
    Vec2 knobPosition() const { return centre() + value() * radius; }
};

}  // namespace ft
