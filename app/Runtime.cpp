#include "app/Runtime.h"

#include "content/Scenes.h"
#include "content/Sounds.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/services/DataDir.h"
#include "engine/services/Install.h"
#include "engine/services/WallClock.h"
#include "engine/time/Random.h"
#include "engine/view/Screen.h"
#include "game/core/GameController.h"

namespace app {

namespace {

// A recording renders the mix into memory; a window or a page plays it; headless runs are silent.
// A device that does not open leaves the game silent, said in one line.
std::unique_ptr<ft::AudioDevice> openAudioDevice(const Options& options, const ft::Reporter& report) {
    if (!options.recordAudio && options.headless) return std::make_unique<ft::SilentDevice>();
    std::string error;
    auto device = options.recordAudio ? ft::openLoopbackDevice(error) : ft::openOpenAlDevice(error);
    if (device) return device;
    report("faretown: " + error + "; the game plays without sound");
    return std::make_unique<ft::SilentDevice>();
}

}  // namespace

Runtime::Runtime(const Options& options, ft::Reporter report) {
    services_.emplace<ft::Random>(options.seed);
    // A given clock moves on with the frames, so a run with one is as repeatable as without.
    if (options.clock) services_.emplace<ft::WallClock>(*options.clock);
    clockFollowsFrames_ = options.clock.has_value();
    auto& screen = services_.get<ft::Screen>();
    screen.width = static_cast<float>(options.width);
    screen.height = static_cast<float>(options.height);
    services_.get<ft::Input>();
    content::addSounds(services_.emplace<ft::Audio>(openAudioDevice(options, report)));

    std::optional<std::filesystem::path> override;
    std::string demoError;
    if (options.dataDir) {
        override = *options.dataDir;
    } else if (options.autoplay) {
        // The demo never plays into the player's save: it gets a folder of its own, gone when it ends.
        demoDir_ = ft::ScratchFolder::create("faretown-demo-", demoError);
        if (demoDir_) {
            override = demoDir_->path();
            report("faretown: the demo plays in a fresh data folder, " + demoDir_->path().string() +
                   ", removed when it ends; your save is not touched");
        }
    }
    ft::DataDirResult dir =
        options.autoplay && !override ? ft::DataDirResult{{}, demoError} : ft::resolveDataDir(override);
    if (dir.ok()) {
        dataDir_ = dir.path;
        lock_ = ft::DataDirLock::acquire(dir.path);
        const auto lockState = lock_.state();
        if (lockState == ft::DataDirLock::State::Taken || lockState == ft::DataDirLock::State::NotAFile) {
            if (lockState == ft::DataDirLock::State::Taken)
                report("faretown: another Fare Town is running on " + dir.path.string() +
                       "; this one plays without saving");
            else
                report("faretown: the lock " + ft::lockPath(dir.path).string() +
                       " is not a regular file, so another game on the same files cannot be ruled out; this one "
                       "plays without saving");
            ft::installPlatformServices(
                services_, ft::Preferences::open(ft::preferencesPath(dir.path), report, ft::SaveAccess::ReadOnly),
                ft::EventLog::inMemory());
        } else {
            ft::installPlatformServices(services_, ft::Preferences::open(ft::preferencesPath(dir.path), report),
                                        ft::EventLog::open(ft::eventLogPath(dir.path), report));
        }
    } else {
        report("faretown: " + dir.error + "; progress is kept in memory only for this run" +
               (options.autoplay ? " (your save is not touched)" : ""));
        ft::installPlatformServices(services_, ft::Preferences::inMemory(), ft::EventLog::inMemory());
    }
    scenes_ = std::make_unique<ft::SceneManager>(services_);
    services_.add(std::shared_ptr<ft::SceneManager>(scenes_.get(), [](ft::SceneManager*) {}));
    content::registerScenes(*scenes_);
}

Runtime::~Runtime() { quit(); }

bool isGameFileIn(const std::filesystem::path& dataDir, const std::filesystem::path& file) {
    if (dataDir.empty()) return false;
    namespace fs = std::filesystem;
    // The same folder however it is named (links, ".."), and the name as given: a write
    // replaces that name in that folder.
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (ec || !absolute.has_filename() || !fs::equivalent(absolute.parent_path(), dataDir, ec)) return false;
    // prefs.txt and every file named after it: .bak, .tmp, .bak.tmp, the .damaged-N copies.
    const std::string name = absolute.filename().string();
    const std::string prefs = ft::preferencesPath(dataDir).filename().string();
    if (name == prefs || name.starts_with(prefs + ".")) return true;
    return name == ft::eventLogPath(dataDir).filename() || name == ft::lockPath(dataDir).filename();
}

bool Runtime::isGameFile(const std::filesystem::path& file) const { return isGameFileIn(dataDir_, file); }

game::GameController* Runtime::controller() const {
    ft::Scene* active = scene();
    if (!active) return nullptr;
    if (controller_ && &controller_->scene() == active) return controller_.get();
    controller_ = {};
    // The first the scene made: the one that registered itself as the scene's controller.
    for (game::GameController* gc : active->components<game::GameController>()) {
        controller_ = ft::Ref<game::GameController>(gc);
        break;
    }
    return controller_.get();
}

void Runtime::start() { scenes_->load(kLoadingScene); }

void Runtime::frame(float dt) {
    ++frames_;
    services_.get<ft::Input>().beginFrame();
    if (clockFollowsFrames_) services_.find<ft::WallClock>()->advance(dt);
    scenes_->frame(dt);
    services_.get<ft::Audio>().device().advance(dt);
}

void Runtime::quit() {
    if (scenes_) scenes_->unloadActive();
}

}  // namespace app
