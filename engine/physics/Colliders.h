#pragma once
// Colliders: the shapes an object takes part in physics with.
//
// A collider is in the simulation while it is enabled on an object active in the hierarchy
// (the component's own enabled flag is the collider's). Disabling it, deactivating its object or
// destroying it ends its contacts: see Physics.h for the exit events that follow.
//
// Sizes are in the object's local units: the world shape follows the object's world position,
// rotation and scale. `center` is an offset in the object's local space.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Shapes.h"
#include "engine/scene/Component.h"

namespace ft {

class Physics;
namespace detail {
class PhysicsWorld;
}
class RigidBody;
class SceneObject;

// World placement of an object, composed once along its parent chain.
struct WorldTransform {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    static WorldTransform of(const SceneObject& o);
    Vec3 transformPoint(Vec3 local) const { return position + rotation * mul(scale, local); }
};

class Collider : public Component {
public:
    // A trigger reports onTriggerEnter/Stay/Exit and never a collision.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on) {
        if (on != isTrigger_) isTrigger_ = on, settingsChanged();
    }
    Vec3 center() const { return center_; }
    void setCenter(Vec3 c) { center_ = c, settingsChanged(); }

    // The body this collider belongs to: an enabled RigidBody on its own object or the nearest
    // ancestor that has one; null for a static collider.
    RigidBody* attachedBody() const;
    // The body's object, or the collider's own object when it has no body.
    SceneObject& bodyObject() const;

    // The shape in the world now, from the current transforms.
    WorldShape worldShape() const { return worldShape(WorldTransform::of(object())); }
    virtual WorldShape worldShape(const WorldTransform& t) const = 0;
    Aabb worldBounds() const { return worldShape().bounds(); }

    // Every change of a collider's settings (trigger flag, center, sizes) counts here, so the
    // physics reads settings again only after one changed instead of every collider's each step.
    static uint64_t settingChanges() { return settingChanges_; }

    // Lifecycle: registers with the scene's Physics system. A derived class that defines one of
    // these must call the base.
    void onEnable();
    void onDisable();
    void onDestroy();

protected:
    void settingsChanged() { ++settings_, ++settingChanges_; }

private:
    friend class detail::PhysicsWorld;
    bool isTrigger_ = false;
    Vec3 center_{};
    uint32_t settings_ = 0;  // goes up with each change of this collider's settings
    static inline uint64_t settingChanges_ = 0;
    Physics* physics_ = nullptr;                        // set while registered
    uint32_t slot_ = 0;                                 // index in the system's collider list
    uint32_t serial_ = 0;                               // changes at every registration, so old pairs are told apart
    std::vector<std::pair<uint64_t, uint32_t>> pairs_;  // its open pairs: (pair key, contact slot)
    // Colliders without a body that have not moved lately sit in a grid of their own, kept
    // between steps; the others are indexed again at every step.
    bool still_ = false;
    uint32_t proxy_ = 0;      // index in its set (still or moving) at the last sync
    uint64_t stillFrom_ = 0;  // the first step at which it may be still again after it moved
    // Exit letters that name this collider as the other side, as (list generation, index), so
    // that they can go out at once when it is destroyed.
    std::vector<std::pair<uint32_t, uint32_t>> exitLetters_;
    uint32_t exitPruneAt_ = 4;  // stale entries are dropped when the list reaches this size
    // The body object found at the last sync, good while no body came or went and nothing was
    // reparented since (the scene's hierarchy version).
    SceneObject* bodyCache_ = nullptr;
    uint64_t bodyCacheHierarchy_ = ~0ull, bodyCacheBodies_ = ~0ull;
    // The world shape and bounds of the last sync, good while the object and its parents have not
    // moved since shapeStamp_ (SceneObject move stamps) and no setting changed since shapeSettings_.
    bool shapeCached_ = false;
    uint64_t shapeStamp_ = 0;
    uint32_t shapeSettings_ = 0;
    WorldShape shapeCache_;
    Aabb boundsCache_{};
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float r) : radius_(r) {}
    float radius() const { return radius_; }  // scaled by the largest axis of the world scale
    void setRadius(float r) { radius_ = r, settingsChanged(); }
    using Collider::worldShape;
    WorldShape worldShape(const WorldTransform& t) const override;

private:
    float radius_ = 0.5f;
};

// A box of `size` (full lengths along the local axes), turned with the object.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 s) : size_(s) {}
    Vec3 size() const { return size_; }
    void setSize(Vec3 s) { size_ = s, settingsChanged(); }
    using Collider::worldShape;
    WorldShape worldShape(const WorldTransform& t) const override;

private:
    Vec3 size_ = Vec3::one();
};

// A capsule along the local y axis: `height` is the full length, caps included; when it is less
// than twice the radius the capsule is a sphere. The radius is scaled by the larger of the x and
// z world scales, the height by the y scale.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float r, float h) : radius_(r), height_(h) {}
    float radius() const { return radius_; }
    float height() const { return height_; }
    void setRadius(float r) { radius_ = r, settingsChanged(); }
    void setHeight(float h) { height_ = h, settingsChanged(); }
    using Collider::worldShape;
    WorldShape worldShape(const WorldTransform& t) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

}  // namespace ft
