// Loom: the SDK bridge's main-thread queue. Any thread queues an action with
// a parameter, at once or after a delay of frame-clock seconds; the
// dispatcher component runs them on the main thread in its frame hook.
//
// Contract:
//  - The dispatcher must exist before the first report: create it on the main
//    thread at start-up, before InitSDK (Loom::Initialize(), or a Loom placed
//    in the first scene, which registers itself in its creation hook).
//    Queueing never creates one (creating scene objects is main-thread work):
//    an item queued while no dispatcher is live is dropped with a warning.
//  - A drain runs the immediate items queued before it, in order, then the
//    delayed items that are due, in order. Actions run outside the locks, so
//    an action may queue more work; that runs in a later frame.
//  - An action that throws is logged; the rest of the frame's actions run.
//  - The frame clock is the World's scaled game time at the start of the
//    frame; it stands still while the time scale is 0. A delay of exactly 0
//    is immediate; a negative delay is already due (runs after the immediate
//    items of the next drain).
//  - Disabling the live dispatcher unregisters it; items already in its
//    queue stay there and are lost with it.
#pragma once

#include <any>
#include <atomic>
#include <functional>
#include <memory>

#include "engine/core/object.h"

using LoomAction = std::function<void(const std::any&)>;

class Loom : public engine::Behaviour {
public:
    // Limit of RunAsync workers; read on every check, may change at run time.
    static std::atomic<int> maxThreads;

    Loom();
    Loom(const Loom& other);
    ~Loom() override;

    // Queues `taction(tparam)` for the next drain; false (with a warning)
    // when no dispatcher is live and the item was dropped. Any thread.
    static bool QueueOnMainThread(LoomAction taction, std::any tparam);
    // Queues it to run `time` seconds of frame clock from now (0: immediate).
    static bool QueueOnMainThread(LoomAction taction, std::any tparam, float time);
    // Shorthand for an action without a parameter.
    static bool QueueOnMainThread(std::function<void()> action);

    // The live dispatcher; creates one first when there is none (main thread).
    static Loom* Current();
    // Creates the dispatcher on an object that survives scene loads, unless
    // one is live or no World exists. Main thread only.
    static void Initialize();
    // A dispatcher has been created or has registered itself in this process.
    static bool Initialized();
    static bool HasCurrent();

    // Runs `a` on a worker thread, at most maxThreads at once (the caller
    // blocks, checking every 100 ms, while the limit is reached). A failure
    // of `a` is swallowed. Always returns nullptr (no thread handle).
    static void* RunAsync(std::function<void()> a);
    static int RunningWorkers();

    void VelmoGamesInit() {}

    // Items waiting in this dispatcher (immediate and delayed).
    size_t PendingCount() const;
    // The per-frame drain (the frame hook calls it).
    void Drain();

    struct Queue;  // the two locked lists (loom.cpp)

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    std::shared_ptr<Queue> queue_;
};
