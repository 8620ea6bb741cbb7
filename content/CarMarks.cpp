#include "content/CarMarks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/math/Elementary.h"
#include "engine/scene/Scene.h"
#include "engine/view/Camera.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/Screen.h"
#include "game/input/PanZoom.h"
#include "game/vehicles/CarPathDraw.h"
#include "game/vehicles/carController.h"

namespace content {

namespace {

constexpr float kDotBelow = 14;      // CSS pixels: a body shorter than this on screen gets its dot
constexpr float kDotSize = 10;       // CSS pixels across: the dot's size on the screen
constexpr float kDotHeight = 0.12f;  // world units: a flat disc on the road
constexpr float kRingAlpha = 0.75f;  // soft: the ring marks, the body is what is seen
constexpr float kGlowAlpha = 0.22f;  // the disc inside the ring
// The free ring is an ellipse round the body, in body lengths along it and body widths across, that
// just takes the corners: a circle round a long body would reach over the pavements.
constexpr float kRingAlong = 1.22f, kRingAcross = 1.75f;
constexpr float kOutlineRim = 2.2f;  // world units the outline adds across and along the body

}  // namespace

ft::Vec2 CarMarks::bodySize() const {
    const auto* car = object().get<game::carController>();
    return bodySizes[car ? static_cast<int>(car->carClass) : 0];
}

void CarMarks::paint(int carNumber) {
    painted_ = carNumber;
    const ft::Color c = classColors[carNumber];
    if (freeRing) {
        if (auto* m = freeRing->get<ft::MeshRenderer>()) m->materials[0].color = {c.r, c.g, c.b, kRingAlpha};
        if (ft::SceneObject* glow = freeRing->child(0))
            if (auto* m = glow->get<ft::MeshRenderer>()) m->materials[0].color = {c.r, c.g, c.b, kGlowAlpha};
    }
    if (dot)
        if (auto* m = dot->get<ft::MeshRenderer>()) m->materials[0].color = c;
}

float CarMarks::unitsPerCssPixel(const ft::Camera& camera, const ft::Screen& screen) const {
    const float depth = camera.worldToScreenPoint(object().position()).z;
    if (depth <= 0 || screen.height <= 0) return 0;
    const float viewHeight = 2 * depth * std::tan(camera.verticalFov() * ft::kDegToRad * 0.5f);
    return viewHeight / screen.height * std::max(screen.dpiScale, 1e-3f);
}

float CarMarks::screenLength(const ft::Camera& camera, const ft::Screen& screen) const {
    const float perPixel = unitsPerCssPixel(camera, screen);
    return perPixel > 0 ? bodySize().x / perPixel : 0;
}

namespace {
// The car a press at the finger would take, found once a frame for every car's marks: each car
// asking about all the others cost every car's projection squared.
struct FingerCar : ft::SceneSystem {
    long long frame = -1;
    ft::Vec2 pointer;
    ft::Vec3 eye;
    const ft::SceneObject* car = nullptr;
};
}  // namespace

// The car a press at the finger would take: under it, or the nearest within the press radius.
bool CarMarks::underFinger(const ft::Camera& camera, const ft::Screen& screen) const {
    const ft::Input& input = scene().service<ft::Input>();
    if (!input.pointerPresent()) return false;
    auto* found = scene().system<FingerCar>();
    if (!found) found = &scene().addSystem<FingerCar>();
    const ft::Vec2 pointer = input.pointerPosition();
    const ft::Vec3 eye = camera.object().position();
    // Asked again in the same frame, or in a paused one with the finger and the view still.
    if (found->frame == scene().time().frame && found->pointer == pointer && found->eye == eye)
        return found->car == &object();
    found->car = nullptr;
    found->frame = scene().time().frame;
    found->pointer = pointer;
    found->eye = eye;
    auto pans = scene().components<game::PanZoom>();
    const float radius = (pans.empty() ? 0 : pans.front()->carPressRadius) * screen.dpiScale;
    float best = std::numeric_limits<float>::max();
    for (const auto* car : scene().components<game::carController>()) {
        const ft::SceneObject& o = car->object();
        if (!o.activeInHierarchy() || !car->inPlay()) continue;
        const ft::Vec3 s = camera.worldToScreenPoint(o.position() + ft::Vec3{0, 1, 0});
        if (s.z <= 0) continue;
        // A body covers more than the press radius when close: its own half length counts too.
        const auto* marks = o.get<CarMarks>();
        const float reach = radius + (marks ? marks->screenLength(camera, screen) * 0.5f * screen.dpiScale : 0);
        const float d = (ft::Vec2{s.x, s.y} - pointer).length();
        if (d <= reach && d < best) {
            best = d;
            found->car = &o;
        }
    }
    return found->car == &object();
}

void CarMarks::onAfterFrame() {
    const auto* car = object().get<game::carController>();
    const ft::Camera* camera = ft::Camera::main(scene());
    if (!car || !camera) return;
    const ft::Screen& screen = scene().service<ft::Screen>();
    const game::CarPathDraw* path = car->drawPath.get();
    const bool drawable = car->inPlay() && path && path->enabled();
    const bool drawing = path && path->touchStartedOnPlayer;
    const ft::Vec2 body = bodySize();
    if (painted_ != static_cast<int>(car->carClass)) paint(static_cast<int>(car->carClass));
    if (freeRing) {
        freeRing->setActive(drawable && car->carMode != game::carController::CarControlMode::Booked);
        freeRing->setLocalScale({body.y * kRingAcross, 1, body.x * kRingAlong});
    }
    if (outline) {
        outline->setActive(drawing || (drawable && underFinger(*camera, screen)));
        outline->setLocalScale({body.y + kOutlineRim, kDotHeight, body.x + kOutlineRim});
    }
    if (dot) {
        const bool small = screenLength(*camera, screen) < kDotBelow;
        dot->setActive(car->inPlay() && small);
        if (small) {
            // Never narrower than the body.
            const float across = std::max(body.y, kDotSize * unitsPerCssPixel(*camera, screen));
            dot->setLocalScale({across, kDotHeight, across});
        }
    }
}

}  // namespace content
