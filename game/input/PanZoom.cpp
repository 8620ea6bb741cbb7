/*
 * Turns input into movement of the camera rig: two touches or the wheel change its height, a held
 * press pans it by the joystick, and the result is then pulled back over the allowed area. A fresh
 * press is cast into the scene last and sets GameController's isSelect, which on later frames
 * switches the joystick off and blocks the pan until it is cleared.
 */
#include "game/input/PanZoom.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Physics.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "game/core/CameraFocus.h"
#include "game/core/GameController.h"
#include "game/vehicles/CarPathDraw.h"
#include "game/vehicles/carController.h"

namespace game {

namespace {
constexpr float kPressRayDepth = 1000;
}

// Rebuilds last frame's gap by taking each touch's delta away: touches now at x 100 and 300 that
// moved by -10 and +10 were 180 apart, so the result is 20. Call it only with two touches down.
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
    // The ring would sit around the car while its path is drawn and only hide the road.
    if (joystick) joystick->setEnabled(!selecting);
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
    // Even a zero increment clamps the height. This comes before keepOver() because a change of
    // height can move the ground point in view.
    zoom(input.axis("Mouse ScrollWheel") * zoomSpeed);
    if (keepOverArea) keepOver();
    if (input.primaryPressed()) pressDispatch();
}

void PanZoom::keepOver() {
    ft::Vec3 ground;
    if (!game::viewCentre(scene(), ground)) return;  // looking at the horizon: no ground point to hold
    // Zero inside the area; with ground.x at 130 and areaMax.x at 100 it is -30, and the rig moves
    // by the same amount.
    ft::Vec3 shift{std::clamp(ground.x, areaMin.x, areaMax.x) - ground.x, 0,
                   std::clamp(ground.z, areaMin.z, areaMax.z) - ground.z};
    if (shift.x != 0 || shift.z != 0) object().setPosition(object().position() + shift);
}

ft::SceneObject* PanZoom::carNearPointer(const ft::Camera& cam) {
    const ft::Screen& screen = scene().service<ft::Screen>();
    float radius = carPressRadius * screen.dpiScale;
    ft::Vec2 pointer = scene().service<ft::Input>().pointerPosition();
    ft::SceneObject* best = nullptr;
    // Starting at the radius makes it the cut-off: a carPressRadius of 40 at dpiScale 2 accepts
    // cars up to 80 pixels away.
    float bestDistance = radius;
    for (auto* car : scene().components<carController>()) {
        ft::SceneObject& o = car->object();
        if (!o.activeInHierarchy() || o.tag != "car") continue;
        ft::Vec3 s = cam.worldToScreenPoint(o.position() + ft::Vec3{0, 1, 0});
        if (s.z <= 0) continue;
        float d = (ft::Vec2{s.x, s.y} - pointer).length();
        if (d <= bestDistance) {
            bestDistance = d;
            best = &o;
        }
    }
    return best;
}

void PanZoom::zoom(float increment) {
    ft::Vec3 p = object().position();
    // A positive increment lowers the rig, so height 5 with 2 becomes 3. zoomOutMin must not
    // exceed zoomOutMax, or std::clamp is undefined.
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
    ft::SceneObject* car = hit && hit->bodyObject->tag == "car" ? hit->bodyObject : nullptr;
    // Tried when the ray hits something other than a car as well as when it hits nothing.
    if (!car && carPressRadius > 0) car = carNearPointer(*cam);
    if (!hit && !car) return;
    if (car) {
        gc->isSelect = true;
        auto* path = car->get<CarPathDraw>();
        if (path && path->enabled()) path->DrawLine();
    } else {
        gc->isSelect = false;
    }
}

}  // namespace game
