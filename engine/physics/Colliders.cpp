/*
 * Turns a collider's local settings and its object's placement into a world shape, and reports the
 * collider's coming and going to the scene's Physics system. WorldTransform::of composes the
 * placement once, and the worldShape overrides apply it to centre and sizes. Scale enters the
 * sizes by absolute value, so mirroring an object cannot flip them.
 */
#include "engine/physics/Colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

namespace ft {

namespace {
Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
}  // namespace

WorldTransform WorldTransform::of(const SceneObject& o) {
    // One pass from the root down, where SceneObject's accessors would walk the chain per call.
    constexpr int kMaxDepth = 64;
    const SceneObject* chain[kMaxDepth];
    int n = 0;
    const SceneObject* p = &o;
    for (; p && n < kMaxDepth; p = p->parent()) chain[n++] = p;
    // Still non-null only when the chain is longer than 64 objects; a partial chain would lack its
    // root.
    if (p) return {o.position(), o.rotation(), o.worldScale()};
    WorldTransform t{chain[n - 1]->localPosition(), chain[n - 1]->localRotation(), chain[n - 1]->localScale()};
    for (int k = n - 2; k >= 0; --k) {
        const SceneObject* c = chain[k];
        // Position goes first, as it needs the parent's rotation and scale before they are
        // overwritten: unrotated parent at x 10, scale 2, child at 3 gives 16.
        t.position = t.position + t.rotation * mul(t.scale, c->localPosition());
        t.rotation = t.rotation * c->localRotation();
        t.scale = mul(t.scale, c->localScale());
    }
    return t;
}

RigidBody* Collider::attachedBody() const { return bodyOf(object()); }

SceneObject& Collider::bodyObject() const {
    RigidBody* b = attachedBody();
    return b ? b->object() : object();
}

void Collider::onEnable() {
    if (auto* p = scene().system<Physics>()) p->addCollider(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider::onDestroy() {
    if (auto* p = scene().system<Physics>()) p->colliderDestroyed(*this);
}

WorldShape SphereCollider::worldShape(const WorldTransform& t) const {
    Vec3 s = absScale(t.scale);
    return WorldShape::sphere(t.transformPoint(center()), radius_ * std::max(s.x, std::max(s.y, s.z)));
}

WorldShape BoxCollider::worldShape(const WorldTransform& t) const {
    return WorldShape::box(t.transformPoint(center()), t.rotation, mul(absScale(t.scale), absScale(size_)) * 0.5f);
}

WorldShape CapsuleCollider::worldShape(const WorldTransform& t) const {
    Vec3 s = absScale(t.scale);
    float r = std::fabs(radius_) * std::max(s.x, s.z);
    // Never below r: radius 0.5 with height 2 puts the cap centres 0.5 either side, while height
    // 0.5 makes them coincide.
    float half = std::max(std::fabs(height_) * s.y * 0.5f, r);
    Vec3 c = t.transformPoint(center());
    Vec3 axis = t.rotation * Vec3{0, 1, 0} * (half - r);
    return WorldShape::capsule(c - axis, c + axis, r);
}

}  // namespace ft
