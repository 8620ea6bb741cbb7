#pragma once
// Bringing a place of the town to the middle of the screen with the camera's glide
// (GameController::CameraMove): the camera looks down at a slant, so it has to stop short of the
// place by as much as it looks ahead.
#include <initializer_list>

#include "engine/math/Math.h"

namespace ft {
class Scene;
class SceneObject;
}  // namespace ft

namespace game {

class GameController;

// Part of the screen, as fractions of its width and height from the bottom-left corner.
struct ScreenBox {
    float minX = 0, minY = 0, maxX = 1, maxY = 1;
};

// Glides the main camera until `place` (on the ground) shows at the middle of the screen, pulled in
// from the town's edge so the view shows no band of ground beyond it, as far as the points `keep`
// stay inside `box` of the screen (`place` itself when none). Does nothing without a main camera.
void glideCameraTo(GameController& gc, ft::Vec3 place, std::initializer_list<ft::Vec3> keep = {}, ScreenBox box = {});

// The point of the ground at the middle of the screen, or nothing when the camera looks above the
// horizon.
bool viewCentre(ft::Scene& scene, ft::Vec3& centre);

// The car in play that roams free (not booked, not resting) nearest to the middle of the
// screen, or nullptr when there is none.
ft::SceneObject* nearestIdleCar(ft::Scene& scene);

}  // namespace game
