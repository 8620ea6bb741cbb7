#pragma once
// The scene owns every object and component and runs the frame, in this order:
//   1. systems' beginFrame (input snapshot)
//   2. fixed steps of scaled time (physics: triggers and collisions)
//   3. components created since the last frame start
//   4. frame handlers
//   5. routines resume, named timers fire, tweens advance
//   6. after-frame handlers
//   7. deferred destroys
// Lists are walked by index and new entries wait for the next pass, so handlers may create and
// destroy objects freely.
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Services.h"
#include "engine/time/Random.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/scene/Timers.h"
#include "engine/scene/Tweens.h"

namespace ft {

// The live components of one type (and of types derived from it), in the order they were
// attached. A view into a list the scene keeps up to date: it allocates nothing, and reads the
// scene as it is while it is walked: components destroyed meanwhile are passed over, those added
// meanwhile come in a later walk.
template <class T>
class ComponentView {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T**;
        using reference = T*;
        iterator() = default;
        iterator(const std::vector<Component*>* items, size_t i) : items_(items), i_(i) { skip(); }
        T* operator*() const { return static_cast<T*>((*items_)[i_]); }
        iterator& operator++() {
            ++i_;
            skip();
            return *this;
        }
        bool operator==(const iterator& o) const { return at() == o.at(); }

    private:
        size_t at() const { return i_ < items_->size() ? i_ : items_->size(); }
        void skip() {
            while (i_ < items_->size() && !(*items_)[i_]->lifeToken()->alive) ++i_;
        }
        const std::vector<Component*>* items_ = nullptr;
        size_t i_ = 0;
    };

    ComponentView(const std::vector<Component*>& items, const size_t& dead) : items_(&items), dead_(&dead) {}
    iterator begin() const { return {items_, 0}; }
    iterator end() const { return {items_, items_->size()}; }
    size_t size() const { return items_->size() - *dead_; }
    bool empty() const { return size() == 0; }
    T* front() const { return *begin(); }
    // A copy, for a caller that keeps the list past changes to the scene.
    operator std::vector<T*>() const { return {begin(), end()}; }

private:
    const std::vector<Component*>* items_;
    const size_t* dead_;
};

// A per-scene subsystem (physics, navigation, input routing) stepped by the scene.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void beginFrame(Scene&) {}
    virtual void fixedStep(Scene&, float /*fixedDt*/) {}
    virtual void endFrame(Scene&) {}
};

// A named factory that builds a fresh object tree; spawn() places it and creates its components.
struct Prefab {
    std::string name;
    std::function<SceneObject&(Scene&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class Scene {
public:
    explicit Scene(Services& services, std::string name = "scene");
    Scene(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    Services& services() { return services_; }
    template <class T>
    T& service() {
        return services_.get<T>();
    }
    Random& random() { return services_.get<Random>(); }
    TimeScale& timeScale() { return services_.get<TimeScale>(); }

    // Systems, one per type.
    template <class T, class... Args>
    T& addSystem(Args&&... args);
    template <class T>
    T* system() const;

    // Objects. create() makes an empty active object; components added to it outside a spawn
    // are created at once.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // Builds the prefab, places its root at position/rotation, then creates its components.
    SceneObject& spawn(const Prefab& prefab, Vec3 position, Quat rotation = Quat::identity());
    // Runs `build` as one spawn: components added inside are created together at the end.
    SceneObject& build(const std::function<SceneObject&(Scene&)>& build);
    // Fills the scene the same way: every component is created once the whole scene is wired.
    void populate(const std::function<void(Scene&)>& fill);

    // Destroy at the end of this frame, after `delay` seconds, or now. References read empty
    // from the moment the object is destroyed; memory is reclaimed at the end of the frame.
    void destroy(SceneObject& obj);
    void destroy(SceneObject& obj, float delay);
    void destroyNow(SceneObject& obj);

    const SceneObject::List& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    // Objects made since the scene began, destroyed ones included: a frame that leaves it as it
    // was made no object.
    uint64_t objectsMade() const { return objectsMade_; }
    // Live objects by name, depth-first from the roots: a parent comes before its children.
    SceneObject* find(std::string_view name) const;
    std::vector<SceneObject*> findAll(std::string_view name) const;
    // Every live component that is a T, oldest first. The first call for a type gathers them;
    // after that the scene keeps the list as components come and go.
    template <class T>
    ComponentView<T> components() const;

    // One frame of `dt` seconds of real time (> 0); game time is dt times the global time scale.
    void step(float dt);
    // A paused scene stands still: its frames run only the systems' beginFrame (input reaches
    // the widgets, so a button can resume) and endFrame (the mixer falls silent), and the
    // destroys asked for there; no game time passes, nothing starts, no handler, physics step,
    // timer, routine or tween runs.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    const FrameTime& time() const { return time_; }
    // Goes up whenever an object changes parent, so systems can keep what they derive from
    // the hierarchy until then.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Goes up whenever an object or component comes or goes, changes parent, or is switched on
    // or off: what is derived from the live tree (the widgets' hit-test order) holds until then.
    uint64_t structureVersion() const { return structureVersion_; }
    float deltaTime() const { return time_.deltaTime; }
    float fixedDeltaTime() const { return fixedDt_; }
    void setFixedDeltaTime(float dt) { fixedDt_ = dt; }

    Timers& timers() { return timers_; }
    Tweens& tweens() { return tweens_; }
    Routines& routines() { return routines_; }

    // Called by components and objects.
    void componentAttached(Component& c);
    void componentEnabledChanged(Component& c, bool on);
    void objectActiveChanged(SceneObject& o);
    void destroyComponentsOf(SceneObject& o);
    RoutineId startRoutine(Component& owner, Routine r);
    // Tears every object down (onDisable, onDestroy), as when the scene is unloaded.
    void unload();

private:
    friend class SceneObject;
    struct Entry {
        Component* c;
        void (*fn)(Component&);
    };
    size_t beginBuild();
    void endBuild(size_t first);
    void createComponent(Component& c);
    void finishSpawn(SceneObject& root);
    void queueStart(Component& c);
    void runStarts();
    void finishFrame();  // the deferred destroys
    void runList(std::vector<Entry>& list);
    void dropEntry(std::vector<Entry>& list, uint32_t& slot, size_t& holes);
    void compact(std::vector<Entry>& list, uint32_t Component::*slot, size_t& holes);
    void reclaim();
    void kill(SceneObject& o);
    // Lists of the components of one queried type, by the type's slot (Services.h).
    struct TypeList {
        bool (*is)(const Component&) = nullptr;
        std::vector<Component*> items;  // attachment order; destroyed ones stay until reclaim
        size_t dead = 0;
    };
    void listComponent(Component& c);
    void unlistComponent(Component& c);
    TypeList& gatherTypeList(size_t slot, bool (*is)(const Component&)) const;
    void pruneTypeLists();

    Services& services_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    SceneObject::List roots_;
    std::vector<Component*> startQueue_, startRun_;
    std::vector<Entry> frameList_, afterFrameList_;
    size_t frameHoles_ = 0, afterFrameHoles_ = 0;  // entries of dead components, emptied in place
    std::vector<SceneObject*> destroyQueue_;
    std::vector<size_t> killed_;  // slots of objects destroyed since the last reclaim
    SceneObject::List killStack_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemBySlot_;                    // by type slot (Services.h)
    mutable std::vector<std::unique_ptr<TypeList>> typeLists_;  // by type slot; null until asked for
    mutable std::vector<TypeList*> typeListsInUse_;
    uint64_t hierarchyVersion_ = 0;
    uint64_t structureVersion_ = 0;
    uint64_t objectsMade_ = 0;
    int spawnDepth_ = 0;
    bool unloading_ = false;
    bool paused_ = false;
    FrameTime time_;
    float fixedDt_ = 0.02f;
    float fixedAccumulator_ = 0;
    Timers timers_;
    Tweens tweens_;
    Routines routines_;
};

template <class T, class... Args>
T& Scene::addSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    size_t slot = typeSlot<T>();
    if (slot >= systemBySlot_.size()) systemBySlot_.resize(slot + 1, nullptr);
    systemBySlot_[slot] = s.get();
    systems_.push_back(std::move(s));
    return ref;
}

template <class T>
T* Scene::system() const {
    size_t slot = typeSlot<T>();
    return slot < systemBySlot_.size() ? static_cast<T*>(systemBySlot_[slot]) : nullptr;
}

template <class T>
ComponentView<T> Scene::components() const {
    size_t slot = typeSlot<T>();
    const TypeList* list = slot < typeLists_.size() ? typeLists_[slot].get() : nullptr;
    if (!list) list = &gatherTypeList(slot, &isA<T>);
    return ComponentView<T>(list->items, list->dead);
}

}  // namespace ft
