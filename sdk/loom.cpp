/*
 * Hands work from any thread to the main thread, and runs background work on detached threads.
 * QueueOnMainThread fetches the registered queue under one process-wide lock, releases it, and
 * appends under the list's own lock; Update then drains both lists. Awake registers a dispatcher,
 * and OnDisable or the destructor withdraws it if it is still the registered one. Ownership of the
 * queue is shared, so an append already under way stays valid when the dispatcher goes, although
 * that item may then never run.
 */
#include "sdk/loom.h"

#include <chrono>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "sdk/debugger.h"

std::atomic<int> Loom::maxThreads{8};

namespace {
std::atomic<int> numThreads{0};
std::atomic<bool> initialized{false};
}  // namespace

struct Loom::Queue {
    struct NoDelayedQueueItem {
        LoomAction action;
        std::any param;
    };
    struct DelayedQueueItem {
        double time;
        LoomAction action;
        std::any param;
    };

    std::mutex actionsMutex;
    std::vector<NoDelayedQueueItem> actions;
    std::atomic<size_t> actionsCount{0};  // lets an empty frame skip the lock
    std::mutex delayedMutex;
    std::vector<DelayedQueueItem> delayed;
    std::atomic<size_t> delayedCount{0};
    // Main thread only; reused from frame to frame.
    std::vector<NoDelayedQueueItem> currentActions;
    std::vector<DelayedQueueItem> currentDelayed;

    std::thread::id mainThread;
    std::atomic<double> frameClock{0};  // the frame clock as of the last drain, for other threads

    // Only the main thread asks the World; other threads get the time copied at the last drain, so
    // their delays count from that frame, not from the moment of the call.
    double Now() const {
        if (std::this_thread::get_id() == mainThread) {
            if (engine::World* w = engine::World::CurrentOrNull()) return w->clock().time();
        }
        return frameClock.load();
    }
};

namespace {
std::mutex& CurrentMutex() {
    static std::mutex m;
    return m;
}
// The live dispatcher and its queue; the queue is shared so that a producer
// can finish appending while the main thread drops the dispatcher.
Loom* current = nullptr;
std::shared_ptr<Loom::Queue>& CurrentQueue() {
    static std::shared_ptr<Loom::Queue> q;
    return q;
}

void RunGuarded(const LoomAction& action, const std::any& param) {
    try {
        if (action) action(param);
    } catch (const std::exception& e) {
        VLMDebugger::LogError(std::string("main-thread action failed: ") + e.what());
    } catch (...) {
        VLMDebugger::LogError("main-thread action failed");
    }
}
}  // namespace

Loom::Loom() : queue_(std::make_shared<Queue>()) { hooks = kUpdate; }

Loom::Loom(const Loom& other) : engine::Behaviour(other), queue_(std::make_shared<Queue>()) { hooks = kUpdate; }

Loom::~Loom() {
    std::lock_guard lock(CurrentMutex());
    // Another Loom may have registered since, as the latest Awake wins, and destroying this one
    // must not unregister it.
    if (current == this) {
        current = nullptr;
        CurrentQueue().reset();
    }
}

void Loom::Awake() {
    // mainThread is a plain field, so it is written before the queue is published under the lock;
    // producers reach it only through that lock.
    queue_->mainThread = std::this_thread::get_id();
    if (engine::World* w = engine::World::CurrentOrNull()) queue_->frameClock = w->clock().time();
    std::lock_guard lock(CurrentMutex());
    current = this;
    CurrentQueue() = queue_;
    initialized = true;
}

void Loom::OnDisable() {
    std::lock_guard lock(CurrentMutex());
    if (current == this) {
        current = nullptr;
        CurrentQueue().reset();
    }
}

void Loom::Update() { Drain(); }

bool Loom::QueueOnMainThread(LoomAction taction, std::any tparam) {
    return QueueOnMainThread(std::move(taction), std::move(tparam), 0.0f);
}

bool Loom::QueueOnMainThread(std::function<void()> action) {
    return QueueOnMainThread([a = std::move(action)](const std::any&) { a(); }, std::any(), 0.0f);
}

bool Loom::QueueOnMainThread(LoomAction taction, std::any tparam, float time) {
    std::shared_ptr<Queue> q;
    {
        std::lock_guard lock(CurrentMutex());
        q = CurrentQueue();
    }
    if (!q) {
        VLMDebugger::LogWarning("no main-thread dispatcher: a queued action was dropped");
        return false;
    }
    if (time != 0.0f) {
        // With the clock at 12.0 and a delay of 1.5 the item is due at 13.5 and leaves in the
        // first drain whose clock has reached that.
        const double due = q->Now() + static_cast<double>(time);
        std::lock_guard lock(q->delayedMutex);
        q->delayed.push_back({due, std::move(taction), std::move(tparam)});
        q->delayedCount = q->delayed.size();
    } else {
        std::lock_guard lock(q->actionsMutex);
        q->actions.push_back({std::move(taction), std::move(tparam)});
        q->actionsCount = q->actions.size();
    }
    return true;
}

void Loom::Drain() {
    Queue& q = *queue_;
    double now = q.frameClock.load();
    if (engine::World* w = engine::World::CurrentOrNull()) now = w->clock().time();
    q.frameClock = now;

    if (q.actionsCount.load() > 0) {
        q.currentActions.clear();
        {
            std::lock_guard lock(q.actionsMutex);
            // Swapping keeps the lock short and gives producers the emptied vector with its
            // capacity. An action must not call Drain itself, as the nested call could clear the
            // list being walked.
            q.currentActions.swap(q.actions);
            q.actionsCount = 0;
        }
        for (auto& item : q.currentActions) RunGuarded(item.action, item.param);
        q.currentActions.clear();
    }

    if (q.delayedCount.load() > 0) {
        q.currentDelayed.clear();
        {
            std::lock_guard lock(q.delayedMutex);
            // Due items leave in list order; the rest keep theirs.
            size_t keep = 0;
            // One pass splits the list in place: with now at 7 and times 5, 9, 6, the items 5 and
            // 6 move out, 9 moves to slot 0 and keep ends at 1.
            for (size_t i = 0; i < q.delayed.size(); ++i) {
                if (q.delayed[i].time <= now) {
                    q.currentDelayed.push_back(std::move(q.delayed[i]));
                } else {
                    if (keep != i) q.delayed[keep] = std::move(q.delayed[i]);
                    ++keep;
                }
            }
            q.delayed.resize(keep);
            q.delayedCount = keep;
        }
        for (auto& item : q.currentDelayed) RunGuarded(item.action, item.param);
        q.currentDelayed.clear();
    }
}

size_t Loom::PendingCount() const { return queue_->actionsCount.load() + queue_->delayedCount.load(); }

Loom* Loom::Current() {
    Initialize();
    std::lock_guard lock(CurrentMutex());
    return current;
}

void Loom::Initialize() {
    {
        std::lock_guard lock(CurrentMutex());
        if (current) return;
    }
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    // The lock is released by now because AddComponent runs Awake, which takes the same
    // non-recursive mutex; holding it here would deadlock.
    engine::GameObject& go = world->CreateObject("MainThreadQueue");
    go.AddComponent<Loom>();  // registers itself in its creation hook
    world->DontDestroyOnLoad(go);
}

bool Loom::Initialized() { return initialized.load(); }

bool Loom::HasCurrent() {
    std::lock_guard lock(CurrentMutex());
    return current != nullptr;
}

// A maxThreads of 0 holds the caller here until the limit is raised, and waiting on the main
// thread stalls the frame. The thread is detached, so whatever the action refers to must outlive
// its run.
void* Loom::RunAsync(std::function<void()> a) {
    Initialize();
    while (numThreads.load() >= maxThreads.load()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ++numThreads;
    std::thread([a = std::move(a)] {
        // An exception leaving a thread's function would end the process; catching it also lets
        // the count below be lowered.
        try {
            if (a) a();
        } catch (...) {
        }
        --numThreads;
    }).detach();
    return nullptr;
}

int Loom::RunningWorkers() { return numThreads.load(); }
