#include "game/core/CameraFocus.h"

#include <algorithm>
#include <limits>

#include "engine/scene/Scene.h"
#include "engine/view/Camera.h"
#include "game/core/GameController.h"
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

void glideCameraTo(GameController& gc, ft::Vec3 place) {
    ft::Camera* cam = ft::Camera::main(gc.scene());
    ft::Vec3 centre;
    if (!cam || !viewCentre(gc.scene(), centre)) return;
    ft::Vec3 ahead = centre - cam->object().position();
    gc.CameraMove({place.x - ahead.x, 0, place.z - ahead.z});
}

void glideCameraTo(GameController& gc, ft::Vec3 place, float height) {
    ft::Camera* cam = ft::Camera::main(gc.scene());
    ft::Vec3 centre;
    if (!cam || !viewCentre(gc.scene(), centre)) return;
    ft::SceneObject& eye = cam->object();
    ft::SceneObject* rig = &eye;
    while (rig->parent()) rig = rig->parent();
    ft::Vec3 from = eye.position();
    // The camera looks down at a fixed slant: at another height it stands off the place in proportion.
    ft::Vec3 ahead = (centre - from) * (height / std::max(from.y, 1e-3f));
    ft::Vec3 to{place.x - ahead.x, height, place.z - ahead.z};
    gc.scene().tweens().stopAll(eye);
    gc.scene().tweens().move(*rig, rig->position() + (to - from), 0.6f).ease(ft::Ease::Linear);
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
