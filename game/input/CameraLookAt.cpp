/*
 * Turns its object to the main camera's own rotation, taking forward and up from it, so position
 * and distance play no part.
 */
#include "game/input/CameraLookAt.h"

#include "engine/view/Camera.h"

namespace game {

void CameraLookAt::onAfterFrame() {
    ft::Camera* cam = ft::Camera::main(scene());
    if (!cam) return;
    ft::Quat r = cam->object().rotation();
    ft::Vec3 target = object().position() + r * ft::Vec3{0, 0, 1};
    object().setRotation(ft::Quat::lookRotation(target - object().position(), r * ft::Vec3{0, 1, 0}));
}

}  // namespace game
