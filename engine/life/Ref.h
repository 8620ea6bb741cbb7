#pragma once
// Checked references: a Ref reads as empty once its target's object is destroyed.
// Every scene object owns one Life token; refs share it, so a stale ref is detected, never followed.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace ft {

struct Life {
    uint32_t refs = 1;  // the owner's own share
    bool alive = true;
};

// Tokens come from the pools (Pool.h), so the tokens of objects made together sit side by
// side: every ref check and every timer and tween reads one, each frame.
Life* newLife();
void freeLife(Life* l);

inline void retainLife(Life* l) {
    if (l) ++l->refs;
}
inline void releaseLife(Life* l) {
    if (l && --l->refs == 0) freeLife(l);
}

// A shared handle to a Life token; the building block of Ref and of timer and tween entries.
class LifeHandle {
public:
    LifeHandle() = default;
    explicit LifeHandle(Life* l) : life_(l) { retainLife(l); }
    LifeHandle(const LifeHandle& o) : life_(o.life_) { retainLife(life_); }
    LifeHandle(LifeHandle&& o) noexcept : life_(std::exchange(o.life_, nullptr)) {}
    LifeHandle& operator=(LifeHandle o) noexcept {
        std::swap(life_, o.life_);
        return *this;
    }
    ~LifeHandle() { releaseLife(life_); }
    bool alive() const { return life_ && life_->alive; }
    Life* raw() const { return life_; }
    bool operator==(const LifeHandle& o) const { return life_ == o.life_; }

private:
    Life* life_ = nullptr;
};

// T is SceneObject or a Component type; both expose lifeToken().
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->lifeToken() : nullptr) {}
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return life_.alive() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    LifeHandle life_;
};

}  // namespace ft
