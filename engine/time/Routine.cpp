/*
 * Runs coroutines a step per frame. run() publishes this object and the entry's index, so an
 * awaiter at any nesting depth can reach parkCurrent() and store the handle to resume next.
 * resumeAll() resumes parked entries, then destroys those that are over. beginFrame() must advance
 * the frame first, or routines parked in the previous frame stay parked.
 */
#include "engine/time/Routine.h"

#include <algorithm>

namespace ft {

namespace {
Routines* gCurrent = nullptr;

struct CurrentScope {
    Routines* saved;
    explicit CurrentScope(Routines* r) : saved(gCurrent) { gCurrent = r; }
    ~CurrentScope() { gCurrent = saved; }
};
}  // namespace

Routines* Routines::current() { return gCurrent; }

RoutineId Routines::start(Life* owner, const bool* ownerActive, Routine r) {
    Routine::Handle h = r.release();
    if (!h) return {};
    uint64_t id = nextId_++;
    entries_.push_back({id, LifeHandle(owner), ownerActive, h, h, 0});
    run(entries_.size() - 1);
    return RoutineId{id};
}

// Takes an index, not a reference, because the resumed code may start routines and reallocate
// entries_. The saved index and scope let such a nested start() return to the outer routine.
void Routines::run(size_t index) {
    CurrentScope scope(this);
    size_t saved = runningIndex_;
    runningIndex_ = index;
    auto leaf = entries_[index].leaf;
    // Cleared first, so a leaf still empty afterwards means the routine did not park again.
    entries_[index].leaf = {};
    leaf.resume();
    runningIndex_ = saved;
}

void Routines::parkCurrent(std::coroutine_handle<> leaf, RoutineId waitingOn) {
    Entry& e = entries_[runningIndex_];
    e.leaf = leaf;
    e.waitingOn = waitingOn.value;
    e.parkedFrame = frame_;
}

bool Routines::running(RoutineId id) const {
    for (auto& e : entries_)
        if (e.id == id.value) return !e.top.done() && (e.leaf || runningIndex_ != SIZE_MAX);
    return false;
}

// Only empties the entry, since the routine may be the one executing now; the sweep in resumeAll()
// destroys its frame.
void Routines::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id.value) e.leaf = {}, e.waitingOn = 0, e.ownerActive = nullptr, e.owner = LifeHandle();
}

void Routines::resumeAll() {
    // Routines started during this pass wait for the next one; entries_ may grow meanwhile.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (!e.owner.alive() || (e.ownerActive && !*e.ownerActive) || e.top.done() || !e.leaf) continue;
        // Parked in frame 7, a routine is skipped for the rest of frame 7 and resumes in frame 8.
        if (e.parkedFrame >= frame_) continue;
        if (e.waitingOn && running(RoutineId{e.waitingOn})) continue;
        run(i);
    }
    // Drop finished routines and those whose owner is gone.
    auto dead = [](Entry& e) {
        bool over = e.top.done() || !e.owner.alive() || (e.ownerActive && !*e.ownerActive) || !e.leaf;
        // Nested routines awaited inside the top frame are destroyed along with it.
        if (over) e.top.destroy();
        return over;
    };
    std::erase_if(entries_, dead);
}

void Routines::clear() {
    for (auto& e : entries_) e.top.destroy();
    entries_.clear();
}

}  // namespace ft
