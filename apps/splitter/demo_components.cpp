/*
 * Supplies the demo scene with its shapes and watches what happens to them. When an object wakes,
 * its shape name is turned into a mesh of the wanted size, which then goes to the filter and the
 * collider. A second component polls the reset key and the number of living split objects on each
 * update. The types must be registered before a scene that uses them is built.
 */
#include "apps/splitter/demo_components.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "meshsplit/primitives.h"
#include "meshsplit/split_object.h"

namespace splitdemo {

namespace {

// The shape scaled so that its widest side is `size`, centred on the origin.
bool MakeShape(const std::string& name, float size, SplitMesh::MeshInfo* out) {
    namespace P = SplitMesh::Primitives;
    SplitMesh::MeshInfo m;
    if (name == "box")
        m = P::Box({0, 0, 0}, {1, 0.8f, 0.9f});
    else if (name == "torus")
        m = P::Torus(1, 0.38f, 48, 24);
    else if (name == "u")
        m = P::UPrism();
    else if (name == "blob")
        m = P::Blob(4, 1, 22);  // 5,120 triangles
    else
        return false;
    const float widest = std::max({m.size.x, m.size.y, m.size.z});
    const float scale = widest > 0 ? size / widest : 1;
    // The vertices go first because they need the old centre; only then are size and centre
    // brought in line. A mesh 4 wide with size 2 gets scale 0.5.
    for (auto& v : m.vertices) v = (v - m.center) * scale;
    m.size *= scale;
    m.center = {0, 0, 0};
    *out = std::move(m);
    return true;
}

}  // namespace

void DemoShape::Describe(engine::TypeBuilder<DemoShape>& t) {
    t.Field("shape", &DemoShape::shape).Field("size", &DemoShape::size);
}

void DemoShape::Awake() {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter || filter->sharedMesh) return;
    SplitMesh::MeshInfo m;
    // Written as !(size > 0) so that a NaN size is refused along with zero and negative ones.
    if (!(size > 0) || !MakeShape(shape, size, &m)) {
        engine::LogWarning("DemoShape '", gameObject().name(), "': unknown shape '", shape, "' or size ", size);
        return;
    }
    filter->sharedMesh = m.GetMesh();
    if (auto* collider = GetComponent<engine::MeshCollider>()) collider->sharedMesh = filter->sharedMesh;
}

void DemoControls::Describe(engine::TypeBuilder<DemoControls>& t) { t.Field("resetKey", &DemoControls::resetKey); }

void DemoControls::Update() {
    engine::World* world = gameObject().world();
    if (!world) return;
    if (engine::Input::GetKeyDown(resetKey)) {
        engine::LogInfo("splitter demo: reset");
        world->LoadScene(world->activeSceneIndex());
        return;
    }
    const auto all = world->FindObjectsOfType<SplitMesh::SplitObject>();
    // Objects already destroyed can still be in the list, so they are left out of the count.
    const auto pieces = static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [](const SplitMesh::SplitObject* o) { return !o->IsDestroyed(); }));
    if (pieces != pieces_) {
        // The first count only sets the baseline and is not logged as a cut.
        if (pieces_ != 0) engine::LogInfo("splitter demo: ", pieces, " pieces");
        pieces_ = pieces;
    }
}

void RegisterDemoTypes() {
    SplitMesh::RegisterMeshSplitTypes();
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<DemoShape>("DemoShape");
    registry.Register<DemoControls>("DemoControls");
}

}  // namespace splitdemo
