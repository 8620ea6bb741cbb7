/*
 * Pans its object by the world x/y gap between the press point and the pointer, measured afresh
 * each frame.
 */
#include "game/input/ClickAndDrag.h"

#include "engine/input/Input.h"
#include "engine/view/Camera.h"

namespace game {

void ClickAndDrag::onFrame() {
    ft::Camera* cam = ft::Camera::main(scene());
    if (!cam) return;
    auto& input = scene().service<ft::Input>();
    ft::Vec2 pointer = input.pointerPosition();
    auto worldXY = [&] {
        ft::Vec3 w = cam->screenToWorldPoint({pointer.x, pointer.y, 0});
        return ft::Vec2{w.x, w.y};
    };
    if (input.primaryPressed() && !panning) {
        mouseClickPos = worldXY();
        panning = true;
    }
    if (panning) {
        mouseCurrentPos = worldXY();
        ft::Vec2 d = mouseCurrentPos - mouseClickPos;
        ft::Vec3 p = object().position();
        // Subtracted, so the object moves against the pointer; z is kept.
        object().setPosition({p.x - d.x, p.y - d.y, p.z});
    }
    // Cleared last, so the release frame still applies its movement.
    if (input.primaryReleased()) panning = false;
}

}  // namespace game
