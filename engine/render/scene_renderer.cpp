#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"

namespace engine {

namespace {

Color Shade(const Color& base, float light) { return {base.r * light, base.g * light, base.b * light, base.a}; }

// m * (v, 1) written out: glm's operator* is not inlined in every build.
inline Vec4 Mul(const Mat4& m, const Vec3& v) {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0],
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1],
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2],
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3]};
}

// Layers outside 0 to 31 have no bit in the mask and count as visible, which also keeps the shift
// in range. Layer 5 is seen when bit 5 is set.
bool LayerVisible(const Camera& camera, int layer) {
    if (layer < 0 || layer > 31) return true;
    return (static_cast<uint32_t>(camera.cullingMask) >> layer) & 1u;
}

}  // namespace

void SceneRenderer::Begin(const Camera& camera) {
    view_ = camera.worldToCameraMatrix();
    proj_ = camera.projectionMatrix();
    pixelRect_ = camera.pixelRect();
    near_ = camera.nearClipPlane;
    far_ = camera.farClipPlane;
    ortho_ = camera.orthographic;
}

// Keys are whole thousandths: radius 0.5 and height 2 give {500, 2000}, and sizes that round alike
// share the mesh built for the first. Use the result at once, since a later call may empty the
// cache.
const Mesh& SceneRenderer::CapsuleMesh(float radius, float height) {
    const std::pair<int, int> key{static_cast<int>(std::lround(radius * 1000)),
                                  static_cast<int>(std::lround(height * 1000))};
    auto& m = capsules_[key];
    if (!m) m = primitives::Capsule(radius, std::max(height, 2 * radius), 12, 4);
    if (capsules_.size() > 256) {  // shapes that keep changing size: start over rather than grow
        // m refers into the map and dies with clear(); this second owner keeps the mesh alive.
        auto keep = m;
        capsules_.clear();
        capsules_[key] = keep;
        return *keep;
    }
    return *m;
}

void SceneRenderer::AddMesh(const Mesh& mesh, const Mat4& model, const Color& color, int sub,
                            std::vector<ScreenTriangle>* out) {
    const auto& verts = mesh.vertices();
    const auto& tris = mesh.triangles();
    if (verts.empty() || tris.size() < 3) return;
    const Mat4 mv = view_ * model;
    // A negative determinant (say, scale -1 on one axis) reverses the winding, so normals taken
    // from it must be flipped.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    viewVerts_.resize(verts.size());
    screenVerts_.resize(verts.size());
    // New entries get stamp 0, which is never a current stamp, so they read as not yet projected.
    // Raising the stamp drops the previous mesh's projections without clearing the vector.
    projectedAt_.resize(verts.size(), 0);
    if (++projectStamp_ == 0) {  // wrapped: forget every old stamp
        std::fill(projectedAt_.begin(), projectedAt_.end(), 0);
        projectStamp_ = 1;
    }
    for (size_t i = 0; i < verts.size(); ++i) viewVerts_[i] = Vec3(Mul(mv, verts[i]));

    int start = 0, count = static_cast<int>(tris.size());
    if (sub >= 0) {
        const auto range = mesh.GetSubMesh(sub);
        start = range.indexStart;
        count = range.indexCount;
    }
    start = std::clamp(start, 0, static_cast<int>(tris.size()));
    count = std::clamp(count, 0, static_cast<int>(tris.size()) - start);

    // The light in view space, pointing towards the light.
    const Vec3 toLight = -glm::normalize(glm::mat3(view_) * lighting.lightDirection);
    const float ambient = std::clamp(lighting.ambient, 0.0f, 1.0f);
    const int n = static_cast<int>(verts.size());

    auto project = [&](const Vec3& v) {
        const Vec4 clip = Mul(proj_, v);
        const float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
        const float nx = clip.x / w, ny = clip.y / w;
        // Maps -1..1 onto the pixel rectangle, whose z and w serve as width and height: nx 0 with
        // x 100 and width 800 lands at 500.
        return Vec2(pixelRect_.x + (nx * 0.5f + 0.5f) * pixelRect_.z, pixelRect_.y + (ny * 0.5f + 0.5f) * pixelRect_.w);
    };

    for (int t = start; t + 3 <= start + count; t += 3) {
        const int ia = tris[t], ib = tris[t + 1], ic = tris[t + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
        const Vec3 a = viewVerts_[ia], b = viewVerts_[ib], c = viewVerts_[ic];
        // Taken from view-space positions, so uneven scale needs no separate normal matrix; the
        // mesh's stored normals are not read.
        Vec3 normal = glm::cross(b - a, c - a);
        if (mirrored) normal = -normal;
        const float len = glm::length(normal);
        if (len <= 1e-12f) continue;
        normal /= len;
        // Facing away: the camera looks at its back.
        if (ortho_ ? normal.z >= 0 : glm::dot(normal, a) >= 0) continue;
        if (a.z > far_ && b.z > far_ && c.z > far_) continue;
        if (a.z < near_ && b.z < near_ && c.z < near_) continue;

        // Ambient 0.35 and a dot product of 0.5 give 0.35 + 0.65 * 0.5 = 0.675; a face turned from
        // the light stays at 0.35.
        const float light = ambient + (1 - ambient) * std::max(0.0f, glm::dot(normal, toLight));
        const Color shaded = Shade(color, light);

        // Clip against the near plane (Sutherland-Hodgman, one plane).
        Vec3 poly[4];
        int pn = 0;
        const Vec3 in[3] = {a, b, c};
        for (int k = 0; k < 3; ++k) {
            const Vec3& p = in[k];
            const Vec3& q = in[(k + 1) % 3];
            const bool pIn = p.z >= near_, qIn = q.z >= near_;
            if (pIn) poly[pn++] = p;
            if (pIn != qIn) {
                // The ends lie on different sides, so q.z - p.z is not zero. With near 0.3, p.z
                // 0.1 and q.z 0.5, s is 0.5.
                const float s = (near_ - p.z) / (q.z - p.z);
                poly[pn++] = p + (q - p) * s;
            }
        }
        if (pn < 3) continue;
        Vec2 sp[4];
        float depth = 0;
        // Three corners alone do not prove the triangle is unclipped: with only one corner beyond
        // the near plane, the cut also yields three.
        const bool whole = pn == 3 && poly[0] == a && poly[1] == b && poly[2] == c;
        if (whole) {
            // Unclipped: the vertices' own projections, computed once per vertex.
            const int idx[3] = {ia, ib, ic};
            for (int k = 0; k < 3; ++k) {
                if (projectedAt_[idx[k]] != projectStamp_) {
                    screenVerts_[idx[k]] = project(viewVerts_[idx[k]]);
                    projectedAt_[idx[k]] = projectStamp_;
                }
                sp[k] = screenVerts_[idx[k]];
            }
            depth = a.z + b.z + c.z;
        } else {
            for (int k = 0; k < pn; ++k) {
                sp[k] = project(poly[k]);
                depth += poly[k].z;
            }
        }
        depth /= static_cast<float>(pn);
        // Entirely to one side of the viewport: nothing to draw.
        const float x0 = pixelRect_.x, y0 = pixelRect_.y, x1 = x0 + pixelRect_.z, y1 = y0 + pixelRect_.w;
        // One side must hold every corner, so a triangle that passes just outside a viewport
        // corner can still be emitted.
        bool left = true, right = true, below = true, above = true;
        for (int k = 0; k < pn; ++k) {
            left = left && sp[k].x < x0;
            right = right && sp[k].x > x1;
            below = below && sp[k].y < y0;
            above = above && sp[k].y > y1;
        }
        if (left || right || below || above) continue;
        // Fans the polygon from its first corner: four corners give 0,1,2 and 0,2,3, both with the
        // same depth.
        for (int k = 1; k + 1 < pn; ++k) {
            ScreenTriangle st;
            st.p[0] = sp[0];
            st.p[1] = sp[k];
            st.p[2] = sp[k + 1];
            st.depth = depth;
            st.color = shaded;
            out->push_back(st);
        }
    }
}

void SceneRenderer::Collect(World& world, const Camera& camera, std::vector<ScreenTriangle>* out) {
    out->clear();
    Begin(camera);

    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!r->enabled() || r->IsDestroyed()) continue;
        const GameObject& g = r->gameObject();
        if (!LayerVisible(camera, g.layer())) continue;
        auto* filter = g.GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh) continue;
        const Mesh& mesh = *filter->sharedMesh;
        const Mat4 model = r->transform().localToWorldMatrix();
        const auto& mats = r->sharedMaterials;
        const int subs = mesh.subMeshCount();
        for (int s = 0; s < subs; ++s) {
            Color c{1, 1, 1, 1};
            if (!mats.empty()) {
                const auto& m = mats[std::min<size_t>(s, mats.size() - 1)];
                if (m) c = m->color();
            }
            AddMesh(mesh, model, c, subs == 1 ? -1 : s, out);
        }
    }

    if (!sphere_) sphere_ = primitives::Sphere(0.5f, 12, 8);
    if (!cube_) cube_ = primitives::Cube(1);
    const Color cc = lighting.colliderColor;
    for (Collider* col : world.FindObjectsOfType<Collider>()) {
        if (!col->enabled() || col->IsDestroyed() || col->isTrigger) continue;
        const GameObject& g = col->gameObject();
        if (!LayerVisible(camera, g.layer())) continue;
        // An object drawn by its own or its children's renderers needs no stand-in shape.
        if (g.GetComponentInChildren<Renderer>(true)) continue;
        const Mat4 model = col->transform().localToWorldMatrix();
        if (auto* box = dynamic_cast<BoxCollider*>(col)) {
            // The cube has edge 1, so size is its scale. Read right to left: scale, move to the
            // centre, then go to world space.
            const Mat4 m = model * glm::translate(Mat4(1.0f), box->center()) * glm::scale(Mat4(1.0f), box->size());
            AddMesh(*cube_, m, cc, -1, out);
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(col)) {
            const Vec3 centre = Vec3(model * Vec4(sphere->center(), 1));
            // Column lengths are the scale per axis; the largest is used, so the shape stays
            // round. Radius 0.5 under scale (1, 3, 2) becomes 1.5.
            const Vec3 s{glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))};
            const float radius = sphere->radius() * std::max({s.x, s.y, s.z});
            const Mat4 m = glm::translate(Mat4(1.0f), centre) * glm::scale(Mat4(1.0f), Vec3(2 * radius));
            AddMesh(*sphere_, m, cc, -1, out);
        } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(col)) {
            Vec3 p0, p1;
            float radius = 0;
            capsule->WorldSegment(&p0, &p1, &radius);
            const Vec3 axis = p1 - p0;
            const float len = glm::length(axis);
            // The primitive stands along +Y; turn it onto the segment.
            const Quat turn = len > 1e-6f ? glm::rotation(Vec3(0, 1, 0), axis / len) : Quat(1, 0, 0, 0);
            const Mat4 m = glm::translate(Mat4(1.0f), (p0 + p1) * 0.5f) * glm::mat4_cast(turn);
            AddMesh(CapsuleMesh(radius, len + 2 * radius), m, cc, -1, out);
        }
    }

    // Sort small keys, then move each triangle once (far to near; ties keep collection order).
    keys_.resize(out->size());
    for (size_t i = 0; i < out->size(); ++i) keys_[i] = {(*out)[i].depth, static_cast<uint32_t>(i)};
    // std::sort is not stable, so the index has to break ties.
    std::sort(keys_.begin(), keys_.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first > y.first : x.second < y.second;
    });
    sorted_.resize(out->size());
    for (size_t i = 0; i < keys_.size(); ++i) sorted_[i] = (*out)[keys_[i].second];
    // The swapped-out buffer becomes scratch for the next collect, which reuses its capacity.
    out->swap(sorted_);
}

}  // namespace engine
