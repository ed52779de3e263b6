// Enumeration texts and the value encodings the native side receives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sdk/encoding.h"
#include "sdk/enums.h"
#include "sdk/sdk_native.h"

namespace {

TEST(SdkEnums, ChannelTexts) {
    struct Row {
        std::optional<std::string> text;
        AppChannel channel;
    } rows[] = {
        {"GooglePlay", AppChannel::GooglePlay},
        {VLMSDKNative::kRootChannelMarker, AppChannel::AndroidRoot},
        {"AndroidRoot", AppChannel::AndroidRoot},
        {"GW002", AppChannel::GW002},
        {"googleplay", AppChannel::None},
        {"GOOGLEPLAY", AppChannel::None},
        {"", AppChannel::None},
        {std::nullopt, AppChannel::None},
        {"3", AppChannel::GooglePlay},  // the platform parser takes a member's number too
        {"10000", AppChannel::AndroidRoot},
        {"99", AppChannel::None},  // a number that names no member
        {"-1", AppChannel::None},
        {"99999999999", AppChannel::None},
        {"3x", AppChannel::None},
        {kVLMFallbackText, AppChannel::None},
    };
    for (const auto& r : rows) EXPECT_EQ(VLMSDKNative::ParseChannel(r.text), r.channel) << r.text.value_or("(null)");
}

TEST(SdkEnums, MemberNamesAndValuesAreThePublishedOnes) {
    EXPECT_EQ(ToString(VLMRVPositionName::Get_SkillProgress), "Get_SkillProgress");
    EXPECT_EQ(static_cast<int>(VLMRVPositionName::Get_SkillProgress), 13);
    EXPECT_EQ(ToString(VLMRVPositionName::Rv_GetSkin), "Rv_GetSkin");
    EXPECT_EQ(ToString(VLMIVAdPositionName::Game_Autoiv), "Game_Autoiv");
    EXPECT_EQ(ToString(IVADType::iv8), "iv8");
    EXPECT_EQ(ToString(FunctionType::Function_wangz), "Function_wangz");
    EXPECT_EQ(ToString(VLMParamKey::RemoveAdsShowCount), "RemoveAdsShowCount");
    EXPECT_EQ(ToString(CommonCallbackCode::FirebaseOnlineParamGet_Failed), "FirebaseOnlineParamGet_Failed");
    EXPECT_EQ(static_cast<int>(VLMBannerAlign::BannerCenterBottomAlign), 34);
    // A value that names no member reads as its number.
    EXPECT_EQ(ToString(static_cast<CommonCallbackCode>(12)), "12");
    EXPECT_EQ(EnumMembers<VLMRVPositionName>().size(), 15u);
    EXPECT_EQ(EnumMembers<AppChannel>().size(), 18u);
    EXPECT_EQ(EnumMembers<SegmentType>().size(), 13u);
}

TEST(SdkEnums, EveryMemberReadsBackFromItsName) {
    auto roundTrip = [](auto tag) {
        using E = decltype(tag);
        for (const auto& m : EnumMembers<E>()) {
            auto back = FromString<E>(m.name);
            ASSERT_TRUE(back) << m.name;
            EXPECT_EQ(static_cast<int32_t>(*back), m.value);
            EXPECT_EQ(ToString(*back), m.name);
        }
    };
    roundTrip(VLMRVPositionName{});
    roundTrip(VLMIVAdPositionName{});
    roundTrip(VLMBannerAlign{});
    roundTrip(StageResult{});
    roundTrip(AppChannel{});
    roundTrip(FunctionType{});
    roundTrip(SegmentType{});
    roundTrip(IVADType{});
    roundTrip(TrackingEventType{});
    roundTrip(AdShowFailCodeType{});
    roundTrip(CommonCallbackCode{});
}

TEST(SdkEncoding, ShakeValue) {
    struct Row {
        int type;
        float intensity;
        int64_t value;
    } rows[] = {
        {1, 1.0f, 40}, {0, 1.0f, 10}, {1, 0.5f, 30}, {2, 0.0f, 80}, {0, 0.25f, 2}, {0, -1.0f, -10},
    };
    for (const auto& r : rows) EXPECT_EQ(sdk::ShakeValue(r.type, r.intensity), r.value) << r.type << "," << r.intensity;
}

TEST(SdkEncoding, ShakeValueNeverOverflowsOrReadsNaN) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(sdk::ShakeValue(0, std::nanf("")), 0);
    EXPECT_EQ(sdk::ShakeValue(0, std::numeric_limits<float>::infinity()), kMax);
    EXPECT_EQ(sdk::ShakeValue(0, -std::numeric_limits<float>::infinity()), kMin);
    EXPECT_EQ(sdk::ShakeValue(std::numeric_limits<int>::max(), 1.0f), kMax);
    EXPECT_EQ(sdk::ShakeValue(std::numeric_limits<int>::min(), 0.0f), kMax);
    EXPECT_EQ(sdk::ShakeValue(1, 3e9f), kMax);
}

TEST(SdkEncoding, BannerPositionAndSwitchNames) {
    EXPECT_EQ(sdk::BannerPosition(VLMBannerAlign::BannerCenterTopAlign), 1);
    EXPECT_EQ(sdk::BannerPosition(VLMBannerAlign::BannerCenterBottomAlign), 2);
    EXPECT_EQ(sdk::BannerPosition(static_cast<VLMBannerAlign>(7)), 2);
    EXPECT_EQ(sdk::FunctionSwitchNames({FunctionType::Function_bing, FunctionType::Function_IA}),
              "Function_bing,Function_IA");
    EXPECT_EQ(sdk::FunctionSwitchNames({FunctionType::Function_name}), "Function_name");
    EXPECT_EQ(sdk::FunctionSwitchNames({}), "");
}

TEST(SdkEncoding, NativeAdRectangleFromTheProjectedCorners) {
    VLMRect rect;
    rect.worldCorners = {engine::Vec3{0, 0, 0}, engine::Vec3{1, 0, 0}, engine::Vec3{2, 0, 0}, engine::Vec3{3, 0, 0}};
    VLMCamera cam;
    cam.pixelHeight = 1920;
    cam.WorldToScreenPoint = [](const engine::Vec3& p) {
        if (p.x == 1) return engine::Vec2{100, 1500};  // top-left
        if (p.x == 3) return engine::Vec2{500, 1300};  // bottom-right
        return engine::Vec2{-1, -1};
    };
    const sdk::NativeAdPlacement p = sdk::NativeAdRectangle(rect, cam);
    EXPECT_FLOAT_EQ(p.left, 100);
    EXPECT_FLOAT_EQ(p.top, 420);
    EXPECT_FLOAT_EQ(p.width, 400);
    EXPECT_FLOAT_EQ(p.height, 200);
    EXPECT_FLOAT_EQ(sdk::NativeAdRectangle(rect, VLMCamera{}).width, 0);  // no camera: nothing to place
}

}  // namespace
