#pragma once
// One short line over the town, for a few seconds, when the saved progress could not be used as
// it was saved: restored from the backup, or started afresh.
namespace ft {
class Scene;
class SceneObject;
}  // namespace ft

namespace content {

// Adds the line under `canvas` when the run's save says so; otherwise adds nothing.
void addSaveNotice(ft::Scene& scene, ft::SceneObject& canvas);

}  // namespace content
