/*
 * Bakes triangles into a Detour navigation mesh and answers position, height and path queries on
 * it. Sources are filled by AddBox and AddQuad, and Bake runs them through the Recast stages, each
 * needing the result of the one before, then hands the data to Detour. Bake stores an area as one
 * flag bit per polygon, and MakeFilter builds the matching mask, so those two must agree. Queries
 * find the nearest polygon first and work from its ref. SetActive shares a mesh with a World's
 * agents through NavWorldState.
 */
#include "engine/nav/navmesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/nav/agent.h"
#include "engine/nav/world_state.h"

static_assert(std::is_same_v<engine::NavPolyRef, dtPolyRef>, "Detour built with 64-bit polygon refs");

namespace engine {

namespace {

// Limits both the polygons and the straight corners of CalculatePath. A polygon path cut off here
// ends before the goal and is reported as partial.
constexpr int kMaxPathPolys = 512;
// Size of the search's node pool. When a search runs out, Detour returns the best path found so
// far, which shows up as a partial one.
constexpr int kQueryNodes = 4096;
constexpr int kVertsPerPoly = 6;

// Owns the intermediate Recast data of one bake.
struct RecastBuild {
    // false turns off Recast's logging and timers.
    rcContext ctx{false};
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastBuild() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

}  // namespace

void NavMeshSource::AddBox(const Vec3& center, const Vec3& size, uint8_t area) {
    const Vec3 h = size * 0.5f;
    // Indices are offset by the vertices already present, so shapes can be added one after
    // another.
    const int base = static_cast<int>(vertices.size());
    // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 6 is -x, +y,
    // +z, and the top face {2, 6, 7, 3} has bit 1 set throughout.
    for (int i = 0; i < 8; ++i)
        vertices.push_back(center + Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    // Faces wound counter-clockwise seen from outside with y up (Recast keeps
    // a triangle walkable when its normal points up).
    static const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        for (int t : {f[0], f[1], f[2], f[0], f[2], f[3]}) indices.push_back(base + t);
        // One area per triangle, and a face is two triangles; Bake refuses a source whose counts
        // differ.
        areas.push_back(area);
        areas.push_back(area);
    }
}

// The quad lies flat at min.y; max.y is not used. Its winding makes the normal point up, so min
// must not exceed max in x or z, or the quad may face down.
void NavMeshSource::AddQuad(const Vec3& min, const Vec3& max, uint8_t area) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back({min.x, min.y, min.z});
    vertices.push_back({max.x, min.y, min.z});
    vertices.push_back({max.x, min.y, max.z});
    vertices.push_back({min.x, min.y, max.z});
    for (int t : {0, 2, 1, 0, 3, 2}) indices.push_back(base + t);
    areas.push_back(area);
    areas.push_back(area);
}

NavMesh::~NavMesh() {
    // The query points into the mesh, so it goes first. Both calls accept null, which lets Bake
    // drop a NavMesh that is only partly set up.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::shared_ptr<NavMesh> NavMesh::Bake(const NavMeshSource& source, const NavMeshBuildSettings& s, std::string* error) {
    const int nv = static_cast<int>(source.vertices.size());
    const int nt = static_cast<int>(source.indices.size() / 3);
    if (nv == 0 || nt == 0 || source.indices.size() % 3 != 0) {
        Fail(error, "navigation mesh source has no triangles");
        return nullptr;
    }
    // An empty area list is allowed and puts the whole source in area 0.
    if (!source.areas.empty() && static_cast<int>(source.areas.size()) != nt) {
        Fail(error, "navigation mesh source: one area per triangle expected");
        return nullptr;
    }
    // Recast uses these indices without checking them, so a bad one would read outside the vertex
    // array.
    for (int i : source.indices)
        if (i < 0 || i >= nv) {
            Fail(error, "navigation mesh source: triangle index out of range");
            return nullptr;
        }
    // The negated comparisons also refuse NaN for the cell sizes and the agent height.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0 || s.agentMaxClimb < 0) {
        Fail(error, "navigation mesh settings out of range");
        return nullptr;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the mesh does not promise more room or
    // reach than asked. With 0.2 high cells, a height of 1.9 gives 10 and a climb of 0.5 gives 2;
    // with 0.3 wide cells, a radius of 0.5 gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Region sizes are areas, so they are divided by the area of a cell: 2 square metres at a cell
    // size of 0.25 make 32 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = kVertsPerPoly;
    // Zero switches off the extra height samples inside polygons; distances below 0.9 cells count
    // as zero.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

    // Reads the vector as a flat float array, which needs Vec3 to be three floats with no padding.
    const float* verts = &source.vertices[0].x;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    // Room above the highest surface for the clearance test.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) {
        Fail(error, "navigation mesh source is flat in x or z");
        return nullptr;
    }

    RecastBuild b;
    b.solid = rcAllocHeightfield();
    if (!b.solid || !rcCreateHeightfield(&b.ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Fail(error, "navigation mesh: out of memory for the heightfield");
        return nullptr;
    }

    // Recast area ids: 0 = not walkable, area index + 1 otherwise; steep
    // triangles lose their area.
    std::vector<unsigned char> areas(nt, 1);
    for (int t = 0; t < nt; ++t) {
        uint8_t a = source.areas.empty() ? 0 : source.areas[t];
        // Area 2 becomes id 3 here and goes back to area 2, with flag 4, after the polygon build.
        // An area at or above kMaxAreas makes the triangle unwalkable.
        areas[t] = a < NavMeshSource::kMaxAreas ? static_cast<unsigned char>(a + 1) : RC_NULL_AREA;
    }
    // Must come after the ids are written, since it clears the ids of steep triangles in place,
    // and before rasterising, which copies them into the spans.
    rcClearUnwalkableTriangles(&b.ctx, cfg.walkableSlopeAngle, verts, nv, source.indices.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&b.ctx, verts, nv, source.indices.data(), areas.data(), nt, *b.solid,
                              cfg.walkableClimb)) {
        Fail(error, "navigation mesh: rasterisation failed");
        return nullptr;
    }
    // These filters change the walkable marks of the heightfield's spans, so they must finish
    // before the compact heightfield is built from it. Low obstacles within climb height are made
    // walkable first; the ledge and headroom tests then judge the result.
    rcFilterLowHangingWalkableObstacles(&b.ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&b.ctx, cfg.walkableHeight, *b.solid);

    b.chf = rcAllocCompactHeightfield();
    // The chain stops at the first failure. Erosion comes before the distance field, so that
    // regions already keep the agent's radius away from walls and edges.
    if (!b.chf || !rcBuildCompactHeightfield(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf) ||
        !rcErodeWalkableArea(&b.ctx, cfg.walkableRadius, *b.chf) || !rcBuildDistanceField(&b.ctx, *b.chf) ||
        !rcBuildRegions(&b.ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Fail(error, "navigation mesh: region build failed");
        return nullptr;
    }
    b.cset = rcAllocContourSet();
    if (!b.cset || !rcBuildContours(&b.ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset)) {
        Fail(error, "navigation mesh: contour build failed");
        return nullptr;
    }
    b.pmesh = rcAllocPolyMesh();
    if (!b.pmesh || !rcBuildPolyMesh(&b.ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh)) {
        Fail(error, "navigation mesh: polygon build failed (more than 65535 vertices?)");
        return nullptr;
    }
    // A source of only steep or blocked triangles passes the earlier stages and ends up here with
    // nothing to walk on.
    if (b.pmesh->npolys == 0) {
        Fail(error, "navigation mesh source has no walkable surface");
        return nullptr;
    }
    b.dmesh = rcAllocPolyMeshDetail();
    if (!b.dmesh ||
        !rcBuildPolyMeshDetail(&b.ctx, *b.pmesh, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.dmesh)) {
        Fail(error, "navigation mesh: detail mesh build failed");
        return nullptr;
    }

    // Polygon flags carry the area mask bit; the Detour area keeps the index.
    for (int i = 0; i < b.pmesh->npolys; ++i) {
        unsigned char ra = b.pmesh->areas[i];
        if (ra == RC_NULL_AREA || ra > NavMeshSource::kMaxAreas) {
            // With no flag bit set, the polygon matches no include mask and queries pass over it.
            b.pmesh->flags[i] = 0;
            continue;
        }
        b.pmesh->areas[i] = static_cast<unsigned char>(ra - 1);
        b.pmesh->flags[i] = static_cast<unsigned short>(1u << (ra - 1));
    }

    dtNavMeshCreateParams params{};
    params.verts = b.pmesh->verts;
    params.vertCount = b.pmesh->nverts;
    params.polys = b.pmesh->polys;
    params.polyAreas = b.pmesh->areas;
    params.polyFlags = b.pmesh->flags;
    params.polyCount = b.pmesh->npolys;
    params.nvp = b.pmesh->nvp;
    params.detailMeshes = b.dmesh->meshes;
    params.detailVerts = b.dmesh->verts;
    params.detailVertsCount = b.dmesh->nverts;
    params.detailTris = b.dmesh->tris;
    params.detailTriCount = b.dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg, so they come from the
    // settings.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, b.pmesh->bmin);
    rcVcopy(params.bmax, b.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding volume tree speeds up the box searches behind NearestPolygon.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Fail(error, "navigation mesh: Detour data build failed");
        return nullptr;
    }
    std::shared_ptr<NavMesh> nav(new NavMesh());
    nav->settings_ = s;
    // Half sizes of the search box. A radius of 0.5 reaches 1 m sideways; a radius of 0.1 is
    // raised to the minimum of 0.5 m.
    nav->queryExtents_ = {std::max(s.agentRadius * 2, 0.5f), s.agentHeight, std::max(s.agentRadius * 2, 0.5f)};
    nav->mesh_ = dtAllocNavMesh();
    // DT_TILE_FREE_DATA gives the data block to the mesh, which frees it together with its tile.
    if (!nav->mesh_ || dtStatusFailed(nav->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        if (!nav->mesh_) dtFree(data);
        Fail(error, "navigation mesh: Detour init failed");
        return nullptr;
    }
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_, kQueryNodes))) {
        Fail(error, "navigation mesh: query init failed");
        return nullptr;
    }
    return nav;
}

int NavMesh::PolygonCount() const {
    // Bake builds a single tile, so tile 0 holds the full count. The cast selects the const
    // getTile, because the other overload is private in Detour.
    const dtMeshTile* tile = mesh_ ? static_cast<const dtNavMesh*>(mesh_)->getTile(0) : nullptr;
    return tile && tile->header ? tile->header->polyCount : 0;
}

void NavMesh::MakeFilter(int areaMask, dtQueryFilter* filter) {
    // Polygon flags have 16 bits, so higher mask bits have no effect. A mask of -1 becomes 0xffff,
    // and a mask of 5 admits areas 0 and 2.
    filter->setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    filter->setExcludeFlags(0);
}

NavPolyRef NavMesh::NearestPolygon(const Vec3& p, const Vec3& extents, const dtQueryFilter& filter,
                                   Vec3* nearest) const {
    dtPolyRef ref = 0;
    float pt[3];
    // Detour reports success with a zero ref when the box holds no matching polygon, so both are
    // tested. nearest is left unchanged on failure.
    if (dtStatusFailed(query_->findNearestPoly(NavPtr(p), NavPtr(extents), &filter, &ref, pt)) || !ref) return 0;
    if (nearest) *nearest = NavVec(pt);
    return ref;
}

bool NavMesh::SamplePosition(const Vec3& source, NavMeshHit* hit, float maxDistance, int areaMask) const {
    NavMeshHit h;
    if (std::isfinite(maxDistance) && maxDistance >= 0 && std::isfinite(source.x) && std::isfinite(source.y) &&
        std::isfinite(source.z)) {
        dtQueryFilter filter;
        MakeFilter(areaMask, &filter);
        const Vec3 ext{maxDistance, maxDistance, maxDistance};
        Vec3 p;
        if (NavPolyRef ref = NearestPolygon(source, ext, filter, &p)) {
            const float d = glm::length(p - source);
            // The search covers a box, but the limit is a radius. With maxDistance 1, a point 0.9
            // away in both x and z lies in the box yet is 1.27 away and is refused.
            if (d <= maxDistance) {
                const dtMeshTile* tile = nullptr;
                const dtPoly* poly = nullptr;
                // The ref comes straight from the query above, so the lookup that skips validation
                // can take it.
                mesh_->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
                h = {p, d, poly ? static_cast<int>(poly->flags) : 0, ref, true};
            }
        }
    }
    // Written on failure too, so the caller does not keep an older hit.
    if (hit) *hit = h;
    return h.hit;
}

bool NavMesh::HeightAt(const Vec3& p, float* height, int areaMask) const {
    dtQueryFilter filter;
    MakeFilter(areaMask, &filter);
    Vec3 q;
    NavPolyRef ref = NearestPolygon(p, queryExtents_, filter, &q);
    if (!ref) return false;
    float h = q.y;
    // The status is ignored on purpose of the fallback: h already holds the height of q. The
    // result belongs to q, which can lie up to the query extents away from p.
    query_->getPolyHeight(ref, NavPtr(q), &h);
    if (height) *height = h;
    return true;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath* path) const {
    NavMeshPath out;
    dtQueryFilter filter;
    MakeFilter(areaMask, &filter);
    Vec3 start, end;
    NavPolyRef startRef = NearestPolygon(from, queryExtents_, filter, &start);
    NavPolyRef endRef = NearestPolygon(to, queryExtents_, filter, &end);
    if (startRef && endRef) {
        dtPolyRef polys[kMaxPathPolys];
        int npolys = 0;
        dtStatus st =
            query_->findPath(startRef, endRef, NavPtr(start), NavPtr(end), &filter, polys, &npolys, kMaxPathPolys);
        if (dtStatusSucceed(st) && npolys > 0) {
            // Besides Detour's own flag, a last polygon other than endRef also means the goal was
            // not reached.
            bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
            if (partial) {
                float c[3];
                query_->closestPointOnPoly(polys[npolys - 1], NavPtr(end), c, nullptr);
                // The goal moves to the nearest point of the last polygon reached, so that the
                // straight path ends on the corridor found.
                end = NavVec(c);
            }
            float straight[3 * kMaxPathPolys];
            int ns = 0;
            query_->findStraightPath(NavPtr(start), NavPtr(end), polys, npolys, straight, nullptr, nullptr, &ns,
                                     kMaxPathPolys);
            for (int i = 0; i < ns; ++i) out.corners.push_back(NavVec(straight + 3 * i));
            out.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
        }
    }
    const bool ok = out.status != NavMeshPathStatus::PathInvalid;
    // The result is built in out and moved at the end, so a failed call replaces an old path with
    // one that has no corners.
    if (path) *path = std::move(out);
    return ok;
}

void NavMesh::SetActive(World& world, std::shared_ptr<NavMesh> mesh) {
    auto state = NavWorldState::For(world);
    // Must be set before the loop, because RefreshActiveMesh reads it. A null mesh is accepted and
    // takes agents without their own mesh off the surface.
    state->active = std::move(mesh);
    for (size_t i = 0; i < state->agents.size(); ++i)
        if (NavMeshAgent* a = state->agents[i]) a->RefreshActiveMesh();
}

// The first call for a World creates its state and adds the navigation system, even when no mesh
// has been set.
std::shared_ptr<NavMesh> NavMesh::Active(World& world) { return NavWorldState::For(world)->active; }

}  // namespace engine
