/*
 * Owns the game objects and drives them frame by frame. New objects pass through Adopt, which
 * tracks their behaviours in one list per frame hook; inside BuildBatch their Awake and OnEnable
 * wait until the whole group exists, and Start waits in a queue for the next Step. Destroy only
 * marks and queues, and FlushDestroyed later runs the closing hooks, unlinks the objects and
 * compacts the lists. That split lets RunHook walk its lists by index while hooks create and
 * destroy things. Step fixes the order of all of this within a frame.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/schedule/schedule.h"

namespace engine {

namespace {
// The world last constructed or stepped; not owned. Null before the first world and after the
// current one is destroyed.
World* gCurrent = nullptr;
}

World::World() : schedule_(std::make_unique<Schedule>()) { gCurrent = this; }

World::~World() {
    // Tear down without hooks: the process (or the test) is ending this world.
    if (gCurrent == this) gCurrent = nullptr;
    ++GameObject::listChanges_;  // a World made later at this address starts with no cached lists
    behaviours_.clear();
    for (auto* list : {&updateHooks_, &fixedUpdateHooks_, &lateUpdateHooks_, &guiHooks_}) list->entries.clear();
    startQueue_.clear();
    schedule_->Clear();
    // An object that outside code still holds through a shared_ptr then reports no world, and the
    // free Destroy functions ignore it.
    for (auto& o : objects_) o->world_ = nullptr;
    objects_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
}

// Aborts rather than returning null; code that can run without a world uses CurrentOrNull.
World& World::Current() {
    if (!gCurrent) {
        std::fprintf(stderr, "engine: no World exists (create one before using scene services)\n");
        std::abort();
    }
    return *gCurrent;
}

World* World::CurrentOrNull() { return gCurrent; }

void Destroy(GameObject& object, float delay) {
    if (object.world()) object.world()->Destroy(object, delay);
}
void Destroy(Component& component) {
    if (component.HasOwner() && component.gameObject().world()) component.gameObject().world()->Destroy(component);
}

// ---------------------------------------------------------------- objects

void World::Adopt(std::shared_ptr<GameObject> obj) {
    // Adopt runs no hooks itself. In a batch it leaves the object for BuildBatch to wake; the
    // caller must have set the parent and active state already, because both are relied on from
    // here on.
    obj->world_ = this;
    ++GameObject::listChanges_;
    if (batchDepth_ > 0) {
        obj->awakePending_ = true;
        batch_.push_back(Ref<GameObject>(obj));
    }
    for (auto& c : obj->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            // A copy of the object's active state, so RunHook can decide from the behaviour alone
            // without reading its object.
            b->ownerActive_ = obj->activeInHierarchy_;
            Track(b);
        }
    objects_.push_back(std::move(obj));
}

GameObject& World::CreateObject(const std::string& name) {
    auto obj = std::make_shared<GameObject>(name);
    GameObject& ref = *obj;
    Adopt(std::move(obj));
    return ref;
}

// Outside a batch, Awake and OnEnable run before this returns. On a pending, destroyed or inactive
// object the behaviour is only tracked.
void World::OnComponentAdded(GameObject& obj, Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    b->ownerActive_ = obj.activeInHierarchy_;
    Track(b);
    if (obj.awakePending_ || obj.destroyed_ || !obj.activeInHierarchy()) return;
    RunAwake(*b);
    // Checked again because Awake may have disabled the behaviour, switched off its object or
    // destroyed either.
    if (b->enabled_ && obj.activeInHierarchy() && !b->destroyed_) EnableBehaviour(*b);
}

// The hooks mask is read once here, so a bit set later adds no list entry, while a bit cleared
// later does stop the calls, since RunHook tests the mask again. The transform is stored beside
// the behaviour so it can be prefetched without reading the behaviour first.
void World::Track(Behaviour* b) {
    behaviours_.push_back(b);
    const HookEntry e{b, b->owner_ ? b->owner_->transform_ : nullptr};
    if (b->hooks & Behaviour::kUpdate) updateHooks_.entries.push_back(e);
    if (b->hooks & Behaviour::kFixedUpdate) fixedUpdateHooks_.entries.push_back(e);
    if (b->hooks & Behaviour::kLateUpdate) lateUpdateHooks_.entries.push_back(e);
    if (b->hooks & Behaviour::kGUI) guiHooks_.entries.push_back(e);
}

void World::RunAwake(Behaviour& b) {
    if (b.awoken_) return;
    // Set before the call, so an Awake that leads back here does not run twice.
    b.awoken_ = true;
    b.Awake();
}

// enabledCalled_ pairs the hooks: OnEnable cannot run twice without an OnDisable between. Start is
// queued the first time, and again only if RunPendingStarts dropped the entry without starting it.
void World::EnableBehaviour(Behaviour& b) {
    if (b.enabledCalled_ || b.destroyed_) return;
    b.enabledCalled_ = true;
    b.OnEnable();
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.push_back(Ref<Behaviour>(&b));
    }
}

// Does nothing unless OnEnable has run, so a behaviour that was never enabled gets no OnDisable.
void World::DisableBehaviour(Behaviour& b) {
    if (!b.enabledCalled_) return;
    b.enabledCalled_ = false;
    b.OnDisable();
}

void World::ActivateHooks(GameObject& obj) {
    // A snapshot: hooks may add components.
    auto comps = obj.components_;
    for (auto& c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->destroyed_) continue;
        if (!obj.activeInHierarchy() || obj.destroyed_) return;  // a hook turned it off again
        RunAwake(*b);
        if (b->enabled_ && obj.activeInHierarchy()) EnableBehaviour(*b);
    }
}

void World::DeactivateHooks(GameObject& obj) {
    auto comps = obj.components_;
    for (auto& c : comps) {
        // Raised for each component, including those that are not behaviours and get no hook.
        ++c->epoch_;
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) DisableBehaviour(*b);
    }
}

// Batches nest, and only the outermost one runs hooks. Instantiate with a pose relies on this: its
// inner Instantiate takes the depth from 2 back to 1 and returns, the pose is set, and the hooks
// run when the depth reaches 0.
void World::BuildBatch(const std::function<void()>& build) {
    ++batchDepth_;
    build();
    if (--batchDepth_ > 0) return;
    // Clear the pending marks first: every object of the batch exists now.
    auto batch = std::move(batch_);
    // Leaves an empty list for any batch that a hook below opens.
    batch_.clear();
    for (auto& r : batch)
        if (GameObject* g = r.get()) g->awakePending_ = false;
    for (auto& r : batch) {
        GameObject* g = r.get();
        // A hook of an earlier object in the batch may have destroyed or deactivated this one.
        if (!g || g->destroyed_ || !g->activeInHierarchy()) continue;
        ActivateHooks(*g);
    }
}

// Copies parent before children and records each original with its copy in map and cmap.
// References inside the copies still point at the originals until Instantiate remaps them. Call it
// within a batch, or the copies are never woken.
GameObject& World::CloneTree(const GameObject& original, Transform* parent,
                             std::vector<std::pair<const GameObject*, GameObject*>>& map,
                             std::vector<std::pair<const Component*, Component*>>& cmap) {
    auto obj = std::make_shared<GameObject>(original.name_);
    GameObject& copy = *obj;
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_->localPosition_ = original.transform_->localPosition_;
    copy.transform_->localRotation_ = original.transform_->localRotation_;
    copy.transform_->localScale_ = original.transform_->localScale_;
    map.emplace_back(&original, &copy);
    cmap.emplace_back(original.transform_, copy.transform_);
    // Starts at 1 because the new object already has its own transform, which was filled in and
    // paired above.
    for (size_t i = 1; i < original.components_.size(); ++i) {
        const Component& src = *original.components_[i];
        if (src.destroyed_) continue;
        const TypeInfo* info = TypeRegistry::Get().Of(src);
        // A skipped component gets no pair in cmap, so references to it keep pointing at the
        // original.
        if (!info) {
            LogError("Instantiate: component of unregistered type ", typeid(src).name(), " on '", original.name_,
                     "' is not copied");
            continue;
        }
        auto c = info->clone(src);
        // The clone is copy-constructed from the source, so its owner must be replaced before
        // anything uses it.
        c->owner_ = &copy;
        c->destroyed_ = false;
        c->epoch_ = 0;
        cmap.emplace_back(&src, c.get());
        copy.components_.push_back(std::move(c));
        ++GameObject::listChanges_;
    }
    // Link the parent before adopting so the active state is right.
    copy.transform_->parent_ = parent;
    if (parent) parent->children_.push_back(copy.transform_);
    copy.activeInHierarchy_ = copy.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
    Adopt(std::move(obj));
    for (Transform* child : original.transform_->children_) CloneTree(child->gameObject(), copy.transform_, map, cmap);
    return copy;
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    std::vector<std::pair<const GameObject*, GameObject*>> map;
    std::vector<std::pair<const Component*, Component*>> cmap;
    GameObject* result = nullptr;
    BuildBatch([&] {
        // A prototype has no world pose of its own: its root's pose is local.
        bool keepWorld = worldPositionStays && !original.IsPrototype();
        // Read before cloning and put back afterwards, so the copy can keep its place in the world
        // under a parent with a different pose.
        Vec3 wp = original.transform().position();
        Quat wr = original.transform().rotation();
        result = &CloneTree(original, parent, map, cmap);
        if (keepWorld && parent) {
            result->transform_->SetPosition(wp);
            result->transform_->SetRotation(wr);
        }
        result->transform_->MarkDirty();
        // Built after the whole tree is cloned, so references resolve in either direction between
        // parents, children and siblings. A target outside the tree has no entry and the field
        // keeps it: a copied turret aims with its own barrel but still refers to the shared scene
        // object.
        RemapTable table;
        for (auto& [a, b] : map) table.objects[a] = b;
        for (auto& [a, b] : cmap) table.components[a] = b;
        for (auto& [src, dst] : cmap) {
            (void)src;
            // Each TypeInfo holds only the fields described for that type, so the bases have to be
            // walked as well.
            for (const TypeInfo* info = TypeRegistry::Get().Of(*dst); info; info = info->base)
                for (auto& [name, field] : info->fields) {
                    (void)name;
                    if (field.remap) field.remap(*dst, table);
                }
        }
    });
    return *result;
}

GameObject& World::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    std::vector<std::pair<const GameObject*, GameObject*>> map;
    std::vector<std::pair<const Component*, Component*>> cmap;
    GameObject* result = nullptr;
    // The pose is set before the copy's hooks run, as callers expect.
    BuildBatch([&] {
        // False skips restoring the original's world pose, which the next two lines would
        // overwrite anyway.
        GameObject& g = Instantiate(original, parent, false);
        g.transform_->SetPosition(position);
        g.transform_->SetRotation(rotation);
        result = &g;
    });
    return *result;
}

// Marks the object and everything below it at once, which stops their frame hooks, but queues only
// the top object. The OnDisable and OnDestroy hooks run in FlushDestroyed. A repeated call does
// nothing.
void World::Destroy(GameObject& object, float delay) {
    if (object.world_ != this || object.destroyed_) return;
    if (delay > 0) {
        // Held weakly, so the timer does not keep the object alive. The due time is on the clock's
        // time(): a delay of 2 asked for at 5 falls due at the first flush at or after 7.
        timedDestroy_.emplace_back(object.weak_from_this(), clock_.time() + delay);
        return;
    }
    std::function<void(GameObject&)> mark = [&](GameObject& g) {
        g.destroyed_ = true;
        for (auto& c : g.components_) c->destroyed_ = true;
        for (Transform* ch : g.transform_->children_) mark(ch->gameObject());
    };
    mark(object);
    destroyQueue_.push_back(object.shared_from_this());
}

void World::Destroy(Component& component) {
    if (!component.owner_ || component.owner_->world_ != this || component.destroyed_) return;
    if (dynamic_cast<Transform*>(&component)) {
        LogError("Destroy: a Transform cannot be destroyed; destroy its object instead");
        return;
    }
    component.destroyed_ = true;
    componentDestroyQueue_.push_back(component.shared_from_this());
}

// Marks the root, because a scene load decides by roots. If that root is later put under an
// unmarked one, it goes with its new parent.
void World::DontDestroyOnLoad(GameObject& object) {
    Transform* root = object.transform().root();
    root->gameObject().dontDestroy_ = true;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform_->parent_) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_) out.push_back(o.get());
    return out;
}

// A plain name matches an active object at any depth, the first in adoption order. With a slash,
// "A/B/C" looks for an active root named A and asks its transform for "B/C"; if that fails, the
// search goes on to the next root named A.
GameObject* World::Find(const std::string& nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    std::string head = nameOrPath.substr(0, slash);
    for (auto& o : objects_) {
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        if (slash == std::string::npos) {
            if (o->name_ == nameOrPath) return o.get();
        } else if (!o->transform_->parent_ && o->name_ == head) {
            if (Transform* t = o->transform_->Find(nameOrPath.substr(slash + 1));
                t && t->gameObject().activeInHierarchy())
                return &t->gameObject();
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy() && o->tag_ == tag) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- destruction

void World::FlushDestroyed() {
    // Timed destruction that is due.
    if (!timedDestroy_.empty()) {
        // Taken out whole and rebuilt: entries whose object is gone are dropped, due ones join
        // destroyQueue_ for this same flush, and the rest go back with their original times. The
        // small tolerance stops rounding from delaying an entry by a frame.
        auto due = std::move(timedDestroy_);
        timedDestroy_.clear();
        for (auto& [w, t] : due) {
            auto g = w.lock();
            if (!g) continue;
            if (t <= clock_.time() + 1e-9)
                Destroy(*g, 0);
            else
                timedDestroy_.emplace_back(w, t);
        }
    }
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;

    // Runs the closing steps for one component: OnDisable if it was enabled, OnDestroy only if
    // Awake ever ran, then the listeners. It runs while the component is still attached, so hooks
    // and listeners can reach its object.
    auto notify = [this](Component& c) {
        ++c.epoch_;
        if (auto* b = dynamic_cast<Behaviour*>(&c)) {
            DisableBehaviour(*b);
            if (b->awoken_) b->OnDestroy();
        }
        // Iterates a copy, so a listener may add or remove listeners, itself included. One removed
        // during this loop can still get this call.
        for (auto& [id, fn] : std::vector(destroyListeners_)) {
            (void)id;
            fn(c);
        }
    };

    // Components first (their objects stay).
    while (!componentDestroyQueue_.empty()) {
        // Moved out so that components destroyed by these hooks collect in a fresh queue for the
        // next pass.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& c : comps) {
            notify(*c);
            if (GameObject* g = c->owner_) {
                auto& list = g->components_;
                // Once off its object's list, the component is not notified a second time if that
                // object is destroyed in the same flush.
                list.erase(std::remove(list.begin(), list.end(), c), list.end());
                ++GameObject::listChanges_;
            }
            // Nulled now: the component may be freed before the lists are compacted below.
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
                for (auto* list : {&updateHooks_, &fixedUpdateHooks_, &lateUpdateHooks_, &guiHooks_})
                    for (HookEntry& e : list->entries)
                        if (e.behaviour == b) e = HookEntry{nullptr, nullptr};
            }
        }
    }

    // Objects: hooks may destroy more, so loop until the queue stays empty.
    std::vector<std::shared_ptr<GameObject>> dead;
    while (!destroyQueue_.empty()) {
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& root : batch) {
            std::function<void(GameObject&)> walk = [&](GameObject& g) {
                // Walks copies because hooks may change either list. An object's own components
                // are notified before those of its children.
                for (auto& c : std::vector(g.components_)) notify(*c);
                for (Transform* ch : std::vector(g.transform_->children_)) walk(ch->gameObject());
            };
            walk(*root);
            // Unlinking also prevents double notification: if a child was destroyed before its
            // parent, the child is handled and detached first, so the walk from the parent no
            // longer meets it.
            if (Transform* p = root->transform_->parent_) {
                auto& sib = p->children_;
                sib.erase(std::remove(sib.begin(), sib.end(), root->transform_), sib.end());
                root->transform_->parent_ = nullptr;
            }
            dead.push_back(root);
        }
    }
    // Nulls come from the component pass above; marked behaviours belong to destroyed objects.
    auto gone = [](Behaviour* b) { return b == nullptr || b->destroyed_; };
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), gone), behaviours_.end());
    for (auto* list : {&updateHooks_, &fixedUpdateHooks_, &lateUpdateHooks_, &guiHooks_})
        list->entries.erase(std::remove_if(list->entries.begin(), list->entries.end(),
                                           [&](const HookEntry& e) { return gone(e.behaviour); }),
                            list->entries.end());
    // Keep every dead object alive until all lists have dropped it, so no
    // destructor runs while another dead object still points at it.
    for (auto& o : objects_)
        if (o->destroyed_) dead.push_back(o);
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
                   objects_.end());
    ++GameObject::listChanges_;
    for (auto& d : dead) d->world_ = nullptr;
    dead.clear();
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(int index, SceneBuilder builder) { scenes_[index] = std::move(builder); }

// Only records the request, which Step carries out after its flush. A second call in the same
// frame replaces the first, and a negative index means no request.
void World::LoadScene(int index) { pendingScene_ = index; }

// Loads at once, which flushes destroyed objects and shrinks the hook lists. Do not call it from a
// frame hook, since RunHook is then still walking a list by its starting size; use LoadScene
// there.
void World::LoadSceneNow(int index) { DoSceneLoad(index); }

void World::DoSceneLoad(int index) {
    auto it = scenes_.find(index);
    // An unknown index leaves the current scene untouched.
    if (it == scenes_.end()) {
        LogError("LoadScene: no scene ", index);
        return;
    }
    // Destroying the roots takes their children along, so only roots need testing.
    for (auto& o : std::vector(objects_))
        if (!o->destroyed_ && !o->transform_->parent_ && !o->dontDestroy_) Destroy(*o);
    // Drops timers of objects that are leaving; those that survive the load keep their countdown.
    timedDestroy_.erase(std::remove_if(timedDestroy_.begin(), timedDestroy_.end(),
                                       [](auto& e) {
                                           auto g = e.first.lock();
                                           return !g || !g->transform().root()->gameObject().survivesSceneLoad();
                                       }),
                        timedDestroy_.end());
    // The old objects' OnDestroy hooks run before the builder makes anything, and they still see
    // the old sceneIndex_.
    FlushDestroyed();
    sceneIndex_ = index;
    ++sceneLoads_;
    SceneBuilder builder = it->second;  // a copy: the builder may register scenes
    BuildBatch([&] { builder(*this); });
}

// ---------------------------------------------------------------- frame

int World::AddSystem(Stage stage, SystemFn fn, std::string name) {
    int id = nextSystemId_++;
    systems_.push_back({id, stage, std::move(fn), std::move(name)});
    return id;
}

// Clears the function but keeps the entry, so indices stay valid when a system is removed while
// RunSystems is looping.
void World::RemoveSystem(int id) {
    for (auto& s : systems_)
        if (s.id == id) s.fn = nullptr;
}

int World::AddDestroyListener(std::function<void(Component&)> fn) {
    int id = nextListenerId_++;
    destroyListeners_.emplace_back(id, std::move(fn));
    return id;
}

void World::RemoveDestroyListener(int id) {
    destroyListeners_.erase(
        std::remove_if(destroyListeners_.begin(), destroyListeners_.end(), [id](auto& p) { return p.first == id; }),
        destroyListeners_.end());
}

void World::RunSystems(Stage stage, float dt) {
    // By index: a system may register another.
    for (size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].stage != stage || !systems_[i].fn) continue;
        // Called through a copy, because the system may remove itself or register another, which
        // can move systems_ in memory. A system added for the same stage runs in this same pass.
        SystemFn fn = systems_[i].fn;
        fn(dt);
    }
}

// Each pass starts what the one before it queued, so objects created in a Start normally start in
// the same frame. The limit ends endless chains: if each Start creates the next behaviour, 64
// start now and the rest wait for the next frame.
void World::RunPendingStarts() {
    for (int pass = 0; pass < 64 && !startQueue_.empty(); ++pass) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& r : queue) {
            Behaviour* b = r.get();
            if (!b) continue;
            // Cleared before the checks, so a behaviour that is inactive now can be queued again
            // by its next OnEnable.
            b->startQueued_ = false;
            if (b->started_ || b->destroyed_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            b->Start();
        }
    }
}

template <void (Behaviour::*Hook)()>
void World::RunHook(HookList& list, unsigned mask) {
    // By index up to the size at the start: behaviours added by a hook wait
    // for their start, and the list only shrinks in FlushDestroyed (null there
    // until it is compacted).
    //
    // Where the hooks are heavy (they averaged kHeavyHookSeconds or more last frame), each step asks early for
    // what a behaviour a few steps on reads first (see prefetch.h): the behaviour and its object's transform,
    // both known from the list alone. Light hooks read little of either, and the extra traffic would cost more
    // than it hides. The choice changes nothing but timing.
    using SteadyClock = std::chrono::steady_clock;
    constexpr double kHeavyHookSeconds = 40e-9;
    constexpr size_t kAhead = 8;
    const size_t n = list.entries.size();
    // An empty list leaves the prefetch choice as it was.
    if (n == 0) return;
    const auto start = SteadyClock::now();
    for (size_t i = 0; i < n; ++i) {
        // The last kAhead entries have nothing further on to ask for: with n = 10, only steps 0
        // and 1 prefetch.
        if (list.prefetch && i + kAhead < n) {
            const HookEntry& a = list.entries[i + kAhead];
            PrefetchBytes(a.behaviour, 2 * kCacheLine);
            PrefetchBytes(a.transform, 2 * kCacheLine);
        }
        // Read by index each time, because a hook that adds a behaviour may reallocate the
        // entries.
        Behaviour* b = list.entries[i].behaviour;
        if (b && (b->hooks & mask) && b->started_ && !b->destroyed_ && b->enabled_ && b->ownerActive_) (b->*Hook)();
    }
    const std::chrono::duration<double> took = SteadyClock::now() - start;
    // Averaged over all n entries, including those skipped: 1000 entries switch prefetching on at
    // 40 microseconds for the whole pass.
    list.prefetch = took.count() >= kHeavyHookSeconds * static_cast<double>(n);
}

void World::Step() {
    // Makes Current() return this world for the hooks and systems that run below, even when
    // another world was made later.
    gCurrent = this;
    int fixedSteps = clock_.BeginFrame(clock_.FrameDelta());

    // 1. input edges; work handed over by other threads.
    RunSystems(Stage::Input, clock_.unscaledDeltaTime());
    Input::BeginFrame();
    MainThread::Drain();
    RunSystems(Stage::PostInput, clock_.unscaledDeltaTime());

    // 2. fixed steps.
    for (int s = 0; s < fixedSteps; ++s) {
        // Start hooks run after this loop, so a behaviour created this frame can get Update now
        // but FixedUpdate no earlier than the next frame.
        clock_.SetInFixedStep(true);
        RunHook<&Behaviour::FixedUpdate>(fixedUpdateHooks_, Behaviour::kFixedUpdate);
        RunSystems(Stage::Physics, clock_.fixedDeltaTime());
        clock_.SetInFixedStep(false);
    }

    // 3. creation and start hooks.
    RunPendingStarts();

    // 4. frame hooks.
    RunHook<&Behaviour::Update>(updateHooks_, Behaviour::kUpdate);

    // 5. delayed actions.
    schedule_->RunDue(clock_.time(), clock_.unscaledTime());
    RunSystems(Stage::Delayed, clock_.deltaTime());

    // 6. tweens; 7. animators.
    RunSystems(Stage::Tweens, clock_.deltaTime());
    RunSystems(Stage::Animators, clock_.deltaTime());

    // 8. late hooks and GUI.
    RunHook<&Behaviour::LateUpdate>(lateUpdateHooks_, Behaviour::kLateUpdate);
    // Runs between the two hook passes, so these systems see what LateUpdate did and OnGUI sees
    // what they did.
    RunSystems(Stage::Late, clock_.deltaTime());
    RunHook<&Behaviour::OnGUI>(guiHooks_, Behaviour::kGUI);

    // 9. deferred destruction.
    FlushDestroyed();

    // 10. a pending scene load.
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Reset before loading, so a LoadScene made by the builder or its hooks is kept for the
        // next frame.
        pendingScene_ = -1;
        DoSceneLoad(index);
    }

    // Last, so rendering sees neither flushed objects nor an unloaded scene. After a load, the new
    // behaviours have had Awake and OnEnable but not yet Start.
    RunSystems(Stage::Render, clock_.unscaledDeltaTime());
}

// The quit flag is tested before each step, so a quit requested during a frame still lets that
// frame finish.
void World::StepFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void World::StepSeconds(double seconds) {
    // Rounds to the nearest whole frame: 1 second at a frame delta of 0.3 gives 3.33 + 0.5, so 3
    // frames. Less than half a frame gives none.
    int frames = static_cast<int>(seconds / clock_.FrameDelta() + 0.5);
    StepFrames(frames);
}

// Notifies only on a change. The count is taken first, so behaviours added by a hook are not told.
// The current world is switched for the calls and then restored, as this may be called on a world
// that is not current.
void World::SetApplicationFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    World* previous = gCurrent;
    gCurrent = this;
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->awoken_ && !b->destroyed_ && b->enabled_ && b->ownerActive_) b->OnApplicationFocus(focused);
    }
    gCurrent = previous;
}

}  // namespace engine
