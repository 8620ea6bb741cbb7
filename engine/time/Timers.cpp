/*
 * Queues method calls and object destroys in a binary heap and runs them as they come due. An
 * entry holds its target's life token from push until it fires or is cleared, so the alive flag
 * stays readable after the target is gone. Cancelled entries still wait for their due time, when a
 * changed epoch drops them.
 */
#include "engine/time/Timers.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/scene/Scene.h"

namespace ft {

uint32_t timerNameId(const char* name) {
    // Literals are looked up by address first; text decides identity.
    static std::unordered_map<const char*, uint32_t> byAddress;
    static std::unordered_map<std::string, uint32_t> byText;
    auto it = byAddress.find(name);
    if (it != byAddress.end()) return it->second;
    // Ids start at 1, which leaves 0 for the entries that scheduleDestroy() queues.
    auto [t, added] = byText.try_emplace(name, static_cast<uint32_t>(byText.size() + 1));
    byAddress.emplace(name, t->second);
    return t->second;
}

Timers::~Timers() { clear(); }

void Timers::clear() {
    for (auto& e : heap_) releaseLife(e.life);
    heap_.clear();
}

void Timers::push(Entry e) {
    retainLife(e.life);
    heap_.push_back(e);
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

void Timers::schedule(Component& owner, Method fn, uint32_t nameId, uint32_t epoch, double due) {
    push({due, seq_++, owner.lifeToken(), &owner, fn, nullptr, nameId, epoch});
}

void Timers::scheduleDestroy(SceneObject& target, double due) {
    push({due, seq_++, target.lifeToken(), nullptr, nullptr, &target, 0, 0});
}

bool Timers::hasPending(const Component& owner, uint32_t nameId, uint32_t epoch) const {
    for (auto& e : heap_)
        if (e.owner == &owner && e.nameId == nameId && e.epoch == epoch && e.life->alive) return true;
    return false;
}

void Timers::fire(double now) {
    // A hair of tolerance so a delay of 3 s fires after 180 frames of 1/60 s, not 181.
    now += 1e-7;
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        Entry e = heap_.back();
        // Off the heap before the call, so a callback may schedule more; one already due runs in
        // this same loop.
        heap_.pop_back();
        // Tested before the owner or destroyTarget is touched, as either pointer may dangle by
        // now.
        if (e.life->alive) {
            if (e.destroyTarget) {
                e.destroyTarget->scene().destroy(*e.destroyTarget);
            } else if (e.owner->timerEpoch(e.nameId) == e.epoch) {
                (e.owner->*e.fn)();
            }
        }
        releaseLife(e.life);
    }
}

}  // namespace ft
