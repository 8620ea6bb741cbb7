#pragma once
// A value per scene object (keyed by its life token), remembered from one pass over the scene to
// the next and dropped for objects a pass did not see. The entries are kept in place from pass to
// pass, so a pass over a scene whose objects stay allocates nothing.
#include <cstdint>
#include <map>

namespace app {

template <class V>
class SeenObjects {
public:
    void beginPass() { ++pass_; }
    // The value the last pass gave this object, or null for one not seen before.
    const V* last(const void* key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second.value;
    }
    void set(const void* key, V value) {
        Entry& e = entries_[key];
        e.value = value;
        e.pass = pass_;
    }
    // Forgets the objects this pass did not set.
    void endPass() {
        std::erase_if(entries_, [&](const auto& kv) { return kv.second.pass != pass_; });
    }

private:
    struct Entry {
        V value{};
        uint64_t pass = 0;
    };
    std::map<const void*, Entry> entries_;
    uint64_t pass_ = 0;
};

}  // namespace app
