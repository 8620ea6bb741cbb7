#pragma once
// The goal in view: a strip under the money with the goal's text and count, a progress bar and
// the reward.
namespace ft {
class Scene;
class SceneObject;
}  // namespace ft

namespace content {

// Adds the strip under the HUD's money panel, with the chain that fills it.
void addGoalStrip(ft::Scene& scene);

}  // namespace content
