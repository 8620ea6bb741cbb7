#pragma once
// Bringing a place of the town to the middle of the screen with the camera's glide
// (GameController::CameraMove): the camera looks down at a slant, so it has to stop short of the
// place by as much as it looks ahead.
#include "engine/math/Math.h"

namespace ft {
class Scene;
class SceneObject;
}  // namespace ft

namespace game {

class GameController;

// Glides the main camera until `place` (on the ground) shows at the middle of the screen, or as
// near it as the scene's TownView lets the camera go. Does nothing without a main camera.
void glideCameraTo(GameController& gc, ft::Vec3 place);
// The same, the camera rising or sinking to world height `height` on the way. The rig moves with
// it (the camera keeps its place on the rig), so the zoom's limits on the rig still hold.
void glideCameraTo(GameController& gc, ft::Vec3 place, float height);

// The point of the ground at the middle of the screen, or nothing when the camera looks above the
// horizon.
bool viewCentre(ft::Scene& scene, ft::Vec3& centre);

}  // namespace game
