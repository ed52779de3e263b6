// Hands work from other threads (HTTP workers, Java listener threads) to the
// main thread. Post() is thread-safe; the World drains the queue at stage 1
// of each frame. Work posted when no World exists waits for the next one.
#pragma once

#include <functional>

namespace engine {

struct MainThread {
    static void Post(std::function<void()> fn);
    // Runs everything queued so far (the World calls this); returns how many ran.
    // A throwing action is logged and the rest still run.
    static int Drain();
    static size_t Pending();
};

}  // namespace engine
