#include "meshsplit/cap.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>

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
    for (const auto& loop : loops) {
        gluTessBeginContour(tess);
        for (int32_t node : loop) {
            const int32_t idx = capIndexOfNode[node];
            gluTessVertex(tess, coords[idx].data(), ToData(idx));
        }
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
        cap.triangles.insert(cap.triangles.end(), {a, b, c});
    }
    cap.MapperCube(options.uvRange);
    return cap;
}

}  // namespace SplitMesh
