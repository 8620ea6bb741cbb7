#pragma once
// A scene object: name, tag, layer, active flag, place in the hierarchy, transform, components.
// The scene owns every object; create, spawn and destroy them through Scene.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft {

class SceneObject {
public:
    using List = std::vector<SceneObject*, PoolAllocator<SceneObject*>>;
    using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

    static void* operator new(std::size_t size) { return poolAllocate(size); }
    static void operator delete(void* p, std::size_t size) { poolFree(p, size); }

    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    std::string name;
    std::string tag;
    // Physics layer 0..31. Every change counts in layerChanges(), so the physics re-reads layers
    // only when one changed, instead of each collider's at every step.
    int layer() const { return layer_; }
    void setLayer(int l) {
        if (l != layer_) layer_ = l, ++layerChanges_;
    }
    static uint64_t layerChanges() { return layerChanges_; }

    Scene& scene() const { return *scene_; }
    Life* lifeToken() const { return life_; }
    bool destroyed() const { return !life_->alive; }

    // Active flags: an object is active in the hierarchy when it and all its parents are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    // Hierarchy. setParent keeps the world placement unless told otherwise.
    SceneObject* parent() const { return parent_; }
    const List& children() const { return children_; }
    SceneObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    void setParent(SceneObject* newParent, bool keepWorld = true);
    SceneObject* findChild(std::string_view childName) const;  // direct children only
    // Roots come in the order they became roots: a root made or moved to the top later has a
    // greater rank, so a few roots can be put in the scene's order without walking every root.
    uint64_t rootRank() const { return rootRank_; }

    // Transform: local values relative to the parent; world values computed through the chain.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p, moved(); }
    void setLocalRotation(Quat q) { localRotation_ = q, moved(); }
    void setLocalScale(Vec3 s) { localScale_ = s, moved(); }
    Vec3 position() const;
    Quat rotation() const;
    Vec3 worldScale() const;  // product of local scales (ignores rotation shear)
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void rotateLocal(Quat q) { localRotation_ = localRotation_ * q, moved(); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // Move stamps, so a system can keep what it derives from a world placement: every change of
    // an object's own placement or parent takes a new stamp from one counter. A world placement
    // computed at stamp S still holds while the object and its parents all have stamps <= S.
    static uint64_t latestMoveStamp() { return moveCounter_; }
    uint64_t chainMoveStamp() const;  // the latest stamp on the way to the root
    // A system that keeps what it derived from a few objects' placements (the physics' still
    // colliders) watches them: a move of any watched object counts here, so it need not read
    // every object's stamps to learn that none of them moved. A watch is never taken back.
    void watchMoves() { moveWatched_ = true; }
    static uint64_t watchedMoves() { return watchedMoves_; }

    // Components.
    template <class T, class... Args>
    T& add(Args&&... args);
    template <class T>
    T* get() const;  // the first component that is a T, or null
    template <class T>
    std::vector<T*> getAll() const;
    template <class T>
    T* getInChildren() const;  // this object first, then descendants depth-first
    const ComponentList& components() const { return components_; }

    // Calls the named hook on every created component of this object that has it, enabled or not
    // (physics events reach disabled components too, so a handler can re-enable itself).
    template <auto Hooks::*Field, class... Args>
    void send(Args&&... args) const;
    // Whether a live component here has onTriggerStay and hears stays now.
    bool wantsTriggerStays() const { return stayHearers_ > 0; }

private:
    friend class Scene;
    friend class Component;
    SceneObject(Scene& scene, std::string name);
    void moved() {
        moved_ = ++moveCounter_;
        watchedMoves_ += moveWatched_;
    }
    Component& attach(std::unique_ptr<Component> c, const Hooks* hooks, uint32_t typeId);
    void refreshActive(bool parentActive);

    Scene* scene_;
    Life* life_;
    SceneObject* parent_ = nullptr;
    List children_;
    ComponentList components_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::one();
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool moveWatched_ = false;
    size_t index_ = 0;          // slot in the scene's object list
    uint32_t stayHearers_ = 0;  // live components with onTriggerStay that hear stays
    uint64_t rootRank_ = 0;     // set when it last became a root
    static inline uint64_t rootRanks_ = 0;
    uint64_t moved_ = ++moveCounter_;
    static inline uint64_t moveCounter_ = 0;
    static inline uint64_t watchedMoves_ = 0;
    static inline uint64_t layerChanges_ = 0;
};

// Removes an object that is listed once. From the back: the objects made last are the likeliest
// to go first (effects, coins), so a long list is rarely walked.
inline void removeListed(SceneObject::List& list, const SceneObject* o) {
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == o) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

template <class T, class... Args>
T& SceneObject::add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(alignof(T) <= alignof(std::max_align_t), "the component pools align to max_align_t");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c), hooksOf<T>(), componentTypeId<T>());
    return ref;
}

template <class T>
T* SceneObject::get() const {
    for (auto& c : components_)
        if (isA<T>(*c)) return static_cast<T*>(c.get());
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (isA<T>(*c)) out.push_back(static_cast<T*>(c.get()));
    return out;
}

template <class T>
T* SceneObject::getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (auto* ch : children_)
        if (auto* t = ch->getInChildren<T>()) return t;
    return nullptr;
}

template <auto Field>
constexpr bool isTriggerStayHook() {
    if constexpr (std::is_same_v<decltype(Field), decltype(&Hooks::triggerStay)>) return Field == &Hooks::triggerStay;
    else return false;
}

template <auto Hooks::*Field, class... Args>
void SceneObject::send(Args&&... args) const {
    // Index loop: a handler may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        auto fn = c->hooks_->*Field;
        if constexpr (isTriggerStayHook<Field>())
            if (!c->hearsStays_) continue;
        if (fn && c->created_ && !c->dead_) fn(*c, std::forward<Args>(args)...);
        if (!life_->alive) return;
    }
}

}  // namespace ft
