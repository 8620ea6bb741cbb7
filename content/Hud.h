#pragma once
// The heads-up display of the town: money counter and income, the four shop buttons, the tap
// hint, the repair panel, the leaderboard and, behind them all, the play area's input catcher.
namespace ft {
class Scene;
class SceneObject;
}  // namespace ft

namespace game {
class GameController;
}

namespace content {

struct HudObjects {
    ft::SceneObject* canvas = nullptr;
    ft::SceneObject* panel = nullptr;
    ft::SceneObject* money = nullptr;  // the money counter's label
};

HudObjects buildHud(ft::Scene& scene, game::GameController& controller);

}  // namespace content
