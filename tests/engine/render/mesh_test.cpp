// Meshes, primitives, filters, renderers and materials.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

// Every built-in shape: well-formed lists, outward clockwise winding,
// unit normals, unit tangents across the normals, and the expected size.
TEST(Primitives, AreWellFormedAndWoundOutward) {
    // size is the full extent on each axis. closed marks the solids around the origin, for which
    // "away from the centre" means outward; the plane and the quad are flat sheets through the
    // origin, where that test says nothing.
    struct Case {
        PrimitiveType type;
        Vec3 size;
        bool closed;
    } cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}, true},      {PrimitiveType::Sphere, {1, 1, 1}, true},
        {PrimitiveType::Icosphere, {1, 1, 1}, true}, {PrimitiveType::Capsule, {1, 2, 1}, true},
        {PrimitiveType::Cylinder, {1, 2, 1}, true},  {PrimitiveType::Plane, {10, 0, 10}, false},
        {PrimitiveType::Quad, {1, 1, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PrimitiveTypeName(c.type));
        const auto m = primitives::Create(c.type);
        std::string error;
        // This has to stop the test on failure, because the loops below use the triangle indices
        // to read the vertex and normal lists without checking them.
        ASSERT_TRUE(m->Validate(&error)) << error;
        const size_t n = m->vertices().size();
        ASSERT_EQ(m->normals().size(), n);
        ASSERT_EQ(m->tangents().size(), n);
        ASSERT_EQ(m->uv().size(), n);
        ASSERT_GT(m->triangles().size(), 0u);
        EXPECT_EQ(m->triangles().size() % 3, 0u);
        // Sizes are symmetric about the origin, so tolerance covers tessellation.
        EXPECT_NEAR(glm::length(m->bounds().size() - c.size), 0, 0.02f);
        EXPECT_NEAR(glm::length(m->bounds().center), 0, 1e-4f);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_NEAR(glm::length(m->normals()[i]), 1, 1e-4f);
            const Vec4 t = m->tangents()[i];
            EXPECT_NEAR(glm::length(Vec3(t)), 1, 1e-4f);
            EXPECT_NEAR(glm::dot(Vec3(t), m->normals()[i]), 0, 1e-3f);
            // w is the sign that picks the bitangent's direction, so no value between -1 and 1
            // makes sense.
            EXPECT_TRUE(t.w == 1 || t.w == -1);
        }
        const auto& v = m->vertices();
        const auto& tri = m->triangles();
        for (size_t k = 0; k < tri.size(); k += 3) {
            // For corners taken clockwise as seen by the viewer, this cross product points at the
            // viewer in the engine's left-handed axes. For example (0,0,0), (0,4,0), (2,0,0) gives
            // (0,0,-8), towards a camera on the -Z side.
            const Vec3 face = glm::cross(v[tri[k + 1]] - v[tri[k]], v[tri[k + 2]] - v[tri[k]]);
            // Only the sign of the dot product matters, so the sum of the three normals need not
            // be averaged or normalised.
            const Vec3 nsum = m->normals()[tri[k]] + m->normals()[tri[k + 1]] + m->normals()[tri[k + 2]];
            ASSERT_GT(glm::dot(face, nsum), 0) << "triangle " << k / 3 << " winds inward";
            if (c.closed) {
                const Vec3 centroid = (v[tri[k]] + v[tri[k + 1]] + v[tri[k + 2]]) / 3.0f;
                // The normal check alone would accept a solid whose normals and winding both point
                // inward. Comparing the face with its own position relative to the origin catches
                // that case.
                ASSERT_GE(glm::dot(face, centroid), 0) << "triangle " << k / 3 << " faces the centre";
            }
        }
    }
    const auto quad = primitives::Quad();
    EXPECT_EQ(quad->normals()[0], Vec3(0, 0, -1)) << "a quad faces a camera looking along +Z";
}

TEST(Primitives, SharedInstancesAreOnePerType) {
    // These compare pointers, so a new cube with equal contents on each call would fail.
    EXPECT_EQ(primitives::Shared(PrimitiveType::Cube), primitives::Shared(PrimitiveType::Cube));
    EXPECT_NE(primitives::Shared(PrimitiveType::Cube), primitives::Shared(PrimitiveType::Sphere));
    PrimitiveType t;
    EXPECT_TRUE(ParsePrimitiveType("capsule", &t));
    EXPECT_EQ(t, PrimitiveType::Capsule);
    // Names are matched with their case, and content must use the lower-case form.
    EXPECT_FALSE(ParsePrimitiveType("Capsule", &t));
}

TEST(Mesh, EditsBumpTheVersionAndBoundsFollowTheVertices) {
    Mesh m;
    const uint64_t v0 = m.version();
    m.SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 4, 0}, {0, 0, -6}});
    EXPECT_NE(m.version(), v0);
    // The bounds are read with no recalculation call in between, so setting vertices must be
    // enough to refresh them. Each axis is taken separately: no vertex sits at the maximum (2, 4,
    // 0).
    EXPECT_EQ(m.bounds().min(), Vec3(0, 0, -6));
    EXPECT_EQ(m.bounds().max(), Vec3(2, 4, 0));
    const uint64_t v1 = m.version();
    // The first face has the cross product (0, 0, -8) and the second (0, 12, 0). Vertices 0 and 1
    // belong to both, vertex 2 only to the first and vertex 3 only to the second.
    m.SetTriangles({0, 2, 1, 0, 1, 3});
    EXPECT_NE(m.version(), v1);
    EXPECT_NE(Mesh().version(), Mesh().version()) << "versions are unique across meshes";

    m.RecalculateNormals();
    ASSERT_EQ(m.normals().size(), 4u);
    EXPECT_NEAR(glm::length(m.normals()[2] - Vec3(0, 0, -1)), 0, 1e-5f) << "only on the first face";
    // Adding the raw cross products, whose lengths are twice the face areas, gives (0, 12, -8)
    // before normalising. An unweighted average would tilt equally towards both faces.
    EXPECT_NEAR(glm::length(m.normals()[0] - glm::normalize(Vec3(0, 0, -1) * 8.0f + Vec3(0, 1, 0) * 12.0f)), 0, 1e-5f)
        << "shared vertices weigh faces by area";

    // Bad indices are refused and leave the mesh as it was.
    const uint64_t v2 = m.version();
    {
        LogCapture log;
        EXPECT_FALSE(m.SetTriangles({0, 1, 7}));
        // The first list is valid, but one bad index refuses the whole call. Each refused call
        // logs one error, which makes two with the call above.
        EXPECT_FALSE(m.SetSubMeshTriangles({{0, 1, 2}, {-1, 0, 1}}));
        EXPECT_EQ(log.Count(LogLevel::Error), 2);
    }
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 2, 1, 0, 1, 3}));
    EXPECT_EQ(m.version(), v2);
    // A vertex list that shrinks afterwards leaves indices that Validate reports.
    std::string error;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}});
    // The four normals computed earlier would no longer match two vertices. Clearing them leaves
    // the stale indices 2 and 3 as the problem for Validate to report.
    m.SetNormals({});
    EXPECT_FALSE(m.Validate(&error));
    EXPECT_NE(error.find("out of range"), std::string::npos);
}

TEST(Mesh, SubMeshesAndCombine) {
    auto a = primitives::Quad();
    auto b = primitives::Cube();
    Mat4 shift = glm::translate(Mat4(1.0f), Vec3(10, 0, 0));
    auto merged = Mesh::Combine({{a.get(), Mat4(1.0f)}, {b.get(), shift}});
    EXPECT_EQ(merged->vertexCount(), a->vertexCount() + b->vertexCount());
    EXPECT_EQ(merged->subMeshCount(), 1);
    EXPECT_EQ(merged->triangles().size(), a->triangles().size() + b->triangles().size());
    // Vertices are appended part by part, so indices of the second part move up by the vertex
    // count of the first. If the first has 4 vertices, index 0 becomes 4.
    EXPECT_EQ(merged->triangles()[a->triangles().size()], b->triangles()[0] + a->vertexCount());
    // The unit cube reaches 0.5 from its centre and is shifted by 10, so 10.5 shows that the
    // part's matrix was applied.
    EXPECT_NEAR(merged->bounds().max().x, 10.5f, 1e-5f);
    std::string error;
    EXPECT_TRUE(merged->Validate(&error)) << error;

    // With these flags each part stays a submesh of its own in one joint index list, the second
    // starting where the first ends.
    auto split = Mesh::Combine({{a.get()}, {b.get()}}, false, false);
    ASSERT_EQ(split->subMeshCount(), 2);
    EXPECT_EQ(split->GetSubMesh(1).indexStart, static_cast<int>(a->triangles().size()));
    EXPECT_EQ(split->GetTriangles(0), a->triangles());
    // Asking for a submesh that does not exist gives an empty list instead of reading past the
    // end.
    EXPECT_TRUE(split->GetTriangles(5).empty());

    // A part without normals is padded so the lists stay aligned.
    Mesh bare;
    bare.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    bare.SetTriangles({0, 2, 1});
    auto padded = Mesh::Combine({{a.get()}, {&bare}});
    EXPECT_EQ(padded->normals().size(), padded->vertices().size());
    EXPECT_TRUE(padded->Validate(&error)) << error;
}

TEST(MeshFilter, MeshGivesAnOwnCopyOnce) {
    World world;
    GameObject& g = world.CreateObject("g");
    auto& f = g.AddComponent<MeshFilter>();
    auto shared = primitives::Cube();
    f.sharedMesh = shared;
    // The first call makes the copy and the filter keeps it, so later edits through the pointer do
    // not reach other users of the shared mesh.
    Mesh* own = f.mesh();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(f.mesh(), own) << "the same copy afterwards";
    own->SetVertices({});
    EXPECT_EQ(shared->vertexCount(), 24) << "the shared mesh is untouched";
    f.sharedMesh = shared;  // replaced from outside: a new copy next time
    EXPECT_NE(f.mesh(), shared.get());
}

TEST(Material, CopyPropertiesKeepsNameAndShader) {
    Material grey("Grey");
    grey.SetColor({0.5f, 0.5f, 0.5f, 1});
    grey.SetFloat("_Glossiness", 0.1f);
    grey.SetTexture(Material::kMainTex, "tex/grey.png");
    Material skin("Skin");
    skin.shader = "Toon";
    skin.SetFloat("_Outline", 2);
    // The property set is replaced, not merged: _Outline exists only on the target, so it
    // disappears, while name and shader are not properties and stay.
    skin.CopyPropertiesFromMaterial(grey);
    EXPECT_EQ(skin.name, "Skin");
    EXPECT_EQ(skin.shader, "Toon");
    EXPECT_EQ(skin.color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(skin.GetFloat("_Glossiness"), 0.1f);
    EXPECT_EQ(skin.mainTexture(), "tex/grey.png");
    EXPECT_FALSE(skin.HasProperty("_Outline")) << "all properties are replaced";
}

TEST(Material, FromJsonRejectsBadValuesAndKeepsTheMaterial) {
    Material m("Keep");
    std::string error;
    ASSERT_TRUE(m.FromJson(Json::parse(R"({ "name": "Red", "color": "#ff0000", "floats": { "_Metallic": 0.5 },
        "vectors": { "_Tiling": [2, 2] }, "textures": { "_MainTex": "a.png" } })"),
                           &error))
        << error;
    EXPECT_EQ(m.name, "Red");
    EXPECT_EQ(m.color(), (Color{1, 0, 0, 1}));
    // A vector given with two numbers fills x and y and leaves the others at zero. In the same
    // way, a six-digit colour gets alpha 1.
    EXPECT_EQ(m.GetVector("_Tiling"), Vec4(2, 2, 0, 0));
    // In order: too few colour components, a hex colour of the wrong length, text where a number
    // belongs, a list where an object belongs, and a list as the root.
    const char* bad[] = {R"({ "color": [1, 0] })", R"({ "color": "#ff00" })", R"({ "floats": { "_A": "x" } })",
                         R"({ "textures": [] })", R"([1, 2])"};
    for (const char* text : bad) {
        // A copy by value taken before each attempt, so that a failed load can be shown to change
        // neither name nor colour.
        Material before = m;
        EXPECT_FALSE(m.FromJson(Json::parse(text), &error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(m.color(), before.color()) << text;
        EXPECT_EQ(m.name, before.name);
    }
}

TEST(Renderer, MaterialMakesOwnCopiesAndContentSetsColour) {
    // The component type names in the JSON text are looked up while the template is built, so they
    // have to be registered first.
    RegisterRenderTypes();
    const char* text = R"({ "name": "Enemy",
        "components": [ { "type": "MeshFilter", "primitive": "capsule" },
                        { "type": "SkinnedMeshRenderer", "color": [0, 1, 0] } ] })";
    ContentResult t = BuildTemplateFromText(text, [](const std::string&, std::type_index) { return nullptr; });
    ASSERT_TRUE(t.ok()) << (t.errors.empty() ? "" : t.errors[0]);
    World world;
    GameObject& a = world.Instantiate(*t.root);
    GameObject& b = world.Instantiate(*t.root);
    auto* ra = a.GetComponent<SkinnedMeshRenderer>();
    auto* rb = b.GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(ra, nullptr);
    // Asking for the base type must find the derived renderer on the object.
    EXPECT_EQ(a.GetComponent<Renderer>(), ra);
    EXPECT_EQ(ra->sharedMaterial(), rb->sharedMaterial()) << "copies share the template's material";
    EXPECT_EQ(ra->sharedMaterial()->color(), (Color{0, 1, 0, 1}));
    Material grey;
    grey.SetColor({0.5f, 0.5f, 0.5f, 1});
    // material() gives this renderer its own copy before the write. Writing through
    // sharedMaterial() instead would recolour the second enemy and the template too.
    ra->material()->CopyPropertiesFromMaterial(grey);
    EXPECT_EQ(ra->material()->color(), grey.color());
    EXPECT_EQ(rb->sharedMaterial()->color(), (Color{0, 1, 0, 1})) << "the other copy stays green";
    EXPECT_EQ(a.GetComponent<MeshFilter>()->sharedMesh->name, "Capsule");

    ContentResult bad = BuildTemplateFromText(R"({ "components": [ { "type": "MeshFilter", "primitive": "cone" } ] })",
                                              [](const std::string&, std::type_index) { return nullptr; });
    EXPECT_FALSE(bad.errors.empty());
}

}  // namespace
}  // namespace engine
