#pragma once
// Stepwise routines as C++20 coroutines. A routine runs from its start until its first wait:
//   co_await nextFrame();        resume in the next frame's routine pass
//   co_await otherRoutine(...);  run a nested routine to its end, then go on (same frame)
//   co_await waitFor(handle);    wait for a routine started elsewhere to finish
// A started routine belongs to a scene object and stops when that object is destroyed or
// deactivated.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/life/Ref.h"

namespace ft {

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }
    bool done() const { return !h_ || h_.done(); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it nested: it starts now and the awaiter goes on when it ends.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        h_.promise().continuation = awaiting;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    void reset() {
        if (h_) {
            h_.destroy();
            h_ = {};
        }
    }
    Handle h_;
};

struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

class Routines {
public:
    Routines() = default;
    Routines(const Routines&) = delete;
    ~Routines() { clear(); }

    // Starts `r` now (it runs to its first wait) and keeps it until it ends or `owner` goes.
    RoutineId start(Life* owner, const bool* ownerActive, Routine r);
    bool running(RoutineId id) const;
    void stop(RoutineId id);
    // Marks the start of a frame: routines that wait from now on resume in a later frame.
    void beginFrame(long long frame) { frame_ = frame; }
    // Resumes once every routine that began waiting in an earlier frame.
    void resumeAll();
    size_t count() const { return entries_.size(); }
    void clear();

    // Used by the awaiters.
    static Routines* current();
    void parkCurrent(std::coroutine_handle<> leaf, RoutineId waitingOn);

private:
    struct Entry {
        uint64_t id;
        LifeHandle owner;
        const bool* ownerActive;
        Routine::Handle top;
        std::coroutine_handle<> leaf;  // the innermost suspended routine to resume
        uint64_t waitingOn = 0;
        long long parkedFrame = 0;
    };
    void run(size_t index);
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    size_t runningIndex_ = SIZE_MAX;
    long long frame_ = 0;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { Routines::current()->parkCurrent(h, {}); }
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() { return {}; }

struct WaitFor {
    RoutineId id;
    bool await_ready() const { return !Routines::current()->running(id); }
    void await_suspend(std::coroutine_handle<> h) const { Routines::current()->parkCurrent(h, id); }
    void await_resume() const noexcept {}
};
inline WaitFor waitFor(RoutineId id) { return {id}; }

}  // namespace ft
