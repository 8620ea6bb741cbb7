#pragma once
// Components: behaviour attached to a scene object.
//
// Lifecycle hooks are found by name at compile time, so only components that have a frame
// handler sit in the frame list. Declare them public, with no arguments unless shown:
//   onCreate()      once, when the object is first active (inside spawn, after the prefab is built)
//   onEnable()      each time the component becomes enabled on an active object
//   onStart()       once, before the component's first frame
//   onFrame()       every frame while enabled on an active object
//   onAfterFrame()  every frame, after all frame handlers, routines, timers and tweens
//   onDisable()     each time it stops being enabled-and-active (also before destroy)
//   onDestroy()     once, when the object is destroyed
//   onTriggerEnter/Stay/Exit(Collider& other)    physics, on the object that owns the collider or body
//   onCollisionBegin(const Collision& c)
//   onPointerClick/Down/Up/Enter/Exit(const PointerEvent& e)   widgets
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/life/Pool.h"
#include "engine/life/Ref.h"

namespace ft {

class SceneObject;
class Scene;
class Collider;
struct Collision;
struct PointerEvent;
class Component;

struct Hooks {
    void (*create)(Component&) = nullptr;
    void (*enable)(Component&) = nullptr;
    void (*start)(Component&) = nullptr;
    void (*frame)(Component&) = nullptr;
    void (*afterFrame)(Component&) = nullptr;
    void (*disable)(Component&) = nullptr;
    void (*destroy)(Component&) = nullptr;
    void (*triggerEnter)(Component&, Collider&) = nullptr;
    void (*triggerStay)(Component&, Collider&) = nullptr;
    void (*triggerExit)(Component&, Collider&) = nullptr;
    void (*collisionBegin)(Component&, const Collision&) = nullptr;
    void (*pointerClick)(Component&, const PointerEvent&) = nullptr;
    void (*pointerDown)(Component&, const PointerEvent&) = nullptr;
    void (*pointerUp)(Component&, const PointerEvent&) = nullptr;
    void (*pointerEnter)(Component&, const PointerEvent&) = nullptr;
    void (*pointerExit)(Component&, const PointerEvent&) = nullptr;
};

template <class T>
const Hooks* hooksOf() {
    static const Hooks hooks = [] {
        Hooks h;
#define FT_HOOK0(field, fn) \
    if constexpr (requires(T & t) { t.fn(); }) h.field = [](Component& c) { static_cast<T&>(c).fn(); };
#define FT_HOOK1(field, fn, Arg) \
    if constexpr (requires(T & t, Arg a) { t.fn(a); }) h.field = [](Component& c, Arg a) { static_cast<T&>(c).fn(a); };
        FT_HOOK0(create, onCreate)
        FT_HOOK0(enable, onEnable)
        FT_HOOK0(start, onStart)
        FT_HOOK0(frame, onFrame)
        FT_HOOK0(afterFrame, onAfterFrame)
        FT_HOOK0(disable, onDisable)
        FT_HOOK0(destroy, onDestroy)
        FT_HOOK1(triggerEnter, onTriggerEnter, Collider&)
        FT_HOOK1(triggerStay, onTriggerStay, Collider&)
        FT_HOOK1(triggerExit, onTriggerExit, Collider&)
        FT_HOOK1(collisionBegin, onCollisionBegin, const Collision&)
        FT_HOOK1(pointerClick, onPointerClick, const PointerEvent&)
        FT_HOOK1(pointerDown, onPointerDown, const PointerEvent&)
        FT_HOOK1(pointerUp, onPointerUp, const PointerEvent&)
        FT_HOOK1(pointerEnter, onPointerEnter, const PointerEvent&)
        FT_HOOK1(pointerExit, onPointerExit, const PointerEvent&)
#undef FT_HOOK0
#undef FT_HOOK1
        return h;
    }();
    return &hooks;
}

// A small number per concrete component type, handed out on first use: lookups by type compare
// numbers instead of casting.
inline uint32_t nextComponentTypeId() {
    static uint32_t next = 0;
    return next++;
}
template <class T>
uint32_t componentTypeId() {
    static const uint32_t id = nextComponentTypeId();
    return id;
}

class Component {
public:
    static void* operator new(std::size_t size) { return poolAllocate(size); }
    static void operator delete(void* p, std::size_t size) { poolFree(p, size); }

    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    Scene& scene() const { return *scene_; }
    Life* lifeToken() const { return life_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on an object active in the hierarchy, and created.
    bool isActiveAndEnabled() const { return created_ && enabled_ && !dead_ && objectActive_; }
    bool started() const { return started_; }
    uint32_t typeId() const { return typeId_; }  // of its concrete type
    uint64_t serial() const { return serial_; }  // order of attachment across the process

    // Whether onTriggerStay reaches it (on by default). A component that acts on stays only now
    // and then turns them off between times: the physics then skips objects nobody listens on.
    bool hearsTriggerStays() const { return hearsStays_; }
    void setHearsTriggerStays(bool on);

    // Named timers: run one of this component's own operations once after `delay` seconds of
    // scaled time. Cancelling a name drops every pending run of it.
    template <class T>
    void invoke(void (T::*fn)(), const char* name, float delay);
    void cancelInvoke(const char* name);
    bool isInvoking(const char* name) const;
    // Seconds of scaled time until the named timer's next run; negative when none is pending.
    double invokeTimeLeft(const char* name) const;
    // The scene time of the named timer's next run; negative when none is pending. Asking looks
    // through every pending timer of the scene, so a reader each frame keeps the answer until
    // timerChanges() moves or the time it gave has come.
    double invokeDue(const char* name) const;
    // How many times this component set or cancelled a timer.
    uint32_t timerChanges() const { return timerChanges_; }

private:
    friend class Scene;
    friend class SceneObject;
    friend class Timers;
    using Method = void (Component::*)();
    void invokeMethod(Method fn, const char* name, float delay);
    uint32_t timerEpoch(uint32_t nameId) const;
    uint32_t bumpTimerEpoch(uint32_t nameId);

    SceneObject* object_ = nullptr;
    uint32_t typeId_ = 0;
    uint64_t serial_ = 0;
    // Copies of the object's scene, life token and active-in-hierarchy flag, kept here so the
    // frame lists and timers need not touch the object.
    Scene* scene_ = nullptr;
    Life* life_ = nullptr;
    bool objectActive_ = false;
    const Hooks* hooks_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enableSent_ = false;  // onEnable was called and no onDisable since
    bool started_ = false;
    bool startQueued_ = false;
    bool dead_ = false;
    bool hearsStays_ = true;
    // Its entries in the scene's frame and after-frame lists, emptied in place when it dies.
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    uint32_t frameSlot_ = kNoSlot, afterFrameSlot_ = kNoSlot;
    std::vector<std::pair<uint32_t, uint32_t>> timerEpochs_;  // timer name id -> cancel epoch
    uint32_t timerChanges_ = 0;
};

// Whether c is a T. The answer for each concrete type is found once (by a cast) and kept, so a
// lookup after that is a table read.
template <class T>
bool isA(const Component& c) {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_same_v<T, Component>) return true;
    else {
        const uint32_t id = c.typeId();
        if (id == componentTypeId<T>()) return true;
        if constexpr (std::is_final_v<T>) return false;
        else {
            static std::vector<int8_t> known;  // by concrete type id: -1 unknown, 0 no, 1 yes
            if (id >= known.size()) known.resize(id + 1, -1);
            if (known[id] < 0) known[id] = dynamic_cast<const T*>(&c) ? 1 : 0;
            return known[id] != 0;
        }
    }
}

template <class T>
void Component::invoke(void (T::*fn)(), const char* name, float delay) {
    static_assert(std::is_base_of_v<Component, T>);
    invokeMethod(static_cast<Method>(fn), name, delay);
}

}  // namespace ft
