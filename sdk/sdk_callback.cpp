/*
 * Holds the storage of the callback slots and the operations that treat the two rewarded-advert
 * slots as one. Those lock the shared mutex once and work on fn_ directly, because a Set or Take
 * per slot would let another thread see half a request.
 */
#include "sdk/sdk_callback.h"

namespace sdk::detail {
std::mutex& CallbackRegistryMutex() {
    // Built on first use, so the lock works even during the initialisation of other statics.
    static std::mutex m;
    return m;
}
}  // namespace sdk::detail

CallbackSlot<Action> VLMSDKCallback::initCallback;
CallbackSlot<ActionBool> VLMSDKCallback::gameFocusAction;
CallbackSlot<UserSourceAction> VLMSDKCallback::userSourceCallbackAction;
CallbackSlot<UserSourceWithCampaignAction> VLMSDKCallback::userSourceCallbackWithCampaignNameAction;
CallbackSlot<FunctionSwitchAction> VLMSDKCallback::functionSwitchCallback;
CallbackSlot<CommonCallbackAction> VLMSDKCallback::commonCallbackAction;
CallbackSlot<Action> VLMSDKCallback::rewardClickAction;
CallbackSlot<Action> VLMSDKCallback::interstitialCloseAction;
CallbackSlot<ActionBool> VLMSDKCallback::rewardResultAction;
CallbackSlot<Action> VLMSDKCallback::rewardShowFailedAction;

void VLMSDKCallback::SetRewardCallbacks(ActionBool reward, Action showFailed) {
    ActionBool oldReward;  // replaced callbacks are destroyed outside the lock
    Action oldFailed;
    // Declared after the two locals, so it is destroyed, and the mutex released, before they are.
    std::lock_guard lock(sdk::detail::CallbackRegistryMutex());
    oldReward = std::exchange(rewardResultAction.fn_, std::move(reward));
    oldFailed = std::exchange(rewardShowFailedAction.fn_, std::move(showFailed));
}

std::pair<ActionBool, Action> VLMSDKCallback::TakeRewardCallbacks() {
    std::lock_guard lock(sdk::detail::CallbackRegistryMutex());
    std::pair<ActionBool, Action> out{std::move(rewardResultAction.fn_), std::move(rewardShowFailedAction.fn_)};
    // A moved-from std::function has an unspecified value; only the assignment guarantees an empty
    // slot.
    rewardResultAction.fn_ = nullptr;
    rewardShowFailedAction.fn_ = nullptr;
    return out;
}

void VLMSDKCallback::ClearAll() {
    initCallback.Clear();
    gameFocusAction.Clear();
    userSourceCallbackAction.Clear();
    userSourceCallbackWithCampaignNameAction.Clear();
    functionSwitchCallback.Clear();
    commonCallbackAction.Clear();
    rewardClickAction.Clear();
    interstitialCloseAction.Clear();
    SetRewardCallbacks(nullptr, nullptr);
}
