// The World: the live scene, its clock and its frame loop.
//
// Frame order of World::Step():
//   1. input edges (pressed/released this frame), then the main-thread
//      dispatcher (work handed over by other threads, see main_thread.h),
//      then the post-input systems (UI pointer events);
//   2. fixed steps (0..n), each calling FixedUpdate then the physics-step
//      listeners;
//   3. creation hooks of new objects, then start hooks of new active
//      components, repeated until none is pending;
//   4. frame hooks (Update);
//   5. due delayed actions (schedule.h);
//   6. tweens, in creation order;
//   7. animators and their events;
//   8. late hooks (LateUpdate), then GUI hooks (OnGUI);
//   9. deferred destruction;
//  10. a pending scene load.
// On a scene load every creation hook (Awake) runs before any start hook.
//
// Modules above the core (tweens, animators, physics, input, UI) plug into
// the loop through World::AddSystem with a stage.
//
// There is one current World per process (World::Current()); constructing a
// World makes it current, destroying it clears it. Tests make their own.
//
// Failure, for the whole engine: a call that can fail returns a bool, a null
// pointer or an empty optional and logs why (engine/core/log.h); nothing
// throws out of a hook, a delayed action or a tween callback. A call the
// caller could not have made correctly (World::Current() with no World) is a
// programming error: it aborts with a message.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/time/clock.h"

namespace engine {

class Schedule;

// A module's per-frame work at one stage of the frame.
enum class Stage {
    Input,      // 1: input sources feed their events (before the frame's input is applied)
    PostInput,  // 1: after the frame's input and the main-thread queue (UI pointer dispatch)
    Physics,    // 2: after FixedUpdate in each fixed step (argument: fixed dt)
    Delayed,    // 5
    Tweens,     // 6
    Animators,  // 7
    Late,       // 8: after LateUpdate, before OnGUI
    Render,     // after 10: drawing the frame
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();  // aborts with a message when there is none
    static World* CurrentOrNull();

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Random& random() { return random_; }
    Schedule& schedule() { return *schedule_; }

    // ---- objects ----
    // A new empty object at the root, active.
    GameObject& CreateObject(const std::string& name = "GameObject");
    // A copy of `original` (a prototype or a live object) and its children,
    // with every Ref inside it pointing into the copy. The copy's Awake and
    // OnEnable run at once when it is active; Start before its first Update.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
    GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // Typed: a component of a template in, the same component of the copy out.
    template <class T>
    T& Instantiate(const T& templateComponent, Transform* parent = nullptr);
    template <class T>
    T& Instantiate(const T& templateComponent, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);

    // Deferred: the object (with its children) or the component goes at the end
    // of this frame, or after `delay` seconds of game time.
    void Destroy(GameObject& object, float delay = 0);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    // Root objects in creation order (live, not yet destroyed).
    std::vector<GameObject*> RootObjects() const;
    std::vector<GameObject*> AllObjects() const;
    GameObject* Find(const std::string& nameOrPath) const;  // active objects only
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // ---- scenes ----
    // A scene is built by a function (usually from a content file). LoadScene
    // is deferred to the end of the frame; LoadSceneNow is for start-up and tests.
    using SceneBuilder = std::function<void(World&)>;
    void RegisterScene(int index, SceneBuilder builder);
    void LoadScene(int index);
    void LoadSceneNow(int index);
    int activeSceneIndex() const { return sceneIndex_; }
    int sceneLoadCount() const { return sceneLoads_; }
    // Objects created inside this call wait for each other: all their Awake
    // hooks run when it returns (the scene-load rule).
    void BuildBatch(const std::function<void()>& build);

    // ---- the frame ----
    void Step();                  // one frame of clock().FrameDelta()
    void StepFrames(int frames);  // convenience for tests
    void StepSeconds(double seconds);

    using SystemFn = std::function<void(float dt)>;
    // A module's work at `stage`, in registration order within a stage.
    // Returns an id for RemoveSystem.
    int AddSystem(Stage stage, SystemFn fn, std::string name = {});
    void RemoveSystem(int id);

    // Application focus, reported by the input source. A change calls
    // Behaviour::OnApplicationFocus on the behaviours that are then awake,
    // enabled and active (the list is walked as it stands at the call:
    // behaviours added by a hook are not called this time); the same value
    // again calls nothing. The application starts focused.
    void SetApplicationFocus(bool focused);
    bool applicationFocused() const { return focused_; }

    // Set when the frame loop should end (escape, a quit button, a script end).
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Called for every component about to be destroyed (UI, physics and
    // renderer indexes drop it). Returns an id for RemoveDestroyListener.
    int AddDestroyListener(std::function<void(Component&)> fn);
    void RemoveDestroyListener(int id);

    // Statistics for tests and benchmarks.
    size_t ObjectCount() const { return objects_.size(); }

private:
    friend class GameObject;
    friend class Behaviour;

    void Adopt(std::shared_ptr<GameObject> obj);
    void OnComponentAdded(GameObject& obj, Component& c);
    void ActivateHooks(GameObject& obj);  // Awake/OnEnable for a newly active object tree
    void DeactivateHooks(GameObject& obj);
    void RunAwake(Behaviour& b);
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void RunPendingStarts();
    void Track(Behaviour* b);
    // A frame hook's list entry: the behaviour (null once removed) and its object's transform, which a pass asks
    // for early without reading the behaviour first.
    struct HookEntry {
        Behaviour* behaviour;
        const Transform* transform;
    };
    struct HookList {
        std::vector<HookEntry> entries;
        bool prefetch = false;  // the pass asks early for what is ahead (see RunHook)
    };
    template <void (Behaviour::*Hook)()>
    void RunHook(HookList& list, unsigned mask);
    void FlushDestroyed();
    void DoSceneLoad(int index);
    void RunSystems(Stage stage, float dt);
    GameObject& CloneTree(const GameObject& original, Transform* parent,
                          std::vector<std::pair<const GameObject*, GameObject*>>& map,
                          std::vector<std::pair<const Component*, Component*>>& cmap);

    Clock clock_;
    Random random_;
    std::unique_ptr<Schedule> schedule_;
    std::vector<std::shared_ptr<GameObject>> objects_;  // every live object, roots and children
    std::vector<Behaviour*> behaviours_;                // every behaviour of a live object; null = removed
    // The behaviours of behaviours_ whose type has each frame hook (Behaviour::hooks
    // as it was when they joined), in the same order: a pass visits no others.
    HookList updateHooks_, fixedUpdateHooks_, lateUpdateHooks_, guiHooks_;
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<std::pair<std::weak_ptr<GameObject>, double>> timedDestroy_;  // object, due time
    std::vector<std::shared_ptr<GameObject>> destroyQueue_;
    std::vector<std::shared_ptr<Component>> componentDestroyQueue_;
    std::map<int, SceneBuilder> scenes_;
    int pendingScene_ = -1;
    int sceneIndex_ = -1;
    int sceneLoads_ = 0;
    int batchDepth_ = 0;
    std::vector<Ref<GameObject>> batch_;
    bool quitRequested_ = false;
    bool focused_ = true;
    struct System {
        int id;
        Stage stage;
        SystemFn fn;
        std::string name;
    };
    std::vector<System> systems_;
    int nextSystemId_ = 1;
    std::vector<std::pair<int, std::function<void(Component&)>>> destroyListeners_;
    int nextListenerId_ = 1;
};

// Shorthands for the current world, as game code reads them.
inline World& CurrentWorld() { return World::Current(); }
void Destroy(GameObject& object, float delay = 0);
void Destroy(Component& component);

// ---- template definitions ----

template <class T>
T& World::Instantiate(const T& templateComponent, Transform* parent) {
    const GameObject& src = templateComponent.gameObject();
    GameObject& copy = Instantiate(src, parent, false);
    // Same index among the object's components of that type.
    auto srcList = src.GetComponents<T>();
    auto dstList = copy.GetComponents<T>();
    for (size_t i = 0; i < srcList.size() && i < dstList.size(); ++i)
        if (srcList[i] == &templateComponent) return *dstList[i];
    return *dstList.at(0);
}

template <class T>
T& World::Instantiate(const T& templateComponent, const Vec3& position, const Quat& rotation, Transform* parent) {
    T& c = Instantiate(templateComponent, parent);
    c.transform().SetPosition(position);
    c.transform().SetRotation(rotation);
    return c;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (auto& o : objects_) {
        if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
        if (auto* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
        if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
        for (auto* c : o->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

}  // namespace engine
