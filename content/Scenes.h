#pragma once
// The game's scenes by build index: 0 the loading screen, 1 the town.
namespace ft {
class SceneManager;
class Scene;
}  // namespace ft

namespace content {

void registerScenes(ft::SceneManager& manager);
void buildLoadingScene(ft::Scene& scene);
void buildGameScene(ft::Scene& scene);

}  // namespace content
