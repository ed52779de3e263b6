// Prefetch: asks the memory system early for memory a loop will read soon.
//
// Frame passes walk objects spread over the heap, and each object's step runs
// far more code than the processor looks ahead over, so the misses of one
// object are not overlapped with the work of the one before. A pass that asks
// for the next objects' memory a few steps ahead hides most of that wait.
// A prefetch never faults and changes nothing but timing: an address that is
// stale, null or unmapped is harmless (no pointer arithmetic is done on it).
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

inline constexpr size_t kCacheLine = 64;

// The cache lines of [p - before, p + bytes).
inline void PrefetchBytes(const void* p, size_t bytes, size_t before = 0) {
    if (!p) return;
    const uintptr_t start = reinterpret_cast<uintptr_t>(p) - before;
    const uintptr_t end = reinterpret_cast<uintptr_t>(p) + bytes;
    for (uintptr_t a = start & ~uintptr_t{kCacheLine - 1}; a < end; a += kCacheLine)
        __builtin_prefetch(reinterpret_cast<const void*>(a));
}

}  // namespace engine
