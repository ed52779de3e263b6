// Hook order, handles and destruction of the object model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Points at the log of the running fixture, and is null outside a test so that probes destroyed
// then record nothing.
std::vector<std::string>* gLog = nullptr;

// Records every hook as "<name>.<hook>".
class Probe : public Behaviour {
public:
    explicit Probe(std::string name = "?") : id(std::move(name)) {}
    std::string id;
    int updates = 0;
    // Optional behaviour inside hooks, to test changes of the tree while walking it.
    std::function<void(Probe&)> onAwake, onStart, onUpdate;

    void Awake() override {
        Rec("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override {
        Rec("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        // Counted and not logged, so the expected logs hold just the other hooks, and log.back()
        // can be X.Start after a whole frame. The count goes up before onUpdate runs, so the
        // callback sees 1 on its first call.
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
    static void Describe(TypeBuilder<Probe>& t) { t.Field("id", &Probe::id); }

private:
    void Rec(const char* hook) {
        if (gLog) gLog->push_back(id + "." + hook);
    }
};

class HookTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry::Get().Register<Probe>("Probe");
        gLog = &log;
    }
    // Runs before the members are destroyed, so hooks fired while World is torn down find a null
    // gLog. World also goes before log, being declared after it.
    void TearDown() override { gLog = nullptr; }
    // Hands the id to the constructor because Awake can already run inside AddComponent; an id set
    // afterwards would come too late for that entry.
    Probe& Add(GameObject& g, const std::string& id) { return g.AddComponent<Probe>(id); }
    std::vector<std::string> log;
    World world;
};

TEST_F(HookTest, SceneLoadRunsEveryAwakeBeforeAnyStart) {
    world.RegisterScene(0, [](World& w) {
        BuildScene(w, Json::parse(R"({"objects": [
            {"name": "A", "components": [{"type": "Probe", "id": "A"}]},
            {"name": "B", "components": [{"type": "Probe", "id": "B"}],
             "children": [{"name": "C", "components": [{"type": "Probe", "id": "C"}]}]}]})"),
                   nullptr);
    });
    world.LoadSceneNow(0);
    // Parents come before children, and each object gets Awake and OnEnable together before the
    // next one wakes. The ids are already right, so the JSON fields are filled in before Awake
    // runs.
    EXPECT_EQ(log,
              (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"}));
    log.clear();
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A.Start", "B.Start", "C.Start"}));
}

TEST_F(HookTest, InstantiateAwakesAtOnceAndStartsBeforeFirstUpdate) {
    GameObject proto_holder("unused");
    (void)proto_holder;
    GameObject& g = world.CreateObject("X");
    Probe& p = Add(g, "X");
    EXPECT_EQ(log, (std::vector<std::string>{"X.Awake", "X.OnEnable"}));
    EXPECT_EQ(p.updates, 0);
    world.Step();
    EXPECT_EQ(log.back(), "X.Start");
    EXPECT_EQ(p.updates, 1);
}

// A type declares the passes that visit it; a copy made by Instantiate is
// visited by the same passes as its original, no others.
struct UpdateOnly : Behaviour {
    UpdateOnly() { hooks = kUpdate; }
    UpdateOnly(const UpdateOnly&) = default;
    int updates = 0, lateUpdates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }  // outside its declared passes: never called
    static void Describe(TypeBuilder<UpdateOnly>&) {}
};

TEST_F(HookTest, ACopyIsVisitedByTheSamePassesAsItsOriginal) {
    TypeRegistry::Get().Register<UpdateOnly>("UpdateOnly");
    GameObject& g = world.CreateObject("Original");
    UpdateOnly& original = g.AddComponent<UpdateOnly>();
    // Copied before the first frame, so both counters start from 0 and three frames bring both to
    // 3.
    UpdateOnly& copy = world.Instantiate(original);
    world.StepFrames(3);
    for (const UpdateOnly* b : {&original, &copy}) {
        EXPECT_EQ(b->updates, 3);
        EXPECT_EQ(b->lateUpdates, 0);
    }
}

TEST_F(HookTest, ObjectsCreatedInAHookStartInTheNextPass) {
    GameObject& g = world.CreateObject("Spawner");
    Probe& spawner = Add(g, "S");
    Probe* child = nullptr;
    spawner.onStart = [&](Probe&) { child = &Add(world.CreateObject("Late"), "L"); };
    spawner.onUpdate = [&](Probe& self) {
        // Without this check every frame would add another object.
        if (self.updates == 1) Add(world.CreateObject("InUpdate"), "U");
        (void)self;
    };
    world.Step();
    // The child made in Start started in the same frame (next pass), and updated.
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->updates, 1);
    auto it = std::find(log.begin(), log.end(), "U.Start");
    EXPECT_EQ(it, log.end()) << "made in Update: starts next frame";
    world.Step();
    EXPECT_NE(std::find(log.begin(), log.end(), "U.Start"), log.end());
}

// Each case gets a parent P with a child C, makes its change and compares just the hooks that
// change causes.
TEST_F(HookTest, ActivationTable) {
    struct Case {
        const char* name;
        // When false, P is switched off before the probes are added, which holds back their Awake.
        bool startActive;
        std::function<void(GameObject&, GameObject&)> act;
        std::vector<std::string> expect;
    };
    std::vector<Case> cases = {
        {"inactive parent delays awake",
         false,
         [](GameObject& p, GameObject&) { p.SetActive(true); },
         {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}},
        {"deactivate parent disables child",
         true,
         [](GameObject& p, GameObject&) { p.SetActive(false); },
         {"P.OnDisable", "C.OnDisable"}},
        {"inactive child under active parent stays asleep",
         false,
         [](GameObject& p, GameObject& c) {
             // C goes off first; in the other order, activating P would wake C before it could be
             // switched off.
             c.SetActive(false);
             p.SetActive(true);
         },
         {"P.Awake", "P.OnEnable"}},
        {"reparent under inactive object disables",
         true,
         [this](GameObject&, GameObject& c) {
             // C's own active flag stays true here; it is disabled because its new parent is
             // inactive. P is untouched and logs nothing.
             GameObject& off = world.CreateObject("Off");
             off.SetActive(false);
             c.transform().SetParent(&off.transform());
         },
         {"C.OnDisable"}},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        GameObject& p = world.CreateObject("P");
        if (!tc.startActive) p.SetActive(false);
        GameObject& c = world.CreateObject("C");
        c.transform().SetParent(&p.transform());
        Add(p, "P");
        Add(c, "C");
        // Drops the hooks that the setup itself caused.
        log.clear();
        tc.act(p, c);
        EXPECT_EQ(log, tc.expect);
        world.Destroy(p);
        // Destruction waits for the end of a frame, so a step is needed to be rid of P before the
        // next case. The clear below drops the hooks this causes.
        world.Step();
        log.clear();
    }
}

TEST_F(HookTest, HandlesReadAsNoneAfterTheEndOfTheFrame) {
    GameObject& g = world.CreateObject("Doomed");
    GameObject& child = world.CreateObject("Child");
    child.transform().SetParent(&g.transform());
    Probe& p = Add(child, "C");
    // Three kinds of handle into one doomed tree: the object destroyed directly, and a component
    // and the Transform of its child, which are destroyed with it.
    Ref<GameObject> rg(&g);
    Ref<Probe> rp(&p);
    Ref<Transform> rt(&child.transform());
    world.Step();
    world.Destroy(g);
    EXPECT_TRUE(rg) << "still readable until the end of the frame";
    EXPECT_TRUE(g.IsDestroyed());
    EXPECT_TRUE(p.IsDestroyed()) << "children go with their parent";
    world.Step();
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rt);
    EXPECT_EQ(std::count(log.begin(), log.end(), "C.OnDestroy"), 1);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(HookTest, DestroyWithDelayAndComponentDestroy) {
    GameObject& g = world.CreateObject("Timed");
    Add(g, "T");
    Ref<GameObject> rg(&g);
    world.Destroy(g, 0.5f);
    // 0.5 s is 30 frames at 60 per second: after 29 the object is still there, after 31 it is
    // gone. Frame 30 itself is not checked.
    world.StepFrames(29);
    EXPECT_TRUE(rg);
    world.StepFrames(2);
    EXPECT_FALSE(rg);

    GameObject& h = world.CreateObject("Keeps");
    Probe& q = Add(h, "Q");
    Ref<Probe> rq(&q);
    // Destroying a component takes it off its object and leaves the object alive.
    world.Destroy(q);
    world.Step();
    EXPECT_FALSE(rq);
    EXPECT_TRUE(Ref<GameObject>(&h));
    EXPECT_EQ(h.GetComponent<Probe>(), nullptr);
}

TEST_F(HookTest, DestroyInsideUpdateIsSafeForLaterBehaviours) {
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    Probe& pa = Add(a, "A");
    Probe& pb = Add(b, "B");
    // -1 cannot come from Update, which counts from 1, so it means the callback did not run.
    int bUpdates = -1;
    pa.onUpdate = [&](Probe&) {
        // A was created first and is updated first, so B is marked destroyed before its turn. The
        // check on updates matters: by A's second update, b refers to an object that no longer
        // exists.
        if (pa.updates == 1) world.Destroy(b);
    };
    pb.onUpdate = [&](Probe& self) { bUpdates = self.updates; };
    world.Step();
    EXPECT_EQ(bUpdates, -1) << "destroyed earlier this frame: no more hooks";
    world.Step();
    EXPECT_EQ(pa.updates, 2);
}

TEST_F(HookTest, SceneReloadKeepsSurvivingObjects) {
    int builds = 0;
    world.RegisterScene(0, [&](World& w) {
        ++builds;
        GameObject& g = w.CreateObject("SceneThing");
        // S1 after the first load and S2 after the reload, which tells a rebuilt probe from one
        // that was kept.
        g.AddComponent<Probe>().id = "S" + std::to_string(builds);
    });
    world.LoadSceneNow(0);
    GameObject& keeper = world.CreateObject("Keeper");
    GameObject& keptChild = world.CreateObject("KeptChild");
    keptChild.transform().SetParent(&keeper.transform());
    world.DontDestroyOnLoad(keptChild);  // marks its root
    Ref<GameObject> rk(&keeper);
    Ref<Probe> first(world.FindObjectOfType<Probe>());
    world.LoadScene(0);
    EXPECT_TRUE(first) << "deferred to the end of the frame";
    world.Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(rk);
    EXPECT_NE(world.Find("Keeper/KeptChild"), nullptr);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(world.activeSceneIndex(), 0);
    // Keeper and its child have no probe, so the one found is the rebuilt one.
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(world.FindObjectOfType<Probe>()->id, "S2");
}

}  // namespace
