#include "game/core/CameraFocus.h"

#include <algorithm>
#include <limits>

#include "engine/scene/Scene.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "game/core/GameController.h"
#include "game/input/PanZoom.h"
#include "game/vehicles/carController.h"

namespace game {

bool viewCentre(ft::Scene& scene, ft::Vec3& centre) {
    ft::Camera* cam = ft::Camera::main(scene);
    if (!cam) return false;
    ft::Vec3 from = cam->object().position(), dir = cam->object().rotation().forward();
    if (dir.y > -1e-3f) return false;
    centre = from + dir * (-from.y / dir.y);
    return true;
}

namespace {

// Where the ground seen at the middle of the screen has to be so that the view's ground stays over
// [areaMin, areaMax]. Where the view is deeper than the town (the far edge of a slanted portrait
// view), each side is held only as far as the town's middle.
ft::Vec3 keptOverTown(const ft::Camera& cam, const PanZoom& pan, ft::Vec3 centre, ft::Vec3 place) {
    const ft::Screen& s = cam.scene().service<ft::Screen>();
    float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // The view's ground, as offsets from its middle (they move with the camera, which only slides).
    ft::Vec3 lo{}, hi{};
    for (ft::Vec2 edge : {ft::Vec2{w * 0.5f, 0}, ft::Vec2{w * 0.5f, h}, ft::Vec2{0, h * 0.5f}, ft::Vec2{w, h * 0.5f}}) {
        ft::Ray ray = cam.screenPointToRay(edge);
        if (ray.direction.y > -1e-3f) continue;  // above the horizon: no edge to hold on that side
        ft::Vec3 d = ray.point(-ray.origin.y / ray.direction.y) - centre;
        lo = {std::min(lo.x, d.x), 0, std::min(lo.z, d.z)};
        hi = {std::max(hi.x, d.x), 0, std::max(hi.z, d.z)};
    }
    auto axis = [](float v, float areaMin, float areaMax, float lo, float hi) {
        float mid = (areaMin + areaMax) * 0.5f;
        return std::clamp(v, std::min(areaMin - lo, mid), std::max(areaMax - hi, mid));
    };
    return {axis(place.x, pan.areaMin.x, pan.areaMax.x, lo.x, hi.x), place.y,
            axis(place.z, pan.areaMin.z, pan.areaMax.z, lo.z, hi.z)};
}

bool allInside(const ft::Camera& cam, std::initializer_list<ft::Vec3> points, ScreenBox box, ft::Vec3 shift) {
    const ft::Screen& s = cam.scene().service<ft::Screen>();
    for (ft::Vec3 p : points) {
        ft::Vec3 q = cam.worldToScreenPoint(p - shift);  // the camera moved by `shift` sees p there
        if (q.z <= 0 || q.x < box.minX * s.width || q.x > box.maxX * s.width || q.y < box.minY * s.height ||
            q.y > box.maxY * s.height)
            return false;
    }
    return true;
}

}  // namespace

void glideCameraTo(GameController& gc, ft::Vec3 place, std::initializer_list<ft::Vec3> keep, ScreenBox box) {
    ft::Camera* cam = ft::Camera::main(gc.scene());
    ft::Vec3 centre;
    if (!cam || !viewCentre(gc.scene(), centre)) return;
    ft::Vec3 target = place;
    auto pans = gc.scene().components<PanZoom>();
    if (!pans.empty() && pans.front()->keepOverArea) {
        ft::Vec3 kept = keptOverTown(*cam, *pans.front(), centre, place);
        std::initializer_list<ft::Vec3> seen = keep.size() ? keep : std::initializer_list<ft::Vec3>{place};
        // As far towards the kept view as the points stay in sight: a view that loses them is
        // framed again and again.
        float t = allInside(*cam, seen, box, kept - centre) ? 1.0f : 0.0f;
        for (float step = 0.5f; t < 1.0f && step > 1.0f / 64; step *= 0.5f)
            if (allInside(*cam, seen, box, place + (kept - place) * (t + step) - centre)) t += step;
        target = place + (kept - place) * t;
    }
    ft::Vec3 ahead = centre - cam->object().position();
    gc.CameraMove({target.x - ahead.x, 0, target.z - ahead.z});
}

ft::SceneObject* nearestIdleCar(ft::Scene& scene) {
    ft::Vec3 centre;
    if (!viewCentre(scene, centre)) return nullptr;
    ft::SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (carController* car : scene.components<carController>()) {
        ft::SceneObject& o = car->object();
        ft::SceneObject* body = o.child(0);
        bool inPlay = car->started() && body && body->activeSelf();
        if (!inPlay || car->carMode != carController::CarControlMode::IDL) continue;
        ft::Vec3 d = o.position() - centre;
        float distance = d.x * d.x + d.z * d.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &o;
        }
    }
    return best;
}

}  // namespace game
