#pragma once
// Listeners wired up in content (a button's click, a gesture), raised together in the order added.
#include <functional>
#include <utility>
#include <vector>

namespace ft {

class EventList {
public:
    void add(std::function<void()> listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    // Runs over a copy, so a listener may add listeners (they run from the next raise on).
    void invoke() const {
        auto listeners = listeners_;
        for (auto& fn : listeners) fn();
    }
    bool empty() const { return listeners_.empty(); }
    size_t size() const { return listeners_.size(); }
    void clear() { listeners_.clear(); }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace ft
