#pragma once
// App-wide services shared by every scene of a run (random source, preferences, analytics,
// input, the global time scale, scene loading). Looked up by type; the app registers them.
#include <cstddef>
#include <memory>
#include <vector>

namespace ft {

// A small number per type, handed out on first use, so lookups by type are an index into a
// vector: components look services and systems up every frame.
inline size_t nextTypeSlot() {
    static size_t next = 0;
    return next++;
}
template <class T>
size_t typeSlot() {
    static const size_t slot = nextTypeSlot();
    return slot;
}

class Services {
public:
    Services() = default;
    // Newest first, so a service goes before the ones it was given at its creation.
    ~Services() {
        for (size_t i = order_.size(); i-- > 0;) items_[order_[i]].reset();
    }

    template <class T>
    T& add(std::shared_ptr<T> service) {
        T& ref = *service;
        size_t slot = typeSlot<T>();
        if (slot >= items_.size()) items_.resize(slot + 1);
        if (!items_[slot]) order_.push_back(slot);
        items_[slot] = std::move(service);
        return ref;
    }
    template <class T, class... Args>
    T& emplace(Args&&... args) {
        return add(std::make_shared<T>(std::forward<Args>(args)...));
    }
    template <class T>
    T* find() const {
        size_t slot = typeSlot<T>();
        return slot < items_.size() ? static_cast<T*>(items_[slot].get()) : nullptr;
    }
    // The service, created with its default constructor on first use.
    template <class T>
    T& get() {
        if (T* t = find<T>()) return *t;
        return emplace<T>();
    }

private:
    std::vector<std::shared_ptr<void>> items_;  // by type slot
    std::vector<size_t> order_;                 // slots in the order they were first filled
};

}  // namespace ft
