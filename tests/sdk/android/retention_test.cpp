// Listener lifetimes and a null SDK object, over a private fake bridge (the
// same in both test programs).
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/java/fake_bridge.h"
#include "sdk/native_interface_android.h"
#include "sdk/proxies.h"

namespace androidtest {
namespace {

using engine::java::FakeBridge;

TEST(AndroidListeners, TheLatestListenerOfEachKindStaysAliveAndAReplacedOneIsDropped) {
    FakeBridge bridge;
    VLMNativeInterfaceAndroid android(&bridge);
    android.SetRewardAdCallback(std::make_shared<AndroidRewardADVLMAdCallback>());
    auto first = bridge.LatestListener(kJavaRewardAdListener);
    android.SetUserSourceCallback(std::make_shared<AndroidVLMUserSourceCalllback>());
    // Nobody but the interface holds the proxies, yet the Java side can report.
    EXPECT_TRUE(first->Report("onLoaded", {}));
    EXPECT_TRUE(bridge.LatestListener(kJavaUserSourceListener)->Report("onClosed", {}));

    android.SetRewardAdCallback(std::make_shared<AndroidRewardADVLMAdCallback>());
    EXPECT_FALSE(first->Report("onLoaded", {}));  // replaced: its proxy is gone
    EXPECT_TRUE(bridge.LatestListener(kJavaRewardAdListener)->Report("onLoaded", {}));
    EXPECT_TRUE(bridge.LatestListener(kJavaUserSourceListener)->Report("onClosed", {}));
}

TEST(AndroidListeners, ANullProxyOrAFailedRegistrationKeepsNothing) {
    FakeBridge bridge;
    VLMNativeInterfaceAndroid android(&bridge);
    engine::LogCapture log;
    android.SetSDKCommonCallback(nullptr);
    EXPECT_TRUE(bridge.CallsOf("SetSDKCommonCallback").empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

    bridge.Throw("SetSDKCommonCallback", "java.lang.IllegalStateException", "no");
    android.SetSDKCommonCallback(std::make_shared<AndroidVLMCommonCalllback>());
    EXPECT_FALSE(bridge.LatestListener(kJavaCommonListener)->Report("onCall", {int32_t{1}, std::string("m")}));
}

TEST(AndroidNullSdkObject, EveryCallFailsLoggedWithItsDefault) {
    FakeBridge bridge;
    bridge.SetStaticReturnsNull(sdk::java_names::kEntryClass, sdk::java_names::kGetter);
    VLMNativeInterfaceAndroid android(&bridge);  // a null answer is not a construction failure
    engine::LogCapture log;
    EXPECT_FALSE(android.isRewardAdReady());
    EXPECT_FALSE(android.showRewardAd("Get_More", -1));
    EXPECT_EQ(android.GetConfigInt("RemoveAdsShowCount", 4), 4);
    android.toast("t");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
}

}  // namespace
}  // namespace androidtest
