/*
 * Gives the scene manager two builder functions, each under an index and a name.
 */
#include "content/Scenes.h"

#include "engine/scene/SceneManager.h"

namespace content {

void registerScenes(ft::SceneManager& manager) {
    manager.registerScene(0, "Loading", buildLoadingScene);
    manager.registerScene(1, "Town", buildGameScene);
}

}  // namespace content
