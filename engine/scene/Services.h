#pragma once
// App-wide services shared by every scene of a run (random source, preferences, analytics,
// input, the global time scale, scene loading). Looked up by type; the app registers them.
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace ft {

class Services {
public:
    template <class T>
    T& add(std::shared_ptr<T> service) {
        T& ref = *service;
        items_[typeid(T)] = std::move(service);
        return ref;
    }
    template <class T, class... Args>
    T& emplace(Args&&... args) {
        return add(std::make_shared<T>(std::forward<Args>(args)...));
    }
    template <class T>
    T* find() const {
        auto it = items_.find(typeid(T));
        return it == items_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The service, created with its default constructor on first use.
    template <class T>
    T& get() {
        if (T* t = find<T>()) return *t;
        return emplace<T>();
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> items_;
};

}  // namespace ft
