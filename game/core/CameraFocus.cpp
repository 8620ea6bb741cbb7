#include "game/core/CameraFocus.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/view/Camera.h"
#include "game/core/GameController.h"
#include "game/core/TownView.h"

namespace game {

bool viewCentre(ft::Scene& scene, ft::Vec3& centre) {
    ft::Camera* cam = ft::Camera::main(scene);
    if (!cam) return false;
    ft::Vec3 from = cam->object().position(), dir = cam->object().rotation().forward();
    if (dir.y > -1e-3f) return false;
    // From height 10 with dir.y = -0.5 the ray runs 20 units to reach y = 0; the check above keeps
    // the divisor away from zero.
    centre = from + dir * (-from.y / dir.y);
    return true;
}

void glideCameraTo(GameController& gc, ft::Vec3 place) {
    ft::Camera* cam = ft::Camera::main(gc.scene());
    ft::Vec3 centre;
    if (!cam || !viewCentre(gc.scene(), centre)) return;
    ft::Vec3 eye = cam->object().position();
    ft::Vec3 ahead = centre - eye;
    ft::Vec3 to{place.x - ahead.x, eye.y, place.z - ahead.z};
    // A place at the town's edge is brought as near the middle as the town around it allows.
    if (TownView* view = townViewOf(gc.scene())) to = view->kept(to);
    gc.CameraMove(to);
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
    if (TownView* view = townViewOf(gc.scene())) to = view->kept(to);
    gc.scene().tweens().stopAll(eye);
    gc.scene().tweens().move(*rig, rig->position() + (to - from), 0.6f).ease(ft::Ease::Linear);
}

}  // namespace game
