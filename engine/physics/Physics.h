#pragma once
// The scene's physics: overlap pairs, trigger and collision events, ray casts.
// Add it once per scene, before building objects: scene.addSystem<Physics>(). Colliders and
// bodies made before it was added are picked up at its first frame.
//
// Each fixed step:
//   1. every enabled collider on an active object takes its world shape from the current
//      transforms (bodies are kinematic: they are wherever their objects are);
//   2. pairs are found through a spatial hash of ground cells, then tested exactly
//      (sphere, capsule and box in every combination; boxes by the separating-axis test);
//   3. pairs are kept when their layers collide (setLayersCollide), at least one side has a body
//      and the two sides are not of the same body;
//   4. events are gathered, then delivered once pair finding is over.
//
// Trigger pairs (either side isTrigger): onTriggerEnter(other) at the first step they overlap,
// onTriggerStay(other) at every later step while they do (not at the enter step),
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
// and collisions in pair order; then stays. The order is the same in every run of the same world.
//
// Solid pairs (neither is a trigger, both have bodies): onCollisionBegin(const Collision&) once
// when contact begins, delivered to each body's object. There are no stay or end callbacks; a
// pair that separates and touches again begins again.
//
// Trigger events for a collider go to its own object, and also to its body's object when that
// is another object (a car's root hears its child trigger). The argument is the OTHER collider.
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PairTable.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/SpatialGrid.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace ft {

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // unit, from the other body towards the one that receives the event
};

struct Collision {
    Collider* collider = nullptr;             // the other side's collider
    SceneObject* otherBodyObject = nullptr;   // the other side's body object
    Collider* thisCollider = nullptr;         // the receiving body's collider in this contact
    std::vector<ContactPoint> contacts;       // at least one, deepest first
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
    void setCellSize(float size) {
        grid_.setCellSize(size);
        fresh_ = false;
    }
    float cellSize() const { return grid_.cellSize(); }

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
    Collider* findOverlap(const Collider& probe, uint32_t layerMask, F&& accept);

    struct Stats {
        size_t colliders = 0;       // in the simulation
        size_t bodies = 0;
        size_t largeColliders = 0;  // kept out of the cells (see SpatialGrid)
        size_t boxPairs = 0;        // broadphase pairs with overlapping bounds, last step (of layers that meet)
        size_t touchingPairs = 0;   // of those, pairs that passed the filters and the exact test
        size_t contacts = 0;        // open pairs after the last step
        size_t events = 0;          // callbacks sent in the last step
    };
    const Stats& stats() const { return stats_; }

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
    enum class Kind : uint8_t { None, Enter, Exit, Collision };

    struct Proxy {
        Collider* collider;
        uint32_t serial;
        int layer;
        bool trigger;
        SceneObject* bodyObject;  // null: no body
        WorldShape shape;
    };

    // An open pair, in a slot of contacts_. Side 0 has the lower serial. receivers[s][0] is side
    // s's own object, receivers[s][1] its body object when that is another object.
    struct Contact {
        uint64_t key = 0;
        bool live = false;
        bool trigger = false;
        uint8_t entered = 0;  // bit 2*s + r: receiver[s][r] has had its enter
        Collider* collider[2] = {nullptr, nullptr};
        uint32_t pairPos[2] = {0, 0};  // where each collider lists this pair in its pairs_
        Ref<SceneObject> receiver[2][2];
        uint64_t stamp = 0;   // last step it was found
        uint64_t opened = 0;  // step it was found first
    };

    // One callback for one receiving object.
    struct Letter {
        Kind kind = Kind::None;
        uint8_t side = 0, slot = 0;
        uint32_t contact = 0;  // slot in contacts_; with key, tells whether the pair is still open
        uint64_t key = 0;
        Ref<SceneObject> receiver;
        Collider* other = nullptr;
        Ref<Collider> otherRef;
        int32_t collision = -1;  // index into collisions_
    };

    static uint64_t pairKey(uint32_t s0, uint32_t s1) { return (uint64_t(s0) << 32) | s1; }
    void attach(Scene& scene);
    void scanScene();
    void ensureFresh();
    void sync();
    SceneObject* bodyObjectOf(SceneObject& o) const;
    bool pairWanted(const Proxy& a, const Proxy& b) const;
    uint32_t openContact(const Proxy& a, const Proxy& b, uint64_t key, bool trigger);
    // Ends an open pair; its exits go to this step's outbox or to the next step's.
    void closeContact(uint32_t slot, bool intoPending);
    void post(std::vector<Letter>& out, uint32_t gen, Kind kind, uint32_t slot, int side, int receiverSlot,
              int32_t collision = -1);
    void deliver(Letter& l);
    // Calls f(slot) for every open pair, in slot order; f may close pairs but not open them.
    template <class F>
    void forEachLiveContact(F&& f);


    Scene* scene_ = nullptr;
    bool scanned_ = false;
    bool fresh_ = false;          // proxies and grid match the collider list
    uint64_t freshFrame_ = ~0ull;  // scene frame of the last sync
    uint32_t collideMask_[kLayerCount];
    uint32_t nextSerial_ = 1;
    uint64_t step_ = 0;

    std::vector<Collider*> colliders_;
    std::unordered_map<const SceneObject*, RigidBody*> bodies_;
    std::vector<Proxy> proxies_;
    std::vector<Aabb> bounds_;
    std::vector<uint8_t> pairable_;  // per proxy: its layer meets some layer
    uint64_t bodiesVersion_ = 0;     // bumped whenever a body comes or goes
    SpatialGrid grid_;

    std::vector<Contact> contacts_;
    std::vector<uint32_t> freeContacts_;
    // One bit per slot, set while its pair is open: after a crowd has come apart the slots
    // outnumber the open pairs many times, and the step visits only the open ones.
    std::vector<uint64_t> liveBits_;
    PairTable pairIndex_;  // open pairs by key
    size_t liveContacts_ = 0;
    // Letter lists carry a generation, so that a collider's exitLetters_ entries can tell which
    // list they index: pendingExits_ becomes the head of the next step's outbox_.
    std::vector<Letter> outbox_;        // this step's letters, being delivered
    size_t outboxNext_ = 0;
    uint32_t outboxGen_ = 0;
    std::vector<Letter> pendingExits_;  // exits of colliders that left, for the next step
    uint32_t pendingGen_ = 1;
    uint32_t nextGen_ = 2;
    std::vector<Collision> collisions_;  // the first collisionCount_ are this step's
    size_t collisionCount_ = 0;
    Stats stats_;
};

template <class F>
Collider* Physics::findOverlap(const Collider& probe, uint32_t layerMask, F&& accept) {
    ensureFresh();
    if (probe.physics_ != this || probe.slot_ >= proxies_.size()) return nullptr;
    const Proxy& me = proxies_[probe.slot_];
    Collider* found = nullptr;
    // Layers that meet some layer are in the pair index, built every step; the ray index of
    // every collider is built on demand.
    bool pairable = true;
    for (uint32_t m = layerMask; m != 0; m &= m - 1) pairable &= collideMask_[std::countr_zero(m)] != 0;
    grid_.anyOverlapping(bounds_[probe.slot_], pairable, [&](uint32_t i) {
        const Proxy& p = proxies_[i];
        if (p.collider == &probe || !(layerMask & (1u << p.layer))) return false;
        if (me.bodyObject && p.bodyObject == me.bodyObject) return false;
        if (!shapesOverlap(me.shape, p.shape) || !accept(*p.collider)) return false;
        found = p.collider;
        return true;
    });
    return found;
}

template <class F>
void Physics::forEachLiveContact(F&& f) {
    for (size_t w = 0; w < liveBits_.size(); ++w) {
        for (uint64_t bits = liveBits_[w]; bits != 0; bits &= bits - 1) {
            auto slot = static_cast<uint32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
            if (contacts_[slot].live) f(slot);  // a handler may have closed it since the word was read
        }
    }
}

}  // namespace ft
