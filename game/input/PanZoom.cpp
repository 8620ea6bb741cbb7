#include "game/input/PanZoom.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Physics.h"
#include "engine/services/Preferences.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "game/core/GameController.h"
#include "game/core/TownView.h"
#include "game/input/PanToggle.h"
#include "game/vehicles/CarPathDraw.h"
#include "game/vehicles/carController.h"

namespace game {

namespace {
constexpr float kPressRayDepth = 1000;
constexpr float kEdgeBand = 0.1f;  // of the screen's short side: the band inside the draw area's edge that scrolls
// Seconds of the finger's last travel that a flick throws the view with: a finger that rests
// before it lifts throws nothing.
constexpr float kFlickWindow = 0.06f;
constexpr float kFastestCoast = 3;      // camera heights of ground per second
constexpr float kSlowestCoast = 0.05f;  // and below this the view stands
}  // namespace

bool groundAt(const ft::Camera& cam, ft::Vec2 screenPoint, ft::Vec3& ground) {
    ft::Ray ray = cam.screenPointToRay(screenPoint);
    if (ray.direction.y > -1e-3f) return false;
    ground = ray.point(-ray.origin.y / ray.direction.y);
    return true;
}

DrawArea drawArea(const ft::Screen& s) {
    return s.width > s.height ? DrawArea{0.06f, 0.12f, 0.82f, 0.80f} : DrawArea{0.08f, 0.20f, 0.92f, 0.78f};
}

ft::Vec2 edgePush(const ft::Screen& s, ft::Vec2 p) {
    DrawArea a = drawArea(s);
    float band = std::max(kEdgeBand * std::min(s.width, s.height), 1.0f);
    auto axis = [band](float v, float lo, float hi) {
        if (v < lo + band) return -std::min((lo + band - v) / band, 1.0f);
        if (v > hi - band) return std::min((v - (hi - band)) / band, 1.0f);
        return 0.0f;
    };
    ft::Vec2 push{axis(p.x, a.minX * s.width, a.maxX * s.width), axis(p.y, a.minY * s.height, a.maxY * s.height)};
    float length = push.length();
    return length > 1 ? push * (1 / length) : push;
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

void PanZoom::onStart() {
    controller_ = GameController::Instance;
    dragPan = PanToggle::savedDrag(scene().service<ft::Preferences>());
}

void PanZoom::onFrame() {
    auto& input = scene().service<ft::Input>();
    GameController* gc = controller_.get();
    bool selecting = gc && gc->isSelect;
    // The ring would sit around the car while its path is drawn and only hide the road.
    if (joystick) joystick->setEnabled(!selecting && !dragPan);
    bool dragged = false;
    if (input.touchCount() == 2) {
        zoom(pinchChange(scene()) * mobileZoomSpeed);
    } else if (input.primaryHeld() && !selecting && dragPan) {
        drag();
        dragged = true;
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
    if (!dragged) dragging_ = false;
    // Any finger on the screen stops a coasting view; a drag measures its own throw.
    if (input.primaryHeld() || input.touchCount() >= 2) {
        if (!dragged) coast_ = {};
    } else {
        coast();
    }
    zoom(input.axis("Mouse ScrollWheel") * zoomSpeed);
    if (selecting && input.primaryHeld() && input.touchCount() < 2 && strokeDrawn()) edgeScroll();
    keepOver();
    if (input.primaryPressed()) pressDispatch();
}

void PanZoom::onAfterFrame() { keepOver(); }

// The ground under the finger follows it: the ground point under last frame's pointer is moved
// to where the pointer is now.
void PanZoom::drag() {
    GameController* gc = controller_.get();
    ft::Camera* cam = ft::Camera::main(scene());
    const ft::Vec2 pointer = scene().service<ft::Input>().pointerPosition();
    // Only a press on the town itself drags it, not one that began on a button.
    if (!cam || (gc && !gc->canDrag)) {
        dragging_ = false;
        coast_ = {};
        return;
    }
    ft::Vec3 from, to;
    if (dragging_ && groundAt(*cam, lastPointer_, from) && groundAt(*cam, pointer, to)) {
        ft::Vec3 shift{from.x - to.x, 0, from.z - to.z};
        object().setPosition(object().position() + shift);
        const float dt = scene().time().unscaledDeltaTime;
        if (dt > 0) coast_ = coast_ + (shift * (1 / dt) - coast_) * (1 - std::exp(-dt / kFlickWindow));
        const float fastest = kFastestCoast * std::max(cam->object().position().y, 1.0f);
        if (coast_.length() > fastest) coast_ = coast_ * (fastest / coast_.length());
    } else {
        coast_ = {};
    }
    dragging_ = true;
    lastPointer_ = pointer;
}

void PanZoom::coast() {
    const float dt = scene().time().unscaledDeltaTime;
    if (dt <= 0 || coast_.length() < kSlowestCoast * std::max(object().position().y, 1.0f)) {
        coast_ = {};
        return;
    }
    object().setPosition(object().position() + coast_ * dt);
    coast_ = coast_ * std::pow(coastSlowing, dt);
}

void PanZoom::keepOver() {
    TownView* view = townViewOf(scene());
    ft::Camera* cam = ft::Camera::main(scene());
    if (!view || !view->holding() || !cam) return;
    const ft::Vec3 eye = cam->object().position();
    const ft::Vec3 kept = view->kept(eye);
    if (kept == eye) return;
    object().setPosition(object().position() + (kept - eye));
    coast_ = {};  // a view thrown at the town's edge stops there
}

bool PanZoom::strokeDrawn() {
    for (auto* path : scene().components<CarPathDraw>())
        if (path->touchStartedOnPlayer) return true;
    return false;
}

void PanZoom::edgeScroll() {
    ft::Camera* cam = ft::Camera::main(scene());
    if (!cam || edgeScrollSpeed <= 0) return;
    const ft::Screen& screen = scene().service<ft::Screen>();
    const ft::Input& input = scene().service<ft::Input>();
    // A fingertip still resting where it pressed, beside a car near the edge, is not drawing
    // towards the edge: scrolled under it, the town moved and the stroke ran onto a building.
    if ((input.pointerPosition() - input.pressPosition()).length() <= carPressRadius * screen.dpiScale) return;
    ft::Vec2 push = edgePush(screen, input.pointerPosition());
    if (push.length() <= 0) return;
    DrawArea a = drawArea(screen);
    ft::Vec2 middle{(a.minX + a.maxX) * 0.5f * screen.width, (a.minY + a.maxY) * 0.5f * screen.height};
    ft::Vec3 from, to;
    if (!groundAt(*cam, middle, from) || !groundAt(*cam, middle + push * (0.25f * screen.height), to)) return;
    ft::Vec3 way{to.x - from.x, 0, to.z - from.z};
    if (way.length() < 1e-3f) return;
    // Finger time, not game time: a tapped speed-up does not make the view run from the finger.
    float step =
        edgeScrollSpeed * std::max(cam->object().position().y, 1.0f) * push.length() * scene().time().unscaledDeltaTime;
    object().setPosition(object().position() + way * (step / way.length()));
}

ft::SceneObject* PanZoom::carNearPointer(const ft::Camera& cam, bool pointedOnly) {
    const ft::Screen& screen = scene().service<ft::Screen>();
    float radius = carPressRadius * screen.dpiScale;
    ft::Vec2 pointer = scene().service<ft::Input>().pointerPosition();
    ft::SceneObject* best = nullptr;
    float bestDistance = radius;
    for (auto* car : scene().components<carController>()) {
        ft::SceneObject& o = car->object();
        if (!o.activeInHierarchy() || o.tag != "car" || (pointedOnly && &o != pointedCar.get())) continue;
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
    float highest = zoomOutMax;
    // No higher than where the view can still be mostly town (the camera may sit off the rig).
    if (TownView* view = townViewOf(scene()); view && view->holding())
        if (ft::Camera* cam = ft::Camera::main(scene()))
            highest = std::min(highest, view->highest() - (cam->object().position().y - p.y));
    p.y = std::clamp(p.y - increment, zoomOutMin, std::max(highest, zoomOutMin));
    object().setPosition(p);
}

void PanZoom::pressDispatch() {
    ft::Camera* cam = ft::Camera::main(scene());
    auto* physics = scene().system<ft::Physics>();
    GameController* gc = controller_.get();
    if (!cam || !physics || !gc) return;
    ft::Vec2 pointer = scene().service<ft::Input>().pointerPosition();
    ft::Vec3 w = cam->screenToWorldPoint({pointer.x, pointer.y, kPressRayDepth});
    ft::Vec3 origin = cam->object().position();
    auto hit = physics->raycast(origin, w - origin, kPressRayDepth);
    ft::SceneObject* car = pointedCar && carPressRadius > 0 ? carNearPointer(*cam, true) : nullptr;
    if (!car && hit && hit->bodyObject->tag == "car") car = hit->bodyObject;
    if (!car && carPressRadius > 0) car = carNearPointer(*cam);
    if (!hit && !car) return;
    // A car that cannot take a stroke (its path off while it rests, boards or lies wrecked) is
    // not selected either: the press pans as on the town instead of drawing nothing.
    auto* path = car ? car->get<CarPathDraw>() : nullptr;
    auto* controller = car ? car->get<carController>() : nullptr;
    gc->isSelect = path && path->enabled() && (!controller || controller->inPlay());
    if (!gc->isSelect) return;
    path->DrawLine(carPressRadius * scene().service<ft::Screen>().dpiScale);
}

}  // namespace game
