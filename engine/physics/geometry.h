// Ray geometry shared by physics and cameras: rays, axis-aligned bounds, the
// ray tests of the collider shapes and a bounding volume hierarchy over
// triangles.
//
// Every test takes the ray as origin + t * direction with t in [0, tMax] and
// reports t in the same units as the direction (a unit direction gives world
// distances). A ray whose origin lies strictly inside a convex shape (box,
// sphere, capsule) does not hit that shape: shapes are hit only from outside,
// as in common engines. A ray starting on the surface and heading in hits at 0.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length when built through the constructor

    Ray() = default;
    // `dir` is normalised; a zero direction stays zero (such a ray hits nothing).
    Ray(const Vec3& o, const Vec3& dir);
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box as centre and half-size (extents >= 0 for a valid box).
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};

    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    void SetMinMax(const Vec3& mn, const Vec3& mx);
    void Encapsulate(const Vec3& point);
    void Encapsulate(const Bounds& b);
    void Expand(float amount);               // grows the size (not the extents) by `amount` on every axis
    bool Contains(const Vec3& point) const;  // boundary included
    bool Intersects(const Bounds& b) const;
    // Distance along `ray` to the box (0 when the origin is inside).
    bool IntersectRay(const Ray& ray, float* distance = nullptr) const;
    bool operator==(const Bounds&) const = default;
};

// Result of one shape test.
struct ShapeHit {
    float t = kInfinity;
    Vec3 normal{0, 0, 0};  // outward surface normal (not normalised for scaled local spaces)
};

// Half the surface area of the box [mn, mx] (0 for an empty or inverted box).
float HalfArea(const Vec3& mn, const Vec3& mx);

// Binned surface-area split of a box-tree node: `bins` along one axis, each
// with the bounds and count of what fell in it.
struct SahBin {
    Vec3 mn{kInfinity}, mx{-kInfinity};
    int n = 0;
    void Add(const Vec3& bmin, const Vec3& bmax) {
        mn = glm::min(mn, bmin);
        mx = glm::max(mx, bmax);
        ++n;
    }
};
// The first bin of the right half for the cheapest split (area times count of
// each half, both halves non-empty) of `count` items, or -1 when none.
// binCount is at most 32.
int BestSahSplit(const SahBin* bins, int binCount, int count);

// One step of a near-first walk down a binary box tree: pushes the children
// (l and r, their boxes' entry distances tl and tr) that the ray hits, the
// farther first so that the nearer is popped next. Item is {node, t}.
template <class Item>
[[gnu::always_inline]] inline void PushHitChildrenNearFirst(Item* stack, int& sp, int l, bool hl, float tl, int r,
                                                            bool hr, float tr) {
    if (hl && hr) {
        if (tl <= tr) {
            stack[sp++] = {r, tr};
            stack[sp++] = {l, tl};
        } else {
            stack[sp++] = {l, tl};
            stack[sp++] = {r, tr};
        }
    } else if (hl) {
        stack[sp++] = {l, tl};
    } else if (hr) {
        stack[sp++] = {r, tr};
    }
}

// 1 / direction per axis; a component within 1e-30 of zero gives
// kParallelInverse (with its sign), which the slab tests read as "parallel".
inline constexpr float kParallelInverse = 1e30f;
Vec3 SafeInverse(const Vec3& dir);

// Slab test against [bmin, bmax] with invDir from SafeInverse. Gives the
// entry t clamped to 0 (an origin inside gives 0). Inline: the broadphase and
// the triangle hierarchy call it for every node they visit.
[[gnu::always_inline]] inline bool RayAabb(const Vec3& origin, const Vec3& invDir, const Vec3& bmin, const Vec3& bmax,
                                           float tMax, float* tEnter) {
    float enter = 0, exit = tMax;
    for (int i = 0; i < 3; ++i) {
        if (invDir[i] >= kParallelInverse || invDir[i] <= -kParallelInverse) {
            // Parallel to this slab: inside it (faces included) or never.
            if (origin[i] < bmin[i] || origin[i] > bmax[i]) return false;
            continue;
        }
        float a = (bmin[i] - origin[i]) * invDir[i];
        float b = (bmax[i] - origin[i]) * invDir[i];
        if (a > b) std::swap(a, b);
        enter = a > enter ? a : enter;
        exit = b < exit ? b : exit;
    }
    if (!(enter <= exit)) return false;  // also rejects NaN
    *tEnter = enter;
    return true;
}

// Solid shapes hit from outside only (see the file comment).
bool RayBox(const Vec3& origin, const Vec3& dir, const Vec3& center, const Vec3& halfSize, float tMax, ShapeHit* hit);
bool RaySphere(const Vec3& origin, const Vec3& dir, const Vec3& center, float radius, float tMax, ShapeHit* hit);
// Capsule around the segment p0-p1 (may coincide: a sphere).
bool RayCapsule(const Vec3& origin, const Vec3& dir, const Vec3& p0, const Vec3& p1, float radius, float tMax,
                ShapeHit* hit);
// Möller–Trumbore. Front faces wind clockwise seen from the front, so that
// cross(b - a, c - a) is the outward normal (left-handed). With cullBack, a
// triangle seen from behind (cross(b - a, c - a) . dir >= 0) is skipped.
// u, v are the barycentric weights of b and c.
bool RayTriangle(const Vec3& origin, const Vec3& dir, const Vec3& a, const Vec3& b, const Vec3& c, float tMax,
                 bool cullBack, float* t, float* u = nullptr, float* v = nullptr);

// A bounding volume hierarchy over a triangle list, for ray casts against
// large meshes (binned surface-area split, up to 4 triangles per leaf).
// Triangles with an index outside the vertex list, or with a non-finite
// corner, are left out (and counted in skippedTriangles()).
class TriangleBVH {
public:
    struct Hit {
        float t = kInfinity;
        int triangle = -1;  // index of the triangle (triple) in the source list
        float u = 0, v = 0;
        Vec3 normal{0, 0, 0};  // cross(b - a, c - a) of that triangle, not normalised
    };

    TriangleBVH() = default;
    TriangleBVH(const std::vector<Vec3>& vertices, const std::vector<int>& triangles);

    // Nearest hit with t in [0, tMax]; with cullBack, back faces are skipped.
    bool Raycast(const Vec3& origin, const Vec3& dir, float tMax, bool cullBack, Hit* hit) const;

    bool empty() const { return nodes_.empty(); }
    int triangleCount() const { return static_cast<int>(tris_.size()); }
    int skippedTriangles() const { return skipped_; }
    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    Bounds bounds() const;  // of the accepted triangles; empty bounds when none

private:
    struct Node {
        Vec3 bmin;
        int32_t first;  // leaf: first triangle; inner: index of the left child (right = left + 1)
        Vec3 bmax;
        int32_t count;  // leaf: triangle count (> 0); inner: 0
    };
    struct Tri {
        Vec3 a, e1, e2;  // a, b - a, c - a
        int32_t source;  // triangle index in the source list
    };
    void Build();
    void Split(int nodeIndex, std::vector<Vec3>& centroids, int depth);

    std::vector<Node> nodes_;
    std::vector<Tri> tris_;
    int skipped_ = 0;
};

}  // namespace engine
