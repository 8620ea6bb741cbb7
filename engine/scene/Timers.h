#pragma once
// Named timers and delayed destroys, on scaled scene time. Cancelling a name bumps a
// per-component epoch, so stale entries are skipped when they come due.
//
// Entries sit in a wheel of short time slots: scheduling appends to the entry's slot, and when a
// slot comes up it is sorted once and fired in order, so a timer costs O(1) however many wait.
// Entries too far ahead for the wheel wait in a heap until their slot comes up.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/life/Ref.h"

namespace ft {

class Component;
class SceneObject;

// Interned timer names: the same text always gives the same id.
uint32_t timerNameId(const char* name);
// The text of an id timerNameId gave ("" for any other).
const std::string& timerName(uint32_t id);

struct PendingTimer {
    const Component* owner;
    uint32_t nameId;
    double due;
};

class Timers {
public:
    using Method = void (Component::*)();
    Timers();
    Timers(const Timers&) = delete;
    ~Timers();

    void schedule(Component& owner, Method fn, uint32_t nameId, uint32_t epoch, double due);
    void scheduleDestroy(SceneObject& target, double due);
    // Runs every entry due at or before `now`, in due order, then schedule order.
    void fire(double now);
    size_t pending() const { return count_; }
    bool hasPending(const Component& owner, uint32_t nameId, uint32_t epoch) const;
    // When the earliest live run of that timer is due (scene seconds); negative when none is.
    double dueOf(const Component& owner, uint32_t nameId, uint32_t epoch) const;
    // The named timers still to run (not cancelled, owner alive), in the order they will fire.
    std::vector<PendingTimer> pendingNamed() const;
    void clear();

private:
    struct Entry {
        double due;
        uint64_t seq;
        Life* life;  // retained while queued
        Component* owner;
        Method fn;
        SceneObject* destroyTarget;
        uint32_t nameId;
        uint32_t epoch;
    };
    static constexpr int64_t kWheelSlots = 1024;
    static constexpr double kSlotsPerSecond = 64;  // about a frame each
    static bool before(const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; }
    static bool later(const Entry& a, const Entry& b) { return before(b, a); }
    static int64_t slotOf(double due);
    void push(const Entry& e);
    void openNextSlot();
    void joinLate();
    void addToWheel(int64_t slot, const Entry& e);
    void run(const Entry& e);

    // Slots up to cursor_, in order; entries before next_ have fired in the pass under way.
    std::vector<Entry> current_;
    size_t next_ = 0;
    bool firing_ = false;
    double limit_ = 0;  // of the pass under way
    // Slots cursor_+1 .. cursor_+kWheelSlots-1, by slot. The place of slot cursor_ holds entries
    // that came for slots already open, to be sorted into current_ at the next pass.
    std::vector<std::vector<Entry>> wheel_;
    std::vector<std::vector<Entry>> spare_;  // storage of slots already fired, for reuse
    size_t inWheel_ = 0;
    std::vector<Entry> far_;  // a min-heap of the entries beyond the wheel
    int64_t cursor_ = 0;
    size_t count_ = 0;
    uint64_t seq_ = 0;
};

}  // namespace ft
