#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ft {

Physics::Physics() {
    for (auto& m : collideMask_) m = kAllLayers;
}

Physics::~Physics() {
    for (Collider* c : colliders_) c->physics_ = nullptr;
    for (auto& [o, b] : bodies_) b->physics_ = nullptr;
}

void Physics::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (collide) {
        collideMask_[a] |= 1u << b;
        collideMask_[b] |= 1u << a;
    } else {
        collideMask_[a] &= ~(1u << b);
        collideMask_[b] &= ~(1u << a);
    }
}

bool Physics::layersCollide(int a, int b) const {
    return (collideMask_[clampLayer(a)] & layerBit(b)) != 0;
}

// --- registration --------------------------------------------------------------------------------

void Physics::attach(Scene& scene) {
    scene_ = &scene;
    if (!scanned_) scanScene();
}

void Physics::scanScene() {
    scanned_ = true;
    for (RigidBody* b : scene_->components<RigidBody>())
        if (b->isActiveAndEnabled()) addBody(*b);
    for (Collider* c : scene_->components<Collider>())
        if (c->isActiveAndEnabled()) addCollider(*c);
}

void Physics::addCollider(Collider& c) {
    if (c.physics_) return;
    if (!scene_) scene_ = &c.scene();
    c.physics_ = this;
    c.slot_ = static_cast<uint32_t>(colliders_.size());
    c.serial_ = nextSerial_++;
    c.contactCount_ = 0;
    colliders_.push_back(&c);
    fresh_ = false;
}

void Physics::removeCollider(Collider& c) {
    if (c.physics_ != this) return;
    Collider* last = colliders_.back();
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    c.physics_ = nullptr;
    fresh_ = false;
    if (c.contactCount_ == 0) return;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->second.collider[0] == &c || it->second.collider[1] == &c) {
            closeContact(it->second, pendingExits_);
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
}

void Physics::colliderDestroyed(Collider& c) {
    // Exits naming this collider go out now, while it still exists; later it would be gone.
    deliverNowTo(pendingExits_, 0, c);
    deliverNowTo(outbox_, outboxNext_, c);
}

void Physics::addBody(RigidBody& b) {
    if (b.physics_) return;
    if (!scene_) scene_ = &b.scene();
    b.physics_ = this;
    bodies_[&b.object()] = &b;
    fresh_ = false;
}

void Physics::removeBody(RigidBody& b) {
    if (b.physics_ != this) return;
    b.physics_ = nullptr;
    fresh_ = false;
    auto it = bodies_.find(&b.object());
    if (it == bodies_.end() || it->second != &b) return;
    bodies_.erase(it);
    for (auto& comp : b.object().components())  // another body on the same object takes over
        if (auto* other = dynamic_cast<RigidBody*>(comp.get()); other && other->physics_ == this)
            bodies_[&b.object()] = other;
}

SceneObject* Physics::bodyObjectOf(SceneObject& o) const {
    if (bodies_.empty()) return nullptr;
    for (SceneObject* p = &o; p; p = p->parent())
        if (bodies_.count(p)) return p;
    return nullptr;
}

// --- sync ----------------------------------------------------------------------------------------

void Physics::sync() {
    size_t n = colliders_.size();
    proxies_.resize(n);
    bounds_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Collider* c = colliders_[i];
        SceneObject& o = c->object();
        Proxy& p = proxies_[i];
        p.collider = c;
        p.serial = c->serial_;
        p.layer = clampLayer(o.layer);
        p.trigger = c->isTrigger;
        p.bodyObject = bodyObjectOf(o);
        p.shape = c->worldShape(WorldTransform::of(o));
        bounds_[i] = p.shape.bounds();
    }
    grid_.build(bounds_);
    fresh_ = true;
    freshFrame_ = scene_ ? static_cast<uint64_t>(scene_->time().frame) : 0;
    stats_.colliders = n;
    stats_.bodies = bodies_.size();
    stats_.largeColliders = grid_.largeCount();
}

void Physics::ensureFresh() {
    if (!scene_) return;
    if (!scanned_) scanScene();
    if (!fresh_ || autoSyncTransforms || freshFrame_ != static_cast<uint64_t>(scene_->time().frame)) sync();
}

void Physics::syncTransforms() {
    if (!scene_) return;
    if (!scanned_) scanScene();
    sync();
}

// --- the step ------------------------------------------------------------------------------------

void Physics::beginFrame(Scene& scene) { attach(scene); }

bool Physics::pairWanted(const Proxy& a, const Proxy& b) const {
    if (!(collideMask_[a.layer] & (1u << b.layer))) return false;
    if (!a.bodyObject && !b.bodyObject) return false;
    if (a.bodyObject && a.bodyObject == b.bodyObject) return false;
    if (!a.trigger && !b.trigger && !(a.bodyObject && b.bodyObject)) return false;
    return true;
}

void Physics::openContact(const Proxy& a, const Proxy& b, uint64_t key, bool trigger) {
    Contact c;
    const Proxy* side[2] = {&a, &b};
    for (int s = 0; s < 2; ++s) {
        Collider* col = side[s]->collider;
        c.collider[s] = col;
        c.serial[s] = side[s]->serial;
        c.receiver[s][0] = &col->object();
        if (side[s]->bodyObject && side[s]->bodyObject != &col->object()) c.receiver[s][1] = side[s]->bodyObject;
        ++col->contactCount_;
    }
    c.trigger = trigger;
    c.stamp = step_;
    contacts_.insert_or_assign(key, std::move(c));
}

void Physics::closeContact(Contact& c, std::vector<Letter>& out) {
    uint64_t key = pairKey(c.serial[0], c.serial[1]);
    for (int s = 0; s < 2; ++s) --c.collider[s]->contactCount_;
    if (!c.trigger) return;
    for (int s = 0; s < 2; ++s)
        for (int r = 0; r < 2; ++r)
            if (c.entered & (1u << (2 * s + r))) post(out, Kind::Exit, key, c, s, r);
}

void Physics::post(std::vector<Letter>& out, Kind kind, uint64_t key, const Contact& c, int side, int slot,
                   int32_t collision) {
    Letter l;
    l.kind = kind;
    l.key = key;
    l.side = static_cast<uint8_t>(side);
    l.slot = static_cast<uint8_t>(slot);
    l.receiver = c.receiver[side][slot];
    l.self = c.collider[side];
    l.other = c.collider[1 - side];
    l.selfRef = l.self;
    l.otherRef = l.other;
    l.selfSerial = c.serial[side];
    l.otherSerial = c.serial[1 - side];
    l.collision = collision;
    out.push_back(std::move(l));
}

void Physics::fixedStep(Scene& scene, float) {
    attach(scene);
    sync();
    ++step_;
    stats_.boxPairs = stats_.touchingPairs = stats_.events = 0;

    // Exits of colliders that left since the last step come first.
    outbox_ = std::move(pendingExits_);
    pendingExits_.clear();
    collisions_.clear();

    grid_.forEachPair([&](uint32_t i, uint32_t j) {
        ++stats_.boxPairs;
        const Proxy* a = &proxies_[i];
        const Proxy* b = &proxies_[j];
        if (!pairWanted(*a, *b) || !shapesOverlap(a->shape, b->shape)) return;
        ++stats_.touchingPairs;
        if (a->serial > b->serial) std::swap(a, b);
        bool trigger = a->trigger || b->trigger;
        uint64_t key = pairKey(a->serial, b->serial);
        if (auto it = contacts_.find(key); it != contacts_.end()) {
            Contact& c = it->second;
            if (c.trigger == trigger) {
                c.stamp = step_;
                if (trigger)
                    for (int s = 0; s < 2; ++s)
                        for (int r = 0; r < 2; ++r)
                            if (c.entered & (1u << (2 * s + r))) post(outbox_, Kind::Stay, key, c, s, r);
                return;
            }
            // The pair changed kind (a collider became or stopped being a trigger).
            closeContact(c, outbox_);
            contacts_.erase(it);
        }
        openContact(*a, *b, key, trigger);
        const Contact& c = contacts_.at(key);
        if (trigger) {
            for (int s = 0; s < 2; ++s)
                for (int r = 0; r < 2; ++r)
                    if (c.receiver[s][r].get()) post(outbox_, Kind::Enter, key, c, s, r);
            return;
        }
        Manifold m = shapesContact(a->shape, b->shape).value_or(Manifold{{0, 1, 0}, 0, {(a->shape.center + b->shape.center) * 0.5f}});
        const Proxy* side[2] = {a, b};
        for (int s = 0; s < 2; ++s) {
            Collision col;
            col.collider = side[1 - s]->collider;
            col.otherBodyObject = side[1 - s]->bodyObject;
            col.thisCollider = side[s]->collider;
            Vec3 n = s == 0 ? -m.normal : m.normal;  // from the other side towards this one
            for (Vec3 p : m.points) col.contacts.push_back({p, n});
            collisions_.push_back(std::move(col));
            post(outbox_, Kind::Collision, key, c, s, c.receiver[s][1].get() ? 1 : 0,
                 static_cast<int32_t>(collisions_.size() - 1));
        }
    });

    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->second.stamp != step_) {
            closeContact(it->second, outbox_);
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
    stats_.contacts = contacts_.size();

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
    collisions_.clear();
}

void Physics::deliver(Letter& l) {
    SceneObject* to = l.receiver.get();
    if (!to || !to->activeInHierarchy() || !l.otherRef) return;
    Collider& other = *l.other;
    uint8_t bit = static_cast<uint8_t>(1u << (2 * l.side + l.slot));
    Contact* c = nullptr;
    if (l.kind != Kind::Exit) {
        // Enter, stay and collision stand only while their pair is still open (same serials).
        auto it = contacts_.find(l.key);
        if (it == contacts_.end()) return;
        c = &it->second;
    }
    switch (l.kind) {
        case Kind::Enter:
            c->entered |= bit;
            ++stats_.events;
            to->send<&Hooks::triggerEnter>(other);
            break;
        case Kind::Stay:
            if (!(c->entered & bit)) return;
            ++stats_.events;
            to->send<&Hooks::triggerStay>(other);
            break;
        case Kind::Exit:
            ++stats_.events;
            to->send<&Hooks::triggerExit>(other);
            break;
        case Kind::Collision: {
            if (l.collision < 0 || size_t(l.collision) >= collisions_.size()) return;
            Collision col = collisions_[l.collision];
            SceneObject* otherBody = c->receiver[1 - l.side][1].get();
            col.otherBodyObject = otherBody ? otherBody : c->receiver[1 - l.side][0].get();
            ++stats_.events;
            to->send<&Hooks::collisionBegin>(static_cast<const Collision&>(col));
            break;
        }
        case Kind::None:
            break;
    }
}

void Physics::deliverNowTo(std::vector<Letter>& list, size_t from, Collider& dying) {
    for (size_t i = from; i < list.size(); ++i) {
        if (list[i].kind != Kind::Exit || list[i].other != &dying || !list[i].otherRef) continue;
        Letter l = std::move(list[i]);
        list[i].kind = Kind::None;
        deliver(l);
    }
}

// --- queries -------------------------------------------------------------------------------------

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                           bool hitTriggers) {
    if (!isFinite(origin) || !isFinite(direction) || !(maxDistance >= 0)) return std::nullopt;
    float len = direction.length();
    if (!(len > 1e-12f)) return std::nullopt;
    Vec3 d = direction / len;
    ensureFresh();
    if (proxies_.empty()) return std::nullopt;
    int64_t bestIndex = -1;
    ShapeRayHit best;
    grid_.raycast(origin, d, maxDistance, [&](uint32_t i, float within) -> std::optional<float> {
        const Proxy& p = proxies_[i];
        if (!(layerMask & (1u << p.layer)) || (p.trigger && !hitTriggers)) return std::nullopt;
        auto h = raycastShape(p.shape, origin, d, within);
        if (!h) return std::nullopt;
        bestIndex = i;
        best = *h;
        return h->distance;
    });
    if (bestIndex < 0) return std::nullopt;
    const Proxy& p = proxies_[bestIndex];
    RaycastHit hit;
    hit.point = origin + d * best.distance;
    hit.normal = best.normal;
    hit.distance = best.distance;
    hit.collider = p.collider;
    hit.bodyObject = p.bodyObject ? p.bodyObject : &p.collider->object();
    return hit;
}

}  // namespace ft
