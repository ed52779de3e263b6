// The splitter demo's scene from content, headless: every shape is cut by a
// swipe across it, pieces part and are cut again, and the reset key puts
// every shape back whole.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "apps/splitter/demo_components.h"
#include "engine/core/content.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/ui/ui.h"
#include "meshsplit/split_input.h"
#include "meshsplit/split_object.h"

namespace {

// Loads the splitter scene into a World without opening a window, then drives it with swipes in
// screen pixels and a fed key. SetUp registers the component types before BuildScene turns the
// scene's JSON into objects, and each error BuildScene returns fails the test. A test takes a
// shape's drawn centre from OnScreen, cuts with Swipe and counts the outcome with Pieces. Input is
// reached through static calls, so it is reset before and after each test.
class DemoScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterUiTypes();
        splitdemo::RegisterDemoTypes();
        engine::Input::Reset();
        engine::Input::SetScreenSize(1280, 800);
        world_.RegisterScene(0, [](engine::World& w) {
            const std::string path = std::string(HC_SOURCE_DIR) + "/content/resources/scenes/splitter_demo.json";
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            auto noAssets = [](const std::string&, std::type_index) { return std::shared_ptr<void>(); };
            for (const auto& e : engine::BuildScene(w, engine::Json::parse(text.str()), noAssets, path))
                ADD_FAILURE() << e;
        });
        world_.LoadSceneNow(0);
        world_.Step();
    }
    void TearDown() override { engine::Input::Reset(); }

    std::vector<SplitMesh::SplitObject*> Pieces() {
        std::vector<SplitMesh::SplitObject*> live;
        // Objects already marked destroyed are left out, so a shape replaced by its pieces is not
        // counted beside them.
        for (auto* o : world_.FindObjectsOfType<SplitMesh::SplitObject>())
            if (!o->IsDestroyed()) live.push_back(o);
        return live;
    }
    // Where an object's centre is drawn, in screen pixels.
    engine::Vec3 OnScreen(const std::string& name) {
        auto* camera = world_.Find("Main Camera")->GetComponent<engine::Camera>();
        return camera->WorldToScreenPoint(world_.Find(name)->transform().position());
    }
    void Swipe(engine::Vec3 from, engine::Vec3 to) {
        // The swipe goes straight to the component, without pointer events. The world is stepped
        // before anyone counts, so each call is one whole cut.
        world_.Find("Main Camera")->GetComponent<SplitMesh::SplitInput>()->SetSplitObject(from, to);
        world_.Step();
    }

    engine::World world_;
};

// The counts run 4 whole shapes, 8 after one swipe each, 10 after the crosswise swipe, and 4 again
// after the reset.
TEST_F(DemoScene, EveryShapeIsCutAgainAndAgainAndTheResetKeyPutsThemBack) {
    ASSERT_EQ(Pieces().size(), 4u);
    for (const char* shape : {"Box", "Torus", "U", "Blob"}) {
        SCOPED_TRACE(shape);
        const engine::Vec3 c = OnScreen(shape);
        for (const auto& p : Pieces()) ASSERT_TRUE(p->GetMeshInfo()) << "every shape has its mesh";
        const size_t before = Pieces().size();
        Swipe(c + engine::Vec3(-15, 150, 0), c + engine::Vec3(15, -150, 0));
        EXPECT_EQ(Pieces().size(), before + 1);
    }
    // A swipe across the box's two pieces, crosswise: four pieces of box.
    const size_t before = Pieces().size();
    const engine::Vec3 box = OnScreen("Torus") + engine::Vec3(-360, 0, 0);  // the box stands left of the torus
    Swipe(box + engine::Vec3(-160, 10, 0), box + engine::Vec3(160, -10, 0));
    EXPECT_EQ(Pieces().size(), before + 2);

    // The key is held for one step and released for the next, so the press is seen by a full
    // update before the count.
    engine::Input::FeedKey("r", true);
    world_.Step();
    engine::Input::FeedKey("r", false);
    world_.Step();
    ASSERT_EQ(Pieces().size(), 4u);
    // The count alone would also pass with four pieces of one shape, so each name is looked up
    // too.
    for (const char* shape : {"Box", "Torus", "U", "Blob"}) EXPECT_NE(world_.Find(shape), nullptr) << shape;
}

}  // namespace
