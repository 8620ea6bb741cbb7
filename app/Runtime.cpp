#include "app/Runtime.h"

#include "content/Scenes.h"
#include "engine/input/Input.h"
#include "engine/services/DataDir.h"
#include "engine/services/Install.h"
#include "engine/time/Random.h"
#include "engine/view/Screen.h"

namespace app {

Runtime::Runtime(const Options& options, ft::Reporter report) {
    services_.emplace<ft::Random>(options.seed);
    auto& screen = services_.get<ft::Screen>();
    screen.width = static_cast<float>(options.width);
    screen.height = static_cast<float>(options.height);
    services_.get<ft::Input>();

    std::optional<std::filesystem::path> override;
    if (options.dataDir) override = *options.dataDir;
    ft::DataDirResult dir = ft::resolveDataDir(override);
    if (dir.ok()) {
        ft::installPlatformServices(services_, ft::Preferences::open(ft::preferencesPath(dir.path), report),
                                    ft::EventLog::open(ft::eventLogPath(dir.path), report));
    } else {
        report("faretown: " + dir.error + "; progress is kept in memory only for this run");
        ft::installPlatformServices(services_, ft::Preferences::inMemory(), ft::EventLog::inMemory());
    }
    scenes_ = std::make_unique<ft::SceneManager>(services_);
    services_.add(std::shared_ptr<ft::SceneManager>(scenes_.get(), [](ft::SceneManager*) {}));
    content::registerScenes(*scenes_);
}

Runtime::~Runtime() { quit(); }

void Runtime::start() { scenes_->load(kLoadingScene); }

void Runtime::frame(float dt) {
    ++frames_;
    services_.get<ft::Input>().beginFrame();
    scenes_->frame(dt);
}

void Runtime::quit() {
    if (scenes_) scenes_->unloadActive();
}

}  // namespace app
