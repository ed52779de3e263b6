/*
 * Holds the process-wide native interface and the base versions of the calls that store a
 * callback. Instance returns the kept object or builds one from the factory, falling back to the
 * do-nothing variant; SetInstance replaces it or, given null, makes the next Instance build again.
 * The callbacks go to slots in VLMSDKCallback, not to the instance.
 */
#include "sdk/native_interface.h"

#include <exception>
#include <mutex>

#include "sdk/debugger.h"

namespace {
struct InstanceState {
    std::mutex mutex;
    std::shared_ptr<VLMNativeInterface> instance;
    VLMNativeInterface::Factory factory;
};
InstanceState& State() {
    static InstanceState s;
    return s;
}
}  // namespace

std::shared_ptr<VLMNativeInterface> VLMNativeInterface::Instance() {
    InstanceState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.instance) return s.instance;
    std::string why;
    if (s.factory) {
        // The factory runs with the lock held, so it must not call Instance, SetFactory or
        // SetInstance.
        try {
            std::unique_ptr<VLMNativeInterface> made = s.factory();
            if (made) {
                s.instance = std::move(made);
                return s.instance;
            }
            why = "the native SDK is not available";
        } catch (const std::exception& e) {
            why = e.what();
        } catch (...) {
            why = "unknown failure";
        }
    } else {
        why = "no native SDK on this platform";
    }
    // The process runs without adverts rather than failing to start.
    VLMDebugger::LogError("native interface could not be created (" + why + "); using the do-nothing interface");
    // The fallback is kept like any other instance: a factory set later has no effect until
    // SetInstance drops it.
    s.instance = std::make_shared<VLMNativeInterfaceDefault>();
    return s.instance;
}

void VLMNativeInterface::SetFactory(Factory factory) {
    InstanceState& s = State();
    std::lock_guard lock(s.mutex);
    s.factory = std::move(factory);
}

void VLMNativeInterface::SetInstance(std::shared_ptr<VLMNativeInterface> instance) {
    // Locals are destroyed in reverse order, so declaring this before the lock lets the old
    // instance's destructor run after the unlock.
    std::shared_ptr<VLMNativeInterface> old;  // released outside the lock
    InstanceState& s = State();
    std::lock_guard lock(s.mutex);
    old = std::exchange(s.instance, std::move(instance));
}

void VLMNativeInterface::Init(Action _initCallback) {
    VLMSDKCallback::initCallback.Set(std::move(_initCallback));
    SetEngineSDKVersion(sdkVersion);
}

void VLMNativeInterface::SetRewardClickListener(Action _rewardClickAction) {
    VLMSDKCallback::rewardClickAction.Set(std::move(_rewardClickAction));
}

void VLMNativeInterface::SetGameFocusListener(ActionBool _gameFocusAction) {
    VLMSDKCallback::gameFocusAction.Set(std::move(_gameFocusAction));
}
