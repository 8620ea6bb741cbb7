#pragma once
// Open pairs by key: a flat hash table (linear probing, backward-shift erase), so that finding a
// pair costs one probe of one array rather than a walk through the colliders' own lists.
// Keys are never 0 (collider serials start at 1).
#include <cstdint>
#include <vector>

namespace ft {

class PairTable {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    uint32_t find(uint64_t key) const {
        if (slots_.empty()) return kNone;
        for (size_t i = home(key);; i = (i + 1) & mask_) {
            if (slots_[i].key == key) return slots_[i].value;
            if (slots_[i].key == 0) return kNone;
        }
    }

    void insert(uint64_t key, uint32_t value) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        size_t i = home(key);
        while (slots_[i].key != 0 && slots_[i].key != key) i = (i + 1) & mask_;
        if (slots_[i].key == 0) ++count_;
        slots_[i] = {key, value};
    }

    void erase(uint64_t key) {
        if (slots_.empty()) return;
        size_t i = home(key);
        while (slots_[i].key != key) {
            if (slots_[i].key == 0) return;
            i = (i + 1) & mask_;
        }
        // Pull later entries of the same run back so that no probe stops early.
        for (size_t j = (i + 1) & mask_; slots_[j].key != 0; j = (j + 1) & mask_) {
            size_t h = home(slots_[j].key);
            bool movable = i <= j ? (h <= i || h > j) : (h <= i && h > j);
            if (movable) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = {};
        --count_;
        // After a crowd has come apart the table shrinks again, so probes stay in cache.
        if (slots_.size() > 64 && count_ * 8 < slots_.size()) rebuild(slots_.size() / 4);
    }

    size_t size() const { return count_; }

private:
    struct Slot {
        uint64_t key = 0;
        uint32_t value = 0;
    };
    size_t home(uint64_t key) const {
        key ^= key >> 31;
        key *= 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(key >> 20) & mask_;
    }
    void grow() { rebuild(slots_.empty() ? 64 : slots_.size() * 2); }
    void rebuild(size_t size) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(size, Slot{});
        mask_ = slots_.size() - 1;
        count_ = 0;
        for (const Slot& s : old)
            if (s.key != 0) insert(s.key, s.value);
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

}  // namespace ft
