// Holds any plane split against its input: closed halves, volumes and cap
// area from the input's own triangles, sides, and interpolated attributes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "meshsplit/plane_cut.h"

namespace SplitMesh::Check {

using DVec3 = glm::dvec3;

// Judges a plane cut by recomputing, from the uncut input, what each half must be. CheckCut
// normalises the normal and runs CheckHalf on the positive half, then on the negative one,
// stopping at the first failure. CheckHalf tests indices, sides and attributes; for a filled cut
// it also compares the cap and the closed half with the section area and volume that ClipInput
// derives, after Closed has shown that half and cap join without gaps. Expect carries the optional
// attribute rules, and a member left empty skips its check.
struct Expect {
    // Input uvs are this linear field of the position: cut vertices must be on it too.
    std::function<Vec2(const Vec3&)> uvField;
    // Input normals point away from this centre: they must stay so.
    std::optional<Vec3> sphereCenter;
};

// The input clipped by the plane, from its triangles alone (double precision).
struct Clipped {
    double volume = 0;       // of the solid on this side
    double sectionArea = 0;  // of the cut cross-section
};

// The result is a signed distance, positive on the side n points to, only while n has unit length;
// CheckCut sees to that.
inline double Side(const Vec3& v, const DVec3& p, const DVec3& n) { return glm::dot(DVec3(v) - p, n); }

// Longest side of the bounding box, used to scale tolerances to the mesh. An empty mesh makes
// at(0) throw.
inline double Extent(const MeshInfo& m) {
    Vec3 lo = m.vertices.at(0), hi = lo;
    for (const Vec3& v : m.vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
    const Vec3 e = hi - lo;
    return std::max({e.x, e.y, e.z});
}

// positive: keep s >= 0; otherwise keep s <= 0. A triangle lying in the plane
// belongs to the half it faces away from (facing along n: the negative one). Volumes are
// taken about a point of the plane, so the (unknown) cap adds nothing; the
// section area follows from the closed surface's area vectors summing to 0.
inline Clipped ClipInput(const MeshInfo& m, const DVec3& p, const DVec3& n, bool positive) {
    Clipped c;
    const double inPlane = kInPlaneTolerance * Extent(m);
    DVec3 areaVector(0.0);
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        DVec3 v[3];
        double s[3];
        for (int k = 0; k < 3; ++k) {
            v[k] = DVec3(m.vertices[m.triangles[t + k]]);
            s[k] = glm::dot(v[k] - p, n);
            // Corners this close count as exactly on the plane, so rounding cannot decide which
            // half a flat face goes to.
            if (std::fabs(s[k]) <= inPlane) s[k] = 0;
        }
        if (s[0] == 0 && s[1] == 0 && s[2] == 0) {
            const bool facesAlong = glm::dot(glm::cross(v[1] - v[0], v[2] - v[0]), n) >= 0;
            // Such a triangle passes the >= 0 test for both sides and would be counted twice. With
            // n = +x, a wall facing +x is skipped for the positive half and kept for the negative
            // one.
            if (facesAlong == positive) continue;
        }
        std::vector<DVec3> poly;
        for (int k = 0; k < 3; ++k) {
            const int j = (k + 1) % 3;
            // Negating the distances for the negative half lets the same >= 0 clipping serve both.
            const double sk = positive ? s[k] : -s[k], sj = positive ? s[j] : -s[j];
            if (sk >= 0) poly.push_back(v[k]);
            // The edge meets the plane at the fraction sk / (sk - sj): sk = 1 and sj = -3 give a
            // quarter of the way from v[k] to v[j]. The signs differ here, so the divisor is not
            // zero. A corner at 0 beside a negative one is added twice, which only makes a fan
            // triangle without area.
            if ((sk >= 0) != (sj >= 0)) poly.push_back(v[k] + (v[j] - v[k]) * (sk / (sk - sj)));
        }
        // The clipped triangle is convex, so a fan from its first corner covers it; an empty
        // polygon runs no step.
        for (size_t k = 1; k + 1 < poly.size(); ++k) {
            const DVec3 a = poly[0] - p, b = poly[k] - p, d = poly[k + 1] - p;
            c.volume += glm::dot(a, glm::cross(b, d)) / 6.0;
            areaVector += glm::cross(poly[k] - poly[0], poly[k + 1] - poly[0]) * 0.5;
        }
    }
    // The absent cap of the positive half faces -n, so the remaining surface must sum to +area
    // along n; for the negative half the sign is reversed.
    c.sectionArea = positive ? glm::dot(areaVector, n) : -glm::dot(areaVector, n);
    return c;
}

// Sums signed tetrahedra from the origin to each triangle. The sum is the enclosed volume only if
// the surface is closed and wound outward.
inline double Volume(const MeshInfo& m) {
    double v = 0;
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const DVec3 a(m.vertices[m.triangles[t]]), b(m.vertices[m.triangles[t + 1]]), c(m.vertices[m.triangles[t + 2]]);
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Every directed edge is used once and has its twin once, vertices
// identified by position: no open edge and no repeated one.
inline ::testing::AssertionResult Closed(const MeshInfo& m) {
    auto key = [](Vec3 v) {
        for (int a = 0; a < 3; ++a)
            if (v[a] == 0) v[a] = 0;  // -0 and +0 are one position
        // Hashing the raw bits means that only exactly equal positions meet in a bucket by design;
        // a cap point that differs from its half in the last bit leaves an open edge.
        uint32_t b[3];
        std::memcpy(b, &v, sizeof b);
        uint64_t h = b[0];
        h = h * 0x9E3779B97F4A7C15ull ^ b[1];
        h = h * 0x9E3779B97F4A7C15ull ^ b[2];
        return h;
    };
    std::unordered_map<uint64_t, std::vector<std::pair<Vec3, int32_t>>> buckets;
    std::vector<int32_t> id(m.vertices.size());
    int32_t next = 0;
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        auto& bucket = buckets[key(m.vertices[i])];
        int32_t found = -1;
        // Different positions can share a hash, so the position itself decides.
        for (auto& [pos, pid] : bucket)
            if (pos == m.vertices[i]) found = pid;
        if (found < 0) bucket.emplace_back(m.vertices[i], found = next++);
        id[i] = found;
    }
    std::unordered_map<uint64_t, int> count;
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const uint64_t a = id[m.triangles[t + k]], b = id[m.triangles[t + (k + 1) % 3]];
            // An edge whose ends have one position is left out. The key holds the start id above
            // the end id: 1 to 2 is 0x100000002, its twin 0x200000001.
            if (a != b) ++count[a << 32 | b];
        }
    for (const auto& [e, c] : count) {
        const uint64_t twin = (e & 0xffffffffull) << 32 | e >> 32;
        auto it = count.find(twin);
        const int tc = it == count.end() ? 0 : it->second;
        // Two coinciding sheets may balance at 2 and 2, so matching counts alone are not enough.
        if (tc != c || c != 1) {
            const Vec3* pa = nullptr;
            for (size_t i = 0; i < id.size(); ++i)
                if (uint64_t(id[i]) == e >> 32) pa = &m.vertices[i];
            std::ostringstream os;
            os << "edge from (" << pa->x << ", " << pa->y << ", " << pa->z << ") used " << c << " times, twin " << tc;
            return ::testing::AssertionFailure() << os.str();
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult CheckHalf(const char* name, const MeshInfo& input, const MeshInfo& half,
                                            const MeshInfo& cap, bool positive, const DVec3& p, const DVec3& n,
                                            bool filled, const Expect& expect) {
    const double extent = Extent(input);
    auto fail = [&]() { return ::testing::AssertionFailure() << name << " half: "; };
    if (half.triangles.empty()) return fail() << "no triangles";
    // The vertex loop below reads uvs and normals by vertex index, so the lengths must agree
    // first.
    if (half.uvs.size() != half.vertices.size() || half.normals.size() != half.vertices.size() ||
        half.tangents.size() != half.vertices.size())
        return fail() << "attribute lists differ in length";
    for (int32_t e : half.triangles)
        if (e < 0 || size_t(e) >= half.vertices.size()) return fail() << "index " << e << " out of range";

    for (size_t i = 0; i < half.vertices.size(); ++i) {
        const Vec3& v = half.vertices[i];
        const double s = Side(v, p, n);
        // Vertices on the plane belong to either half, with a margin for float rounding that grows
        // with the input.
        if (positive ? s < -1e-6 * extent : s > 1e-6 * extent) return fail() << "vertex " << i << " on the wrong side";
        if (expect.uvField) {
            const Vec2 want = expect.uvField(v);
            if (glm::length(half.uvs[i] - want) > 1e-3f)
                return fail() << "uv of vertex " << i << " off the linear field";
        }
        if (expect.sphereCenter) {
            const Vec3 radial = glm::normalize(v - *expect.sphereCenter);
            if (glm::length(half.normals[i] - radial) > 1e-3f)
                return fail() << "normal of vertex " << i << " not radial";
        }
    }
    if (!filled) return ::testing::AssertionSuccess();

    if (cap.triangles.empty()) return fail() << "no cap";
    const Clipped clipped = ClipInput(input, p, n, positive);
    double signedArea = 0, area = 0;
    // A cap faces out of its solid, so the positive half's cap looks along -n.
    const DVec3 facing = positive ? -n : n;
    for (size_t t = 0; t + 2 < cap.triangles.size(); t += 3) {
        const DVec3 a(cap.vertices[cap.triangles[t]]), b(cap.vertices[cap.triangles[t + 1]]),
            c(cap.vertices[cap.triangles[t + 2]]);
        const DVec3 cross = glm::cross(b - a, c - a);
        signedArea += glm::dot(cross, facing) * 0.5;
        area += glm::length(cross) * 0.5;
    }
    for (size_t i = 0; i < cap.vertices.size(); ++i) {
        if (std::fabs(Side(cap.vertices[i], p, n)) > 1e-5 * extent)
            return fail() << "cap vertex " << i << " off the plane";
        if (glm::length(DVec3(cap.normals[i]) - facing) > 1e-5)
            return fail() << "cap normal " << i << " not facing out";
    }
    // Extent 10 and section area 1 allow 0.001 + 0.00001 = 0.00101.
    const double areaTolerance = 1e-5 * extent * extent + 1e-5 * clipped.sectionArea;
    // An inverted triangle counts negatively in one sum and positively in the other: 0.25 inverted
    // out of 1 gives 0.5 against 1.
    if (std::fabs(signedArea - area) > areaTolerance)
        return fail() << "cap signed area " << signedArea << " != unsigned " << area << " (inverted triangles)";
    if (std::fabs(area - clipped.sectionArea) > areaTolerance)
        return fail() << "cap area " << area << " != section area " << clipped.sectionArea;

    MeshInfo closed = half;
    closed.Add(cap);
    if (auto r = Closed(closed); !r) return fail() << "not closed: " << r.message();
    // Volume measures about the origin and ClipInput about p; the two are comparable because the
    // surface has just been found closed.
    const double volume = Volume(closed);
    if (std::fabs(volume - clipped.volume) > 1e-5 * extent * extent * extent + 1e-5 * std::fabs(clipped.volume))
        return fail() << "volume " << volume << " != clipped input " << clipped.volume;
    return ::testing::AssertionSuccess();
}

// The whole split: both halves (and caps, when filled).
inline ::testing::AssertionResult CheckCut(const MeshInfo& input, const Vec3& point, const Vec3& normal,
                                           const CutResult& r, bool filled, const Expect& expect = {}) {
    if (r.status != CutStatus::Split) return ::testing::AssertionFailure() << "not split";
    const DVec3 n = glm::normalize(DVec3(normal));
    const DVec3 p(point);
    if (auto a = CheckHalf("positive", input, r.positive, r.positiveCap, true, p, n, filled, expect); !a) return a;
    return CheckHalf("negative", input, r.negative, r.negativeCap, false, p, n, filled, expect);
}

}  // namespace SplitMesh::Check
