/*
 * Edits the parallel vertex lists and the triangle indices into them: appending, turning over,
 * welding, box mapping and filling gaps. Appending and welding first bring the lists to equal
 * length through FillMissingAttributes, since they index or copy all four together. MapperCube
 * reads the stored size and center, which nothing here recomputes, so they must be set before it
 * runs.
 */
#include "meshsplit/mesh_info.h"

#include <cmath>

#include "meshsplit/weld_grid.h"

namespace SplitMesh {

void MeshInfo::Add(const Vec3& vert, const Vec2& uv, const Vec3& normal, const Vec4& tangent) {
    vertices.push_back(vert);
    uvs.push_back(uv);
    normals.push_back(normal);
    tangents.push_back(tangent);
}

void MeshInfo::Add(const MeshInfo& other) {
    const auto base = static_cast<int32_t>(vertices.size());
    const size_t n = other.vertices.size();
    // Padding is done on a copy because `other` is const; a source with complete lists is read
    // directly.
    MeshInfo padded;
    const MeshInfo* from = &other;
    if (other.uvs.size() != n || other.normals.size() != n || other.tangents.size() != n) {
        padded = other;
        padded.FillMissingAttributes();
        from = &padded;
    }
    const MeshInfo& src = *from;
    vertices.insert(vertices.end(), src.vertices.begin(), src.vertices.end());
    uvs.insert(uvs.end(), src.uvs.begin(), src.uvs.end());
    normals.insert(normals.end(), src.normals.begin(), src.normals.end());
    tangents.insert(tangents.end(), src.tangents.begin(), src.tangents.end());
    triangles.reserve(triangles.size() + src.triangles.size());
    for (int32_t t : src.triangles) triangles.push_back(t + base);
}

void MeshInfo::Reverse() {
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) std::swap(triangles[t + 1], triangles[t + 2]);
    for (Vec3& n : normals) n = -n;
    for (Vec4& t : tangents) t.w = -1;
}

std::vector<int32_t> MeshInfo::CombineVerticesMap(float range) {
    FillMissingAttributes();
    const size_t n = vertices.size();
    const float r2 = range * range;
    std::vector<int32_t> map(n);
    // Also catches a NaN range and one whose square underflows to 0. A negative range passes,
    // which is why the cluster radius below takes its absolute value.
    if (!(r2 > 0)) {  // the strict tests never hold
        for (size_t i = 0; i < n; ++i) map[i] = static_cast<int32_t>(i);
        return map;
    }
    const std::vector<int32_t> rep =
        GreedyCluster(vertices.data(), n, std::fabs(static_cast<double>(range)),
                      [&](size_t i, size_t j) { return IsWeldDuplicate(*this, i, j, r2); });
    // Compacts in place: kept never exceeds i, so no unread vertex is overwritten. A
    // representative comes before its duplicates, so its map entry is already final. With rep {0,
    // 1, 0, 3} the map becomes {0, 1, 0, 2} and kept ends at 3.
    int32_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        if (rep[i] == static_cast<int32_t>(i)) {
            if (static_cast<size_t>(kept) != i) {
                vertices[kept] = vertices[i];
                uvs[kept] = uvs[i];
                normals[kept] = normals[i];
                tangents[kept] = tangents[i];
            }
            map[i] = kept++;
        } else {
            map[i] = map[rep[i]];
        }
    }
    const int32_t removed = static_cast<int32_t>(n) - kept;
    vertices.resize(kept);
    uvs.resize(kept);
    normals.resize(kept);
    tangents.resize(kept);
    const auto count = static_cast<int32_t>(n);
    for (int32_t& e : triangles) {
        // Invalid entries stay invalid: with 4 vertices welded to 3, entry 5 becomes 4, still past
        // the end. Negative entries are left alone.
        if (e >= 0 && e < count)
            e = map[e];
        else if (e >= count)
            e -= removed;  // the pairwise form shifts it once per removal
    }
    return map;
}

void MeshInfo::CombineVertices(float range) { CombineVerticesMap(range); }

void MeshInfo::MapperCube(const Rect& range) {
    if (uvs.size() < vertices.size()) uvs.assign(vertices.size(), Vec2(0, 0));
    if (triangles.size() < 3) return;
    // Box position as a fraction per axis: with center 0 and size 2, coordinate 0.5 gives (0.5 +
    // 1) / 2 = 0.75.
    auto box = [&](const Vec3& p) {
        Vec3 q;
        for (int a = 0; a < 3; ++a) q[a] = size[a] != 0 ? (p[a] - center[a] + size[a] * 0.5f) / size[a] : 0.5f;
        return q;
    };
    const auto n = static_cast<int32_t>(vertices.size());
    const float xMin = range.xMin(), xMax = range.xMax(), yMin = range.yMin(), yMax = range.yMax();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int32_t idx[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
        if (idx[0] < 0 || idx[1] < 0 || idx[2] < 0 || idx[0] >= n || idx[1] >= n || idx[2] >= n) continue;
        Vec3 q[3];
        for (int k = 0; k < 3; ++k) q[k] = box(vertices[idx[k]]);
        // Taken from box fractions, so the dominant axis is judged after scaling by the box, not
        // in local space. Only magnitudes are compared, so winding has no effect.
        const Vec3 face = glm::cross(q[0] - q[1], q[2] - q[1]);
        const float ax = std::fabs(face.x), ay = std::fabs(face.y), az = std::fabs(face.z);
        for (int k = 0; k < 3; ++k) {
            Vec2& uv = uvs[idx[k]];
            if (ax > ay && ax > az)
                uv = {q[k].z, q[k].y};
            else if (ay > ax && ay > az)
                uv = {q[k].x, q[k].z};
            else if (az > ax && az > ay)
                uv = {q[k].x, q[k].y};
        }
        for (int k = 0; k < 3; ++k) {
            Vec2& uv = uvs[idx[k]];
            uv = {xMin + (xMax - xMin) * uv.x, yMin + (yMax - yMin) * uv.y};
        }
    }
}

void MeshInfo::FillMissingAttributes() {
    const size_t n = vertices.size();
    if (uvs.size() > n) uvs.resize(n);
    if (normals.size() > n) normals.resize(n);
    if (tangents.size() > n) tangents.resize(n);
    if (uvs.size() < n) uvs.resize(n, Vec2(0, 0));
    // Entries already present are kept; only the missing tail is computed, though faces are summed
    // for every vertex.
    const size_t haveNormals = normals.size();
    if (haveNormals < n) {
        std::vector<Vec3> sum(n, Vec3(0, 0, 0));
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const int32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) continue;
            // The cross product's length is twice the triangle's area, so leaving it unnormalised
            // gives the area weighting.
            const Vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // One overflowing face would otherwise spoil the sum of each vertex it touches.
            if (!std::isfinite(face.x) || !std::isfinite(face.y) || !std::isfinite(face.z)) continue;
            sum[a] += face;
            sum[b] += face;
            sum[c] += face;
        }
        normals.resize(n);
        for (size_t i = haveNormals; i < n; ++i) {
            const float len = glm::length(sum[i]);
            normals[i] = len >= 1e-5f ? sum[i] / len : Vec3(0, 1, 0);
        }
    }
    // Must follow the normals, from which the missing tangents are derived.
    const size_t haveTangents = tangents.size();
    tangents.resize(n);
    for (size_t i = haveTangents; i < n; ++i) tangents[i] = CalculateTangent(normals[i]);
}

Vec4 MeshInfo::CalculateTangent(const Vec3& normal) {
    Vec3 a = glm::cross(normal, Vec3(0, 1, 0));
    // A normal along up makes the first cross product vanish. For (0, 1, 0) the second gives a =
    // (1, 0, 0) and the tangent (0, 0, 1, 1).
    if (glm::dot(a, a) < 1e-10f) a = glm::cross(normal, Vec3(0, 0, 1));
    const Vec3 t = glm::cross(a, normal);
    return {t.x, t.y, t.z, 1};
}

}  // namespace SplitMesh
