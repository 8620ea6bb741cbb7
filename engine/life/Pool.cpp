/*
 * Serves sizes up to kLargest from a free list per size class, or else from the unused end of that
 * class's current block; larger ones use the global heap. A freed piece joins the list its size
 * selects, so poolFree must get the size poolAllocate was given. Nothing here locks, so calls from
 * several threads must not overlap.
 */
#include "engine/life/Pool.h"

#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define FT_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FT_POOLS 0
#endif
#endif
#ifndef FT_POOLS
#define FT_POOLS 1
#endif

namespace ft {

namespace {

constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kLargest = 1024;  // larger sizes go to the global heap
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;  // freed blocks, linked through their own memory
    char* next = nullptr;
    char* end = nullptr;
};

struct Pools {
    SizeClass classes[kLargest / kGrain + 1];
    std::vector<std::unique_ptr<char[]>> blocks;
};

Pools& pools() {
    // Never destroyed: objects of static lifetime may be freed after everything else is gone.
    static Pools* p = new Pools;
    return *p;
}

// Rounds up: with a grain of 16, sizes 1 to 16 give 1 and 17 gives 2.
std::size_t classOf(std::size_t size) { return size == 0 ? 1 : (size + kGrain - 1) / kGrain; }

}  // namespace

void* poolAllocate(std::size_t size) {
    if (!FT_POOLS || size > kLargest) return ::operator new(size);
    Pools& p = pools();
    SizeClass& c = p.classes[classOf(size)];
    if (FreeBlock* f = c.free) {
        c.free = f->next;
        return f;
    }
    std::size_t bytes = classOf(size) * kGrain;
    // A tail too short for this request is left unused; its block stays owned by blocks.
    if (c.next == nullptr || c.next + bytes > c.end) {
        p.blocks.push_back(std::make_unique<char[]>(kBlockBytes));
        c.next = p.blocks.back().get();
        c.end = c.next + kBlockBytes;
    }
    void* r = c.next;
    c.next += bytes;
    return r;
}

void poolFree(void* ptr, std::size_t size) {
    if (!ptr) return;
    if (!FT_POOLS || size > kLargest) return ::operator delete(ptr);
    SizeClass& c = pools().classes[classOf(size)];
    c.free = new (ptr) FreeBlock{c.free};
}

}  // namespace ft
