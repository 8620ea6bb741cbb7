#pragma once
// Scenes by build index and the active scene. A background load requested in one frame is
// served after a later frame: the new scene is built, replaces the active one, and the load
// reports done. The manager is an app-wide service, so components reach it through Services.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Scene.h"

namespace ft {

using SceneBuilder = std::function<void(Scene&)>;

struct LoadOperation {
    int buildIndex = 0;
    bool isDone = false;
};

class SceneManager {
public:
    explicit SceneManager(Services& services) : services_(services) {}
    ~SceneManager();

    void registerScene(int buildIndex, std::string name, SceneBuilder builder);
    // Replaces the active scene at once (the first scene of a run).
    Scene& load(int buildIndex);
    // Starts a background load; the operation is done on a later frame, never this one.
    std::shared_ptr<LoadOperation> loadAsync(int buildIndex);

    Scene* active() const { return active_.get(); }
    int activeIndex() const { return activeIndex_; }
    // Steps the active scene one frame of dt seconds (> 0), then serves loads due.
    void frame(float dt);
    // Tears the active scene down, as when the game quits.
    void unloadActive();

private:
    struct Entry {
        std::string name;
        SceneBuilder build;
    };
    struct Request {
        std::shared_ptr<LoadOperation> op;
        long long requestedFrame;
    };
    Services& services_;
    std::map<int, Entry> scenes_;
    std::unique_ptr<Scene> active_;
    int activeIndex_ = -1;
    long long frames_ = 0;
    std::vector<Request> requests_;
};

}  // namespace ft
