/*
 * Owns the object tree and carries components through create, enable, start, frame and destroy.
 * Attaching, or the end of a build, creates them and queues their start; runStarts then puts those
 * with frame handlers on the lists that step walks. Killing marks components dead and empties
 * their entries but frees nothing, so pointers held by running loops stay good until reclaim at
 * the end of the frame. There the lists that point at components are purged before the objects are
 * dropped.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace ft {

namespace {
constexpr int kMaxFixedStepsPerFrame = 8;
}

Scene::Scene(Services& services, std::string name) : services_(services), name_(std::move(name)) {}

// Unloading in the destructor body runs the disable and destroy handlers while timers, tweens and
// systems still exist. The Services object must outlive the scene, as those handlers can reach it.
Scene::~Scene() { unload(); }

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& ref = *obj;
    ref.index_ = objects_.size();
    objects_.push_back(std::move(obj));
    ++objectsMade_;
    ++structureVersion_;
    if (parent && !parent->destroyed()) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(&ref);
        ref.rootRank_ = ++SceneObject::rootRanks_;
    }
    return ref;
}

SceneObject& Scene::build(const std::function<SceneObject&(Scene&)>& fn) {
    SceneObject* root = nullptr;
    populate([&](Scene& s) { root = &fn(s); });
    return *root;
}

void Scene::populate(const std::function<void(Scene&)>& fill) {
    size_t first = beginBuild();
    fill(*this);
    endBuild(first);
}

// Must be matched by an endBuild given the returned index. While the depth is above zero,
// componentAttached lists new components without creating them.
size_t Scene::beginBuild() {
    ++spawnDepth_;
    return objects_.size();
}

// An inner build returns early, so a spawn inside populate hands back an object whose onCreate has
// not run yet. The depth is already zero during the loop, so what handlers attach is created at
// once; if the loop meets it again, created_ stops a second run.
void Scene::endBuild(size_t first) {
    --spawnDepth_;
    if (spawnDepth_ != 0) return;
    // Create in creation order; objects made by handlers during this loop are appended.
    for (size_t i = first; i < objects_.size(); ++i) {
        SceneObject* o = objects_[i].get();
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (size_t k = 0; k < o->components_.size(); ++k) createComponent(*o->components_[k]);
    }
}

SceneObject& Scene::spawn(const Prefab& prefab, Vec3 position, Quat rotation) {
    size_t first = beginBuild();
    SceneObject& root = prefab.build(*this);
    // Placed before endBuild, so onCreate and onEnable already see the given position and
    // rotation.
    root.setPosition(position);
    root.setRotation(rotation);
    endBuild(first);
    return root;
}

void Scene::componentAttached(Component& c) {
    ++structureVersion_;
    listComponent(c);
    if (spawnDepth_ == 0) createComponent(c);
}

void Scene::createComponent(Component& c) {
    if (c.created_ || c.dead_ || !c.object_->activeInHierarchy()) return;
    // Set before the handler, so a component that switches itself off and on inside onCreate gets
    // onEnable through componentEnabledChanged; the enableSent_ test below then keeps it from
    // being sent twice.
    c.created_ = true;
    ++structureVersion_;
    if (c.hooks_->create) c.hooks_->create(c);
    if (c.dead_ || !c.enabled_ || !c.object_->activeInHierarchy() || c.enableSent_) return;
    c.enableSent_ = true;
    if (c.hooks_->enable) c.hooks_->enable(c);
    if (!c.dead_) queueStart(c);
}

void Scene::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

void Scene::componentEnabledChanged(Component& c, bool on) {
    ++structureVersion_;
    if (!c.created_) return;
    if (on) {
        if (!c.object_->activeInHierarchy() || c.enableSent_) return;
        c.enableSent_ = true;
        if (c.hooks_->enable) c.hooks_->enable(c);
        if (!c.dead_) queueStart(c);
    } else if (c.enableSent_) {
        c.enableSent_ = false;
        if (c.hooks_->disable) c.hooks_->disable(c);
    }
}

// Activity is read again for each component because a handler may switch the object back or
// destroy it midway. enableSent_ keeps onEnable and onDisable strictly paired.
void Scene::objectActiveChanged(SceneObject& o) {
    ++structureVersion_;
    for (size_t k = 0; k < o.components_.size(); ++k) {
        Component& c = *o.components_[k];
        if (o.destroyed()) return;
        if (!o.activeInHierarchy()) {
            if (c.enableSent_) {
                c.enableSent_ = false;
                if (c.hooks_->disable) c.hooks_->disable(c);
            }
        } else if (!c.created_) {
            if (spawnDepth_ == 0) createComponent(c);
        } else if (c.enabled_ && !c.enableSent_) {
            c.enableSent_ = true;
            if (c.hooks_->enable) c.hooks_->enable(c);
            if (!c.dead_) queueStart(c);
        }
    }
}

void Scene::runStarts() {
    // Components queued while starting others start in the next frame. The two lists trade
    // places, so neither gives up its storage.
    auto& queue = startRun_;
    queue.swap(startQueue_);
    for (Component* c : queue) {
        if (c->dead_) continue;
        // Cleared even when the start is put off, so a component disabled while waiting can be
        // queued again when it is next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        if (c->hooks_->start) c->hooks_->start(*c);
        // A component destroyed in its own onStart went through dropEntry before it had a slot.
        // Listing it now would leave an entry that nothing empties, pointing at freed memory after
        // reclaim.
        if (c->dead_) continue;
        if (c->hooks_->frame) {
            c->frameSlot_ = static_cast<uint32_t>(frameList_.size());
            frameList_.push_back({c, c->hooks_->frame});
        }
        if (c->hooks_->afterFrame) {
            c->afterFrameSlot_ = static_cast<uint32_t>(afterFrameList_.size());
            afterFrameList_.push_back({c, c->hooks_->afterFrame});
        }
    }
    queue.clear();
}

void Scene::runList(std::vector<Entry>& list) {
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i].c;
        // Disabled components keep their entries and are passed over here; a null c is a hole left
        // by dropEntry.
        if (c && !c->dead_ && c->enabled_ && c->objectActive_) list[i].fn(*c);
    }
}

void Scene::step(float dt) {
    // A frame is paused or not as it begins: a pause asked for during it starts with the next.
    const bool paused = paused_;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = paused ? 0 : dt * timeScale().value;
    time_.time += time_.deltaTime;
    ++time_.frame;
    routines_.beginFrame(time_.frame);

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame(*this);
    // Returns before the accumulator and the start queue are touched, so a part-step and waiting
    // starts carry over to the first unpaused frame.
    if (paused) {
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame(*this);
        finishFrame();
        return;
    }

    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // Leftover time carries over: with a 0.02 step and an empty accumulator, 0.05 s of scaled time
    // runs two steps and keeps about 0.01. A frame of 0.5 s runs eight and loses the rest.
    while (fixedAccumulator_ >= fixedDt_ && steps < kMaxFixedStepsPerFrame) {
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(*this, fixedDt_);
        fixedAccumulator_ -= fixedDt_;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;  // a stall: drop the backlog

    runStarts();
    runList(frameList_);
    routines_.resumeAll();
    timers_.fire(time_.time);
    tweens_.advance(time_.deltaTime);
    runList(afterFrameList_);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame(*this);
    finishFrame();
}

void Scene::finishFrame() {
    // The size is read each round, so destroys asked for by handlers in this loop are done in the
    // same pass. A queued object may have died already, with its parent or through destroyNow, but
    // its memory lasts until reclaim.
    for (size_t i = 0; i < destroyQueue_.size(); ++i)
        if (!destroyQueue_[i]->destroyed()) kill(*destroyQueue_[i]);
    destroyQueue_.clear();
    reclaim();
}

void Scene::destroy(SceneObject& obj) {
    if (obj.destroyed() || obj.pendingDestroy_) return;
    obj.pendingDestroy_ = true;
    destroyQueue_.push_back(&obj);
}

void Scene::destroy(SceneObject& obj, float delay) {
    if (delay <= 0) return destroy(obj);
    timers_.scheduleDestroy(obj, time_.time + delay);
}

void Scene::destroyNow(SceneObject& obj) { kill(obj); }

void Scene::kill(SceneObject& o) {
    if (o.destroyed()) return;
    ++structureVersion_;
    // The children as they are now, on a shared stack: nested kills push above this range.
    const size_t base = killStack_.size(), count = o.children_.size();
    killStack_.insert(killStack_.end(), o.children_.begin(), o.children_.end());
    // Children die before their parent's own components. Each one takes itself out of o.children_,
    // hence the copy, and the stack is indexed because a nested kill may reallocate it.
    for (size_t i = base; i < base + count; ++i) kill(*killStack_[i]);
    killStack_.resize(base);
    destroyComponentsOf(o);
    o.life_->alive = false;
    // While unloading every root goes, and the list is cleared at the end.
    if (!o.parent_) {
        if (!unloading_) removeListed(roots_, &o);
    } else if (!o.parent_->destroyed()) {
        removeListed(o.parent_->children_, &o);
    }
    killed_.push_back(o.index_);
}

void Scene::destroyComponentsOf(SceneObject& o) {
    for (size_t k = 0; k < o.components_.size(); ++k) {
        Component& c = *o.components_[k];
        if (c.dead_) continue;
        if (c.enableSent_) {
            c.enableSent_ = false;
            if (c.hooks_->disable) c.hooks_->disable(c);
        }
        if (c.created_ && c.hooks_->destroy) c.hooks_->destroy(c);
        c.dead_ = true;
        if (c.hooks_->triggerStay && c.hearsStays_) --o.stayHearers_;
        unlistComponent(c);
        dropEntry(frameList_, c.frameSlot_, frameHoles_);
        dropEntry(afterFrameList_, c.afterFrameSlot_, afterFrameHoles_);
    }
}

void Scene::dropEntry(std::vector<Entry>& list, uint32_t& slot, size_t& holes) {
    if (slot == Component::kNoSlot) return;
    list[slot].c = nullptr;
    slot = Component::kNoSlot;
    ++holes;
}

void Scene::compact(std::vector<Entry>& list, uint32_t Component::*slot, size_t& holes) {
    // Only once half the list is holes, so a death costs O(1) on average and order is kept.
    if (holes == 0 || holes * 2 < list.size()) return;
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].c) continue;
        // Stored back in the component, or a later dropEntry would empty another component's
        // entry.
        list[i].c->*slot = static_cast<uint32_t>(out);
        list[out++] = list[i];
    }
    list.resize(out);
    holes = 0;
}

void Scene::listComponent(Component& c) {
    for (TypeList* l : typeListsInUse_)
        if (l->is(c)) l->items.push_back(&c);
}

// Only counts the loss, because a ComponentView may be walking the list; its size() subtracts the
// count until pruneTypeLists takes the pointers out.
void Scene::unlistComponent(Component& c) {
    for (TypeList* l : typeListsInUse_)
        if (l->is(c)) ++l->dead;
}

Scene::TypeList& Scene::gatherTypeList(size_t slot, bool (*is)(const Component&)) const {
    if (slot >= typeLists_.size()) typeLists_.resize(slot + 1);
    auto list = std::make_unique<TypeList>();
    list->is = is;
    for (auto& o : objects_) {
        if (o->destroyed()) continue;
        for (auto& c : o->components_)
            if (!c->dead_ && is(*c)) list->items.push_back(c.get());
    }
    // objects_ is no longer in creation order once reclaim has moved objects into freed slots, so
    // attachment order has to come from serial().
    std::sort(list->items.begin(), list->items.end(),
              [](const Component* a, const Component* b) { return a->serial() < b->serial(); });
    typeListsInUse_.push_back(list.get());
    typeLists_[slot] = std::move(list);
    return *typeLists_[slot];
}

void Scene::pruneTypeLists() {
    for (TypeList* l : typeListsInUse_) {
        if (l->dead == 0) continue;
        std::erase_if(l->items, [](const Component* c) { return c->dead_; });
        l->dead = 0;
    }
}

void Scene::reclaim() {
    if (killed_.empty()) return;
    // The type lists and the start queue are purged by reading dead_ through component pointers,
    // so this must come before any object is freed below.
    pruneTypeLists();
    compact(frameList_, &Component::frameSlot_, frameHoles_);
    compact(afterFrameList_, &Component::afterFrameSlot_, afterFrameHoles_);
    if (!startQueue_.empty()) std::erase_if(startQueue_, [](Component* c) { return c->dead_; });
    // Each dead slot, lowest first, takes the last live object (dead ones at the end go first).
    // Dead objects never move, so a slot still below the end still holds its dead object.
    std::sort(killed_.begin(), killed_.end());
    // With slots 0 to 4 in use and 1 and 4 killed, slot 4 is popped first, the object in 3 moves
    // to 1, and index 4 then lies past the end and is skipped.
    for (size_t i : killed_) {
        while (i < objects_.size() && objects_.size() - 1 > i && objects_.back()->destroyed()) objects_.pop_back();
        if (i >= objects_.size()) continue;
        if (objects_.size() - 1 == i) {
            objects_.pop_back();
            continue;
        }
        objects_[i] = std::move(objects_.back());
        objects_[i]->index_ = i;
        objects_.pop_back();
    }
    killed_.clear();
}

RoutineId Scene::startRoutine(Component& owner, Routine r) {
    return routines_.start(owner.lifeToken(), &owner.object().activeInHierarchy_, std::move(r));
}

namespace {
// Depth-first from the roots in order, each object before its children, so a parent is found
// before a child of the same name.
void collectNamed(SceneObject* o, std::string_view name, std::vector<SceneObject*>& out, bool firstOnly) {
    if (o->destroyed()) return;
    if (o->name == name) {
        out.push_back(o);
        if (firstOnly) return;
    }
    for (SceneObject* c : o->children()) {
        collectNamed(c, name, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace

// A child can win over a later root: with roots A and x, where A also has a child x, the child is
// returned.
SceneObject* Scene::find(std::string_view name) const {
    std::vector<SceneObject*> out;
    for (SceneObject* r : roots_) {
        collectNamed(r, name, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::findAll(std::string_view name) const {
    std::vector<SceneObject*> out;
    for (SceneObject* r : roots_) collectNamed(r, name, out, false);
    return out;
}

void Scene::unload() {
    if (unloading_) return;
    unloading_ = true;
    routines_.clear();
    // A copy, because handlers run by kill may add roots and so reallocate roots_.
    auto roots = roots_;
    for (auto* r : roots) kill(*r);
    roots_.clear();
    timers_.clear();
    tweens_.clear();
    reclaim();
    objects_.clear();
    killed_.clear();
    // The next components() call gathers its list afresh; a view taken before the unload points
    // into a freed list.
    typeLists_.clear();
    typeListsInUse_.clear();
    frameList_.clear();
    afterFrameList_.clear();
    frameHoles_ = afterFrameHoles_ = 0;
    // What was waiting for the next step belonged to objects that are gone now.
    destroyQueue_.clear();
    startQueue_.clear();
    unloading_ = false;
}

}  // namespace ft
