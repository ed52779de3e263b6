// VLMSDKCallback: the process-wide slots where the game's callbacks wait for
// the native SDK's answer. The dispatcher and the native interface write
// them on the main thread; the Java listener proxies read, run and clear them
// (on the main thread through Loom, or directly on a Java thread).
//
// Contract:
//  - One lock guards every slot. A callback never runs under it: a one-shot
//    slot is taken (read and emptied in one step) before its callback runs,
//    so a callback that registers the next one in the same slot keeps it.
//  - A kept slot is copied out under the lock and run outside it.
//  - Writing a slot replaces the previous callback without running it.
//  - The two slots of a rewarded advert are written together and taken
//    together: the first outcome (reward or show failure) empties both.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "sdk/enums.h"

using Action = std::function<void()>;
using ActionBool = std::function<void(bool)>;
using UserSourceAction = std::function<void(bool, const std::string&)>;
using UserSourceWithCampaignAction = std::function<void(bool, const std::string&, const std::string&)>;
using FunctionSwitchAction = std::function<void(FunctionType, bool)>;
using CommonCallbackAction = std::function<void(CommonCallbackCode, const std::string&)>;

namespace sdk::detail {
std::mutex& CallbackRegistryMutex();
}

// One callback slot, guarded by the registry's lock.
template <class F>
class CallbackSlot {
public:
    void Set(F f) {
        F old;  // the replaced callback is destroyed outside the lock
        std::lock_guard lock(sdk::detail::CallbackRegistryMutex());
        old = std::exchange(fn_, std::move(f));
    }
    // The callback, the slot emptied (a one-shot runner's read).
    F Take() {
        std::lock_guard lock(sdk::detail::CallbackRegistryMutex());
        F out = std::move(fn_);
        fn_ = nullptr;
        return out;
    }
    // A copy; the slot keeps it (a kept slot's read).
    F Get() const {
        std::lock_guard lock(sdk::detail::CallbackRegistryMutex());
        return fn_;
    }
    bool IsSet() const {
        std::lock_guard lock(sdk::detail::CallbackRegistryMutex());
        return static_cast<bool>(fn_);
    }
    void Clear() { Set(nullptr); }

private:
    friend class VLMSDKCallback;
    F fn_;
};

class VLMSDKCallback {
public:
    static CallbackSlot<Action> initCallback;                                                    // once, main thread
    static CallbackSlot<ActionBool> gameFocusAction;                                             // kept, main thread
    static CallbackSlot<UserSourceAction> userSourceCallbackAction;                              // once, Java thread
    static CallbackSlot<UserSourceWithCampaignAction> userSourceCallbackWithCampaignNameAction;  // once, Java
    static CallbackSlot<FunctionSwitchAction> functionSwitchCallback;                            // kept, Java thread
    static CallbackSlot<CommonCallbackAction> commonCallbackAction;                              // once, Java thread
    static CallbackSlot<Action> rewardClickAction;                                               // kept, main thread
    static CallbackSlot<Action> interstitialCloseAction;                                         // once, main thread
    static CallbackSlot<ActionBool> rewardResultAction;                                          // once (with the next)
    static CallbackSlot<Action> rewardShowFailedAction;  // once (with the previous)

    // Setters of the same kind as their slot.
    static void SetInitCallback(Action a) { initCallback.Set(std::move(a)); }
    static void SetGameFocusCallback(ActionBool a) { gameFocusAction.Set(std::move(a)); }
    static void SetVLMUserSourceCallback(UserSourceAction a) { userSourceCallbackAction.Set(std::move(a)); }
    static void SetVLMUserSourceCallback(UserSourceWithCampaignAction a) {
        userSourceCallbackWithCampaignNameAction.Set(std::move(a));
    }
    static void SetFunctionSwitchCalllback(FunctionSwitchAction a) { functionSwitchCallback.Set(std::move(a)); }
    static void SetVLMCommonCallback(CommonCallbackAction a) { commonCallbackAction.Set(std::move(a)); }
    static void SetRewardClickCallback(Action a) { rewardClickAction.Set(std::move(a)); }

    // Both rewarded-advert slots in one step (a new request replaces both).
    static void SetRewardCallbacks(ActionBool reward, Action showFailed);
    // Both rewarded-advert slots, both emptied in one step.
    static std::pair<ActionBool, Action> TakeRewardCallbacks();

    // Empties every slot (tests, shutdown).
    static void ClearAll();
};
