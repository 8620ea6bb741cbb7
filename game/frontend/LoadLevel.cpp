/*
 * Runs the loading sequence as a routine: the bar fills over one second, only then does the load
 * of scene 1 begin, and the routine checks once a frame until it is done. Starting the sequence
 * again launches another routine beside any still running.
 */
#include "game/frontend/LoadLevel.h"

#include "engine/scene/SceneManager.h"
#include "engine/services/EventLog.h"
#include "engine/services/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void LoadLevel::onStart() {
    if (auto* a = scene().services().find<ft::Analytics>()) a->initialize();
    scene().startRoutine(*this, StartLoad(1));
}

void LoadLevel::LaodeStartLevel() { scene().startRoutine(*this, StartLoad(1)); }

ft::Routine LoadLevel::StartLoad(int nxtLvl) {
    co_await FadeLoadingScreen(1, 1);
    auto* manager = scene().services().find<ft::SceneManager>();
    // Without a scene manager the sequence ends here, with the bar left full.
    if (!manager) co_return;
    auto op = manager->loadAsync(nxtLvl);
    while (!op->isDone) co_await ft::nextFrame();
    co_await FadeLoadingScreen(0, 1);
}

ft::Routine LoadLevel::FadeLoadingScreen(float targetValue, float duration) {
    // The bar is a timed animation, not the load's own progress.
    const float startValue = 0;
    float elapsed = 0;
    while (elapsed < duration) {
        float v = ft::lerp(startValue, targetValue, elapsed / duration);
        elapsed += scene().deltaTime();
        if (loadText) loadText->text = "Loading " + ft::formatPattern2(v * 100.0f) + "%";
        if (loadingScreen) loadingScreen->fillAmount = v;
        co_await ft::nextFrame();
    }
    // Each value is computed before the time advances, so the loop ends short of the target and
    // this line closes the gap.
    if (loadingScreen) loadingScreen->fillAmount = targetValue;
}

}  // namespace game
