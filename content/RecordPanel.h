#pragma once
// The town's record: the keeper that counts it and the panel the pause menu opens, with its
// lines and its chart of the last hour.
namespace ft {
class Scene;
class SceneObject;
}  // namespace ft

namespace content {

struct HudParts;

// Adds the keeper (on `canvas`) and the panel (inactive), opened by `openButton` of the pause menu's
// card: the panel takes the card's place over the menu's backdrop until its Back button brings the
// card back. The layout fits the panel to the screen.
void addRecordPanel(ft::Scene& scene, ft::SceneObject& canvas, ft::SceneObject& openButton, HudParts& parts);

}  // namespace content
