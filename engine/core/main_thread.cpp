/*
 * Posted functions collect in one mutex-guarded deque, and Drain runs them in posting order
 * outside the lock.
 */
#include "engine/core/main_thread.h"

#include <deque>
#include <exception>
#include <mutex>

#include "engine/core/log.h"

namespace engine {

namespace {
// Built on first call, so posting during static initialization works.
std::mutex& QueueMutex() {
    static std::mutex m;
    return m;
}
std::deque<std::function<void()>>& Queue() {
    static std::deque<std::function<void()>> q;
    return q;
}
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(QueueMutex());
    Queue().push_back(std::move(fn));
}

int MainThread::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(QueueMutex());
        // Taking the whole queue lets actions run unlocked, so one may call Post without deadlock;
        // what it posts waits for a later Drain.
        batch.swap(Queue());
    }
    int n = 0;
    for (auto& fn : batch) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogError("main-thread action threw: ", e.what());
        } catch (...) {
            LogError("main-thread action threw an unknown exception");
        }
        // Throwing actions count too: three queued with one throwing returns 3.
        ++n;
    }
    return n;
}

size_t MainThread::Pending() {
    std::lock_guard<std::mutex> lock(QueueMutex());
    return Queue().size();
}

}  // namespace engine
