#pragma once
// Named timers and delayed destroys, on scaled scene time. A min-heap keyed by due time;
// cancelling a name bumps a per-component epoch, so stale entries are skipped when they come due.
#include <cstdint>
#include <vector>

#include "engine/scene/Ref.h"

namespace ft {

class Component;
class SceneObject;

// Interned timer names: the same text always gives the same id.
uint32_t timerNameId(const char* name);

class Timers {
public:
    using Method = void (Component::*)();
    Timers() = default;
    Timers(const Timers&) = delete;
    ~Timers();

    void schedule(Component& owner, Method fn, uint32_t nameId, uint32_t epoch, double due);
    void scheduleDestroy(SceneObject& target, double due);
    // Runs every entry due at or before `now`, in due order, then schedule order.
    void fire(double now);
    size_t pending() const { return heap_.size(); }
    bool hasPending(const Component& owner, uint32_t nameId, uint32_t epoch) const;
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
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    void push(Entry e);
    std::vector<Entry> heap_;
    uint64_t seq_ = 0;
};

}  // namespace ft
