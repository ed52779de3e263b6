#include "meshsplit/plane_cut.h"

#include "meshsplit/weld_grid.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace SplitMesh {
namespace {

using DVec3 = glm::dvec3;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Mesh edge (lower index, higher index) -> cut vertex id; open addressing.
class EdgeMap {
public:
    explicit EdgeMap(size_t expected) {
        size_t cap = 64;
        while (cap < expected * 2) cap <<= 1;
        keys_.assign(cap, kEmpty);
        values_.resize(cap);
    }
    // The id stored for (a, b), or -1 after inserting `fresh` for it.
    int32_t FindOrInsert(uint32_t a, uint32_t b, int32_t fresh) {
        if ((count_ + 1) * 2 > keys_.size()) Grow();
        const uint64_t key = (uint64_t(a) << 32) | b;
        size_t s = Slot(key);
        while (keys_[s] != kEmpty) {
            if (keys_[s] == key) return values_[s];
            s = (s + 1) & (keys_.size() - 1);
        }
        keys_[s] = key;
        values_[s] = fresh;
        ++count_;
        return -1;
    }

private:
    static constexpr uint64_t kEmpty = ~0ull;
    size_t Slot(uint64_t key) const {
        uint64_t h = key * 0x9E3779B97F4A7C15ull;
        return (h ^ (h >> 31)) & (keys_.size() - 1);
    }
    void Grow() {
        std::vector<uint64_t> oldKeys;
        std::vector<int32_t> oldValues;
        oldKeys.swap(keys_);
        oldValues.swap(values_);
        keys_.assign(oldKeys.size() * 2, kEmpty);
        values_.resize(keys_.size());
        for (size_t i = 0; i < oldKeys.size(); ++i) {
            if (oldKeys[i] == kEmpty) continue;
            size_t s = Slot(oldKeys[i]);
            while (keys_[s] != kEmpty) s = (s + 1) & (keys_.size() - 1);
            keys_[s] = oldKeys[i];
            values_[s] = oldValues[i];
        }
    }
    std::vector<uint64_t> keys_;
    std::vector<int32_t> values_;
    size_t count_ = 0;
};

// Which side of the plane a vertex is on. kOn counts as positive (the
// positive half holds the vertex), and has both bits of kPos so that
// `a & b & c` tells a triangle lying in the plane.
enum : uint8_t { kNeg = 0, kPos = 1, kOn = 3 };

// A point of the section: a cut point (one per cut mesh edge) or a vertex
// lying in the plane. Each has one copy in each half that uses it.
struct SectionPoint {
    int32_t p = -1;  // index in the positive half
    int32_t n = -1;  // index in the negative half; -1 until a negative triangle uses it
    int32_t a = -1;  // input vertex: the positive end of the cut edge, or the vertex in the plane
    int32_t b = -1;  // input vertex: the negative end; -1 for a vertex in the plane
};

// Appends triangles to a half's list through a plain pointer: the list is
// grown a block at a time (Open, zeroing only what the block may write,
// while it is about to be written anyway) and cut back to what was
// written (Close).
class TriangleWriter {
public:
    explicit TriangleWriter(std::vector<int32_t>& list) : list_(list), count_(list.size()) {}
    // Room for `entries` more.
    void Open(size_t entries) {
        list_.resize(count_ + entries);
        at_ = list_.data();
    }
    void Close() { list_.resize(count_); }
    void Put(int32_t a, int32_t b, int32_t c) {
        at_[count_] = a;
        at_[count_ + 1] = b;
        at_[count_ + 2] = c;
        count_ += 3;
    }
    // Put, unless two of its corners are one vertex (a cut point that is a
    // vertex in the plane gives such slivers; they have no area and their
    // edges pair among themselves).
    void Emit(int32_t a, int32_t b, int32_t c) {
        if (a == b || b == c || a == c) return;
        Put(a, b, c);
    }

private:
    std::vector<int32_t>& list_;
    int32_t* at_ = nullptr;
    size_t count_;
};

bool HasArea(const MeshInfo& m, double minTwiceArea) {
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const DVec3 a(m.vertices[m.triangles[t]]), b(m.vertices[m.triangles[t + 1]]), c(m.vertices[m.triangles[t + 2]]);
        if (glm::length(glm::cross(b - a, c - a)) > minTwiceArea) return true;
    }
    return false;
}

// Removes the vertices at and after `tailStart` whose `tailPoint` entry maps
// to another point (`survivor[id] != id`), pointing their triangle entries at
// the survivor's copy; returns the old -> new index of each tail vertex.
void DropWeldedTail(MeshInfo& h, size_t tailStart, const std::vector<int32_t>& tailPoint,
                    const std::vector<int32_t>& survivor, std::vector<SectionPoint>& points, bool positive) {
    const size_t tail = h.vertices.size() - tailStart;
    std::vector<int32_t> moved(tail);
    auto copyOf = [&](int32_t id) -> int32_t& { return positive ? points[id].p : points[id].n; };
    size_t kept = tailStart;
    for (size_t k = 0; k < tail; ++k) {
        const int32_t id = tailPoint[k];
        if (survivor[id] != id) continue;
        const size_t from = tailStart + k;
        h.vertices[kept] = h.vertices[from];
        h.uvs[kept] = h.uvs[from];
        h.normals[kept] = h.normals[from];
        h.tangents[kept] = h.tangents[from];
        moved[k] = static_cast<int32_t>(kept);
        copyOf(id) = static_cast<int32_t>(kept);
        ++kept;
    }
    for (size_t k = 0; k < tail; ++k) {
        const int32_t id = tailPoint[k];
        if (survivor[id] != id) moved[k] = copyOf(id) = copyOf(survivor[id]);
    }
    h.vertices.resize(kept);
    h.uvs.resize(kept);
    h.normals.resize(kept);
    h.tangents.resize(kept);
    const auto start = static_cast<int32_t>(tailStart);
    size_t w = 0;
    for (size_t t = 0; t + 2 < h.triangles.size(); t += 3) {
        int32_t e[3];
        for (int k = 0; k < 3; ++k) {
            e[k] = h.triangles[t + k];
            if (e[k] >= start) e[k] = moved[e[k] - start];
        }
        if (e[0] == e[1] || e[1] == e[2] || e[0] == e[2]) continue;
        h.triangles[w++] = e[0];
        h.triangles[w++] = e[1];
        h.triangles[w++] = e[2];
    }
    h.triangles.resize(w);
}

}  // namespace

CutResult CutByPlane(const MeshInfo& input, const Vec3& point, const Vec3& normalIn, const CutOptions& options) {
    CutResult result;
    auto started = Clock::now();

    const MeshInfo* source = &input;
    MeshInfo padded;
    if (input.uvs.size() != input.vertices.size() || input.normals.size() != input.vertices.size() ||
        input.tangents.size() != input.vertices.size()) {
        padded = input;
        padded.FillMissingAttributes();
        source = &padded;
    }
    const MeshInfo& m = *source;
    const size_t vertexCount = m.vertices.size();
    const size_t whole = m.triangles.size() / 3 * 3;

    const DVec3 n0(normalIn);
    const double nLen = glm::length(n0);
    if (!Finite(point) || !std::isfinite(nLen) || !(nLen > 0)) {
        result.status = CutStatus::Invalid;
        return result;
    }
    const DVec3 n = n0 / nLen;
    const DVec3 p(point);

    // Side values, and the bounds that give the scale of the rounding tolerances.
    std::vector<double> side(vertexCount);
    Vec3 lo(INFINITY), hi(-INFINITY);
    double maxSide = -INFINITY, minSide = INFINITY;
    for (size_t j = 0; j < vertexCount; ++j) {
        const Vec3& v = m.vertices[j];
        if (!Finite(v)) {
            result.status = CutStatus::Invalid;
            return result;
        }
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
        const double s = (double(v.x) - p.x) * n.x + (double(v.y) - p.y) * n.y + (double(v.z) - p.z) * n.z;
        side[j] = s;
        maxSide = std::max(maxSide, s);
        minSide = std::min(minSide, s);
    }
    if (whole == 0 || vertexCount == 0) {
        for (size_t t = 0; t < whole; ++t)
            if (uint32_t(m.triangles[t]) >= vertexCount) result.status = CutStatus::Invalid;
        return result;
    }
    const Vec3 extent3 = hi - lo;
    const double extent = std::max({extent3.x, extent3.y, extent3.z});
    const double sideTolerance = kSideTolerance * extent;
    // A plane beside the mesh or touching it: nothing to cut (indices are
    // still checked, so bad data is reported as such).
    const bool misses = !(extent > 0) || !(maxSide > sideTolerance) || !(minSide < -sideTolerance);
    if (misses) {
        for (size_t t = 0; t < whole; ++t)
            if (uint32_t(m.triangles[t]) >= vertexCount) result.status = CutStatus::Invalid;
        return result;
    }
    // Vertices within rounding of the plane lie in it: a cut edge from such
    // a vertex is cut at the vertex itself.
    const double inPlane = kInPlaneTolerance * extent;
    std::vector<uint8_t> cls(vertexCount);
    size_t positives = 0;
    for (size_t j = 0; j < vertexCount; ++j) {
        double& s = side[j];
        if (std::fabs(s) <= inPlane) s = 0;
        cls[j] = s > 0 ? kPos : s == 0 ? kOn : kNeg;
        positives += s >= 0;
    }

    // Vertices into their halves, in order.
    MeshInfo& P = result.positive;
    MeshInfo& N = result.negative;
    std::vector<int32_t> newIndex(vertexCount);
    const size_t negatives = vertexCount - positives;
    for (auto [h, count] : {std::pair{&P, positives}, std::pair{&N, negatives}}) {
        const size_t room = count + count / 16 + 256;  // section points follow
        h->vertices.reserve(room);
        h->uvs.reserve(room);
        h->normals.reserve(room);
        h->tangents.reserve(room);
        h->triangles.reserve(whole * count / vertexCount + whole / 16 + 4 * 3 * 2048);  // and a writer's block
    }
    {
        int32_t np = 0, nn = 0;
        for (size_t j = 0; j < vertexCount; ++j) newIndex[j] = cls[j] != kNeg ? np++ : nn++;
        auto split = [&](auto& to, auto& toN, const auto& from) {
            for (size_t j = 0; j < vertexCount; ++j) (cls[j] != kNeg ? to : toN).push_back(from[j]);
        };
        split(P.vertices, N.vertices, m.vertices);
        split(P.uvs, N.uvs, m.uvs);
        split(P.normals, N.normals, m.normals);
        split(P.tangents, N.tangents, m.tangents);
    }
    const size_t tailP = P.vertices.size(), tailN = N.vertices.size();

    // Section points, each made once: cut points per cut mesh edge,
    // interpolated from the positive end (so the copies of one geometric
    // edge get the same bits), and vertices in the plane.
    std::vector<SectionPoint> points;
    std::vector<int32_t> tailPointP, tailPointN;  // point of each vertex after tailP / tailN
    EdgeMap pointOf(1024);
    constexpr uint32_t kVertexKey = ~0u;  // (vertex, kVertexKey): a vertex in the plane
    auto negativeCopy = [&](int32_t id) {
        SectionPoint& sp = points[id];
        if (sp.n < 0) {
            sp.n = static_cast<int32_t>(N.vertices.size());
            const int32_t a = sp.a;
            N.Add(m.vertices[a], m.uvs[a], m.normals[a], m.tangents[a]);
            tailPointN.push_back(id);
        }
        return sp.n;
    };
    auto vertexPoint = [&](int32_t v) {
        const auto fresh = static_cast<int32_t>(points.size());
        const int32_t known = pointOf.FindOrInsert(uint32_t(v), kVertexKey, fresh);
        if (known >= 0) return known;
        SectionPoint sp;
        sp.p = newIndex[v];
        sp.a = v;
        points.push_back(sp);
        return fresh;
    };
    auto cutPoint = [&](int32_t a, int32_t b) -> int32_t {
        if (cls[a] == kNeg) std::swap(a, b);  // a positive or in the plane, b negative
        if (cls[a] == kOn) return vertexPoint(a);
        const auto lowHigh = std::minmax(a, b);
        const auto fresh = static_cast<int32_t>(points.size());
        const int32_t known = pointOf.FindOrInsert(uint32_t(lowHigh.first), uint32_t(lowHigh.second), fresh);
        if (known >= 0) return known;
        const double t = std::clamp(side[a] / (side[a] - side[b]), 0.0, 1.0);  // sa > 0 > sb: no 0 / 0
        const float tf = static_cast<float>(t);
        const int32_t nearEnd = t <= 0.5 ? a : b;
        const Vec3 pos(DVec3(m.vertices[a]) + (DVec3(m.vertices[b]) - DVec3(m.vertices[a])) * t);
        const Vec2 uv = m.uvs[a] + (m.uvs[b] - m.uvs[a]) * tf;
        Vec3 normal = m.normals[a] + (m.normals[b] - m.normals[a]) * tf;
        const float nl = glm::length(normal);
        normal = nl >= 1e-5f ? normal / nl : m.normals[nearEnd];
        Vec4 tangent = m.tangents[a] + (m.tangents[b] - m.tangents[a]) * tf;
        const float tl = glm::length(tangent);
        tangent = tl >= 1e-5f ? tangent / tl : m.tangents[nearEnd];
        tangent.w = m.tangents[nearEnd].w;
        SectionPoint sp;
        sp.a = a;
        sp.b = b;
        sp.p = static_cast<int32_t>(P.vertices.size());
        P.Add(pos, uv, normal, tangent);
        tailPointP.push_back(fresh);
        sp.n = static_cast<int32_t>(N.vertices.size());
        N.Add(pos, uv, normal, tangent);
        tailPointN.push_back(fresh);
        points.push_back(sp);
        return fresh;
    };

    // Directed segments of section points, as the negative half's cap must
    // hold them (the positive half's open boundary runs this way).
    std::vector<int32_t> segments;
    auto segment = [&](int32_t from, int32_t to) {
        if (from != to) segments.insert(segments.end(), {from, to});
    };

    TriangleWriter triP(P.triangles), triN(N.triangles);
    constexpr size_t kBlock = 3 * 2048;  // triangle entries read per block
    for (size_t t = 0; t < whole; t += 3) {
        if (t % kBlock == 0) {
            // A triangle gives one half at most two triangles: six entries.
            triP.Open(2 * std::min(kBlock, whole - t));
            triN.Open(2 * std::min(kBlock, whole - t));
        }
        const int32_t i0 = m.triangles[t], i1 = m.triangles[t + 1], i2 = m.triangles[t + 2];
        if (uint32_t(i0) >= vertexCount || uint32_t(i1) >= vertexCount || uint32_t(i2) >= vertexCount) {
            CutResult invalid;
            invalid.status = CutStatus::Invalid;
            return invalid;
        }
        const uint8_t c0 = cls[i0], c1 = cls[i1], c2 = cls[i2];
        if ((c0 | c1 | c2) == kNeg) {
            triN.Put(newIndex[i0], newIndex[i1], newIndex[i2]);
            continue;
        }
        const bool s0 = c0 != kNeg, s1 = c1 != kNeg, s2 = c2 != kNeg;
        if (s0 && s1 && s2) {
            if ((c0 & c1 & c2) != kOn) {
                triP.Put(newIndex[i0], newIndex[i1], newIndex[i2]);
                continue;
            }
            // A face lying in the plane closes the half it faces away from,
            // and the cap must leave out what it covers. Facing the negative
            // half, it goes to the positive one as it is: its neighbours
            // there were never cut, and those on the negative side already
            // gave the segments along it. Facing the positive half, it goes
            // to the negative one, and its edges, reversed, go into the cap's
            // outline: they cancel the segments of the negative neighbours
            // along it and close the outline along the positive ones.
            const DVec3 v0(m.vertices[i0]), v1(m.vertices[i1]), v2(m.vertices[i2]);
            if (glm::dot(glm::cross(v1 - v0, v2 - v0), n) < 0) {
                triP.Emit(newIndex[i0], newIndex[i1], newIndex[i2]);
                continue;
            }
            const int32_t a = vertexPoint(i0), b = vertexPoint(i1), c = vertexPoint(i2);
            triN.Emit(negativeCopy(a), negativeCopy(b), negativeCopy(c));
            segment(b, a), segment(c, b), segment(a, c);
            continue;
        }
        // The vertex alone on its side first, winding kept.
        int32_t up = i0, down0 = i1, down1 = i2;
        if (s1 != s0 && s1 != s2)
            up = i1, down0 = i2, down1 = i0;
        else if (s2 != s0 && s2 != s1)
            up = i2, down0 = i0, down1 = i1;
        const int32_t a = cutPoint(up, down0);
        const int32_t b = cutPoint(up, down1);
        if (cls[up] != kNeg) {
            triP.Emit(newIndex[up], points[a].p, points[b].p);
            const int32_t na = negativeCopy(a), nb = negativeCopy(b);
            triN.Emit(newIndex[down0], newIndex[down1], nb);
            triN.Emit(newIndex[down0], nb, na);
            segment(a, b);
        } else {
            triN.Emit(newIndex[up], negativeCopy(a), negativeCopy(b));
            triP.Emit(newIndex[down0], newIndex[down1], points[b].p);
            triP.Emit(newIndex[down0], points[b].p, points[a].p);
            segment(b, a);
        }
    }
    triP.Close();
    triN.Close();
    if (options.timings) options.timings->classifyAndSplit += Seconds(started);

    // Weld the section: cut points of one surface edge (see kWeldRadius).
    started = Clock::now();
    std::vector<int32_t> survivor(points.size());
    for (size_t id = 0; id < points.size(); ++id) survivor[id] = static_cast<int32_t>(id);
    {
        std::vector<int32_t> cutIds;
        std::vector<Vec3> cutPos;
        for (size_t id = 0; id < points.size(); ++id) {
            if (points[id].b < 0) continue;
            cutIds.push_back(static_cast<int32_t>(id));
            cutPos.push_back(P.vertices[points[id].p]);
        }
        const double r = kWeldRadius, r2 = r * r;
        const float uv2 = kWeldUvTolerance * kWeldUvTolerance;
        auto near = [&](const Vec3& x, const Vec3& y) {
            const DVec3 d = DVec3(x) - DVec3(y);
            return glm::dot(d, d) < r2;
        };
        const std::vector<int32_t> rep = GreedyCluster(cutPos.data(), cutPos.size(), r, [&](size_t i, size_t j) {
            const SectionPoint& x = points[cutIds[i]];
            const SectionPoint& y = points[cutIds[j]];
            if (!near(cutPos[i], cutPos[j]) || !near(m.vertices[x.a], m.vertices[y.a]) ||
                !near(m.vertices[x.b], m.vertices[y.b]))
                return false;
            const Vec2 du = P.uvs[x.p] - P.uvs[y.p];
            return glm::dot(du, du) < uv2 && glm::dot(P.normals[x.p], P.normals[y.p]) > kWeldNormalDot;
        });
        bool welded = false;
        for (size_t i = 0; i < rep.size(); ++i) {
            if (rep[i] == static_cast<int32_t>(i)) continue;
            survivor[cutIds[i]] = cutIds[rep[i]];
            welded = true;
        }
        if (welded) {
            DropWeldedTail(P, tailP, tailPointP, survivor, points, true);
            DropWeldedTail(N, tailN, tailPointN, survivor, points, false);
        }
    }
    P.center = N.center = m.center;
    P.size = N.size = m.size;
    if (options.timings) options.timings->weld += Seconds(started);

    const double minTwiceArea = 1e-12 * extent * extent;
    if (!HasArea(P, minTwiceArea) || !HasArea(N, minTwiceArea)) return CutResult();
    result.status = CutStatus::Split;

    // The cap, from the welded points (both halves hold the same positions).
    started = Clock::now();
    result.edges.resize(segments.size());
    for (size_t k = 0; k < segments.size(); ++k) result.edges[k] = P.vertices[points[survivor[segments[k]]].p];
    if (options.fill && result.edges.size() >= 3) {
        CapOptions capOptions;
        capOptions.center = m.center;
        capOptions.size = m.size;
        capOptions.uvRange = options.uvRange;
        capOptions.chainDistance = 0;  // one point, one position
        result.negativeCap = BuildCap(result.edges, Vec3(n), capOptions);
        result.positiveCap = result.negativeCap;
        result.positiveCap.Reverse();
    }
    if (options.timings) options.timings->cap += Seconds(started);
    return result;
}

}  // namespace SplitMesh

namespace SplitMesh {

bool PlaneToLocal(const engine::Mat4& localToWorld, const Vec3& worldNormal, float worldDistance, Vec3* localPoint,
                  Vec3* localNormal) {
    const glm::dmat4 m(localToWorld);
    const glm::dmat3 linear(m);
    const double det = glm::determinant(linear);
    const double scale = glm::length(linear[0]) * glm::length(linear[1]) * glm::length(linear[2]);
    if (!std::isfinite(det) || !std::isfinite(scale) || !(std::fabs(det) > 1e-9 * scale)) return false;
    const DVec3 nw(worldNormal);
    const DVec3 pw = -static_cast<double>(worldDistance) * nw;
    const DVec3 pl = DVec3(glm::inverse(m) * glm::dvec4(pw, 1.0));
    // n . (M x + t) + d = 0 gives the local normal M^T n.
    DVec3 nl = glm::transpose(linear) * nw;
    const double len = glm::length(nl);
    if (!(len > 0) || !std::isfinite(len) || !std::isfinite(pl.x) || !std::isfinite(pl.y) || !std::isfinite(pl.z))
        return false;
    nl /= len;
    *localPoint = Vec3(pl);
    *localNormal = Vec3(nl);
    return true;
}

}  // namespace SplitMesh
