// The clock's fixed steps, transforms, and the scripted pointer.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"

using namespace engine;

namespace {

struct Physical : Behaviour {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

TEST(Clock, FixedStepsKeepTheirOwnAccumulator) {
    World world;
    // Counts its own FixedUpdate calls, which shows how many fixed steps the clock ran.
    auto& p = world.CreateObject("P").AddComponent<Physical>();
    world.StepFrames(60);
    EXPECT_EQ(p.fixed, 50) << "one second of 0.02 s steps";
    EXPECT_EQ(world.clock().frameCount(), 60);
    EXPECT_NEAR(world.clock().time(), 1.0, 1e-9);
    world.clock().SetTimeScale(0.5f);
    world.StepFrames(60);
    // At half speed, 60 frames add 0.5 seconds of scaled time, or 25 more steps on top of the 50.
    // Unscaled time still advances by a full second.
    EXPECT_EQ(p.fixed, 75);
    EXPECT_NEAR(world.clock().time(), 1.5, 1e-9);
    EXPECT_NEAR(world.clock().unscaledTime(), 2.0, 1e-9);
    world.clock().SetTimeScale(-3);
    // A negative scale is clamped to 0, so time can stop but not run backwards.
    EXPECT_EQ(world.clock().timeScale(), 0);
}

TEST(Transform, WorldPoseParentingAndLookAt) {
    World world;
    Transform& parent = world.CreateObject("Parent").transform();
    Transform& child = world.CreateObject("Child").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetPosition({0, 0, 1});
    child.SetParent(&parent, true);  // keeps the world pose
    EXPECT_NEAR(glm::distance(child.position(), Vec3(0, 0, 1)), 0, 1e-4);
    // The parent has scale 2, so the child needs a local scale of 0.5 to keep its world size of 1.
    EXPECT_NEAR(child.localScale().x, 0.5f, 1e-5);
    // Detaching with the world pose kept makes the local position (0, 0, 1) again, which is the
    // starting point for the next step.
    child.SetParent(nullptr, true);
    child.SetParent(&parent, false);  // keeps the local pose
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned 90 degrees about Y to (2, 0, 0), then
    // moved by the parent's 10 along X.
    EXPECT_NEAR(glm::distance(child.position(), Vec3(10 + 2, 0, 0)), 0, 1e-3);

    Transform& eye = world.CreateObject("Eye").transform();
    eye.LookAt({0, 0, -5});
    EXPECT_NEAR(glm::distance(eye.forward(), Vec3(0, 0, -1)), 0, 1e-5);
    eye.SetPosition({0, 0, 0});
    eye.LookAt({0, 0, 0});  // coinciding: unchanged, no NaN
    EXPECT_FALSE(std::isnan(eye.forward().x));
    eye.Translate({0, 0, 2});  // along its own forward
    // Forward is still -Z from the first LookAt, so moving 2 along it ends at z = -2. This also
    // shows that the second LookAt kept the rotation.
    EXPECT_NEAR(eye.position().z, -2, 1e-5);

    // A parent cannot become a child of its descendant.
    parent.SetParent(&child);
    // The child hangs under this parent at the time, so the call would close a loop. It is refused
    // and the parent stays a root.
    EXPECT_EQ(parent.parent(), nullptr);
}

// Runs `fn` on a thread with a 256 KiB stack: a walk that recursed once per
// level of a few thousand would overflow it.
void OnASmallStack(const std::function<void()>& fn) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    // pthread_create takes a plain function pointer and one void pointer, so a lambda without
    // captures receives `fn` by address.
    auto run = [](void* f) -> void* {
        (*static_cast<const std::function<void()>*>(f))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&fn)), 0);
    // Joining before returning keeps `fn` and what it refers to alive while the thread uses them.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// Marking a tree changed and updating its world poses keep stacks of their
// own: a deep tree does not overflow the call stack.
TEST(Transform, WorldPoseOfADeepChain) {
    World world;
    constexpr int kLevels = 5000;
    Transform* root = &world.CreateObject("Root").transform();
    Transform* leaf = root;
    for (int i = 1; i < kLevels; ++i) {
        Transform& next = world.CreateObject("Link").transform();
        // Keeps the local pose, so each link ends up exactly 1 above the one before. With 4999
        // links under the root, the leaf is at y = 4999.
        next.SetParent(leaf, false);
        next.SetLocalPosition({0, 1, 0});
        leaf = &next;
    }
    OnASmallStack([&] {
        // The first read computes the poses of the chain. That way the move of the root below has
        // computed poses to invalidate, and the second read has to work them out again.
        EXPECT_FLOAT_EQ(leaf->position().y, kLevels - 1);
        root->SetLocalPosition({3, 0, 0});  // dirties the whole chain
        EXPECT_FLOAT_EQ(leaf->position().x, 3);
        EXPECT_FLOAT_EQ(leaf->position().y, kLevels - 1);
    });
}

// A dirty root answers position and rotation without its matrix: the very
// bits the matrix gives (a -0 comes back +0), whatever the scale, and after a
// detach; a position the matrix turns to NaN goes through the matrix.
TEST(Transform, RootPoseReadsTheSameBitsAsItsMatrix) {
    struct Case {
        const char* name;
        Vec3 position;
        Vec3 eulerDegrees;
        Vec3 scale = Vec3(1);
        bool detach = false;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {.name = "plain", .position = {1.5f, -2.25f, 1e7f}, .eulerDegrees = {10, 200, 33}},
        {.name = "negative zeros", .position = {-0.0f, 0.0f, -0.0f}, .eulerDegrees = {0, -0.0f, 0}},
        {.name = "scaled", .position = {3, 4, 5}, .eulerDegrees = {90, 0, 0}, .scale = {2, -1, 1e-6f}},
        {.name = "detached", .position = {-7, 1, 0.125f}, .eulerDegrees = {0, 45, 0}, .detach = true},
        {.name = "infinite", .position = {inf, 0, 1}, .eulerDegrees = {0, 30, 0}},
    };
    // Compares bytes because == treats -0 and +0 as equal and a NaN as different from itself. Both
    // would hide or distort the differences this test is about.
    auto bits = [](const auto& v) {
        std::vector<unsigned char> b(sizeof v);
        std::memcpy(b.data(), &v, sizeof v);
        return b;
    };
    for (const Case& c : cases) {
        World world;
        Transform& parent = world.CreateObject("Parent").transform();
        Transform& t = world.CreateObject("Root").transform();
        // The detached row gives the transform a parent while its pose is set and removes it
        // afterwards, so it becomes a root that has just lost its parent.
        if (c.detach) {
            parent.SetPosition({1, 2, 3});
            t.SetParent(&parent);
        }
        t.SetPosition(c.position);
        t.SetRotation(Euler(c.eulerDegrees));
        t.SetLocalScale(c.scale);
        if (c.detach) t.SetParent(nullptr);
        // Position and rotation are read before the matrix is requested. In the other order the
        // transform would already be settled, and the path for a dirty root would not be tested.
        const Vec3 position = t.position();
        const Quat rotation = t.rotation();
        const Mat4 m = t.localToWorldMatrix();  // settles the transform
        EXPECT_EQ(bits(position), bits(Vec3(m[3]))) << c.name;
        // Reads again after the matrix has settled the transform, so both ways of answering must
        // agree to the bit.
        EXPECT_EQ(bits(position), bits(t.position())) << c.name;
        EXPECT_EQ(bits(rotation), bits(t.rotation())) << c.name;
    }
}

TEST(Transform, EulerRoundTrips) {
    for (Vec3 e : {Vec3(0, 0, 0), Vec3(30, 45, 60), Vec3(10, 270, 5), Vec3(350, 10, 20)}) {
        Quat q = Euler(e);
        Quat back = Euler(ToEuler(q));
        // q and -q describe the same rotation, so the absolute dot product is compared with 1. The
        // angles themselves may come back in another equivalent form.
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5) << e.x << " " << e.y << " " << e.z;
    }
    // Z, then X, then Y: roll applies first.
    Vec3 v = Euler(Vec3(90, 0, 90)) * Vec3(1, 0, 0);
    // Z by 90 degrees takes (1, 0, 0) to (0, 1, 0), then X by 90 takes that to (0, 0, 1). The Y
    // angle is 0.
    EXPECT_NEAR(glm::distance(v, Vec3(0, 0, 1)), 0, 1e-5);
}

TEST(ScriptedInput, PressHoldReleaseOnFrames) {
    World world;
    // Input state is static, so it is cleared before the test and again at the end, so that
    // neither neighbour sees the other's pointer.
    Input::Reset();
    ScriptedInput script;
    std::string error;
    // A script line starts with the frame it acts on, followed by the command. Lines starting with
    // # are skipped.
    ASSERT_TRUE(script.Parse("# tap and drag\n2 down 100 200\n3 move 110 200\n5 up\n6 end\n", &error)) << error;
    script.Attach(world);
    std::vector<std::string> seen;
    for (int f = 1; f <= 6; ++f) {
        world.Step();
        std::string s;
        if (Input::GetMouseButtonDown()) s += "D";
        if (Input::GetMouseButton()) s += "H";
        if (Input::GetMouseButtonUp()) s += "U";
        seen.push_back(s);
        if (f == 3) {
            // The pointer moved from 100 to 110 in this frame, so 10 pixels make an axis value of
            // 1.
            EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
        }
    }
    // The press frame reports both down and held, and the release frame reports only up. Frame 4
    // has no line of its own, so the button simply stays held.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "DH", "H", "H", "U", ""}));
    EXPECT_EQ(Input::mousePosition(), Vec3(110, 200, 0));
    EXPECT_TRUE(script.Finished());

    ScriptedInput bad;
    // Frame numbers must not go backwards. The second line asks for frame 2 after frame 3, and the
    // message names that line.
    EXPECT_FALSE(bad.Parse("3 down 1 1\n2 up\n", &error));
    EXPECT_NE(error.find("line 2"), std::string::npos);
    EXPECT_FALSE(bad.Parse("1 jump\n", &error));
    Input::Reset();
}

class FocusProbe : public Behaviour {
public:
    std::vector<bool> seen;
    void OnApplicationFocus(bool hasFocus) override { seen.push_back(hasFocus); }
};

TEST(ScriptedInput, FocusLinesReachOnlyLiveBehavioursAndOnlyOnAChange) {
    World world;
    Input::Reset();
    auto& live = world.CreateObject("live").AddComponent<FocusProbe>();
    auto& disabled = world.CreateObject("disabled").AddComponent<FocusProbe>();
    // One probe is disabled itself and the other sits on an inactive object, so both ways of not
    // being live are covered.
    disabled.SetEnabled(false);
    GameObject& hidden = world.CreateObject("hidden");
    auto& inactive = hidden.AddComponent<FocusProbe>();
    hidden.SetActive(false);
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.Parse("2 focus out\n3 focus out\n4 focus in\n", &error)) << error;
    script.Attach(world);
    // Stops after frame 2 to see the focus lost. The next two frames run the repeated "out" and
    // then the "in".
    world.StepFrames(2);
    EXPECT_FALSE(world.applicationFocused());
    world.StepFrames(2);
    EXPECT_TRUE(world.applicationFocused());
    EXPECT_EQ(live.seen, (std::vector<bool>{false, true}));  // the repeated "out" calls nothing
    EXPECT_TRUE(disabled.seen.empty());
    EXPECT_TRUE(inactive.seen.empty());

    ScriptedInput bad;
    EXPECT_FALSE(bad.Parse("1 focus maybe\n", &error));
    EXPECT_NE(error.find("focus in|out"), std::string::npos);
    Input::Reset();
}

}  // namespace
