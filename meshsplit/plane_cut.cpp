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

// Drops triangles that the weld collapsed (two equal indices); they have no
// area and each one's edges pair among themselves.
void DropCollapsed(MeshInfo& m) {
    size_t w = 0;
    const size_t whole = m.triangles.size() / 3 * 3;
    for (size_t t = 0; t < whole; t += 3) {
        const int32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        if (a == b || b == c || a == c) continue;
        m.triangles[w++] = a;
        m.triangles[w++] = b;
        m.triangles[w++] = c;
    }
    m.triangles.resize(w);
}

// Welds a half. Positions are clustered first, one clustering for the whole
// half (points within `radius` of an earlier representative take its
// position; points in the plane, group 1, only join equal points there, so
// the section keeps its exact shape), so that the layers meeting at a hard
// edge or seam snap alike and cannot open a crack; then vertices at one
// position merge as CombineVertices merges them (uv within the radius,
// normals agreeing). Returns old -> new vertex indices.
std::vector<int32_t> WeldHalf(MeshInfo& m, float radius, const std::vector<uint8_t>& group) {
    const size_t n = m.vertices.size();
    const double r = radius;
    const double r2 = r * r;
    const std::vector<int32_t> rep = GreedyCluster(m.vertices.data(), n, r, [&](size_t i, size_t j) {
        if (group[i] != group[j]) return false;
        if (group[i]) return m.vertices[i] == m.vertices[j];  // in the plane: exact, the cut keeps its shape
        const DVec3 d = DVec3(m.vertices[i]) - DVec3(m.vertices[j]);
        return glm::dot(d, d) < r2;
    });
    // Members of each cluster in index order (clusters are tiny).
    std::vector<int32_t> nextInCluster(n, -1), lastInCluster(n, -1);
    for (size_t j = 0; j < n; ++j) {
        const int32_t c = rep[j];
        m.vertices[j] = m.vertices[c];
        if (lastInCluster[c] >= 0) nextInCluster[lastInCluster[c]] = static_cast<int32_t>(j);
        lastInCluster[c] = static_cast<int32_t>(j);
    }
    const float rf2 = radius * radius;
    std::vector<int32_t> survivor(n, -1);
    for (size_t c = 0; c < n; ++c) {
        if (rep[c] != static_cast<int32_t>(c)) continue;
        for (int32_t j = static_cast<int32_t>(c); j >= 0; j = nextInCluster[j]) {
            if (survivor[j] >= 0) continue;
            survivor[j] = j;
            for (int32_t k = nextInCluster[j]; k >= 0; k = nextInCluster[k])
                if (survivor[k] < 0 && IsWeldDuplicate(m, size_t(j), size_t(k), rf2)) survivor[k] = j;
        }
    }
    std::vector<int32_t> map(n);
    int32_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        if (survivor[i] != static_cast<int32_t>(i)) {
            map[i] = map[survivor[i]];
            continue;
        }
        m.vertices[kept] = m.vertices[i];
        m.uvs[kept] = m.uvs[i];
        m.normals[kept] = m.normals[i];
        m.tangents[kept] = m.tangents[i];
        map[i] = kept++;
    }
    m.vertices.resize(kept);
    m.uvs.resize(kept);
    m.normals.resize(kept);
    m.tangents.resize(kept);
    for (int32_t& e : m.triangles) e = map[e];
    return map;
}

bool HasArea(const MeshInfo& m, double minTwiceArea) {
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const DVec3 a(m.vertices[m.triangles[t]]), b(m.vertices[m.triangles[t + 1]]), c(m.vertices[m.triangles[t + 2]]);
        if (glm::length(glm::cross(b - a, c - a)) > minTwiceArea) return true;
    }
    return false;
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

    // Side values; the bounds of the referenced vertices give the scale.
    for (size_t t = 0; t < whole; ++t) {
        const int32_t i = m.triangles[t];
        if (i < 0 || size_t(i) >= vertexCount) {
            result.status = CutStatus::Invalid;
            return result;
        }
    }
    std::vector<double> side(vertexCount);
    for (size_t j = 0; j < vertexCount; ++j) {
        if (!Finite(m.vertices[j])) {
            result.status = CutStatus::Invalid;
            return result;
        }
        side[j] = glm::dot(DVec3(m.vertices[j]) - p, n);
    }
    if (whole == 0) return result;
    DVec3 lo(m.vertices[m.triangles[0]]), hi = lo;
    double maxSide = -INFINITY, minSide = INFINITY;
    for (size_t t = 0; t < whole; ++t) {
        const int32_t i = m.triangles[t];
        lo = glm::min(lo, DVec3(m.vertices[i]));
        hi = glm::max(hi, DVec3(m.vertices[i]));
        maxSide = std::max(maxSide, side[i]);
        minSide = std::min(minSide, side[i]);
    }
    const DVec3 extent3 = hi - lo;
    const double extent = std::max({extent3.x, extent3.y, extent3.z});
    const double sideTolerance = kSideTolerance * extent;
    if (!(extent > 0) || !(maxSide > sideTolerance) || !(minSide < -sideTolerance)) return result;
    // Vertices within rounding of the plane lie in it: every cut point on an
    // edge from such a vertex is then that vertex exactly.
    const double inPlane = kInPlaneTolerance * extent;
    for (double& s : side)
        if (std::fabs(s) <= inPlane) s = 0;

    // Vertices into their halves.
    MeshInfo& P = result.positive;
    MeshInfo& N = result.negative;
    std::vector<int32_t> newIndex(vertexCount);
    size_t positives = 0;
    for (size_t j = 0; j < vertexCount; ++j) positives += side[j] >= 0;
    for (MeshInfo* h : {&P, &N}) {
        const size_t count = h == &P ? positives : vertexCount - positives;
        h->vertices.reserve(count + count / 8);
        h->uvs.reserve(count + count / 8);
        h->normals.reserve(count + count / 8);
        h->tangents.reserve(count + count / 8);
        h->triangles.reserve(whole / 2 + whole / 8);
    }
    for (size_t j = 0; j < vertexCount; ++j) {
        MeshInfo& h = side[j] >= 0 ? P : N;
        newIndex[j] = static_cast<int32_t>(h.vertices.size());
        h.Add(m.vertices[j], m.uvs[j], m.normals[j], m.tangents[j]);
    }

    // Cut points, one per cut mesh edge, interpolated from its positive end.
    EdgeMap edgeMap(1024);
    std::vector<int32_t> cutP, cutN;  // cut id -> vertex index in each half
    std::vector<int32_t> segments;    // pairs of cut ids; P's open boundary runs first -> second
    auto cutVertex = [&](int32_t a, int32_t b) -> int32_t {
        if (side[a] < 0) std::swap(a, b);  // a positive, b negative
        const auto lowHigh = std::minmax(a, b);
        const int32_t fresh = static_cast<int32_t>(cutP.size());
        const int32_t known = edgeMap.FindOrInsert(uint32_t(lowHigh.first), uint32_t(lowHigh.second), fresh);
        if (known >= 0) return known;
        const double t = std::clamp(side[a] / (side[a] - side[b]), 0.0, 1.0);  // sa >= 0 > sb: no 0 / 0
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
        cutP.push_back(static_cast<int32_t>(P.vertices.size()));
        P.Add(pos, uv, normal, tangent);
        cutN.push_back(static_cast<int32_t>(N.vertices.size()));
        N.Add(pos, uv, normal, tangent);
        return fresh;
    };

    for (size_t t = 0; t < whole; t += 3) {
        const int32_t i0 = m.triangles[t], i1 = m.triangles[t + 1], i2 = m.triangles[t + 2];
        const bool s0 = side[i0] >= 0, s1 = side[i1] >= 0, s2 = side[i2] >= 0;
        if (s0 == s1 && s1 == s2) {
            MeshInfo& h = s0 ? P : N;
            h.triangles.insert(h.triangles.end(), {newIndex[i0], newIndex[i1], newIndex[i2]});
            continue;
        }
        // The vertex alone on its side first, winding kept.
        int32_t up = i0, down0 = i1, down1 = i2;
        if (s1 != s0 && s1 != s2)
            up = i1, down0 = i2, down1 = i0;
        else if (s2 != s0 && s2 != s1)
            up = i2, down0 = i0, down1 = i1;
        const int32_t a = cutVertex(up, down0);
        const int32_t b = cutVertex(up, down1);
        const bool upPositive = side[up] >= 0;
        MeshInfo& top = upPositive ? P : N;
        MeshInfo& bottom = upPositive ? N : P;
        const std::vector<int32_t>& topCut = upPositive ? cutP : cutN;
        const std::vector<int32_t>& bottomCut = upPositive ? cutN : cutP;
        top.triangles.insert(top.triangles.end(), {newIndex[up], topCut[a], topCut[b]});
        bottom.triangles.insert(bottom.triangles.end(), {newIndex[down0], newIndex[down1], bottomCut[b],
                                                         newIndex[down0], bottomCut[b], bottomCut[a]});
        if (upPositive)
            segments.insert(segments.end(), {a, b});
        else
            segments.insert(segments.end(), {b, a});
    }
    if (options.timings) options.timings->classifyAndSplit += Seconds(started);

    // Weld each half. Points on the plane (cut points, and vertices lying
    // in it) only weld among themselves and only where equal: cut points are
    // computed once per mesh edge, so only those at a vertex in the plane
    // coincide.
    // Every triangle index is valid here, so no index needs shifting.
    started = Clock::now();
    const float weldRadius = static_cast<float>(kWeldRadius * extent);
    std::vector<uint8_t> groupP(P.vertices.size(), 1), groupN(N.vertices.size(), 1);
    for (size_t j = 0; j < vertexCount; ++j) (side[j] >= 0 ? groupP : groupN)[newIndex[j]] = side[j] == 0;
    const std::vector<int32_t> mapP = WeldHalf(P, weldRadius, groupP);
    const std::vector<int32_t> mapN = WeldHalf(N, weldRadius, groupN);
    DropCollapsed(P);
    DropCollapsed(N);
    P.center = N.center = m.center;
    P.size = N.size = m.size;
    if (options.timings) options.timings->weld += Seconds(started);

    const double minTwiceArea = 1e-12 * extent * extent;
    if (!HasArea(P, minTwiceArea) || !HasArea(N, minTwiceArea)) {
        result = CutResult();
        return result;
    }
    result.status = CutStatus::Split;

    // Caps from the welded positions of each half (they differ only where a
    // weld kept different survivors on the two sides).
    started = Clock::now();
    const size_t segmentPoints = segments.size();
    result.edges.resize(segmentPoints);
    std::vector<Vec3> edgesP(segmentPoints);
    bool samePoints = true;
    for (size_t k = 0; k < segmentPoints; ++k) {
        const int32_t id = segments[k];
        result.edges[k] = N.vertices[mapN[cutN[id]]];
        edgesP[k] = P.vertices[mapP[cutP[id]]];
        samePoints = samePoints && edgesP[k] == result.edges[k];
    }
    if (options.fill && segmentPoints >= 3) {
        CapOptions capOptions;
        capOptions.center = m.center;
        capOptions.size = m.size;
        capOptions.uvRange = options.uvRange;
        capOptions.chainDistance = 0;  // the points of one cut point are equal
        const Vec3 nf(n);
        result.negativeCap = BuildCap(result.edges, nf, capOptions);
        result.positiveCap = samePoints ? result.negativeCap : BuildCap(edgesP, nf, capOptions);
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
