#include "game/input/PanZoom.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Physics.h"
#include "engine/view/Camera.h"
#include "game/core/GameController.h"
#include "game/vehicles/CarPathDraw.h"

namespace game {

namespace {
constexpr float kPressRayDepth = 1000;
}

float pinchChange(const ft::Scene& scene) {
    auto& input = const_cast<ft::Scene&>(scene).service<ft::Input>();
    const ft::Touch& t0 = input.touch(0);
    const ft::Touch& t1 = input.touch(1);
    float previous = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).length();
    float current = (t0.position - t1.position).length();
    return current - previous;
}

void PanZoom::onFrame() {
    auto& input = scene().service<ft::Input>();
    GameController* gc = GameController::Instance.get();
    bool selecting = gc && gc->isSelect;
    if (input.touchCount() == 2) {
        zoom(pinchChange(scene()) * mobileZoomSpeed);
    } else if (input.primaryHeld() && !selecting) {
        float dt = scene().deltaTime();
        ft::Vec3 p = object().position();
        float h = joystick ? joystick->horizontal() : 0;
        float v = joystick ? joystick->vertical() : 0;
        p.x += v * dt * moveSpeed;
        p.z -= h * dt * moveSpeed;
        targetPsoe = p;
        object().setLocalPosition(targetPsoe);
    }
    zoom(input.axis("Mouse ScrollWheel") * zoomSpeed);
    if (input.primaryPressed()) pressDispatch();
}

void PanZoom::zoom(float increment) {
    ft::Vec3 p = object().position();
    p.y = std::clamp(p.y - increment, zoomOutMin, zoomOutMax);
    object().setPosition(p);
}

void PanZoom::pressDispatch() {
    ft::Camera* cam = ft::Camera::main(scene());
    auto* physics = scene().system<ft::Physics>();
    GameController* gc = GameController::Instance.get();
    if (!cam || !physics || !gc) return;
    ft::Vec2 pointer = scene().service<ft::Input>().pointerPosition();
    ft::Vec3 w = cam->screenToWorldPoint({pointer.x, pointer.y, kPressRayDepth});
    ft::Vec3 origin = cam->object().position();
    auto hit = physics->raycast(origin, w - origin, kPressRayDepth);
    if (!hit) return;
    if (hit->bodyObject->tag == "car") {
        gc->isSelect = true;
        auto* path = hit->bodyObject->get<CarPathDraw>();
        if (path && path->enabled()) path->DrawLine();
    } else {
        gc->isSelect = false;
    }
}

}  // namespace game
