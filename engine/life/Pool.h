#pragma once
// Size-class pools for components and scene objects: things made one after another sit side by
// side in memory, so the frame lists, which walk them in creation order, read memory in order.
// Freed blocks are reused, newest first; memory is kept for the run. Under AddressSanitizer the
// pools step aside, so a stale pointer is still caught.
#include <cstddef>

namespace ft {

void* poolAllocate(std::size_t size);
void poolFree(void* p, std::size_t size);

// For the short lists every object keeps (its components, its children).
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(poolAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { poolFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

}  // namespace ft
