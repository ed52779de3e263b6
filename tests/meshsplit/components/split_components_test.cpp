// SplitObject and SplitInput in a headless World: swipes, copies, transforms.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/screen_lines.h"
#include "meshsplit/primitives.h"
#include "meshsplit/split_checker.h"
#include "meshsplit/split_input.h"
#include "meshsplit/split_object.h"

namespace SplitMesh {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// A square screen makes one pixel the same fraction in both directions, so 500 is the middle of
// either axis.
constexpr int kWidth = 1000, kHeight = 1000;

class SplitScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        RegisterMeshSplitTypes();
        // The reset comes before the size is set, so it cannot undo it; swipe positions are
        // measured against this size.
        engine::Input::Reset();
        engine::Input::SetScreenSize(kWidth, kHeight);
        world_ = std::make_unique<engine::World>();
        GameObject& cam = world_->CreateObject("Camera");
        cam.transform().SetPosition({0, 0, -10});
        // The world owns the camera and the input component. These pointers are only for use until
        // TearDown drops the world.
        camera_ = &cam.AddComponent<engine::Camera>();
        input_ = &cam.AddComponent<SplitInput>();
        world_->Step();  // starts, and records the screen size at the render
    }
    void TearDown() override {
        world_.reset();
        engine::Input::Reset();
    }

    // Builds a unit cube whose faces lie 0.5 from its centre. The parent is set first so that the
    // position counts as local to it. The collider is what a swipe's rays can hit. The tests step
    // the world once after this call, before they read the cube's mesh data or cut it.
    SplitObject& AddCube(const Vec3& position, engine::Transform* parent = nullptr, const std::string& name = "Cube") {
        GameObject& g = world_->CreateObject(name);
        if (parent) g.transform().SetParent(parent, false);
        g.transform().SetLocalPosition(position);
        auto& filter = g.AddComponent<engine::MeshFilter>();
        filter.sharedMesh = Primitives::Box({0, 0, 0}, {1, 1, 1}).GetMesh();
        g.AddComponent<engine::MeshCollider>();
        return g.AddComponent<SplitObject>();
    }

    // An object that has been cut is still found until the world steps, so the tests step before
    // they count pieces.
    std::vector<SplitObject*> Splittables() const { return world_->FindObjectsOfType<SplitObject>(); }

    // A horizontal swipe across the screen at height y (pixels), as fractions of the width.
    void Swipe(float fromX, float toX, float y = kHeight / 2.0f) {
        // Goes straight to the splitting call, past touch and pointer handling. Swipe(0.3, 0.7) is
        // a line from pixel 300 to pixel 700.
        input_->SetSplitObject({fromX * kWidth, y, 0}, {toX * kWidth, y, 0});
    }

    std::unique_ptr<engine::World> world_;
    engine::Camera* camera_ = nullptr;
    SplitInput* input_ = nullptr;
};

// Samples are positions along the swipe from 0 to 1, spaced by raySpace, which is a fraction of
// the screen. A swipe from 0.25 to 0.75 is 0.5 long, so a step of 0.2 moves 0.4 along it and gives
// 0, 0.4 and 0.8; the next, 1.2, is past the end. A swipe shorter than one step gives none, not
// even its start. A zero screen, length or step, or a negative step, must also give none, as the
// division or the loop would have no sound end.
TEST_F(SplitScene, SwipeSampling) {
    struct Row {
        const char* what;
        float raySpace;
        Vec2 screen;
        float from, to;
        std::vector<float> samples;
    };
    const std::vector<Row> rows = {
        {"shorter than a step", 0.2f, {kWidth, kHeight}, 0.45f, 0.55f, {}},
        {"half the screen", 0.2f, {kWidth, kHeight}, 0.25f, 0.75f, {0, 0.4f, 0.8f}},
        {"no screen size yet", 0.2f, {0, 0}, 0.25f, 0.75f, {}},
        {"a tap", 0.2f, {kWidth, kHeight}, 0.5f, 0.5f, {}},
        {"zero step", 0, {kWidth, kHeight}, 0.25f, 0.75f, {}},
        {"negative step", -0.1f, {kWidth, kHeight}, 0.25f, 0.75f, {}},
    };
    for (const Row& row : rows) {
        input_->raySpace = row.raySpace;
        // Replaces the size recorded at the render. The world is not stepped inside the loop, so
        // the value stands until the swipe reads it.
        input_->screenSize = {row.screen, 0};
        Swipe(row.from, row.to, 900);  // above the scene: sampling only
        ASSERT_EQ(input_->lastSamples().size(), row.samples.size()) << row.what;
        for (size_t k = 0; k < row.samples.size(); ++k)
            EXPECT_NEAR(input_->lastSamples()[k], row.samples[k], 1e-5f) << row.what;
    }
}

TEST_F(SplitScene, SeveralSamplesOnOneObjectSplitItOnce) {
    SplitObject& cube = AddCube({0, 0, 0});
    world_->Step();
    const auto original = cube.GetMeshInfo();
    ASSERT_TRUE(original);
    // The swipe is 0.4 of the screen long, so a step of 0.01 gives about forty samples, many of
    // them on the same cube.
    input_->raySpace = 0.01f;  // many samples cross the cube
    Swipe(0.3f, 0.7f, kHeight * 0.5f + 10);
    // The list remembers the cube and also its new halves, so later samples of the same swipe pass
    // over all three. Without the halves in it, the next sample would cut them again.
    EXPECT_EQ(input_->splitObjects.size(), 3u);  // the cube and its two copies
    // The cut cube leaves the world during this step; after it only the halves are counted.
    world_->Step();
    const auto pieces = Splittables();
    ASSERT_EQ(pieces.size(), 2u);
    // One piece on each side of the swipe's plane.
    const Plane plane = input_->splitPlane;
    int above = 0;
    for (SplitObject* piece : pieces) {
        const MeshInfo& m = *piece->GetMeshInfo();
        EXPECT_EQ(m.size, original->size);  // the box of the first object, for the cap's texture scale
        float lo = 1e9f, hi = -1e9f;
        for (const Vec3& v : m.vertices) {
            // The signed distance of a world point from the plane, positive on the side the normal
            // points to.
            const float s = glm::dot(plane.normal, piece->transform().TransformPoint(v)) + plane.distance;
            lo = std::min(lo, s), hi = std::max(hi, s);
        }
        // The lowest and highest distance show whether a piece keeps to one side. Vertices on the
        // cut itself may be off by rounding, hence the small margin.
        EXPECT_TRUE(lo > -1e-5f || hi < 1e-5f) << lo << " " << hi;
        // Adds one for a piece on the positive side. A total of 1 over two pieces means they lie
        // on opposite sides; 0 or 2 would mean the same half twice.
        above += lo > -1e-5f;
        EXPECT_TRUE(Check::Closed(m));
        auto* filter = piece->GetComponent<engine::MeshFilter>();
        auto* collider = piece->GetComponent<engine::MeshCollider>();
        ASSERT_TRUE(filter && collider);
        // Both components must hold the same mesh, or a later swipe would hit a shape other than
        // the one drawn.
        EXPECT_EQ(filter->sharedMesh, collider->sharedMesh);
        EXPECT_EQ(filter->sharedMesh->vertexCount(), static_cast<int>(m.vertices.size()));
    }
    EXPECT_EQ(above, 1);
}

TEST_F(SplitScene, CopiesKeepParentAndLocalPoseAndThePlaneStaysFlat) {
    GameObject& parent = world_->CreateObject("Parent");
    // Uneven scale together with rotation skews the cube in world space. A plane taken into local
    // space by turning its normal alone would come out tilted, so this set-up shows whether the
    // whole transform is used.
    parent.transform().SetLocalScale({2, 0.5f, 1.5f});
    parent.transform().SetLocalRotation(engine::Euler(10, 35, -20));
    SplitObject& cube = AddCube({0.2f, 0.1f, 0}, &parent.transform());
    cube.transform().SetLocalRotation(engine::Euler(0, 0, 30));
    world_->Step();
    const Vec3 localPos = cube.transform().localPosition();
    const engine::Quat localRot = cube.transform().localRotation();
    const Plane plane({0, 1, 0}, cube.transform().position());
    const auto copies = cube.Split(plane);
    ASSERT_EQ(copies.size(), 2u);
    for (SplitObject* c : copies) {
        EXPECT_EQ(c->transform().parent(), &parent.transform());
        // Exact equality is meant: the local pose is to be copied, not worked out again from the
        // world pose, which would bring in rounding.
        EXPECT_EQ(c->transform().localPosition(), localPos);
        EXPECT_EQ(c->transform().localRotation(), localRot);
        // Every world vertex of a half lies on its side of the world plane.
        float lo = 1e9f, hi = -1e9f;
        for (const Vec3& v : c->GetMeshInfo()->vertices) {
            // The vertices are taken back to world space, because the plane was given there and a
            // tilt would not show in local values.
            const float s = glm::dot(plane.normal, c->transform().TransformPoint(v)) + plane.distance;
            lo = std::min(lo, s), hi = std::max(hi, s);
        }
        EXPECT_TRUE(lo > -1e-4f || hi < 1e-4f) << lo << " " << hi;
    }
    world_->Step();
    EXPECT_EQ(Splittables().size(), 2u);
}

// A cut that gives no two halves must return an empty list and leave the cube alone.
TEST_F(SplitScene, NothingIsSplitWhenThePlaneMissesOrTheScaleIsZero) {
    SplitObject& cube = AddCube({0, 0, 0});
    world_->Step();
    const size_t objects = world_->ObjectCount();
    EXPECT_TRUE(cube.Split(Plane({0, 1, 0}, Vec3(0, 3, 0))).empty());     // misses
    // The top face lies at 0.5, so no part of the cube is above the plane. Touching must not
    // produce an empty half.
    EXPECT_TRUE(cube.Split(Plane({0, 1, 0}, Vec3(0, 0.5f, 0))).empty());  // touches the top face
    // With no height the transform cannot be inverted, so the plane has no usable local form.
    cube.transform().SetLocalScale({1, 0, 1});
    EXPECT_TRUE(cube.Split(Plane({0, 1, 0}, Vec3(0, 0, 0))).empty());
    world_->Step();
    // The count is compared after a step, so an object created or removed with a delay would show
    // too.
    EXPECT_EQ(world_->ObjectCount(), objects);
    EXPECT_FALSE(cube.IsDestroyed());
}

TEST_F(SplitScene, WithoutFillThePositiveHalfComesFirst) {
    SplitObject& cube = AddCube({0, 0, 0});
    cube.fill = false;
    world_->Step();
    const auto copies = cube.Split(Plane({0, 1, 0}, Vec3(0, 0.1f, 0)));
    ASSERT_EQ(copies.size(), 2u);
    // The cube sits at the origin without rotation or separation, so local heights are world
    // heights and compare directly with the cut at 0.1.
    for (const Vec3& v : copies[0]->GetMeshInfo()->vertices) EXPECT_GE(v.y, 0.1f - 1e-6f);
    for (const Vec3& v : copies[1]->GetMeshInfo()->vertices) EXPECT_LE(v.y, 0.1f + 1e-6f);
    // Without a cap the cut side stays open, so the half cannot be a closed mesh.
    EXPECT_FALSE(Check::Closed(*copies[0]->GetMeshInfo()));
    // The halves take over the setting, so cutting one of them again leaves it open as well.
    EXPECT_FALSE(copies[0]->fill);
}

TEST_F(SplitScene, SeparationMovesEachCopyAwayFromTheCutAlongTheNormal) {
    SplitObject& cube = AddCube({1, 2, 3});
    // This is the full gap between the halves: each moves by half of it, 0.2, to its own side.
    cube.separation = 0.4f;
    world_->Step();
    const Plane plane(glm::normalize(Vec3(0.3f, 1, 0)), Vec3(1, 2.1f, 3));
    const auto copies = cube.Split(plane);
    ASSERT_EQ(copies.size(), 2u);
    for (SplitObject* c : copies) {
        const MeshInfo& m = *c->GetMeshInfo();
        float mean = 0;  // of the half's side values, in its own (unmoved) frame
        // Vertices are local and the cube is neither turned nor scaled, so adding its old position
        // gives the world point before the move. The sign of the sum tells which side the half
        // came from.
        for (const Vec3& v : m.vertices) mean += glm::dot(plane.normal, v + Vec3(1, 2, 3)) + plane.distance;
        const float away = mean > 0 ? 0.2f : -0.2f;  // the positive half moves along the normal
        const Vec3 moved = c->transform().position() - Vec3(1, 2, 3);
        // Comparing whole vectors also catches any drift sideways along the cut.
        EXPECT_NEAR(glm::length(moved - plane.normal * away), 0, 1e-5f);
        EXPECT_FLOAT_EQ(c->separation, 0.4f);  // and its own pieces part again
    }
}

TEST_F(SplitScene, APieceCutAgainIsClosedAndKeepsTheFirstBox) {
    SplitObject& cube = AddCube({0, 0, 0});
    world_->Step();
    const Vec3 firstSize = cube.GetMeshInfo()->size;
    auto copies = cube.Split(Plane(glm::normalize(Vec3(0.2f, 1, 0.1f)), Vec3(0, 0.1f, 0)));
    ASSERT_EQ(copies.size(), 2u);
    // Copied by value, because this piece is cut below and its volume is still needed afterwards.
    const MeshInfo piece = *copies[1]->GetMeshInfo();
    const Plane second(glm::normalize(Vec3(1, 0.3f, -0.2f)), Vec3(0.1f, 0.2f, 0));
    // No step lies between the two cuts, so a half must be ready for cutting in the same frame it
    // was made.
    auto again = copies[1]->Split(second);
    ASSERT_EQ(again.size(), 2u);
    for (SplitObject* c : again) {
        // The size is handed on from the very first object, not measured again on each piece, so
        // it is unchanged after two cuts.
        EXPECT_EQ(c->GetMeshInfo()->size, firstSize);
        EXPECT_TRUE(Check::Closed(*c->GetMeshInfo()));
    }
    // The pieces' volumes add up to the piece's.
    EXPECT_NEAR(Check::Volume(*again[0]->GetMeshInfo()) + Check::Volume(*again[1]->GetMeshInfo()), Check::Volume(piece),
                1e-5);
}

TEST_F(SplitScene, OneFingerIsFollowedAndATapCutsNothing) {
    AddCube({0, 0, 0});
    world_->Step();
    using engine::Touch;
    using engine::TouchPhase;
    // Ten pixels off the middle, so the line does not run exactly through the cube's centre.
    const float y = kHeight * 0.5f + 10;
    auto touch = [](int finger, float x, float y, TouchPhase phase) {
        Touch t;
        t.fingerId = finger;
        t.position = {x, y};
        t.phase = phase;
        return t;
    };
    // A tap: began and ended without a move.
    input_->HandleTouches({touch(0, 300, y, TouchPhase::Began)});
    input_->HandleTouches({touch(0, 300, y, TouchPhase::Ended)});
    world_->Step();
    EXPECT_EQ(Splittables().size(), 1u);

    // A second finger's moves and end are ignored while the first is followed.
    input_->HandleTouches({touch(0, 300, y, TouchPhase::Began), touch(1, 100, 100, TouchPhase::Began)});
    input_->HandleTouches({touch(0, 500, y, TouchPhase::Moved), touch(1, 900, 900, TouchPhase::Moved)});
    // Finger 1 lifts while finger 0 rests. If any finger could end the swipe, the line from 300 to
    // 500 would be used here and the cube would already be cut.
    input_->HandleTouches({touch(0, 500, y, TouchPhase::Stationary), touch(1, 900, 900, TouchPhase::Ended)});
    world_->Step();
    EXPECT_EQ(Splittables().size(), 1u);
    // The end point follows finger 0 at 500, not the second finger at 900.
    EXPECT_EQ(input_->endPosition, Vec3(500, y, 0));
    input_->HandleTouches({touch(0, 700, y, TouchPhase::Moved)});
    // Only now does the followed finger lift. The swipe runs from 300 to 700, crosses the cube in
    // the middle and makes two pieces.
    input_->HandleTouches({touch(0, 700, y, TouchPhase::Ended)});
    world_->Step();
    EXPECT_EQ(Splittables().size(), 2u);
}

TEST_F(SplitScene, APointerSwipeThroughInputCutsAndIsDrawn) {
    AddCube({0, 0, 0});
    world_->Step();
    const float y = kHeight * 0.5f - 20;
    // Each pointer event is followed by a step, so the component meets press, move and release in
    // separate frames, as it would in play.
    engine::Input::FeedPointerDown({300, y});
    world_->Step();
    engine::Input::FeedPointerMove({500, y});
    world_->Step();
    // While the finger is down, the line runs from where it went down to where it is.
    const auto& drawn = engine::ScreenLines::All();
    // The list is shared by everything that draws lines, so the component's own is found by its
    // owner.
    auto during = std::find_if(drawn.begin(), drawn.end(), [&](const engine::ScreenLine& l) { return l.owner == input_; });
    ASSERT_NE(during, drawn.end());
    // Line ends are fractions of the screen: pixel 300 of 1000 is 0.3.
    EXPECT_NEAR(during->from.x, 0.3f, 1e-6f);
    EXPECT_NEAR(during->to.x, 0.5f, 1e-6f);
    engine::Input::FeedPointerMove({700, y});
    world_->Step();
    engine::Input::FeedPointerUp({700, y});
    world_->Step();
    world_->Step();
    EXPECT_EQ(Splittables().size(), 2u);
    const auto& lines = engine::ScreenLines::All();
    // The search is repeated because the world has stepped since; the earlier iterator may no
    // longer be valid.
    auto mine = std::find_if(lines.begin(), lines.end(), [&](const engine::ScreenLine& l) { return l.owner == input_; });
    ASSERT_NE(mine, lines.end());
    EXPECT_NEAR(mine->from.x, 0.3f, 1e-6f);
    EXPECT_NEAR(mine->to.x, 0.7f, 1e-6f);
    EXPECT_NEAR(mine->from.y, y / kHeight, 1e-6f);
    EXPECT_EQ(mine->color, (engine::Color{0, 1, 0, 1}));
    // Lines carry the near plane's distance as depth, the closest the camera can show.
    EXPECT_FLOAT_EQ(mine->from.z, camera_->nearClipPlane);
}

TEST_F(SplitScene, CopiesMadeBySwipeAreNotCutAgainBySameSwipe) {
    // Two cubes side by side: the swipe cuts each once, four pieces in all.
    AddCube({-1.5f, 0, 0}, nullptr, "Left");
    AddCube({1.5f, 0, 0}, nullptr, "Right");
    world_->Step();
    // A step of 0.02 over a swipe of 0.6 gives about thirty samples, so each cube is met several
    // times and still must be cut once.
    input_->raySpace = 0.02f;
    Swipe(0.2f, 0.8f, kHeight * 0.5f + 15);
    world_->Step();
    EXPECT_EQ(Splittables().size(), 4u);
    // Three entries per cube, itself and its two halves. The four pieces counted above are what
    // remains once the two cut cubes are gone.
    EXPECT_EQ(input_->splitObjects.size(), 6u);
}

TEST_F(SplitScene, FastFillCutEdgesJoinsNearEndsAndRefusesTooFewPoints) {
    SplitObject& cube = AddCube({0, 0, 0});
    world_->Step();
    // A square cut with ends that miss each other by a little.
    const float e = 1e-5f;
    // Points are read in pairs, each pair one edge, so these eight are the four sides of a square.
    // Some ends miss the next start by 0.00001 and have to be joined, or the outline would not
    // close.
    const std::vector<Vec3> edges = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f},     {0.5f + e, 0, -0.5f},
                                     {0.5f, 0, 0.5f},   {0.5f, 0, 0.5f + e},  {-0.5f, 0, 0.5f},
                                     {-0.5f, 0, 0.5f},  {-0.5f, 0, -0.5f - e}};
    const MeshInfo cap = cube.FastFillCutEdges(edges, {0, 0, 0}, {0, 1, 0});
    // Four joined corners make two triangles. Corners left apart would add thin extra ones.
    EXPECT_EQ(cap.TriangleCount(), 2u);
    double area = 0;
    for (size_t t = 0; t < cap.triangles.size(); t += 3)
        area += glm::length(glm::cross(cap.vertices[cap.triangles[t + 1]] - cap.vertices[cap.triangles[t]],
                                       cap.vertices[cap.triangles[t + 2]] - cap.vertices[cap.triangles[t]])) /
                2;
    EXPECT_NEAR(area, 1.0, 1e-4);
    for (const Vec2& uv : cap.uvs)
        EXPECT_TRUE(uv.x >= -1e-4f && uv.x <= 1 + 1e-4f && uv.y >= -1e-4f && uv.y <= 1 + 1e-4f);
    // Two points are a single edge and enclose no area, so the call reports them as an invalid
    // argument instead of returning an empty cap.
    EXPECT_THROW(cube.FastFillCutEdges({{0, 0, 0}, {1, 0, 0}}, {0, 0, 0}, {0, 1, 0}), std::invalid_argument);
}

}  // namespace
}  // namespace SplitMesh

namespace SplitMesh {
namespace {

// A bare reading context: object references and assets resolve to nothing, and error messages are
// collected so the test can show there were none.
struct RecordingContext : engine::FieldContext {
    engine::GameObject* ResolveObject(const std::string&) override { return nullptr; }
    // Runs the work at once, so a field has its value as soon as read returns.
    void Defer(std::function<void()> fn) override { fn(); }
    std::shared_ptr<void> LoadAsset(const std::string&, std::type_index) override { return nullptr; }
    void Error(const std::string& message) override { errors.push_back(message); }
    std::vector<std::string> errors;
};

TEST(SplitTypes, EditorFieldsReadFromContent) {
    // This test has no fixture and registers the types itself. SplitScene does so before each of
    // its tests, so registering again in one process has to be harmless.
    RegisterMeshSplitTypes();
    const engine::TypeInfo* object = engine::TypeRegistry::Get().Find("SplitObject");
    const engine::TypeInfo* input = engine::TypeRegistry::Get().Find("SplitInput");
    ASSERT_TRUE(object && input);
    RecordingContext ctx;
    SplitObject so;
    object->FindField("fill")->read(so, false, ctx);
    // The four numbers are x, y, width and height: 0.25 + 0.5 and 0.5 + 0.25 both give a far edge
    // of 0.75.
    object->FindField("uvRange")->read(so, engine::Json::array({0.25, 0.5, 0.5, 0.25}), ctx);
    EXPECT_FALSE(so.fill);
    EXPECT_EQ(so.uvRange.xMax(), 0.75f);
    EXPECT_EQ(so.uvRange.yMax(), 0.75f);
    // The object form may leave parts out. The height becomes 1, not the 0.25 of the read before,
    // so missing parts take defaults and nothing is merged with the old value.
    object->FindField("uvRange")->read(so, engine::Json{{"x", 0.5}, {"width", 2}}, ctx);
    EXPECT_EQ(so.uvRange.x, 0.5f);
    EXPECT_EQ(so.uvRange.height, 1.0f);
    SplitInput si;
    EXPECT_EQ(si.raySpace, 0.2f);
    input->FindField("raySpace")->read(si, 0.1, ctx);
    EXPECT_FLOAT_EQ(si.raySpace, 0.1f);
    EXPECT_TRUE(ctx.errors.empty());
}

}  // namespace
}  // namespace SplitMesh
