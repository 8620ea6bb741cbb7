#pragma once
// Tweens: a value animated over a duration of scaled time, with update and completion callbacks.
// Kinds: a float through a getter and setter, world position, local scale, facing (look-at).
// A tween whose target object is destroyed is dropped silently. Configure a tween right after
// creating it: the returned reference is valid until the next advance().
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/life/Ref.h"
#include "engine/time/Ease.h"

namespace ft {

class SceneObject;

struct TweenId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

class Tweens;

class Tween {
public:
    Tween& onUpdate(std::function<void()> fn);
    Tween& onComplete(std::function<void()> fn);
    Tween& ease(Ease e) {
        ease_ = e;
        return *this;
    }
    TweenId id() const { return id_; }

private:
    friend class Tweens;
    enum class Kind : uint8_t { Float, Position, Scale, Facing };
    // Packed small: every frame walks all of them.
    LifeHandle life_;
    SceneObject* target_ = nullptr;
    TweenId id_;
    float elapsed_ = 0, duration_ = 0;
    Kind kind_ = Kind::Float;
    Ease ease_ = kDefaultEase;
    bool killed_ = false;
    // The two ends: points (x alone for Float) for most kinds, rotations for Facing.
    union Ends {
        struct {
            Vec3 from, to;
        } point;
        struct {
            Quat from, to;
        } turn;
        Ends() : point{} {}
    } ends_;
    std::function<void(float)> set_;
    // Callbacks are boxed so an idle one costs a pointer in the per-frame walk; the boxes are the
    // owner's, handed back when the tween ends.
    using Callback = std::unique_ptr<std::function<void()>>;
    Tweens* owner_ = nullptr;
    Callback onUpdate_, onComplete_;
};

class Tweens {
public:
    // Float from getter() to `to`; `owner` ties the tween's life to an object, but a float tween
    // is not "on" that object: stopAll() leaves it alone (stop it by id).
    Tween& value(SceneObject& owner, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration);
    Tween& move(SceneObject& target, Vec3 to, float duration);       // world position
    Tween& scale(SceneObject& target, Vec3 to, float duration);      // local scale
    Tween& lookAt(SceneObject& target, Vec3 point, float duration);  // rotation to face a point

    // Stops, without completing, every tween on this object's placement (position, facing, scale).
    void stopAll(const SceneObject& target);
    // Stops one tween without completing it; false if it already ended.
    bool stop(TweenId id);
    bool running(TweenId id) const;

    // Advances every tween by dt seconds; callbacks may start or stop tweens.
    void advance(float dt);
    size_t count() const;
    void clear();

private:
    friend class Tween;
    Tween& add(Tween::Kind kind, SceneObject& target, float duration);
    void apply(Tween& t, float eased);
    // A box for a callback, emptied ones reused, so tweens coming and going allocate no boxes.
    Tween::Callback box(std::function<void()> fn);
    void giveBack(Tween::Callback& box);
    std::vector<Tween::Callback> spareBoxes_;
    std::vector<Tween> active_;
    std::deque<Tween> pending_;
    bool anyKilled_ = false;  // some tween is marked killed and still listed
    uint64_t nextId_ = 1;
};

}  // namespace ft
