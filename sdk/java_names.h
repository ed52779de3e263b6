// Names on the Java side of the publisher's native SDK that the Android
// native interface calls. The listener interface names live with the
// proxies (sdk/proxies.h, kJava*Listener); the Java SDK (and the test double
// under tests/sdk/java_double) must use the same ones.
//
// The Java method of each operation carries the operation's own name, except
// where several operations share one method: the four onEvent forms, the two
// showRewardAd and the two showInterstitialAd forms, the two
// SetUserSourceCallback forms, and dialogTips, which calls toast.
#pragma once

namespace sdk::java_names {

// The SDK's entry class and its static getter of the SDK object.
inline constexpr const char* kEntryClass = "com.handcaster.sdkbridge.NativeSdk";
inline constexpr const char* kGetter = "getInstance";
// The SDK's start, with the init and lifecycle listener.
inline constexpr const char* kInitMethod = "initSDK";
// Sent by SetEngineSDKVersion before the version text.
inline constexpr const char* kEngineLabel = "cpp";
// Joins the FunctionType names of SetFunctionSwitchCalllback.
inline constexpr const char* kSwitchSeparator = ",";

}  // namespace sdk::java_names
