#pragma once
// One run of the game: the app-wide services (random source, save, event log, input, screen),
// the scenes by build index, and the frame function every loop calls (headless, window, web).
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

#include "app/Options.h"
#include "engine/life/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/DataDir.h"
#include "engine/services/DataDirLock.h"
#include "engine/services/Report.h"

namespace game {
class GameController;
}

namespace app {

constexpr int kLoadingScene = 0;
constexpr int kGameScene = 1;

// The save, its backup and temporary files, the events log and the lock of `dataDir` (none when
// it is empty): files nothing but the game itself may write.
bool isGameFileIn(const std::filesystem::path& dataDir, const std::filesystem::path& file);

class Runtime {
public:
    // Opens the save and the events log in the data directory. Problems with them are told to
    // `report` in one line each; the run then keeps its progress in memory. While another game
    // holds the data directory this one reads the save, plays, and writes nothing there. A demo
    // (--autoplay) without --data-dir plays in a fresh temporary folder, said in one line.
    Runtime(const Options& options, ft::Reporter report);
    ~Runtime();

    ft::Services& services() { return services_; }
    ft::SceneManager& scenes() { return *scenes_; }
    ft::Scene* scene() const { return scenes_->active(); }
    bool inGame() const { return scenes_->activeIndex() == kGameScene; }
    long long frames() const { return frames_; }
    // The active scene's game controller (it may not have started yet), or null where the scene
    // has none: what the harness and the page's hook read the game through. It is looked up once
    // a scene, in that scene's own list, and kept as a Ref that reads empty once the scene goes.
    game::GameController* controller() const;
    // The save, its backup and temporary files, the events log and the lock: files nothing but
    // the game itself may write (a state dump or a recorded script must not replace them).
    bool isGameFile(const std::filesystem::path& file) const;

    void start();  // the loading screen
    // One frame of dt seconds (> 0): this frame's input snapshot, then the active scene.
    void frame(float dt);
    // Leaves the game: the scene is torn down, which saves the money.
    void quit();

private:
    std::optional<ft::ScratchFolder> demoDir_;  // first: it goes last, after the save kept in it
    ft::Services services_;
    std::filesystem::path dataDir_;  // empty when the run keeps everything in memory
    ft::DataDirLock lock_;
    std::unique_ptr<ft::SceneManager> scenes_;
    long long frames_ = 0;
    mutable ft::Ref<game::GameController> controller_;  // the last scene's, found by controller()
    bool clockFollowsFrames_ = false;                   // --clock: the wall clock moves on with the frames
};

}  // namespace app
