#pragma once
// What a widget's pointer hooks (onPointerDown, onPointerUp, onPointerClick, onPointerEnter,
// onPointerExit) are told. Pixels from the bottom-left corner, like Input.
#include "engine/math/Math.h"

namespace ft {

struct PointerEvent {
    Vec2 position;       // the pointer in this frame
    int pointerId = 0;   // 0 is the mouse, fingers from 1
    Vec2 pressPosition;  // where the current or latest press began
};

}  // namespace ft
