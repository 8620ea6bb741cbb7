/*
 * Moves floats, positions, scales and facings from a start value to an end value over time. A new
 * tween waits in pending_ and joins active_ at the next advance, which steps it, applies the eased
 * value and runs its callbacks. Stopping only sets killed_ and anyKilled_; the entry is removed at
 * the end of a pass, so the lists hold still while callbacks run. Callback boxes are recycled
 * through spareBoxes_ to save allocations.
 */
#include "engine/scene/Tweens.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace ft {

Tween& Tween::onUpdate(std::function<void()> fn) {
    owner_->giveBack(onUpdate_);
    onUpdate_ = owner_->box(std::move(fn));
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    owner_->giveBack(onComplete_);
    onComplete_ = owner_->box(std::move(fn));
    return *this;
}

Tween::Callback Tweens::box(std::function<void()> fn) {
    // An empty function gets no box, so advance skips it with a null test.
    if (!fn) return nullptr;
    if (spareBoxes_.empty()) return std::make_unique<std::function<void()>>(std::move(fn));
    Tween::Callback b = std::move(spareBoxes_.back());
    spareBoxes_.pop_back();
    *b = std::move(fn);
    return b;
}

void Tweens::giveBack(Tween::Callback& b) {
    if (!b) return;
    *b = nullptr;  // what the callback holds goes now, as when the box was freed
    spareBoxes_.push_back(std::move(b));
}

Tween& Tweens::add(Tween::Kind kind, SceneObject& target, float duration) {
    // The returned reference is for setup right away: the next advance moves the tween out of
    // pending_ and clears the list. Keep the id for later use.
    Tween& t = pending_.emplace_back();
    t.owner_ = this;
    t.kind_ = kind;
    t.id_ = TweenId{nextId_++};
    t.duration_ = duration;
    t.target_ = &target;
    // target_ is a plain pointer, so advance asks this handle before it touches the target.
    t.life_ = LifeHandle(target.lifeToken());
    return t;
}

Tween& Tweens::value(SceneObject& target, std::function<float()> get, std::function<void(float)> set, float to,
                     float duration) {
    Tween& t = add(Tween::Kind::Float, target, duration);
    // The start is read once, here, not at the first step. Only x of the two points is used for
    // floats.
    t.ends_.point.from.x = get();
    t.ends_.point.to.x = to;
    t.set_ = std::move(set);
    return t;
}

Tween& Tweens::move(SceneObject& target, Vec3 to, float duration) {
    Tween& t = add(Tween::Kind::Position, target, duration);
    t.ends_.point.from = target.position();
    t.ends_.point.to = to;
    return t;
}

Tween& Tweens::scale(SceneObject& target, Vec3 to, float duration) {
    Tween& t = add(Tween::Kind::Scale, target, duration);
    t.ends_.point.from = target.localScale();
    t.ends_.point.to = to;
    return t;
}

Tween& Tweens::lookAt(SceneObject& target, Vec3 point, float duration) {
    Tween& t = add(Tween::Kind::Facing, target, duration);
    Quat now = target.rotation();
    t.ends_.turn = {now, now};
    Vec3 dir = point - target.position();
    // A point closer than about 1e-6 gives no direction, so both ends stay at the present
    // rotation. The direction is fixed here and does not follow later moves.
    if (dir.lengthSquared() > 1e-12f) t.ends_.turn.to = Quat::lookRotation(dir);
    return t;
}

void Tweens::apply(Tween& t, float e) {
    switch (t.kind_) {
        case Tween::Kind::Float: t.set_(lerp(t.ends_.point.from.x, t.ends_.point.to.x, e)); break;
        case Tween::Kind::Position: t.target_->setPosition(lerp(t.ends_.point.from, t.ends_.point.to, e)); break;
        case Tween::Kind::Scale: t.target_->setLocalScale(lerp(t.ends_.point.from, t.ends_.point.to, e)); break;
        case Tween::Kind::Facing: t.target_->setRotation(slerp(t.ends_.turn.from, t.ends_.turn.to, e)); break;
    }
}

void Tweens::advance(float dt) {
    for (auto& p : pending_) active_.push_back(std::move(p));
    pending_.clear();
    // Index loop: callbacks add to pending_, never to active_, so references here stay valid.
    for (size_t i = 0; i < active_.size(); ++i) {
        Tween& t = active_[i];
        if (t.killed_) continue;
        // A dead target ends the tween with no further value, onUpdate or onComplete.
        if (!t.life_.alive()) {
            t.killed_ = anyKilled_ = true;
            continue;
        }
        t.elapsed_ += dt;
        // The last step skips the ease and lands exactly on the end value. With duration 0.5 and
        // dt 0.2, f is 0.4, then 0.8, and at elapsed 0.6 the tween is done with e = 1.
        bool done = t.elapsed_ >= t.duration_;
        float f = done || t.duration_ <= 0 ? 1.0f : t.elapsed_ / t.duration_;
        float e = done ? 1.0f : applyEase(t.ease_, f);
        if (t.kind_ == Tween::Kind::Float)
            t.set_(lerp(t.ends_.point.from.x, t.ends_.point.to.x, e));  // the common kind, inline
        else apply(t, e);
        if (t.onUpdate_) (*t.onUpdate_)();
        // A stop from onUpdate in the last step still prevents onComplete. killed_ is set before
        // the call, so running() is already false inside it.
        if (done && !t.killed_) {
            t.killed_ = anyKilled_ = true;
            if (t.onComplete_) {
                // Held locally during the call, because giveBack clears the function and must not
                // do so while it runs.
                auto fn = std::move(t.onComplete_);
                (*fn)();
                giveBack(fn);
            }
        }
    }
    // A pass over every tween only when one has ended: most frames none does.
    if (anyKilled_) {
        for (Tween& t : active_)
            if (t.killed_) {
                giveBack(t.onUpdate_);
                giveBack(t.onComplete_);  // stopped before it completed
            }
        std::erase_if(active_, [](const Tween& t) { return t.killed_; });
    }
    // Tweens stopped while still pending keep the flag up, so the next pass, which moves them to
    // active_, also removes them.
    anyKilled_ = std::any_of(pending_.begin(), pending_.end(), [](const Tween& t) { return t.killed_; });
}

void Tweens::stopAll(const SceneObject& target) {
    // Float tweens go on: for them the target only supplies a lifetime, not the value being
    // changed.
    auto onTarget = [&](const Tween& t) { return t.target_ == &target && t.kind_ != Tween::Kind::Float; };
    for (auto& t : active_)
        if (onTarget(t)) t.killed_ = anyKilled_ = true;
    for (auto& t : pending_)
        if (onTarget(t)) t.killed_ = anyKilled_ = true;
}

bool Tweens::stop(TweenId id) {
    // True only for the call that ends the tween; a second stop, or one after completion, returns
    // false. onComplete does not run.
    for (auto& t : active_)
        if (t.id_ == id && !t.killed_) return t.killed_ = anyKilled_ = true;
    for (auto& t : pending_)
        if (t.id_ == id && !t.killed_) return t.killed_ = anyKilled_ = true;
    return false;
}

bool Tweens::running(TweenId id) const {
    for (auto& t : active_)
        if (t.id_ == id) return !t.killed_;
    for (auto& t : pending_)
        if (t.id_ == id) return !t.killed_;
    return false;
}

size_t Tweens::count() const {
    size_t n = 0;
    for (auto& t : active_) n += !t.killed_;
    for (auto& t : pending_) n += !t.killed_;
    return n;
}

void Tweens::clear() {
    active_.clear();
    pending_.clear();
    anyKilled_ = false;
}

}  // namespace ft
