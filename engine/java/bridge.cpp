#include "engine/java/bridge.h"

#include <mutex>

namespace engine::java {
namespace {
std::mutex gMutex;
std::shared_ptr<Bridge> gBridge;
}  // namespace

// The installed bridge lives until it is replaced; a caller holding the raw
// pointer must not outlive a replacement (installation happens at start-up).
Bridge* CurrentBridge() {
    std::lock_guard lock(gMutex);
    return gBridge.get();
}

void SetCurrentBridge(std::shared_ptr<Bridge> bridge) {
    std::shared_ptr<Bridge> old;
    {
        std::lock_guard lock(gMutex);
        old = std::move(gBridge);
        gBridge = std::move(bridge);
    }
    // `old` is released here, outside the lock (its teardown may log).
}

}  // namespace engine::java
