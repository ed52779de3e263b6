/*
 * Intersects rays with boxes, spheres, capsules and triangles, and builds and walks a bounding
 * volume hierarchy over triangle lists. The shape tests are free functions that keep no state and
 * measure t in multiples of the direction passed in, so it need not be unit length. SafeInverse
 * prepares the direction for the slab tests, on which both RayBox and the hierarchy walk depend.
 * TriangleBVH does all its building in the constructor: it filters the input, then Split
 * recursively reorders the triangles and appends nodes. Raycast afterwards only reads those two
 * arrays.
 */
#include "engine/physics/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// SafeInverse writes this magnitude for near-zero components and RayBox compares against it to
// spot parallel axes, so both must use the same constant.
constexpr float kHugeInverse = kParallelInverse;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Normalises the direction, so t along a Ray built here is a distance. A zero-length direction
// stays zero instead of being divided by zero.
Ray::Ray(const Vec3& o, const Vec3& dir) : origin(o) {
    const float len = glm::length(dir);
    direction = len > 0 ? dir / len : Vec3{0, 0, 0};
}

// Expects mn <= mx on each axis. Swapped corners would give negative extents, and Contains would
// then reject every point.
void Bounds::SetMinMax(const Vec3& mn, const Vec3& mx) {
    center = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
}

void Bounds::Encapsulate(const Vec3& point) { SetMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::Encapsulate(const Bounds& b) { SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }

// The amount is the growth of the full size, shared by both sides: 2 adds 1 to each extent.
void Bounds::Expand(float amount) { extents += Vec3{amount * 0.5f}; }

bool Bounds::Contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// Two boxes overlap when their centres are no further apart on each axis than their summed
// extents. Touching counts: centres 3 apart with extents 1 and 2 still intersect.
bool Bounds::Intersects(const Bounds& b) const {
    const Vec3 d = glm::abs(b.center - center);
    const Vec3 e = extents + b.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
    float t = 0;
    if (!RayAabb(ray.origin, SafeInverse(ray.direction), min(), max(), kInfinity, &t)) return false;
    if (distance) *distance = t;
    return true;
}

// Takes reciprocals per axis, capping near-zero components at kHugeInverse. copysign keeps the
// direction's sign, even for negative zero.
Vec3 SafeInverse(const Vec3& d) {
    Vec3 r;
    for (int i = 0; i < 3; ++i)
        r[i] = std::abs(d[i]) > 1.0f / kHugeInverse ? 1.0f / d[i] : std::copysign(kHugeInverse, d[i]);
    return r;
}

// Slab test: the ray is inside the box between the latest entry and the earliest exit over the
// three axes. From (-3,0,0) along +X against half size 1, X gives entry 2 and exit 4 while Y and Z
// are parallel and contain the origin, so t is 2 and the normal is -X.
bool RayBox(const Vec3& origin, const Vec3& dir, const Vec3& center, const Vec3& halfSize, float tMax, ShapeHit* hit) {
    const Vec3 o = origin - center;
    const Vec3 h = glm::abs(halfSize);
    const Vec3 inv = SafeInverse(dir);
    float enter = -kInfinity, exit = kInfinity;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A parallel axis cannot bound t; it either rules the box out or has no say. A zero
        // direction skips all three axes, leaving axis at -1, which is rejected below.
        if (std::abs(inv[i]) >= kHugeInverse) {  // parallel to this slab
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float a = (-h[i] - o[i]) * inv[i];
        float b = (h[i] - o[i]) * inv[i];
        // A negative direction reaches the far plane first, so the pair is put in entry, exit
        // order.
        if (a > b) std::swap(a, b);
        // The axis with the latest entry is the face that was hit. On an exact tie, at an edge,
        // the earlier axis keeps the normal.
        if (a > enter) {
            enter = a;
            axis = i;
        }
        exit = std::min(exit, b);
    }
    // enter < 0 means the origin is inside (or leaving through a face): no hit.
    if (!(enter <= exit) || enter < 0 || enter > tMax || axis < 0) return false;
    if (hit) {
        hit->t = enter;
        hit->normal = Vec3{0, 0, 0};
        hit->normal[axis] = dir[axis] > 0 ? -1.0f : 1.0f;
    }
    return true;
}

// Solves a*t^2 + 2*b*t + c = 0 and takes the nearer root. From (0,0,-3) along +Z with radius 1 at
// the origin: a = 1, b = -3, c = 8, disc = 1, so t = 2 and the normal is -Z.
bool RaySphere(const Vec3& origin, const Vec3& dir, const Vec3& center, float radius, float tMax, ShapeHit* hit) {
    const Vec3 oc = origin - center;
    const float r = std::abs(radius);
    const float c = glm::dot(oc, oc) - r * r;
    if (c < 0) return false;  // inside
    const float a = glm::dot(dir, dir);
    const float b = glm::dot(oc, dir);
    if (a <= 0 || b > 0) return false;  // no direction, or heading away from an outside origin
    const float disc = b * b - a * c;
    if (disc < 0) return false;
    // The clamp absorbs rounding that could put an origin on the surface at a slightly negative t.
    const float t = std::max((-b - std::sqrt(disc)) / a, 0.0f);
    if (!(t <= tMax)) return false;
    if (hit) {
        hit->t = t;
        const Vec3 n = oc + dir * t;
        const float len = glm::length(n);
        // With a zero radius the hit point can be the centre itself, which has no outward
        // direction, so the normal faces back along the ray.
        hit->normal = len > 0 ? n / len : -dir / std::sqrt(a);
    }
    return true;
}

// Takes the nearest of three candidates: the cylinder side and the spheres at both ends.
bool RayCapsule(const Vec3& origin, const Vec3& dir, const Vec3& p0, const Vec3& p1, float radius, float tMax,
                ShapeHit* hit) {
    const float r = std::abs(radius);
    const Vec3 ba = p1 - p0;
    const float len = glm::length(ba);
    // Ends that coincide give no axis to normalise, so the capsule is treated as one sphere.
    if (len <= 1e-7f) return RaySphere(origin, dir, p0, r, tMax, hit);
    const Vec3 u = ba / len;
    const Vec3 oa = origin - p0;

    // Inside the capsule: no hit.
    const float along = std::clamp(glm::dot(oa, u), 0.0f, len);
    const Vec3 nearest = oa - u * along;
    if (glm::dot(nearest, nearest) < r * r) return false;

    ShapeHit best;
    best.t = kInfinity;
    bool found = false;
    // The side: the infinite cylinder, kept where the entry lies between the ends.
    const Vec3 dPerp = dir - u * glm::dot(dir, u);
    const Vec3 oPerp = oa - u * glm::dot(oa, u);
    const float a = glm::dot(dPerp, dPerp);
    // A ray running along the axis has almost no perpendicular part and would divide by nearly
    // zero. It can only enter through a cap.
    if (a > 1e-12f) {
        const float b = glm::dot(oPerp, dPerp);
        const float c = glm::dot(oPerp, oPerp) - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            const float t = (-b - std::sqrt(disc)) / a;
            const Vec3 p = oa + dir * t;
            const float y = glm::dot(p, u);
            // y is the hit's position along the axis; outside 0..len the cylinder does not exist
            // and a cap must decide. For a segment (0,0,0)-(0,2,0) of radius 1, a ray from
            // (-3,1,0) along +X gives t = 2, y = 1 and is kept.
            if (t >= 0 && t <= tMax && y >= 0 && y <= len) {
                best.t = t;
                best.normal = (p - u * y) / r;
                found = true;
            }
        }
    }
    ShapeHit cap;
    // Passing the best t so far as the limit drops caps lying behind the side hit; the strict
    // comparison keeps the side's result on a tie.
    if (RaySphere(origin, dir, p0, r, std::min(tMax, best.t), &cap) && cap.t < best.t) {
        best = cap;
        found = true;
    }
    if (RaySphere(origin, dir, p1, r, std::min(tMax, best.t), &cap) && cap.t < best.t) {
        best = cap;
        found = true;
    }
    if (found && hit) *hit = best;
    return found;
}

// Moller-Trumbore test. u and v are the weights of b and c, leaving 1 - u - v for a. The outputs
// are written only on a hit, and t must not be null.
bool RayTriangle(const Vec3& origin, const Vec3& dir, const Vec3& a, const Vec3& b, const Vec3& c, float tMax,
                 bool cullBack, float* t, float* u, float* v) {
    const Vec3 e1 = b - a;
    const Vec3 e2 = c - a;
    const Vec3 p = glm::cross(dir, e2);
    const float det = glm::dot(e1, p);  // > 0: seen from the front
    // det near zero means the ray lies in the triangle's plane or the triangle has no area;
    // culling also drops negative values, the back side.
    if (cullBack ? !(det > 1e-30f) : !(std::abs(det) > 1e-30f)) return false;
    const float inv = 1.0f / det;
    const Vec3 s = origin - a;
    const float uu = glm::dot(s, p) * inv;
    if (uu < 0 || uu > 1) return false;
    const Vec3 q = glm::cross(s, e1);
    const float vv = glm::dot(dir, q) * inv;
    if (vv < 0 || uu + vv > 1) return false;
    const float tt = glm::dot(e2, q) * inv;
    if (!(tt >= 0 && tt <= tMax)) return false;
    *t = tt;
    if (u) *u = uu;
    if (v) *v = vv;
    return true;
}

// ---- TriangleBVH ----

namespace {
constexpr int kLeafSize = 4;
constexpr int kBins = 12;
constexpr int kMaxDepth = 60;  // the traversal stack holds one entry per level
}  // namespace

// Half the surface area, enough for comparing costs. Clamping makes an inverted, still empty box
// count as zero, where two negative sides would multiply to a positive area.
float HalfArea(const Vec3& mn, const Vec3& mx) {
    const Vec3 e = glm::max(mx - mn, Vec3{0});
    return e.x * e.y + e.y * e.z + e.z * e.x;
}

// Finds the cheapest cut between bins, costing each side as area times triangle count. The first
// sweep stores the left costs, the second adds the right ones. A result i puts bins 0..i-1 left
// and the rest right; -1 means no cut leaves triangles on both sides. leftCost limits binCount to
// 33.
int BestSahSplit(const SahBin* bins, int binCount, int count) {
    float leftCost[32];
    Vec3 mn{kInfinity}, mx{-kInfinity};
    int n = 0;
    for (int i = 0; i < binCount - 1; ++i) {
        mn = glm::min(mn, bins[i].mn);
        mx = glm::max(mx, bins[i].mx);
        n += bins[i].n;
        leftCost[i] = n ? HalfArea(mn, mx) * static_cast<float>(n) : 0;
    }
    mn = Vec3{kInfinity};
    mx = Vec3{-kInfinity};
    n = 0;
    float bestCost = kInfinity;
    int bestSplit = -1;
    for (int i = binCount - 1; i > 0; --i) {
        mn = glm::min(mn, bins[i].mn);
        mx = glm::max(mx, bins[i].mx);
        n += bins[i].n;
        const float cost = leftCost[i - 1] + (n ? HalfArea(mn, mx) * static_cast<float>(n) : 0);
        if (n > 0 && n < count && cost < bestCost) {
            bestCost = cost;
            bestSplit = i;
        }
    }
    return bestSplit;
}

// Drops triangles with out-of-range indices or non-finite corners, counting them in skipped_. An
// incomplete triple at the end is ignored.
TriangleBVH::TriangleBVH(const std::vector<Vec3>& vertices, const std::vector<int>& triangles) {
    const size_t count = triangles.size() / 3;
    tris_.reserve(count);
    const auto n = static_cast<int64_t>(vertices.size());
    for (size_t i = 0; i < count; ++i) {
        const int i0 = triangles[3 * i], i1 = triangles[3 * i + 1], i2 = triangles[3 * i + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) {
            ++skipped_;
            continue;
        }
        const Vec3 &a = vertices[i0], &b = vertices[i1], &c = vertices[i2];
        if (!Finite(a) || !Finite(b) || !Finite(c)) {
            ++skipped_;
            continue;
        }
        // The source index is stored because skipping and later reordering break the match with
        // the input: if triple 0 is dropped, triple 1 lands in slot 0 but still reports 1.
        tris_.push_back(Tri{a, b - a, c - a, static_cast<int32_t>(i)});
    }
    Build();
}

Bounds TriangleBVH::bounds() const {
    Bounds b;
    if (!nodes_.empty()) b.SetMinMax(nodes_[0].bmin, nodes_[0].bmax);
    return b;
}

void TriangleBVH::Build() {
    nodes_.clear();
    if (tris_.empty()) return;
    nodes_.reserve(tris_.size() * 2 / kLeafSize + 8);
    std::vector<Vec3> centroids(tris_.size());
    for (size_t i = 0; i < tris_.size(); ++i) {
        const Tri& t = tris_[i];
        centroids[i] = t.a + (t.e1 + t.e2) * (1.0f / 3.0f);
    }
    // The root starts as a leaf over all triangles; its zero bounds are placeholders that Split
    // fills in.
    nodes_.push_back(Node{Vec3{0}, 0, Vec3{0}, static_cast<int32_t>(tris_.size())});
    Split(0, centroids, 0);
}

// Computes the node's bounds, then either leaves it a leaf or divides its range in two. A leaf has
// count > 0 and first indexes tris_; an inner node has count 0 and first is its left child, with
// the right child next to it. Nodes are addressed by index because push_back may move the array.
void TriangleBVH::Split(int nodeIndex, std::vector<Vec3>& centroids, int depth) {
    const int first = nodes_[nodeIndex].first;
    const int count = nodes_[nodeIndex].count;
    Vec3 bmin{kInfinity}, bmax{-kInfinity}, cmin{kInfinity}, cmax{-kInfinity};
    for (int i = first; i < first + count; ++i) {
        const Tri& t = tris_[i];
        const Vec3 b = t.a + t.e1, c = t.a + t.e2;
        bmin = glm::min(glm::min(bmin, t.a), glm::min(b, c));
        bmax = glm::max(glm::max(bmax, t.a), glm::max(b, c));
        cmin = glm::min(cmin, centroids[i]);
        cmax = glm::max(cmax, centroids[i]);
    }
    nodes_[nodeIndex].bmin = bmin;
    nodes_[nodeIndex].bmax = bmax;
    if (count <= kLeafSize || depth >= kMaxDepth) return;

    const Vec3 ext = cmax - cmin;
    int axis = 0;
    if (ext.y > ext[axis]) axis = 1;
    if (ext.z > ext[axis]) axis = 2;

    int mid = first + count / 2;  // fallback: halve by order (coincident centroids)
    if (ext[axis] > 0) {
        SahBin bins[kBins];
        const float scale = kBins / ext[axis];
        auto binOf = [&](int i) {
            // The largest centroid would fall one past the end: with extent 6 the scale is 2, and
            // offset 6 gives 12, clamped to 11.
            return std::min(kBins - 1, static_cast<int>((centroids[i][axis] - cmin[axis]) * scale));
        };
        for (int i = first; i < first + count; ++i) {
            const Tri& t = tris_[i];
            const Vec3 pb = t.a + t.e1, pc = t.a + t.e2;
            bins[binOf(i)].Add(glm::min(t.a, glm::min(pb, pc)), glm::max(t.a, glm::max(pb, pc)));
        }
        const int bestSplit = BestSahSplit(bins, kBins, count);
        if (bestSplit > 0) {
            // Partition triangles (and their centroids) by bin.
            int i = first, j = first + count - 1;
            while (i <= j) {
                if (binOf(i) < bestSplit) {
                    ++i;
                } else {
                    // The triangle swapped in from the end is untested, so i stays put. Centroids
                    // move along with their triangles because binOf looks them up by the same
                    // index.
                    std::swap(tris_[i], tris_[j]);
                    std::swap(centroids[i], centroids[j]);
                    --j;
                }
            }
            mid = i;
        }
    }
    // Both children must be non-empty, or the recursion would repeat the same range. More than
    // kLeafSize triangles remain here, so halving guarantees it.
    if (mid == first || mid == first + count) mid = first + count / 2;

    const int left = static_cast<int>(nodes_.size());
    nodes_.push_back(Node{Vec3{0}, first, Vec3{0}, mid - first});
    nodes_.push_back(Node{Vec3{0}, mid, Vec3{0}, first + count - mid});
    nodes_[nodeIndex].first = left;
    nodes_[nodeIndex].count = 0;
    Split(left, centroids, depth + 1);
    Split(left + 1, centroids, depth + 1);
}

// Finds the nearest hit, with best shrinking at each closer triangle so that later boxes and
// triangles are tested against a shorter ray. The comparison is strict, so a triangle exactly at
// tMax is not reported.
bool TriangleBVH::Raycast(const Vec3& origin, const Vec3& dir, float tMax, bool cullBack, Hit* hit) const {
    if (nodes_.empty()) return false;
    const Vec3 inv = SafeInverse(dir);
    float best = tMax;
    int bestTri = -1;
    float bestU = 0, bestV = 0;

    float tRoot;
    if (!RayAabb(origin, inv, nodes_[0].bmin, nodes_[0].bmax, best, &tRoot)) return false;
    struct Entry {
        int node;
        float t;
    } stack[kMaxDepth + 4];
    int sp = 0;
    stack[sp++] = {0, tRoot};
    while (sp > 0) {
        const Entry e = stack[--sp];
        // best may have shrunk since this entry was pushed, so its box can now lie entirely behind
        // the hit.
        if (e.t > best) continue;
        const Node& node = nodes_[e.node];
        if (node.count > 0) {
            for (int i = node.first; i < node.first + node.count; ++i) {
                const Tri& tri = tris_[i];
                const Vec3 p = glm::cross(dir, tri.e2);
                const float det = glm::dot(tri.e1, p);
                if (cullBack ? !(det > 1e-30f) : !(std::abs(det) > 1e-30f)) continue;
                const float invDet = 1.0f / det;
                const Vec3 s = origin - tri.a;
                const float u = glm::dot(s, p) * invDet;
                if (u < 0 || u > 1) continue;
                const Vec3 q = glm::cross(s, tri.e1);
                const float v = glm::dot(dir, q) * invDet;
                if (v < 0 || u + v > 1) continue;
                const float t = glm::dot(tri.e2, q) * invDet;
                if (t >= 0 && t < best) {
                    best = t;
                    bestTri = i;
                    bestU = u;
                    bestV = v;
                }
            }
            continue;
        }
        const int l = node.first, r = node.first + 1;
        float tl = 0, tr = 0;
        const bool hl = RayAabb(origin, inv, nodes_[l].bmin, nodes_[l].bmax, best, &tl);
        const bool hr = RayAabb(origin, inv, nodes_[r].bmin, nodes_[r].bmax, best, &tr);
        PushHitChildrenNearFirst(stack, sp, l, hl, tl, r, hr, tr);
    }
    if (bestTri < 0) return false;
    if (hit) {
        const Tri& tri = tris_[bestTri];
        hit->t = best;
        hit->triangle = tri.source;
        hit->u = bestU;
        hit->v = bestV;
        // Left unnormalised: its length is twice the triangle's area, and it follows the winding
        // even when the back was hit.
        hit->normal = glm::cross(tri.e1, tri.e2);
    }
    return true;
}

}  // namespace engine
