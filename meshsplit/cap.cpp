#include "meshsplit/cap.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

#include "meshsplit/weld_grid.h"

namespace SplitMesh {
namespace {

using DVec3 = glm::dvec3;

// What the tessellator callbacks fill in.
struct TessContext {
    std::vector<std::array<double, 3>>* coords = nullptr;  // 2D coordinates per cap vertex (z = 0)
    std::vector<DVec3>* positions = nullptr;               // 3D positions per cap vertex
    std::vector<int32_t> pending;                          // vertices of the triangle being emitted
    std::vector<int32_t> triangles;
    bool failed = false;
};

intptr_t ToIndex(void* data) { return reinterpret_cast<intptr_t>(data) - 1; }
void* ToData(intptr_t index) { return reinterpret_cast<void*>(index + 1); }

void GLAPIENTRY OnBegin(GLenum, void*) {}
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}  // present so that only GL_TRIANGLES are emitted
void GLAPIENTRY OnEnd(void*) {}
void GLAPIENTRY OnVertex(void* vertex, void* user) {
    auto* ctx = static_cast<TessContext*>(user);
    ctx->pending.push_back(static_cast<int32_t>(ToIndex(vertex)));
    if (ctx->pending.size() == 3) {
        ctx->triangles.insert(ctx->triangles.end(), ctx->pending.begin(), ctx->pending.end());
        ctx->pending.clear();
    }
}
void GLAPIENTRY OnCombine(GLdouble coords[3], void* data[4], GLfloat weight[4], void** out, void* user) {
    auto* ctx = static_cast<TessContext*>(user);
    // Coincident points are merged through here too: reuse the point itself
    // so that the cap keeps the half's exact vertices.
    for (int k = 0; k < 4; ++k) {
        if (!data[k]) continue;
        const auto& c = (*ctx->coords)[ToIndex(data[k])];
        if (c[0] == coords[0] && c[1] == coords[1]) {
            *out = data[k];
            return;
        }
    }
    DVec3 p(0.0);
    for (int k = 0; k < 4; ++k)
        if (data[k]) p += static_cast<double>(weight[k]) * (*ctx->positions)[ToIndex(data[k])];
    ctx->coords->push_back({coords[0], coords[1], 0.0});
    ctx->positions->push_back(p);
    *out = ToData(static_cast<intptr_t>(ctx->coords->size() - 1));
}
void GLAPIENTRY OnError(GLenum, void* user) { static_cast<TessContext*>(user)->failed = true; }

// Closed loops of the segment graph, as lists of node ids (segment starts).
std::vector<std::vector<int32_t>> ChainLoops(const std::vector<int32_t>& from, const std::vector<int32_t>& to,
                                             size_t nodeCount) {
    const size_t m = from.size();
    std::vector<int32_t> start(nodeCount + 1, 0);
    for (size_t k = 0; k < m; ++k) ++start[from[k] + 1];
    for (size_t i = 0; i < nodeCount; ++i) start[i + 1] += start[i];
    std::vector<int32_t> out(m);
    std::vector<int32_t> fill(start.begin(), start.end() - 1);
    for (size_t k = 0; k < m; ++k) out[fill[from[k]]++] = static_cast<int32_t>(k);
    std::vector<int32_t> cursor(start.begin(), start.end() - 1);
    std::vector<char> used(m, 0);
    auto nextEdge = [&](int32_t node) -> int32_t {
        while (cursor[node] < start[node + 1]) {
            const int32_t k = out[cursor[node]++];
            if (!used[k]) return k;
        }
        return -1;
    };

    std::vector<std::vector<int32_t>> loops;
    std::vector<int32_t> walk;
    for (size_t first = 0; first < m; ++first) {
        if (used[first]) continue;
        used[first] = 1;
        walk.assign(1, from[first]);
        int32_t node = to[first];
        bool closed = true;
        while (node != walk.front()) {
            const int32_t k = nextEdge(node);
            if (k < 0) {
                closed = false;  // an open chain: the surface has a border here
                break;
            }
            used[k] = 1;
            walk.push_back(node);
            node = to[k];
        }
        if (closed && walk.size() >= 3) loops.push_back(walk);
    }
    return loops;
}

// Segments a -> b and b -> a bound nothing between them: a face lying in
// the plane gives the edges of the section along it back reversed, so that
// the cap leaves out what the face already closes. Both go.
void CancelOpposites(std::vector<int32_t>& from, std::vector<int32_t>& to) {
    auto key = [](int32_t a, int32_t b) { return uint64_t(uint32_t(a)) << 32 | uint32_t(b); };
    std::unordered_map<uint64_t, std::vector<int32_t>> open;
    open.reserve(from.size());
    std::vector<char> gone(from.size(), 0);
    bool any = false;
    for (size_t k = 0; k < from.size(); ++k) {
        auto twin = open.find(key(to[k], from[k]));
        if (twin != open.end() && !twin->second.empty()) {
            gone[twin->second.back()] = 1;
            twin->second.pop_back();
            gone[k] = 1;
            any = true;
        } else {
            open[key(from[k], to[k])].push_back(static_cast<int32_t>(k));
        }
    }
    if (!any) return;
    size_t w = 0;
    for (size_t k = 0; k < from.size(); ++k) {
        if (gone[k]) continue;
        from[w] = from[k];
        to[w] = to[k];
        ++w;
    }
    from.resize(w);
    to.resize(w);
}

uint64_t EdgeKey(int32_t a, int32_t b) { return uint64_t(uint32_t(a)) << 32 | uint32_t(b); }

// Loop points that lie on the straight line between their neighbours would
// make the tessellator emit zero-area triangles along the line. They are
// left out of the contour, and the straight edge that replaces them
// remembers them (from -> to, in order) so that the triangle on that edge
// can be split at them afterwards: the cap keeps every loop point, and
// with them the twins of every boundary edge of the half.
class StraightRuns {
public:
    StraightRuns(const std::vector<std::array<double, 3>>& coords, const std::vector<int>& uses, double scale)
        : coords_(coords), uses_(uses), scale_(scale) {}

    // The contour of `loop` (cap indices) without its in-line points.
    std::vector<int32_t> Contour(const std::vector<int32_t>& loop) {
        const size_t m = loop.size();
        size_t start = m;
        for (size_t i = 0; i < m && start == m; ++i)
            if (!InLine(loop[(i + m - 1) % m], loop[i], loop[(i + 1) % m])) start = i;
        if (start == m) return loop;  // no corner: a flat sliver, left as it is
        std::vector<int32_t> kept{loop[start]}, pending;
        std::vector<std::pair<uint64_t, std::vector<int32_t>>> runs;
        for (size_t step = 1; step < m; ++step) {
            const int32_t b = loop[(start + step) % m], c = loop[(start + step + 1) % m];
            if (InLine(kept.back(), b, c)) {
                pending.push_back(b);
                continue;
            }
            if (!pending.empty()) runs.emplace_back(EdgeKey(kept.back(), b), std::move(pending));
            pending.clear();
            kept.push_back(b);
        }
        if (!pending.empty()) runs.emplace_back(EdgeKey(kept.back(), loop[start]), std::move(pending));
        if (kept.size() < 3) return loop;
        for (auto& [key, points] : runs) runs_[key] = std::move(points);
        return kept;
    }

    // Appends triangle (a, b, c) to `out`, split at the points left out on
    // its edges; the pieces keep its winding.
    void Split(int32_t a, int32_t b, int32_t c, std::vector<int32_t>& out) const {
        std::vector<std::array<int32_t, 3>> work{{a, b, c}};
        std::vector<int32_t> points;
        while (!work.empty()) {
            auto t = work.back();
            work.pop_back();
            int edge = 0;
            for (; edge < 3; ++edge)
                if (Run(t[edge], t[(edge + 1) % 3], &points)) break;
            if (edge == 3) {
                out.insert(out.end(), t.begin(), t.end());
                continue;
            }
            const int32_t x = t[edge], y = t[(edge + 1) % 3], z = t[(edge + 2) % 3];
            int32_t prev = x;
            for (int32_t q : points) {
                work.push_back({prev, q, z});
                prev = q;
            }
            work.push_back({prev, y, z});
        }
    }

    bool empty() const { return runs_.empty(); }

private:
    // b lies on the segment from a to c (rounding of the cut points allowed).
    bool InLine(int32_t a, int32_t b, int32_t c) const {
        if (uses_[b] != 1 || a == c) return false;  // a point where loops meet stays a corner
        const auto &A = coords_[a], &B = coords_[b], &C = coords_[c];
        const double acx = C[0] - A[0], acy = C[1] - A[1], abx = B[0] - A[0], aby = B[1] - A[1];
        const double len = std::hypot(acx, acy);
        if (!(len > 0)) return false;
        const double off = std::fabs(acx * aby - acy * abx) / len;
        const double along = (abx * acx + aby * acy) / len;
        return off <= 1e-6 * len + 4e-7 * scale_ && along > 0 && along < len;
    }
    // The points left out between u and v, in order from u to v.
    bool Run(int32_t u, int32_t v, std::vector<int32_t>* points) const {
        if (auto it = runs_.find(EdgeKey(u, v)); it != runs_.end()) {
            *points = it->second;
            return true;
        }
        if (auto it = runs_.find(EdgeKey(v, u)); it != runs_.end()) {
            points->assign(it->second.rbegin(), it->second.rend());
            return true;
        }
        return false;
    }

    const std::vector<std::array<double, 3>>& coords_;
    const std::vector<int>& uses_;
    double scale_;
    std::unordered_map<uint64_t, std::vector<int32_t>> runs_;
};

// Lawson's edge flips towards the Delaunay triangulation of the cap's
// points, the loops' edges kept: the tessellator likes needles (a corner of
// nearly 180 degrees) where cut points sit close to a corner, and a needle
// is as good as a zero-area triangle to whatever draws or collides with the
// cap. `tris` are wound alike, counter-clockwise in `coords` when `ccw`;
// only edges shared by two of them flip, so the outline stays as it is.
void FlipTowardsDelaunay(const std::vector<std::array<double, 3>>& coords, bool ccw, std::vector<int32_t>& tris) {
    const size_t count = tris.size() / 3;
    if (count < 2) return;
    const double sign = ccw ? 1 : -1;
    auto at = [&](int32_t i) { return glm::dvec2(coords[i][0], coords[i][1]); };
    // Twice the signed area of (a, b, c) as wound, and its scale.
    auto orient = [&](int32_t a, int32_t b, int32_t c, double* scale) {
        const glm::dvec2 u = at(b) - at(a), v = at(c) - at(a);
        *scale = glm::length(u) * glm::length(v);
        return sign * (u.x * v.y - u.y * v.x);
    };
    // d strictly inside the circle through a, b, c (wound as the cap is).
    auto inCircle = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        const glm::dvec2 ad = at(a) - at(d), bd = at(b) - at(d), cd = at(c) - at(d);
        const double a2 = glm::dot(ad, ad), b2 = glm::dot(bd, bd), c2 = glm::dot(cd, cd);
        const double det = a2 * (bd.x * cd.y - cd.x * bd.y) - b2 * (ad.x * cd.y - cd.x * ad.y) +
                           c2 * (ad.x * bd.y - bd.x * ad.y);
        const double bound = a2 * (std::fabs(bd.x * cd.y) + std::fabs(cd.x * bd.y)) +
                             b2 * (std::fabs(ad.x * cd.y) + std::fabs(cd.x * ad.y)) +
                             c2 * (std::fabs(ad.x * bd.y) + std::fabs(bd.x * ad.y));
        return sign * det > 1e-9 * bound;
    };
    // Corner slot s = 3 t + k stands for the edge from corner k of triangle t
    // to the next; across[s] is the slot of the same edge in the triangle
    // beside it, -1 on the outline. Found once by sorting the edges.
    std::vector<int32_t> across(3 * count, -1);
    {
        std::vector<std::pair<uint64_t, int32_t>> edges(3 * count);
        for (size_t s = 0; s < 3 * count; ++s) {
            const int32_t a = tris[s], b = tris[s - s % 3 + (s + 1) % 3];
            edges[s] = {EdgeKey(std::min(a, b), std::max(a, b)), static_cast<int32_t>(s)};
        }
        std::sort(edges.begin(), edges.end());
        for (size_t k = 0; k + 1 < edges.size(); ++k) {
            if (edges[k].first != edges[k + 1].first) continue;
            if (k + 2 < edges.size() && edges[k + 2].first == edges[k].first) {  // not a manifold edge: leave it
                while (k + 1 < edges.size() && edges[k + 1].first == edges[k].first) ++k;
                continue;
            }
            across[edges[k].second] = edges[k + 1].second;
            across[edges[k + 1].second] = edges[k].second;
            ++k;
        }
    }
    auto next = [](int32_t s) { return s - s % 3 + (s + 1) % 3; };
    auto prev = [](int32_t s) { return s - s % 3 + (s + 2) % 3; };
    std::vector<int32_t> pending;
    for (size_t s = 0; s < 3 * count; ++s)
        if (across[s] > static_cast<int32_t>(s)) pending.push_back(static_cast<int32_t>(s));
    size_t budget = 20 * count + 100;  // rounding must not make it cycle
    // Sets both sides of an edge.
    auto link = [&](int32_t s, int32_t t) {
        across[s] = t;
        if (t >= 0) across[t] = s;
    };
    while (!pending.empty() && budget > 0) {
        const int32_t s1 = pending.back();
        pending.pop_back();
        const int32_t s2 = across[s1];
        if (s2 < 0) continue;
        // Triangle one is (a, b, c) from slot s1, triangle two (b, a, d) from s2.
        const int32_t a = tris[s1], b = tris[next(s1)], c = tris[prev(s1)], d = tris[prev(s2)];
        if (tris[s2] != b || tris[next(s2)] != a || c == d || !inCircle(a, b, c, d)) continue;
        double sc1 = 0, sc2 = 0;
        if (!(orient(c, a, d, &sc1) > 1e-9 * sc1) || !(orient(c, d, b, &sc2) > 1e-9 * sc2)) continue;  // not convex
        --budget;
        // What lies beyond the four outer edges: b -> c and c -> a of one,
        // a -> d and d -> b of two.
        const int32_t outBC = across[next(s1)], outCA = across[prev(s1)];
        const int32_t outAD = across[next(s2)], outDB = across[prev(s2)];
        // One becomes (c, a, d), two (c, d, b), each starting at its slot base.
        const int32_t t1 = s1 - s1 % 3, t2 = s2 - s2 % 3;
        tris[t1] = c, tris[t1 + 1] = a, tris[t1 + 2] = d;
        tris[t2] = c, tris[t2 + 1] = d, tris[t2 + 2] = b;
        link(t1, outCA);      // c -> a
        link(t1 + 1, outAD);  // a -> d
        link(t1 + 2, t2);     // d -> c and c -> d
        link(t2 + 1, outDB);  // d -> b
        link(t2 + 2, outBC);  // b -> c
        for (int32_t e : {t1, t1 + 1, t2 + 1, t2 + 2})
            if (across[e] >= 0) pending.push_back(e);
    }
}

}  // namespace

MeshInfo BuildCap(const std::vector<Vec3>& edges, const Vec3& normal, const CapOptions& options) {
    if (edges.size() < 3) throw std::invalid_argument("cap needs at least 3 cut points");
    const size_t pointCount = edges.size() & ~size_t(1);

    // Join segment ends into nodes: within the chain distance, or where
    // equal when it is 0 (the splitter's points are exact).
    const bool exact = !(options.chainDistance > 0) || !std::isfinite(options.chainDistance);
    double radius = options.chainDistance;
    if (exact) {
        Vec3 lo = edges[0], hi = edges[0];
        for (const Vec3& p : edges) lo = glm::min(lo, p), hi = glm::max(hi, p);
        radius = std::max(1e-9 * static_cast<double>(glm::length(hi - lo)), 1e-30);
    }
    const double r2 = radius * radius;
    const std::vector<int32_t> rep = GreedyCluster(edges.data(), pointCount, radius, [&](size_t i, size_t j) {
        if (exact) return edges[i] == edges[j];
        const DVec3 d = DVec3(edges[i]) - DVec3(edges[j]);
        return glm::dot(d, d) < r2;
    });
    std::vector<int32_t> nodeOf(pointCount, -1);
    std::vector<int32_t> pointOfNode;
    for (size_t i = 0; i < pointCount; ++i) {
        if (rep[i] == static_cast<int32_t>(i)) {
            nodeOf[i] = static_cast<int32_t>(pointOfNode.size());
            pointOfNode.push_back(static_cast<int32_t>(i));
        } else {
            nodeOf[i] = nodeOf[rep[i]];
        }
    }
    std::vector<int32_t> from, to;
    from.reserve(pointCount / 2);
    to.reserve(pointCount / 2);
    for (size_t k = 0; k + 1 < pointCount; k += 2) {
        if (nodeOf[k] == nodeOf[k + 1]) continue;  // collapsed to a point
        from.push_back(nodeOf[k]);
        to.push_back(nodeOf[k + 1]);
    }
    CancelOpposites(from, to);
    const auto loops = ChainLoops(from, to, pointOfNode.size());

    MeshInfo cap;
    cap.center = options.center;
    cap.size = options.size;
    const DVec3 n = glm::normalize(DVec3(normal));
    if (loops.empty() || !std::isfinite(n.x)) return cap;

    // Plane coordinates: (e1, e2, n) is right-handed, so counter-clockwise in
    // (u, v) is a face whose cross(b - a, c - a) points along n.
    const DVec3 helper = std::fabs(n.x) < 0.6 ? DVec3(1, 0, 0) : DVec3(0, 1, 0);
    const DVec3 e1 = glm::normalize(glm::cross(helper, n));
    const DVec3 e2 = glm::cross(n, e1);
    const DVec3 origin(edges[pointOfNode[loops[0][0]]]);

    std::vector<int32_t> capIndexOfNode(pointOfNode.size(), -1);
    std::vector<DVec3> positions;
    std::vector<std::array<double, 3>> coords;
    size_t loopPoints = 0;
    for (const auto& loop : loops) loopPoints += loop.size();
    coords.reserve(loopPoints);
    positions.reserve(loopPoints);
    double twiceArea = 0;  // of the loops as oriented: which way the cap must wind
    for (const auto& loop : loops) {
        for (size_t k = 0; k < loop.size(); ++k) {
            const int32_t node = loop[k];
            if (capIndexOfNode[node] < 0) {
                capIndexOfNode[node] = static_cast<int32_t>(positions.size());
                const DVec3 p(edges[pointOfNode[node]]);
                positions.push_back(p);
                coords.push_back({glm::dot(p - origin, e1), glm::dot(p - origin, e2), 0.0});
            }
        }
        for (size_t k = 0; k < loop.size(); ++k) {
            const auto& a = coords[capIndexOfNode[loop[k]]];
            const auto& b = coords[capIndexOfNode[loop[(k + 1) % loop.size()]]];
            twiceArea += a[0] * b[1] - a[1] * b[0];
        }
    }

    // Contours without their in-line points (see StraightRuns); the scale of
    // the coordinates sets how far rounding may move a point off its line.
    std::vector<int> uses(positions.size(), 0);
    for (const auto& loop : loops)
        for (int32_t node : loop) ++uses[capIndexOfNode[node]];
    double scale = 0;
    for (const DVec3& p : positions) scale = std::max({scale, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    StraightRuns straight(coords, uses, scale);
    std::vector<std::vector<int32_t>> contours;
    contours.reserve(loops.size());
    for (const auto& loop : loops) {
        std::vector<int32_t> indices;
        indices.reserve(loop.size());
        for (int32_t node : loop) indices.push_back(capIndexOfNode[node]);
        contours.push_back(straight.Contour(indices));
    }

    TessContext ctx;
    ctx.coords = &coords;
    ctx.positions = &positions;
    GLUtesselator* tess = gluNewTess();
    if (!tess) return cap;
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnBegin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&OnEnd));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&OnError));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tess, 0, 0, 1);
    gluTessBeginPolygon(tess, &ctx);
    for (const auto& contour : contours) {
        gluTessBeginContour(tess);
        for (int32_t idx : contour) gluTessVertex(tess, coords[idx].data(), ToData(idx));
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (ctx.failed) return cap;

    // Wind every triangle the way the loops run, so that the cap's edges are
    // the reverse of the open boundary of the half.
    const bool counterClockwise = twiceArea >= 0;
    const Vec3 nf(n);
    const Vec4 tangent = MeshInfo::CalculateTangent(nf);
    cap.vertices.reserve(positions.size());
    for (const DVec3& p : positions) cap.Add(Vec3(p), Vec2(0, 0), nf, tangent);
    cap.triangles.reserve(ctx.triangles.size());
    for (size_t t = 0; t + 2 < ctx.triangles.size(); t += 3) {
        int32_t a = ctx.triangles[t], b = ctx.triangles[t + 1], c = ctx.triangles[t + 2];
        const auto &pa = coords[a], &pb = coords[b], &pc = coords[c];
        const double cross = (pb[0] - pa[0]) * (pc[1] - pa[1]) - (pb[1] - pa[1]) * (pc[0] - pa[0]);
        if ((cross < 0) == counterClockwise && cross != 0) std::swap(b, c);
        if (straight.empty())
            cap.triangles.insert(cap.triangles.end(), {a, b, c});
        else
            straight.Split(a, b, c, cap.triangles);
    }
    FlipTowardsDelaunay(coords, counterClockwise, cap.triangles);
    cap.MapperCube(options.uvRange);
    return cap;
}

}  // namespace SplitMesh
