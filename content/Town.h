#pragma once
// Builds the town of a plan into a scene: ground, roads, pavements and buildings with their
// colliders, the drivable surface, and the points, drop locations, waiting spots and walking
// routes the game controller lists.
#include "content/TownPlan.h"

namespace ft {
class Scene;
class SceneObject;
}  // namespace ft

namespace game {
class GameController;
}

namespace content {

struct TownObjects {
    ft::SceneObject* root = nullptr;
};

TownObjects buildTown(ft::Scene& scene, const TownPlan& plan, game::GameController& controller);

}  // namespace content
