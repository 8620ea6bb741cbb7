#pragma once
// What the physics system keeps behind its interface: the proxies of the last sync and their
// grids, the open pairs and the letters of their events. Only engine/physics and its tests see it.
#include <bit>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/detail/PairTable.h"
#include "engine/physics/detail/SpatialGrid.h"
#include "engine/life/Ref.h"
#include "engine/scene/Scene.h"

namespace ft::detail {

class PhysicsWorld {
public:
    using Stats = Physics::Stats;
    using OverlapFilter = Physics::OverlapFilter;

    explicit PhysicsWorld(Physics& owner);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    void setCellSize(float size) {
        still_.grid.setCellSize(size);
        moving_.grid.setCellSize(size);
        fresh_ = stillFresh_ = false;
        wholeSync_ = true;
    }
    float cellSize() const { return moving_.grid.cellSize(); }
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                      bool hitTriggers);
    void syncTransforms();
    Collider* findOverlap(const Collider& probe, uint32_t layerMask, OverlapFilter accept);
    const Stats& stats() const { return stats_; }

    void beginFrame(Scene& scene);
    void fixedStep(Scene& scene, float fixedDt);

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

    // Colliders in a grid of their own. The town's colliders (no body, not moved for a while)
    // are a still set rebuilt only when one of them changes; the rest a moving set, whose grid
    // moves only the colliders that changed cells while no collider comes, goes or settles.
    struct ProxySet {
        std::vector<Proxy> proxies;
        std::vector<Aabb> bounds;
        std::vector<uint8_t> pairable;  // per proxy: its layer meets some layer
        SpatialGrid grid;
        size_t size() const { return proxies.size(); }
        void clear() {
            proxies.clear();
            bounds.clear();
            pairable.clear();
        }
        void build() { grid.build(bounds, &pairable); }
    };

    // A pair found open for the first time in this step. New pairs go out in one order whichever
    // set found them: the order of one grid over every collider.
    struct NewPair {
        SpatialGrid::PairOrder order;
        uint64_t key;
        const Proxy* a;  // the lower serial
        const Proxy* b;
        bool operator<(const NewPair& o) const { return order < o.order; }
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
    // The sync of a step where the set of colliders stayed as it was: the still ones are only
    // checked for changed settings, the moving ones are refreshed and moved in their grid.
    // False, with nothing but refreshed caches changed, when the whole sync must run instead.
    bool syncMoving(uint64_t hierarchy);
    void fullSync(uint64_t hierarchy);
    void watchStillMoves();
    // Brings the collider's cached body object and world shape up to date; true when it moved or
    // changed size since they were made.
    bool refresh(Collider& c, uint64_t hierarchy);
    void addProxy(ProxySet& set, Collider& c);
    void rebuildStill();
    void considerPair(const Proxy* a, const Aabb& boundsA, const Proxy* b, const Aabb& boundsB);
    void openNewPair(const NewPair& p);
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

    Physics* owner_;  // what colliders and bodies know as their system
    Scene* scene_ = nullptr;
    bool scanned_ = false;
    bool fresh_ = false;           // proxies and grid match the collider list
    uint64_t freshFrame_ = ~0ull;  // scene frame of the last sync
    uint32_t collideMask_[kLayerCount];
    uint32_t nextSerial_ = 1;
    uint64_t step_ = 0;

    std::vector<Collider*> colliders_;
    std::unordered_map<const SceneObject*, RigidBody*> bodies_;
    uint64_t bodiesVersion_ = 0;  // bumped whenever a body comes or goes
    ProxySet still_, moving_;
    bool stillFresh_ = false;  // the still set matches its colliders, their layers and the layer matrix
    // Set when colliders or bodies come or go, or the cells or the layer matrix change: the next
    // sync looks at every collider. Between such changes a still collider can change only by a
    // move (its objects are watched: SceneObject::watchedMoves) or by its settings, which are read.
    bool wholeSync_ = true;
    uint64_t syncedHierarchy_ = ~0ull, syncedWatchedMoves_ = ~0ull, watchedHierarchy_ = ~0ull;
    uint64_t syncedLayerChanges_ = ~0ull, syncedSettingChanges_ = ~0ull;
    // Layer bits of the still colliders, and of those that take part in pairs: most queries and
    // moving colliders have nothing to look for among them (the town meets no layer).
    uint32_t stillLayers_ = 0, stillPairLayers_ = 0;
    std::vector<NewPair> newPairs_;

    std::vector<Contact> contacts_;
    std::vector<uint32_t> freeContacts_;
    // One bit per slot, set while its pair is open: after a crowd has come apart the slots
    // outnumber the open pairs many times, and the step visits only the open ones.
    std::vector<uint64_t> liveBits_;
    PairTable pairIndex_;  // open pairs by key
    size_t liveContacts_ = 0;
    // Letter lists carry a generation, so that a collider's exitLetters_ entries can tell which
    // list they index: pendingExits_ becomes the head of the next step's outbox_.
    std::vector<Letter> outbox_;  // this step's letters, being delivered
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
void PhysicsWorld::forEachLiveContact(F&& f) {
    for (size_t w = 0; w < liveBits_.size(); ++w) {
        for (uint64_t bits = liveBits_[w]; bits != 0; bits &= bits - 1) {
            auto slot = static_cast<uint32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
            if (contacts_[slot].live) f(slot);  // a handler may have closed it since the word was read
        }
    }
}

}  // namespace ft::detail
