#include "engine/scene/SceneManager.h"

namespace ft {

SceneManager::~SceneManager() { unloadActive(); }

void SceneManager::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
    scenes_[buildIndex] = {std::move(name), std::move(builder)};
}

Scene& SceneManager::load(int buildIndex) {
    const Entry& e = scenes_.at(buildIndex);
    unloadActive();
    active_ = std::make_unique<Scene>(services_, e.name);
    activeIndex_ = buildIndex;
    active_->populate(e.build);
    return *active_;
}

std::shared_ptr<LoadOperation> SceneManager::loadAsync(int buildIndex) {
    auto op = std::make_shared<LoadOperation>();
    op->buildIndex = buildIndex;
    if (!scenes_.count(buildIndex)) return op;  // never completes, like a load of a missing scene
    requests_.push_back({op, frames_});
    return op;
}

void SceneManager::frame(float dt) {
    ++frames_;
    if (active_) active_->step(dt);
    // Serve requests made before this frame; those made during it wait for the next one.
    std::vector<Request> due;
    std::erase_if(requests_, [&](Request& r) {
        if (r.requestedFrame >= frames_) return false;
        due.push_back(r);
        return true;
    });
    for (auto& r : due) {
        load(r.op->buildIndex);
        r.op->isDone = true;
    }
}

void SceneManager::unloadActive() {
    if (!active_) return;
    active_->unload();
    active_.reset();
    activeIndex_ = -1;
}

}  // namespace ft
