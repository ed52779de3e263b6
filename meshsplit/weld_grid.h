// Greedy clustering of points in linear expected time.
//
// Walking the points in index order, point j joins the lowest-index
// representative i < j (a point that joined nobody) for which dup(i, j)
// holds, or becomes a representative itself. This is exactly what the
// pairwise "merge every later duplicate into the current survivor" loop
// computes, provided dup(i, j) can only hold for points closer than `radius`
// in every coordinate. Candidates come from a hash grid of cells 2 * radius
// wide (with a margin for rounding): the ball around a point overlaps at most
// two cells per axis, so eight cells are visited per point.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace SplitMesh {

// A cache hint. (GCC 12 drops __builtin_prefetch inside this walk; the asm form stays.)
template <class T>
inline void Prefetch(const T* p) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    asm volatile("prefetcht0 %0" : : "m"(*reinterpret_cast<const char*>(p)));
#elif defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

template <class Dup>
std::vector<int32_t> GreedyCluster(const engine::Vec3* pos, size_t n, double radius, Dup&& dup) {
    std::vector<int32_t> rep(n);
    for (size_t i = 0; i < n; ++i) rep[i] = static_cast<int32_t>(i);
    if (n < 2 || !(radius > 0)) return rep;

    // Coordinates are clamped to a cell range that int32 holds; clamping is
    // monotone, so points within one cell of each other stay so.
    constexpr double kLimit = 1 << 30;
    const double cell = 2.0 * radius * 1.01;
    const bool oneCell = !std::isfinite(cell) || cell > 1e30;
    struct CellPos {
        int32_t c[3];
        int8_t side[3];  // neighbour cell on each axis: -1, 0 (none) or +1
    };
    std::vector<CellPos> cells(n);
    for (size_t i = 0; i < n; ++i) {
        CellPos& cp = cells[i];
        for (int a = 0; a < 3; ++a) {
            cp.c[a] = 0;
            cp.side[a] = 0;
            if (oneCell) continue;
            const double q = std::clamp(static_cast<double>(pos[i][a]) / cell, -kLimit, kLimit);
            if (std::isnan(q)) continue;
            const double f = std::floor(q);
            cp.c[a] = static_cast<int32_t>(f);
            cp.side[a] = (q - f) < 0.5 ? -1 : 1;
        }
    }

    size_t cap = 16;
    while (cap < 2 * n) cap <<= 1;
    const uint64_t mask = cap - 1;
    struct Slot {
        int32_t head = -1, tail = -1;
    };
    std::vector<Slot> table(cap);
    std::vector<int32_t> next(n, -1);
    // One bit per hashed cell, set when the cell gets a representative: most
    // neighbour cells are empty, and this small array answers that without
    // touching the table.
    const uint64_t occupiedMask = cap * 8 - 1;
    std::vector<uint64_t> occupied(cap * 8 / 64, 0);
    // Packed cell coordinates (aliasing far cells only costs a probe) through
    // the splitmix64 finaliser; table slots take the high bits, the
    // occupancy bits the low ones.
    int shift = 64;
    for (size_t c = cap; c > 1; c >>= 1) --shift;
    auto hash = [](int32_t x, int32_t y, int32_t z) {
        uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(x)) & 0x1fffff) |
                     (static_cast<uint64_t>(static_cast<uint32_t>(y)) & 0x1fffff) << 21 |
                     (static_cast<uint64_t>(static_cast<uint32_t>(z)) & 0x1fffff) << 42;
        h ^= h >> 30;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 27;
        h *= 0x94D049BB133111EBull;
        h ^= h >> 31;
        return h;
    };
    // The slot of a cell: the one whose head lies in it, or the empty slot
    // where it would go.
    auto find = [&](int32_t x, int32_t y, int32_t z) -> Slot& {
        uint64_t s = hash(x, y, z) >> shift;
        for (;;) {
            Slot& slot = table[s];
            if (slot.head < 0) return slot;
            const CellPos& hc = cells[slot.head];
            if (hc.c[0] == x && hc.c[1] == y && hc.c[2] == z) return slot;
            s = (s + 1) & mask;
        }
    };

    // The walk is bound by memory latency on big meshes: fetch the cells of
    // a point some steps ahead while this one is tested.
    constexpr size_t kAhead = 12;
    auto prefetch = [&](size_t k) {
        const CellPos& cp = cells[k];
        for (int d = 0; d < 8; ++d) {
            const int dx = d & 1, dy = d >> 1 & 1, dz = d >> 2;
            if ((dx && !cp.side[0]) || (dy && !cp.side[1]) || (dz && !cp.side[2])) continue;
            const uint64_t bit =
                hash(cp.c[0] + dx * cp.side[0], cp.c[1] + dy * cp.side[1], cp.c[2] + dz * cp.side[2]) & occupiedMask;
            Prefetch(occupied.data() + (bit >> 6));
        }
        Prefetch(table.data() + (hash(cp.c[0], cp.c[1], cp.c[2]) >> shift));
    };
    for (size_t k = 0; k < kAhead && k < n; ++k) prefetch(k);

    for (size_t j = 0; j < n; ++j) {
        if (j + kAhead < n) prefetch(j + kAhead);
        const engine::Vec3& p = pos[j];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;  // never a duplicate
        const CellPos& cp = cells[j];
        int32_t best = -1;
        for (int dx = 0; dx < 2; ++dx) {
            if (dx && !cp.side[0]) break;
            for (int dy = 0; dy < 2; ++dy) {
                if (dy && !cp.side[1]) break;
                for (int dz = 0; dz < 2; ++dz) {
                    if (dz && !cp.side[2]) break;
                    const int32_t x = cp.c[0] + dx * cp.side[0], y = cp.c[1] + dy * cp.side[1],
                                  z = cp.c[2] + dz * cp.side[2];
                    const uint64_t bit = hash(x, y, z) & occupiedMask;
                    if (!(occupied[bit >> 6] >> (bit & 63) & 1)) continue;
                    const Slot& slot = find(x, y, z);
                    // Representatives are listed in increasing index order.
                    for (int32_t k = slot.head; k >= 0; k = next[k]) {
                        if (best >= 0 && k > best) break;
                        if (dup(static_cast<size_t>(k), j)) {
                            best = k;
                            break;
                        }
                    }
                }
            }
        }
        if (best >= 0) {
            rep[j] = best;
            continue;
        }
        const uint64_t bit = hash(cp.c[0], cp.c[1], cp.c[2]) & occupiedMask;
        occupied[bit >> 6] |= uint64_t(1) << (bit & 63);
        Slot& own = find(cp.c[0], cp.c[1], cp.c[2]);
        if (own.head < 0) {
            own.head = own.tail = static_cast<int32_t>(j);
        } else {
            next[own.tail] = static_cast<int32_t>(j);
            own.tail = static_cast<int32_t>(j);
        }
    }
    return rep;
}

}  // namespace SplitMesh
