/*
 * Keeps a scene object's place in the hierarchy, its transform, its active state and its
 * components. Only local values are stored; world values are worked out through the parents at
 * each call, so a moved parent carries its children without touching them. A change of placement
 * or parent takes a new move stamp, which chainMoveStamp reads back up the chain. setActive and
 * setParent both end in refreshActive, which passes the combined state down and tells the scene.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace ft {

namespace {
// An axis with zero scale gives 0 instead of infinity or NaN: (6, 4, 2) by (2, 0, 1) is (3, 0, 2).
Vec3 safeDivide(Vec3 v, Vec3 s) {
    auto d = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

SceneObject::SceneObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene), life_(newLife()) {}

SceneObject::~SceneObject() {
    components_.clear();
    // The token can outlive the object: queued timers retain it and read alive before they touch
    // their target.
    life_->alive = false;
    releaseLife(life_);
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on || destroyed()) return;
    activeSelf_ = on;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_) c->objectActive_ = now;
    scene_->objectActiveChanged(*this);
    auto kids = children_;  // handlers may reparent
    // Passes the member, not now, since a handler may have switched this object again.
    for (auto* c : kids)
        if (c->parent_ == this && !c->destroyed()) c->refreshActive(activeInHierarchy_);
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent_ || newParent == this || destroyed()) return;
    for (auto* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before relinking, as these go through parent_. A root at (5, 0, 0) put under an
    // unrotated, unscaled parent at (2, 0, 0) gets local position (3, 0, 0).
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = worldScale();
    removeListed(parent_ ? parent_->children_ : scene_->roots_, this);
    parent_ = newParent;
    ++scene_->hierarchyVersion_;
    ++scene_->structureVersion_;
    moved();
    (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
    if (!parent_) rootRank_ = ++rootRanks_;
    if (keepWorld) {
        if (parent_) {
            localRotation_ = parent_->rotation().conjugate() * wr;
            localScale_ = safeDivide(ws, parent_->worldScale());
        } else {
            localRotation_ = wr;
            localScale_ = ws;
        }
        setPosition(wp);
    }
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject* SceneObject::findChild(std::string_view childName) const {
    for (auto* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

Vec3 SceneObject::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

Quat SceneObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

Vec3 SceneObject::worldScale() const { return parent_ ? mul(parent_->worldScale(), localScale_) : localScale_; }

void SceneObject::setPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    moved();
}

void SceneObject::setRotation(Quat q) {
    localRotation_ = parent_ ? parent_->rotation().conjugate() * q : q;
    moved();
}

uint64_t SceneObject::chainMoveStamp() const {
    uint64_t latest = moved_;
    for (const SceneObject* p = parent_; p; p = p->parent_) latest = std::max(latest, p->moved_);
    return latest;
}

Vec3 SceneObject::transformPoint(Vec3 local) const { return position() + rotation() * mul(worldScale(), local); }

Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
    // Undoes transformPoint in reverse order: translation, rotation, then scale. The conjugate is
    // the inverse only for unit quaternions.
    return safeDivide(rotation().conjugate() * (world - position()), worldScale());
}

Component& SceneObject::attach(std::unique_ptr<Component> c, const Hooks* hooks, uint32_t typeId) {
    static uint64_t serials = 0;
    c->object_ = this;
    c->typeId_ = typeId;
    c->serial_ = ++serials;
    c->scene_ = scene_;
    c->life_ = life_;
    c->objectActive_ = activeInHierarchy_;
    c->hooks_ = hooks;
    if (hooks->triggerStay && c->hearsStays_) ++stayHearers_;
    // Taken before the move empties c; it stays good if components_ reallocates, as the vector
    // holds pointers.
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->componentAttached(ref);
    return ref;
}

}  // namespace ft
