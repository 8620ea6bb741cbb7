#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ft::detail {

namespace {
// Fixed steps a collider without a body stays in the moving set after it last moved, so that
// one moved now and then does not rebuild the still set at every step.
constexpr uint64_t kSettleSteps = 30;
}  // namespace

PhysicsWorld::PhysicsWorld(Physics& owner) : owner_(&owner) {
    for (auto& m : collideMask_) m = kAllLayers;
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) c->physics_ = nullptr;
    for (auto& [o, b] : bodies_) b->physics_ = nullptr;
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (collide) {
        collideMask_[a] |= 1u << b;
        collideMask_[b] |= 1u << a;
    } else {
        collideMask_[a] &= ~(1u << b);
        collideMask_[b] &= ~(1u << a);
    }
    stillFresh_ = false;  // which still colliders take part in pairs may have changed
    wholeSync_ = true;
}

bool PhysicsWorld::layersCollide(int a, int b) const { return (collideMask_[clampLayer(a)] & layerBit(b)) != 0; }

// --- registration --------------------------------------------------------------------------------

void PhysicsWorld::attach(Scene& scene) {
    scene_ = &scene;
    if (!scanned_) scanScene();
}

void PhysicsWorld::scanScene() {
    scanned_ = true;
    for (RigidBody* b : scene_->components<RigidBody>())
        if (b->isActiveAndEnabled()) addBody(*b);
    for (Collider* c : scene_->components<Collider>())
        if (c->isActiveAndEnabled()) addCollider(*c);
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.physics_) return;
    if (!scene_) scene_ = &c.scene();
    c.physics_ = owner_;
    c.slot_ = static_cast<uint32_t>(colliders_.size());
    c.serial_ = nextSerial_++;
    c.still_ = false;
    c.stillFrom_ = 0;  // joins the still set at the next sync, unless it has a body
    c.pairs_.clear();
    // Room for the first few meetings, taken now while the object is being made anyway, so a
    // collider's first contacts in play allocate nothing.
    c.pairs_.reserve(4);
    c.exitLetters_.reserve(4);
    colliders_.push_back(&c);
    fresh_ = false;
    wholeSync_ = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.physics_ != owner_) return;
    Collider* last = colliders_.back();
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    c.physics_ = nullptr;
    fresh_ = false;
    wholeSync_ = true;
    if (c.still_) stillFresh_ = false;
    c.still_ = false;
    while (!c.pairs_.empty()) {
        auto [key, slot] = c.pairs_.back();
        if (slot < contacts_.size() && contacts_[slot].live && contacts_[slot].key == key) closeContact(slot, true);
        else c.pairs_.pop_back();
    }
}

void PhysicsWorld::colliderDestroyed(Collider& c) {
    // Exits naming this collider go out now, while it still exists; later it would be gone.
    auto refs = std::move(c.exitLetters_);
    c.exitLetters_.clear();
    for (auto [gen, index] : refs) {
        std::vector<Letter>* list = gen == pendingGen_ ? &pendingExits_ : gen == outboxGen_ ? &outbox_ : nullptr;
        if (!list || index >= list->size() || (list == &outbox_ && index < outboxNext_)) continue;
        Letter& l = (*list)[index];
        if (l.kind != Kind::Exit || l.other != &c || !l.otherRef) continue;
        Letter now = std::move(l);
        (*list)[index].kind = Kind::None;
        deliver(now);
    }
}

void PhysicsWorld::addBody(RigidBody& b) {
    if (b.physics_) return;
    if (!scene_) scene_ = &b.scene();
    b.physics_ = owner_;
    bodies_[&b.object()] = &b;
    ++bodiesVersion_;
    fresh_ = false;
    wholeSync_ = true;
}

void PhysicsWorld::removeBody(RigidBody& b) {
    if (b.physics_ != owner_) return;
    b.physics_ = nullptr;
    fresh_ = false;
    ++bodiesVersion_;
    wholeSync_ = true;
    auto it = bodies_.find(&b.object());
    if (it == bodies_.end() || it->second != &b) return;
    bodies_.erase(it);
    for (auto& comp : b.object().components())  // another body on the same object takes over
        if (auto* other = isA<RigidBody>(*comp) ? static_cast<RigidBody*>(comp.get()) : nullptr;
            other && other->physics_ == owner_)
            bodies_[&b.object()] = other;
}

SceneObject* PhysicsWorld::bodyObjectOf(SceneObject& o) const {
    if (bodies_.empty()) return nullptr;
    for (SceneObject* p = &o; p; p = p->parent())
        if (bodies_.count(p)) return p;
    return nullptr;
}

// --- sync ----------------------------------------------------------------------------------------

bool PhysicsWorld::refresh(Collider& c, uint64_t hierarchy) {
    SceneObject& o = c.object();
    if (c.bodyCacheHierarchy_ != hierarchy || c.bodyCacheBodies_ != bodiesVersion_) {
        c.bodyCache_ = bodyObjectOf(o);
        c.bodyCacheHierarchy_ = hierarchy;
        c.bodyCacheBodies_ = bodiesVersion_;
    }
    // Most colliders (the town itself) have not moved since the last step: keep their shapes.
    if (c.shapeCached_ && o.chainMoveStamp() <= c.shapeStamp_ && c.shapeSettings_ == c.settings_) return false;
    bool changed = c.shapeCached_;
    c.shapeCache_ = c.worldShape(WorldTransform::of(o));
    c.boundsCache_ = c.shapeCache_.bounds();
    c.shapeSettings_ = c.settings_;
    c.shapeStamp_ = SceneObject::latestMoveStamp();
    c.shapeCached_ = true;
    return changed;
}

void PhysicsWorld::addProxy(ProxySet& set, Collider& c) {
    c.proxy_ = static_cast<uint32_t>(set.size());
    int layer = clampLayer(c.object().layer());
    set.proxies.push_back({&c, c.serial_, layer, c.isTrigger(), c.bodyCache_, c.shapeCache_});
    set.bounds.push_back(c.boundsCache_);
    // A collider whose layer meets no layer can never pair: the broadphase passes over it.
    set.pairable.push_back(collideMask_[layer] != 0);
}

void PhysicsWorld::rebuildStill() {
    still_.clear();
    stillLayers_ = stillPairLayers_ = 0;
    for (Collider* c : colliders_) {
        if (!c->still_) continue;
        addProxy(still_, *c);
        uint32_t bit = 1u << still_.proxies.back().layer;
        stillLayers_ |= bit;
        if (still_.pairable.back()) stillPairLayers_ |= bit;
    }
    still_.build();
    stillFresh_ = true;
}

void PhysicsWorld::sync() {
    const uint64_t hierarchy = scene_ ? scene_->hierarchyVersion() : 0;
    if (!syncMoving(hierarchy)) fullSync(hierarchy);
    fresh_ = true;
    freshFrame_ = scene_ ? static_cast<uint64_t>(scene_->time().frame) : 0;
    stats_.colliders = colliders_.size();
    stats_.bodies = bodies_.size();
    stats_.largeColliders = still_.grid.largeCount() + moving_.grid.largeCount();
}

bool PhysicsWorld::syncMoving(uint64_t hierarchy) {
    // A layer or setting changed anywhere, a collider or body came or went: the whole sync looks.
    // Otherwise only the moving colliders' places can have changed.
    if (wholeSync_ || !stillFresh_ || hierarchy != syncedHierarchy_ ||
        SceneObject::watchedMoves() != syncedWatchedMoves_ || SceneObject::layerChanges() != syncedLayerChanges_ ||
        Collider::settingChanges() != syncedSettingChanges_)
        return false;
    for (uint32_t k = 0; k < moving_.size(); ++k) {
        Collider& c = *moving_.proxies[k].collider;
        bool moved = refresh(c, hierarchy);
        if (moved) c.stillFrom_ = step_ + kSettleSteps;
        if (!c.bodyCache_ && step_ >= c.stillFrom_) return false;  // it settles into the still set
        if (!moved) continue;
        moving_.proxies[k].shape = c.shapeCache_;
        moving_.bounds[k] = c.boundsCache_;
        moving_.grid.update(k);
    }
    moving_.grid.finishUpdates();
    return true;
}

void PhysicsWorld::fullSync(uint64_t hierarchy) {
    moving_.clear();
    for (Collider* c : colliders_) {
        if (refresh(*c, hierarchy)) c->stillFrom_ = step_ + kSettleSteps;
        bool still = !c->bodyCache_ && step_ >= c->stillFrom_;
        if (still != c->still_) {
            c->still_ = still;
            stillFresh_ = false;
        } else if (still && stillFresh_) {
            // Unmoved, but its layer or trigger flag may have been set since the still set was built.
            const Proxy& p = still_.proxies[c->proxy_];
            stillFresh_ = p.layer == clampLayer(c->object().layer()) && p.trigger == c->isTrigger();
        }
        if (!still) addProxy(moving_, *c);
    }
    bool rebuilt = !stillFresh_;
    if (rebuilt) rebuildStill();
    moving_.build();
    if (rebuilt || hierarchy != watchedHierarchy_) watchStillMoves();
    watchedHierarchy_ = hierarchy;
    syncedHierarchy_ = hierarchy;
    syncedWatchedMoves_ = SceneObject::watchedMoves();
    syncedLayerChanges_ = SceneObject::layerChanges();
    syncedSettingChanges_ = Collider::settingChanges();
    wholeSync_ = false;
}

// A still collider moves with its object and every parent of it: all of them are watched.
void PhysicsWorld::watchStillMoves() {
    for (const Proxy& p : still_.proxies)
        for (SceneObject* o = &p.collider->object(); o; o = o->parent()) o->watchMoves();
}

void PhysicsWorld::ensureFresh() {
    if (!scene_) return;
    if (!scanned_) scanScene();
    if (!fresh_ || owner_->autoSyncTransforms || freshFrame_ != static_cast<uint64_t>(scene_->time().frame)) sync();
}

void PhysicsWorld::syncTransforms() {
    if (!scene_) return;
    if (!scanned_) scanScene();
    sync();
}

// --- the step ------------------------------------------------------------------------------------

void PhysicsWorld::beginFrame(Scene& scene) { attach(scene); }

bool PhysicsWorld::pairWanted(const Proxy& a, const Proxy& b) const {
    if (!(collideMask_[a.layer] & (1u << b.layer))) return false;
    if (!a.bodyObject && !b.bodyObject) return false;
    if (a.bodyObject && a.bodyObject == b.bodyObject) return false;
    if (!a.trigger && !b.trigger && !(a.bodyObject && b.bodyObject)) return false;
    return true;
}

uint32_t PhysicsWorld::openContact(const Proxy& a, const Proxy& b, uint64_t key, bool trigger) {
    uint32_t slot;
    if (!freeContacts_.empty()) {
        slot = freeContacts_.back();
        freeContacts_.pop_back();
    } else {
        slot = static_cast<uint32_t>(contacts_.size());
        contacts_.emplace_back();
    }
    if (slot / 64 >= liveBits_.size()) liveBits_.resize(slot / 64 + 1, 0);
    liveBits_[slot / 64] |= uint64_t(1) << (slot % 64);
    Contact& c = contacts_[slot];
    c.key = key;
    c.live = true;
    c.trigger = trigger;
    c.entered = 0;
    c.stamp = c.opened = step_;
    const Proxy* side[2] = {&a, &b};
    for (int s = 0; s < 2; ++s) {
        Collider* col = side[s]->collider;
        c.collider[s] = col;
        c.receiver[s][0] = &col->object();
        c.receiver[s][1] = side[s]->bodyObject && side[s]->bodyObject != &col->object() ? side[s]->bodyObject : nullptr;
        c.pairPos[s] = static_cast<uint32_t>(col->pairs_.size());
        col->pairs_.emplace_back(key, slot);
    }
    pairIndex_.insert(key, slot);
    ++liveContacts_;
    return slot;
}

void PhysicsWorld::closeContact(uint32_t slot, bool intoPending) {
    Contact& c = contacts_[slot];
    for (int s = 0; s < 2; ++s) {
        // The last pair of the collider's list takes this one's place, and learns where it is.
        Collider* col = c.collider[s];
        auto& pairs = col->pairs_;
        uint32_t k = c.pairPos[s];
        pairs[k] = pairs.back();
        pairs.pop_back();
        if (k == pairs.size()) continue;
        Contact& moved = contacts_[pairs[k].second];
        moved.pairPos[moved.collider[0] == col ? 0 : 1] = k;
    }
    if (c.trigger) {
        auto& out = intoPending ? pendingExits_ : outbox_;
        uint32_t gen = intoPending ? pendingGen_ : outboxGen_;
        for (int s = 0; s < 2; ++s)
            for (int r = 0; r < 2; ++r)
                if (c.entered & (1u << (2 * s + r))) post(out, gen, Kind::Exit, slot, s, r);
    }
    pairIndex_.erase(c.key);
    c.live = false;
    liveBits_[slot / 64] &= ~(uint64_t(1) << (slot % 64));
    c.collider[0] = c.collider[1] = nullptr;
    for (auto& side : c.receiver)
        for (auto& r : side) r.reset();
    freeContacts_.push_back(slot);
    --liveContacts_;
}

void PhysicsWorld::post(std::vector<Letter>& out, uint32_t gen, Kind kind, uint32_t slot, int side, int receiverSlot,
                        int32_t collision) {
    const Contact& c = contacts_[slot];
    Letter l;
    l.kind = kind;
    l.side = static_cast<uint8_t>(side);
    l.slot = static_cast<uint8_t>(receiverSlot);
    l.contact = slot;
    l.key = c.key;
    l.receiver = c.receiver[side][receiverSlot];
    l.other = c.collider[1 - side];
    l.otherRef = l.other;
    l.collision = collision;
    if (kind == Kind::Exit) {
        auto& refs = l.other->exitLetters_;
        if (refs.size() >= l.other->exitPruneAt_) {
            // Pruned when the list has doubled since, so a collider in a crowd prunes in O(1) a letter.
            std::erase_if(refs, [&](auto& r) { return r.first != pendingGen_ && r.first != outboxGen_; });
            l.other->exitPruneAt_ = static_cast<uint32_t>(std::max<size_t>(4, 2 * refs.size()));
        }
        refs.emplace_back(gen, static_cast<uint32_t>(out.size()));
    }
    out.push_back(std::move(l));
}

void PhysicsWorld::considerPair(const Proxy* a, const Aabb& boundsA, const Proxy* b, const Aabb& boundsB) {
    ++stats_.boxPairs;
    if (!pairWanted(*a, *b) || !shapesOverlap(a->shape, b->shape)) return;
    ++stats_.touchingPairs;
    bool trigger = a->trigger || b->trigger;
    uint64_t key = a->serial < b->serial ? pairKey(a->serial, b->serial) : pairKey(b->serial, a->serial);
    if (uint32_t slot = pairIndex_.find(key); slot != PairTable::kNone && contacts_[slot].trigger == trigger) {
        contacts_[slot].stamp = step_;  // stays go out after the letters, straight from the open pairs
        return;
    }
    size_t entries = still_.grid.cellEntryCount() + moving_.grid.cellEntryCount();
    auto order = moving_.grid.pairOrder(a->collider->slot_, boundsA, b->collider->slot_, boundsB, entries);
    if (a->serial > b->serial) std::swap(a, b);
    newPairs_.push_back({order, key, a, b});
}

void PhysicsWorld::openNewPair(const NewPair& p) {
    const Proxy* a = p.a;
    const Proxy* b = p.b;
    bool trigger = a->trigger || b->trigger;
    if (uint32_t slot = pairIndex_.find(p.key); slot != PairTable::kNone)
        closeContact(slot, false);  // the pair changed kind: a collider became or stopped being a trigger
    uint32_t slot = openContact(*a, *b, p.key, trigger);
    if (trigger) {
        for (int s = 0; s < 2; ++s)
            for (int r = 0; r < 2; ++r)
                if (contacts_[slot].receiver[s][r].get()) post(outbox_, outboxGen_, Kind::Enter, slot, s, r);
        return;
    }
    std::optional<Manifold> found = shapesContact(a->shape, b->shape);
    Manifold m = found ? *found : Manifold{};
    if (!found) m.points.push_back((a->shape.center + b->shape.center) * 0.5f);
    const Proxy* side[2] = {a, b};
    for (int s = 0; s < 2; ++s) {
        // The list's entries are kept from step to step, with the memory of their contacts.
        if (collisionCount_ == collisions_.size()) collisions_.emplace_back();
        Collision& col = collisions_[collisionCount_++];
        col.contacts.clear();
        col.collider = side[1 - s]->collider;
        col.otherBodyObject = side[1 - s]->bodyObject;
        col.thisCollider = side[s]->collider;
        Vec3 n = s == 0 ? -m.normal : m.normal;  // from the other side towards this one
        for (Vec3 pt : m.points) col.contacts.push_back({pt, n});
        post(outbox_, outboxGen_, Kind::Collision, slot, s, contacts_[slot].receiver[s][1].get() ? 1 : 0,
             static_cast<int32_t>(collisionCount_ - 1));
    }
}

void PhysicsWorld::fixedStep(Scene& scene, float) {
    attach(scene);
    sync();
    ++step_;
    stats_.boxPairs = stats_.touchingPairs = stats_.events = 0;

    // Exits of colliders that left since the last step come first.
    // Swapped, not moved, so both lists keep their memory from step to step.
    outbox_.swap(pendingExits_);
    outboxGen_ = pendingGen_;
    pendingExits_.clear();
    pendingGen_ = nextGen_++;
    collisionCount_ = 0;

    // Moving colliders meet each other through their grid, and the still ones through the still
    // grid: a still collider has no body, so only a moving one with a body can pair with it.
    moving_.grid.forEachPair([&](uint32_t i, uint32_t j) {
        considerPair(&moving_.proxies[i], moving_.bounds[i], &moving_.proxies[j], moving_.bounds[j]);
    });
    for (uint32_t m = 0; m < moving_.size() && stillPairLayers_ != 0; ++m) {
        const Proxy& p = moving_.proxies[m];
        if (!p.bodyObject || !(collideMask_[p.layer] & stillPairLayers_)) continue;
        still_.grid.anyOverlapping(moving_.bounds[m], true, [&](uint32_t s) {
            considerPair(&p, moving_.bounds[m], &still_.proxies[s], still_.bounds[s]);
            return false;
        });
    }
    std::sort(newPairs_.begin(), newPairs_.end());
    for (const NewPair& p : newPairs_) openNewPair(p);
    newPairs_.clear();

    forEachLiveContact([&](uint32_t slot) {
        if (contacts_[slot].stamp != step_) closeContact(slot, false);
    });
    stats_.contacts = liveContacts_;

    // Handlers may destroy, deactivate, disable and move anything: every letter is checked as it
    // goes out, and letters are taken out of the list before their handler runs.
    outboxNext_ = 0;
    while (outboxNext_ < outbox_.size()) {
        Letter l = std::move(outbox_[outboxNext_]);
        outbox_[outboxNext_].kind = Kind::None;
        ++outboxNext_;
        if (l.kind != Kind::None) deliver(l);
    }
    outbox_.clear();
    outboxNext_ = 0;
    outboxGen_ = 0;  // entries that index it are stale now
    collisionCount_ = 0;

    // Stays: trigger pairs open since an earlier step and found again in this one. Handlers may
    // close pairs (never open them) while this runs, so every pair is checked as it comes.
    forEachLiveContact([&](uint32_t slot) {
        Contact& c = contacts_[slot];
        for (int s = 0; s < 2; ++s)
            for (int r = 0; r < 2; ++r) {
                if (!c.live || !c.trigger || c.opened == step_ || !(c.entered & (1u << (2 * s + r)))) continue;
                SceneObject* to = c.receiver[s][r].get();
                if (!to || !to->wantsTriggerStays() || !to->activeInHierarchy()) continue;
                ++stats_.events;
                to->send<&Hooks::triggerStay>(*c.collider[1 - s]);
            }
    });
}

void PhysicsWorld::deliver(Letter& l) {
    SceneObject* to = l.receiver.get();
    if (!to || !to->activeInHierarchy() || !l.otherRef) return;
    Collider& other = *l.other;
    uint8_t bit = static_cast<uint8_t>(1u << (2 * l.side + l.slot));
    Contact* c = nullptr;
    if (l.kind == Kind::Enter) {
        // An enter stands only while its pair is still open. A collision goes out even when the
        // first side's handler has ended the pair (a wrecked car hides its body): both cars of a
        // crash hear of it.
        if (l.contact >= contacts_.size() || !contacts_[l.contact].live || contacts_[l.contact].key != l.key) return;
        c = &contacts_[l.contact];
    }
    switch (l.kind) {
        case Kind::Enter:
            c->entered |= bit;
            ++stats_.events;
            to->send<&Hooks::triggerEnter>(other);
            break;
        case Kind::Exit:
            ++stats_.events;
            to->send<&Hooks::triggerExit>(other);
            break;
        case Kind::Collision: {
            if (l.collision < 0 || size_t(l.collision) >= collisionCount_) return;
            Collision& col = collisions_[l.collision];  // each goes out once
            col.otherBodyObject = &other.bodyObject();
            ++stats_.events;
            to->send<&Hooks::collisionBegin>(static_cast<const Collision&>(col));
            break;
        }
        case Kind::None: break;
    }
}

// --- queries -------------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                bool hitTriggers) {
    if (!isFinite(origin) || !isFinite(direction) || !(maxDistance >= 0)) return std::nullopt;
    float len = direction.length();
    if (!(len > 1e-12f)) return std::nullopt;
    Vec3 d = direction / len;
    ensureFresh();
    const Proxy* bestProxy = nullptr;
    ShapeRayHit best;
    // The still set first; the moving one then looks only as far as the nearest hit so far.
    for (const ProxySet* set : {&still_, &moving_}) {
        if (set == &still_ && !(layerMask & stillLayers_)) continue;
        float within = bestProxy ? best.distance : maxDistance;
        set->grid.raycast(origin, d, within, [&](uint32_t i, float upTo) -> std::optional<float> {
            const Proxy& p = set->proxies[i];
            if (!(layerMask & (1u << p.layer)) || (p.trigger && !hitTriggers)) return std::nullopt;
            auto h = raycastShape(p.shape, origin, d, upTo);
            if (!h) return std::nullopt;
            bestProxy = &p;
            best = *h;
            return h->distance;
        });
    }
    if (!bestProxy) return std::nullopt;
    const Proxy& p = *bestProxy;
    RaycastHit hit;
    hit.point = origin + d * best.distance;
    hit.normal = best.normal;
    hit.distance = best.distance;
    hit.collider = p.collider;
    hit.bodyObject = p.bodyObject ? p.bodyObject : &p.collider->object();
    return hit;
}

Collider* PhysicsWorld::findOverlap(const Collider& probe, uint32_t layerMask, OverlapFilter accept) {
    ensureFresh();
    if (probe.physics_ != owner_) return nullptr;
    const ProxySet& home = probe.still_ ? still_ : moving_;
    if (probe.proxy_ >= home.size() || home.proxies[probe.proxy_].collider != &probe) return nullptr;
    const Proxy& me = home.proxies[probe.proxy_];
    const Aabb& box = home.bounds[probe.proxy_];
    Collider* found = nullptr;
    // Layers that meet some layer are in the grids' pair index, built with them; the ray index
    // of every collider is built on demand.
    bool pairable = true;
    for (uint32_t m = layerMask; m != 0; m &= m - 1) pairable &= collideMask_[std::countr_zero(m)] != 0;
    for (const ProxySet* set : {&moving_, &still_}) {
        if (set == &still_ && !(layerMask & stillLayers_)) break;
        bool any = set->grid.anyOverlapping(box, pairable, [&](uint32_t i) {
            const Proxy& p = set->proxies[i];
            if (p.collider == &probe || !(layerMask & (1u << p.layer))) return false;
            if (me.bodyObject && p.bodyObject == me.bodyObject) return false;
            if (!shapesOverlap(me.shape, p.shape) || !accept(*p.collider)) return false;
            found = p.collider;
            return true;
        });
        if (any) break;
    }
    return found;
}

}  // namespace ft::detail
