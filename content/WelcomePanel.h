#pragma once
// Where the run has a wall clock: the "Welcome back" panel that shows what the fleet earned
// while the player was away, and the "while away" line under the income read-out.
namespace ft {
class Scene;
class SceneObject;
}  // namespace ft

namespace content {

// Adds both under `canvas` (the read-out's line under its label "Income"); adds nothing to a
// run without a wall clock, which earns nothing while away.
void addWelcomeBack(ft::Scene& scene, ft::SceneObject& canvas);

}  // namespace content
