#pragma once
// The scene's physics: overlap pairs, trigger and collision events, ray casts.
// Add it once per scene, before building objects: scene.addSystem<Physics>(). Colliders and
// bodies made before it was added are picked up at its first frame.
//
// Each fixed step:
//   1. every enabled collider on an active object takes its world shape from the current
//      transforms (bodies are kinematic: they are wherever their objects are);
//   2. pairs are found through spatial hashes of ground cells, then tested exactly
//      (sphere, capsule and box in every combination; boxes by the separating-axis test).
//      Colliders without a body that have not moved lately (the town) keep a hash of their own,
//      rebuilt only when one of them comes, goes, moves, changes size, layer or trigger flag;
//      the others keep one too, where a collider moves only when it changes cells (it is built
//      anew when colliders come, go or settle);
//   3. pairs are kept when their layers collide (setLayersCollide), at least one side has a body
//      and the two sides are not of the same body;
//   4. events are gathered, then delivered once pair finding is over.
//
// Trigger pairs (either side isTrigger): onTriggerEnter(other) at the first step they overlap,
// onTriggerStay(other) at every later step while they do (not at the enter step; only to
// components that hear stays, Component::setHearsTriggerStays, and objects without one are skipped),
// onTriggerExit(other) at the first step they no longer do. A collider that leaves the simulation
// (disabled, its object deactivated or destroyed) ends its pairs at once, and the exits follow:
//   - disabled or deactivated: delivered at the next fixed step, before that step's own events;
//     enabling it again while still overlapping gives a new enter at the next step, after the
//     exit (this is how a waiting spot is freed for a passenger standing in it);
//   - destroyed: delivered to the other side right away, while the collider still exists, so
//     the handler's argument is valid. Its own object is gone; its body object, if it stays,
//     hears its exit at the next step.
// An exit goes only to an object that had the enter; objects that are inactive or destroyed when
// their callback comes are skipped. A pair taken out by a handler before its enter went out
// (a spot disabled by the first passenger to reach it) gives no enter and no exit.
//
// Order within a step: exits of colliders that left since the last step; then enters, exits
// and collisions in pair order; then stays. The order is the same in every run of the same world,
// whichever hash found each pair.
//
// Solid pairs (neither is a trigger, both have bodies): onCollisionBegin(const Collision&) once
// when contact begins, delivered to each body's object. There are no stay or end callbacks; a
// pair that separates and touches again begins again.
//
// Trigger events for a collider go to its own object, and also to its body's object when that
// is another object (a car's root hears its child trigger). The argument is the OTHER collider.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

namespace ft {

namespace detail {
class PhysicsWorld;
}

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // unit, from the other body towards the one that receives the event
};

struct Collision {
    Collider* collider = nullptr;            // the other side's collider
    SceneObject* otherBodyObject = nullptr;  // the other side's body object
    Collider* thisCollider = nullptr;        // the receiving body's collider in this contact
    std::vector<ContactPoint> contacts;      // at least one, deepest first
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;  // outward surface normal of the hit collider
    float distance = 0;
    Collider* collider = nullptr;
    SceneObject* bodyObject = nullptr;  // the collider's body object (its own object if it has no body)
};

class Physics : public SceneSystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    Physics();
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Layer matrix, symmetric; every pair of layers collides by default. Layers 0..31.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // Edge of a broadphase cell in world units (> 0); about the size of the larger objects.
    void setCellSize(float size);
    float cellSize() const;

    // Nearest collider the ray enters within maxDistance, on a layer in layerMask. Triggers are
    // hit unless hitTriggers is false; a collider that contains the origin is not hit. The
    // direction need not be unit length (a zero direction hits nothing).
    //
    // Queries read the shapes of the last sync: every fixed step syncs, and so does the first
    // query of each frame and the first one after colliders or bodies came or went. Something
    // moved since then in the same frame is seen after syncTransforms(), or on every query when
    // autoSyncTransforms is set (that costs a pass over every collider per query).
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                      uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true);
    void syncTransforms();
    bool autoSyncTransforms = false;

    // The first collider on a layer in layerMask, of another body than the probe's, whose shape
    // overlaps the probe's and that `accept` takes, or null; read from the last sync like a ray.
    // For a trigger that only needs to know whether something is near: a pair per neighbour
    // would grow with the square of a crowd.
    template <class F>
    Collider* findOverlap(const Collider& probe, uint32_t layerMask, F&& accept) {
        return findOverlapThrough(probe, layerMask, OverlapFilter(accept));
    }

    // A borrowed bool(Collider&) callable: findOverlap's filter, without a copy or an allocation.
    class OverlapFilter {
    public:
        template <class F>
        explicit OverlapFilter(F& f)
            : f_(&f), call_([](void* f, Collider& c) { return static_cast<bool>((*static_cast<F*>(f))(c)); }) {}
        bool operator()(Collider& c) const { return call_(f_, c); }

    private:
        void* f_;
        bool (*call_)(void*, Collider&);
    };

    struct Stats {
        size_t colliders = 0;  // in the simulation
        size_t bodies = 0;
        size_t largeColliders = 0;  // too large for the cells, kept out of them
        size_t boxPairs = 0;        // broadphase pairs with overlapping bounds, last step (of layers that meet;
                                    // of two still colliders, which never pair, none)
        size_t touchingPairs = 0;   // of those, pairs that passed the filters and the exact test
        size_t contacts = 0;        // open pairs after the last step
        size_t events = 0;          // callbacks sent in the last step
    };
    const Stats& stats() const;

    // SceneSystem.
    void beginFrame(Scene& scene) override;
    void fixedStep(Scene& scene, float fixedDt) override;

    // Called by Collider and RigidBody as they come and go.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderDestroyed(Collider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);

private:
    Collider* findOverlapThrough(const Collider& probe, uint32_t layerMask, OverlapFilter accept);

    std::unique_ptr<detail::PhysicsWorld> world_;  // proxies, grid, open pairs, event letters
};

}  // namespace ft
