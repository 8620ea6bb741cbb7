#include "engine/scene/Timers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/scene/Scene.h"

namespace ft {

namespace {
std::vector<std::string>& timerNames() {
    static std::vector<std::string> names{""};  // by id; 0 is no name
    return names;
}
}  // namespace

const std::string& timerName(uint32_t id) {
    const auto& names = timerNames();
    return id < names.size() ? names[id] : names[0];
}

uint32_t timerNameId(const char* name) {
    // Literals are looked up by address first; text decides identity. A few recent addresses
    // are kept in front of the maps, as every invoke and cancel asks.
    struct Recent {
        const char* name = nullptr;
        uint32_t id = 0;
    };
    static Recent recent[64];
    Recent& r = recent[(reinterpret_cast<uintptr_t>(name) >> 2) & 63];
    if (r.name == name) return r.id;
    static std::unordered_map<const char*, uint32_t> byAddress;
    static std::unordered_map<std::string, uint32_t> byText;
    uint32_t id;
    if (auto it = byAddress.find(name); it != byAddress.end()) {
        id = it->second;
    } else {
        auto [t, added] = byText.try_emplace(name, static_cast<uint32_t>(byText.size() + 1));
        if (added) timerNames().emplace_back(name);
        byAddress.emplace(name, t->second);
        id = t->second;
    }
    r = {name, id};
    return id;
}

Timers::Timers() : wheel_(kWheelSlots) {}

Timers::~Timers() { clear(); }

int64_t Timers::slotOf(double due) {
    constexpr double kLast = 1e15;  // beyond any scene's time; also infinity
    if (!(due < kLast)) return static_cast<int64_t>(kLast);
    double x = due * kSlotsPerSecond;
    auto slot = static_cast<int64_t>(x);  // rounds towards zero; floor for negative times
    return x < static_cast<double>(slot) ? slot - 1 : slot;
}

void Timers::clear() {
    for (size_t i = next_; i < current_.size(); ++i) releaseLife(current_[i].life);
    for (auto& slot : wheel_) {
        for (auto& e : slot) releaseLife(e.life);
        slot.clear();
    }
    for (auto& e : far_) releaseLife(e.life);
    spare_.clear();
    current_.clear();
    far_.clear();
    next_ = 0;
    inWheel_ = 0;
    count_ = 0;
}

void Timers::push(const Entry& e) {
    if (std::isnan(e.due)) {
        Entry never = e;  // never due, and the ordering stays sound
        never.due = INFINITY;
        return push(never);
    }
    retainLife(e.life);
    ++count_;
    int64_t slot = slotOf(e.due);
    if (slot <= cursor_) {
        if (firing_ && e.due <= limit_) {
            // Due in the pass under way: after everything before it that has not fired yet.
            auto from = current_.begin() + static_cast<std::ptrdiff_t>(next_);
            current_.insert(std::upper_bound(from, current_.end(), e, before), e);
        } else {
            // A slot already open: waits beside it and joins it at the next pass.
            addToWheel(cursor_, e);
        }
    } else if (slot < cursor_ + kWheelSlots) {
        addToWheel(slot, e);
    } else {
        far_.push_back(e);
        std::push_heap(far_.begin(), far_.end(), later);
    }
}

void Timers::addToWheel(int64_t slot, const Entry& e) {
    auto& list = wheel_[static_cast<size_t>(slot % kWheelSlots)];
    if (list.capacity() == 0 && !spare_.empty()) {
        list.swap(spare_.back());
        spare_.pop_back();
    }
    list.push_back(e);
    ++inWheel_;
}

void Timers::schedule(Component& owner, Method fn, uint32_t nameId, uint32_t epoch, double due) {
    push({due, seq_++, owner.lifeToken(), &owner, fn, nullptr, nameId, epoch});
}

void Timers::scheduleDestroy(SceneObject& target, double due) {
    push({due, seq_++, target.lifeToken(), nullptr, nullptr, &target, 0, 0});
}

std::vector<PendingTimer> Timers::pendingNamed() const {
    std::vector<Entry> live;
    auto keep = [&](const Entry& e) {
        if (!e.destroyTarget && e.life->alive && e.owner->timerEpoch(e.nameId) == e.epoch) live.push_back(e);
    };
    for (size_t i = next_; i < current_.size(); ++i) keep(current_[i]);
    if (inWheel_ > 0)
        for (auto& slot : wheel_)
            for (auto& e : slot) keep(e);
    for (auto& e : far_) keep(e);
    std::sort(live.begin(), live.end(), before);
    std::vector<PendingTimer> out;
    out.reserve(live.size());
    for (const Entry& e : live) out.push_back({e.owner, e.nameId, e.due});
    return out;
}

bool Timers::hasPending(const Component& owner, uint32_t nameId, uint32_t epoch) const {
    return dueOf(owner, nameId, epoch) >= 0;
}

double Timers::dueOf(const Component& owner, uint32_t nameId, uint32_t epoch) const {
    double due = -1;
    auto match = [&](const Entry& e) {
        if (e.owner == &owner && e.nameId == nameId && e.epoch == epoch && e.life->alive && !e.destroyTarget)
            due = due < 0 ? e.due : std::min(due, e.due);
    };
    for (size_t i = next_; i < current_.size(); ++i) match(current_[i]);
    if (inWheel_ > 0)
        for (auto& slot : wheel_)
            for (auto& e : slot) match(e);
    for (auto& e : far_) match(e);
    return due;
}

void Timers::openNextSlot() {
    // Every entry of the slots so far has fired.
    current_.clear();
    next_ = 0;
    if (inWheel_ == 0) {
        // Nothing in the wheel: jump to the first far slot.
        int64_t farSlot = far_.empty() ? cursor_ + 1 : slotOf(far_.front().due);
        cursor_ = std::max(cursor_ + 1, farSlot);
    } else {
        ++cursor_;
        auto& slot = wheel_[static_cast<size_t>(cursor_ % kWheelSlots)];
        inWheel_ -= slot.size();
        current_.swap(slot);
        // The emptied storage goes to the next slot to fill, not to one a wheel turn away.
        if (slot.capacity() > 0) {
            spare_.emplace_back();
            spare_.back().swap(slot);
        }
    }
    while (!far_.empty() && slotOf(far_.front().due) <= cursor_) {
        std::pop_heap(far_.begin(), far_.end(), later);
        current_.push_back(far_.back());
        far_.pop_back();
    }
    if (!std::is_sorted(current_.begin(), current_.end(), before)) std::sort(current_.begin(), current_.end(), before);
}

void Timers::run(const Entry& e) {
    if (e.life->alive) {
        if (e.destroyTarget) {
            e.destroyTarget->scene().destroy(*e.destroyTarget);
        } else if (e.owner->timerEpoch(e.nameId) == e.epoch) {
            (e.owner->*e.fn)();
        }
    }
    releaseLife(e.life);
}

void Timers::joinLate() {
    auto& late = wheel_[static_cast<size_t>(cursor_ % kWheelSlots)];
    if (late.empty()) return;
    inWheel_ -= late.size();
    current_.insert(current_.end(), late.begin(), late.end());
    late.clear();
    if (!std::is_sorted(current_.begin(), current_.end(), before)) std::sort(current_.begin(), current_.end(), before);
}

void Timers::fire(double now) {
    // A hair of tolerance so a delay of 3 s fires after 180 frames of 1/60 s, not 181.
    now += 1e-7;
    const int64_t last = slotOf(now);
    joinLate();
    firing_ = true;
    limit_ = now;
    for (;;) {
        while (next_ < current_.size() && current_[next_].due <= now) {
            const Entry e = current_[next_++];  // a copy: the handler may add to current_
            --count_;
            run(e);
        }
        if (cursor_ >= last) break;
        if (count_ == 0) {
            cursor_ = last;  // nothing waits anywhere
            break;
        }
        openNextSlot();
        if (cursor_ > last) break;  // jumped past now to a far slot: not due yet
    }
    firing_ = false;
    current_.erase(current_.begin(), current_.begin() + static_cast<std::ptrdiff_t>(next_));
    next_ = 0;
}

}  // namespace ft
