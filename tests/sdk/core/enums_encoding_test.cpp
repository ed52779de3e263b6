// Enumeration texts and the value encodings the native side receives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sdk/encoding.h"
#include "sdk/enums.h"
#include "sdk/sdk_native.h"

namespace {

// Pins the enumeration names and numbers, and the numbers and rectangles computed for the native
// side, to values written out by hand. Texts are read into members, members are turned back into
// texts, and published tables are compared in both directions, so a renamed, renumbered or added
// member fails. The encoding tests feed in ordinary and extreme inputs and compare exact results,
// where an empty optional means there is nothing to send. The tests share no state and can run in
// any order.
TEST(SdkEnums, ChannelTexts) {
    struct Row {
        // Optional so that an absent text can be told apart from an empty one; both must give
        // None.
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
    // Names match only in their exact case, and a number must be the whole text: "3" gives
    // GooglePlay, "3x" gives None. A number that names no member, such as 99, or one too large for
    // 32 bits also falls back to None instead of being cast to the enumeration.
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
    // These counts change whenever a member is added, as do the tables used further down.
    EXPECT_EQ(EnumMembers<VLMRVPositionName>().size(), 15u);
    EXPECT_EQ(EnumMembers<AppChannel>().size(), 18u);
    EXPECT_EQ(EnumMembers<SegmentType>().size(), 13u);
}

// The published member names and values, written out here independently of
// the name tables in sdk/enums.cpp: a misspelt or renumbered member fails.
struct Published {
    // Fixed at 32 bits, the width the members are cast to before they are compared.
    int32_t value;
    const char* name;
};
// Compares one enumeration with its hand-written table. The size check catches a member missing
// from the table, and each row is then tried from name to member to number, and from number back
// to name.
template <class E>
void ExpectPublished(const char* enumName, std::initializer_list<Published> published) {
    SCOPED_TRACE(enumName);
    EXPECT_EQ(EnumMembers<E>().size(), published.size());
    for (const Published& p : published) {
        const std::optional<E> byName = FromString<E>(p.name);
        // Fatal because the next line dereferences the optional. It leaves only this helper, so
        // the test goes on with the next enumeration.
        ASSERT_TRUE(byName) << p.name;
        EXPECT_EQ(static_cast<int32_t>(*byName), p.value) << p.name;
        EXPECT_EQ(ToString(static_cast<E>(p.value)), p.name);
    }
}

// The spellings are irregular and must be copied exactly: RV_GetTips and RV_Get_Tips are two
// members with the values 1 and 2, and prefixes differ in case from one member to the next.
TEST(SdkEnums, EveryMemberReadsBackFromItsName) {
    ExpectPublished<VLMRVPositionName>(
        "VLMRVPositionName",
        {{0, "RV_GetDoubleCoin"}, {1, "RV_GetTips"}, {2, "RV_Get_Tips"}, {3, "RV_Get_Skip"}, {4, "RV_Get_Revive"},
         {5, "RV_Get_SpecialLevel"}, {6, "Rv_GetUpgrade"}, {7, "Rv_GetCoin"}, {8, "Rv_GetSkill"}, {9, "Rv_GetSkin"},
         {10, "Get_ShopCoins"}, {11, "Get_More"}, {12, "Get_BuffUpgrade"}, {13, "Get_SkillProgress"},
         {14, "Get_Skill"}});
    ExpectPublished<VLMIVAdPositionName>("VLMIVAdPositionName", {{0, "Game_Autoiv"},
                                                                 {1, "IV_Success"},
                                                                 {2, "IV_Fail"},
                                                                 {3, "IV_Retry"},
                                                                 {4, "IV_NextLevel"},
                                                                 {5, "IV_Back"}});
    ExpectPublished<VLMNativePositionName>("VLMNativePositionName",
                                           {{0, "Native_Stage_Success"}, {1, "Native_Stage_Fail"}});
    // Rows need not be in numeric order, since each is looked up by its name.
    ExpectPublished<VLMBannerAlign>("VLMBannerAlign", {{34, "BannerCenterBottomAlign"}, {10, "BannerCenterTopAlign"}});
    ExpectPublished<StageResult>("StageResult",
                                 {{0, "StageSucc"}, {1, "StageFail"}, {2, "StageRetry"}, {3, "StageBack"}});
    // Values run without a gap from 0 to 16 and then jump to 10000, so a member's position in the
    // list cannot serve as its number in general.
    ExpectPublished<AppChannel>(
        "AppChannel", {{0, "None"},   {1, "AppStore_GB"}, {2, "AppStore_CN"}, {3, "GooglePlay"}, {4, "DY012"},
                       {5, "GW002"},  {6, "HY003"},       {7, "OP004"},       {8, "VO005"},      {9, "XM006"},
                       {10, "HW007"}, {11, "TX008"},      {12, "TP009"},      {13, "MM010"},     {14, "ZX011"},
                       {15, "KS012"}, {16, "PJ000"},      {10000, "AndroidRoot"}});
    ExpectPublished<VLMParamKey>("VLMParamKey", {{0, "RemoveAdsShowCount"}, {1, "LevelList"}, {2, "HasBlock"}});
    ExpectPublished<FunctionType>("FunctionType", {{0, "Function_wangz"},
                                                   {1, "Function_bing"},
                                                   {2, "Function_IA"},
                                                   {3, "Function_IP"},
                                                   {4, "Function_name"},
                                                   {5, "Function_other1"},
                                                   {6, "Function_other2"},
                                                   {7, "Function_other3"}});
    ExpectPublished<SegmentType>("SegmentType", {{0, "Purchase"},
                                                 {1, "T0"},
                                                 {2, "T1"},
                                                 {3, "T2"},
                                                 {4, "Other1"},
                                                 {5, "Other2"},
                                                 {6, "Other3"},
                                                 {7, "Other4"},
                                                 {8, "Other5"},
                                                 {9, "Other6"},
                                                 {10, "Other7"},
                                                 {11, "Other8"},
                                                 {12, "Other9"}});
    // The eighth name is lower case, and the closing MAX is an ordinary member that counts towards
    // the size.
    ExpectPublished<IVADType>("IVADType", {{0, "IV1"},
                                           {1, "IV2"},
                                           {2, "IV3"},
                                           {3, "IV4"},
                                           {4, "IV5"},
                                           {5, "IV6"},
                                           {6, "IV7"},
                                           {7, "iv8"},
                                           {8, "MAX"}});
    // Max is listed like the others, so it too must be readable by name.
    ExpectPublished<TrackingEventType>("TrackingEventType",
                                       {{0, "GuildStart"}, {1, "GuildEnd"}, {2, "FirstOperateGame"}, {3, "Max"}});
    ExpectPublished<AdShowFailCodeType>("AdShowFailCodeType",
                                        {{57, "AdShowFailReal"}, {58, "AdIsNotReady"}, {59, "AdIsReadyCannotShow"}});
    ExpectPublished<CommonCallbackCode>(
        "CommonCallbackCode", {{990001, "FirebaseOnlineParamGet_Succ"}, {990002, "FirebaseOnlineParamGet_Failed"}});
}

// The rows fit 20 times the square of the type plus a share for the intensity. Type 1 at 1.0 gives
// 20 + 20 = 40 and at 0.5 gives 20 + 10 = 30; type 2 at 0 gives 20 * 4 = 80. Type 0 has only the
// share, 10 per unit, so 0.25 makes 2.5, which is expected as 2, and a negative intensity gives a
// negative value.
TEST(SdkEncoding, ShakeValue) {
    struct Row {
        int type;
        float intensity;
        int64_t value;
    } rows[] = {
        {1, 1.0f, 40}, {0, 1.0f, 10}, {1, 0.5f, 30}, {2, 0.0f, 80}, {0, 0.25f, 2}, {0, -1.0f, -10},
    };
    for (const auto& r : rows)
        EXPECT_EQ(sdk::ShakeValue(r.type, r.intensity), std::optional<int64_t>(r.value)) << r.type << "," << r.intensity;
}

// Results are held to the 32-bit range instead of wrapping. Type 20000 gives 20 * 400000000 =
// 8000000000, far above 2147483647, so the upper limit is expected. The smallest type ends at the
// upper limit too, because squaring removes its sign.
TEST(SdkEncoding, ShakeValueSaturatesAndSendsNothingForANonFiniteIntensity) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* name;
        int type;
        float intensity;
        // Empty for NaN and infinity, which have no integer form; converting them would be
        // undefined behaviour. Finite values are clamped, however large.
        std::optional<int64_t> value;
    } cases[] = {
        {.name = "NaN", .type = 0, .intensity = std::nanf(""), .value = std::nullopt},
        {.name = "infinity", .type = 0, .intensity = std::numeric_limits<float>::infinity(), .value = std::nullopt},
        {.name = "huge strength", .type = 0, .intensity = 1e30f, .value = kMax},
        {.name = "huge negative strength", .type = 0, .intensity = -1e30f, .value = kMin},
        {.name = "largest type", .type = std::numeric_limits<int>::max(), .intensity = 1.0f, .value = kMax},
        {.name = "smallest type", .type = std::numeric_limits<int>::min(), .intensity = 0.0f, .value = kMax},
        {.name = "sum past 32 bits", .type = 1, .intensity = 3e9f, .value = kMax},
        {.name = "square past 32 bits", .type = 20000, .intensity = 0.0f, .value = kMax},  // wraps to -589934592
    };
    for (const Case& c : cases) EXPECT_EQ(sdk::ShakeValue(c.type, c.intensity), c.value) << c.name;
}

TEST(SdkEncoding, BannerPositionAndSwitchNames) {
    EXPECT_EQ(sdk::BannerPosition(VLMBannerAlign::BannerCenterTopAlign), 1);
    EXPECT_EQ(sdk::BannerPosition(VLMBannerAlign::BannerCenterBottomAlign), 2);
    // 7 names no alignment, and the bottom position serves as the fallback.
    EXPECT_EQ(sdk::BannerPosition(static_cast<VLMBannerAlign>(7)), 2);
    // Names are joined in the order given, with a comma and no space; an empty list gives an empty
    // text, without a stray comma.
    EXPECT_EQ(sdk::FunctionSwitchNames({FunctionType::Function_bing, FunctionType::Function_IA}),
              "Function_bing,Function_IA");
    EXPECT_EQ(sdk::FunctionSwitchNames({FunctionType::Function_name}), "Function_name");
    EXPECT_EQ(sdk::FunctionSwitchNames({}), "");
}

TEST(SdkEncoding, NativeAdRectangleThroughACameraOrOnTheOverlay) {
    VLMRect projected;
    // The x of each corner is its own index, which lets the fake camera below tell which corner it
    // is asked to project.
    projected.worldCorners = {engine::Vec3{0, 0, 0}, engine::Vec3{1, 0, 0}, engine::Vec3{2, 0, 0},
                              engine::Vec3{3, 0, 0}};
    VLMCamera cam;
    cam.pixelHeight = 1920;
    // Only corners 1 and 3 get useful points. The other two map to (-1, -1), so a placement built
    // from the wrong corners would not match. Screen y grows upwards here, hence the larger y for
    // the top corner.
    cam.WorldToScreenPoint = [](const engine::Vec3& p) {
        if (p.x == 1) return engine::Vec2{100, 1500};  // top-left
        if (p.x == 3) return engine::Vec2{500, 1300};  // bottom-right
        return engine::Vec2{-1, -1};
    };
    // The overlay rectangle: canvas corners (200, 1400)-(1000, 1800) at half a pixel per unit on a 960-pixel screen.
    VLMRect overlay;
    // The corners run from bottom left to top left, top right and bottom right, so indexes 1 and 3
    // are again top left and bottom right.
    overlay.worldCorners = {engine::Vec3{200, 1400, 0}, engine::Vec3{200, 1800, 0}, engine::Vec3{1000, 1800, 0},
                            engine::Vec3{1000, 1400, 0}};
    // Scaling by 0.5 turns the left edge 200 into 100, the top 1800 into 900, and the 800 by 400
    // size into 400 by 200. Measured down from the top of the 960-pixel screen, the y is 960 - 900
    // = 60.
    overlay.pixelsPerUnit = 0.5f;
    overlay.screenPixelHeight = 960;
    VLMRect nan = overlay;
    // A single bad coordinate in a corner that is used is enough to make the whole rectangle
    // unusable.
    nan.worldCorners[1].x = std::nanf("");
    using P = sdk::NativeAdPlacement;
    struct Case {
        const char* name;
        VLMRect rect;
        VLMCamera camera;
        std::optional<P> placement;
    } cases[] = {
        {.name = "through a camera", .rect = projected, .camera = cam, .placement = P{100, 420, 400, 200}},
        {.name = "overlay, no camera", .rect = overlay, .camera = {}, .placement = P{100, 60, 400, 200}},
        {.name = "no camera, no screen", .rect = VLMRect{}, .camera = {}, .placement = std::nullopt},
        {.name = "non-finite corner", .rect = nan, .camera = {}, .placement = std::nullopt},
    };
    // For the camera row the same flip uses the camera's height: 1920 - 1500 = 420 from the top,
    // with width 500 - 100 = 400 and height 1500 - 1300 = 200. A default camera counts as none,
    // and a default rectangle then has no screen to be measured against, so no placement results.
    for (const Case& c : cases) EXPECT_EQ(sdk::NativeAdRectangle(c.rect, c.camera), c.placement) << c.name;
}

}  // namespace
