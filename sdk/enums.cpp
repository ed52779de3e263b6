/*
 * Turns enumeration values into text and back through constant tables of value and name pairs.
 * Each table is bound to its enumeration by a specialisation of EnumMembers, and the header's
 * templates pass the resulting view to the two functions at the end, so one search over plain
 * int32_t serves them all. A member's number and spelling stand both here and in the enum
 * declaration, and the two must be changed together.
 */
#include "sdk/enums.h"

#include <charconv>

namespace {
// Lookups compare the text letter by letter, so the mixed prefixes are data: Rv_GetCoin reads as
// 7, while RV_GetCoin matches no entry and gives nullopt.
constexpr EnumMember kRVPosition[] = {
    {0, "RV_GetDoubleCoin"}, {1, "RV_GetTips"},          {2, "RV_Get_Tips"},    {3, "RV_Get_Skip"},
    {4, "RV_Get_Revive"},    {5, "RV_Get_SpecialLevel"}, {6, "Rv_GetUpgrade"},  {7, "Rv_GetCoin"},
    {8, "Rv_GetSkill"},      {9, "Rv_GetSkin"},          {10, "Get_ShopCoins"}, {11, "Get_More"},
    {12, "Get_BuffUpgrade"}, {13, "Get_SkillProgress"},  {14, "Get_Skill"},
};
constexpr EnumMember kIVPosition[] = {{0, "Game_Autoiv"}, {1, "IV_Success"},   {2, "IV_Fail"},
                                      {3, "IV_Retry"},    {4, "IV_NextLevel"}, {5, "IV_Back"}};
constexpr EnumMember kNativePosition[] = {{0, "Native_Stage_Success"}, {1, "Native_Stage_Fail"}};
// The values are neither consecutive nor sorted, so the tables are searched by value and not
// indexed: 10 finds the second entry here.
constexpr EnumMember kBannerAlign[] = {{34, "BannerCenterBottomAlign"}, {10, "BannerCenterTopAlign"}};
constexpr EnumMember kStageResult[] = {{0, "StageSucc"}, {1, "StageFail"}, {2, "StageRetry"}, {3, "StageBack"}};
constexpr EnumMember kAppChannel[] = {
    {0, "None"},   {1, "AppStore_GB"}, {2, "AppStore_CN"}, {3, "GooglePlay"}, {4, "DY012"},  {5, "GW002"},
    {6, "HY003"},  {7, "OP004"},       {8, "VO005"},       {9, "XM006"},      {10, "HW007"}, {11, "TX008"},
    {12, "TP009"}, {13, "MM010"},      {14, "ZX011"},      {15, "KS012"},     {16, "PJ000"}, {10000, "AndroidRoot"},
};
constexpr EnumMember kParamKey[] = {{0, "RemoveAdsShowCount"}, {1, "LevelList"}, {2, "HasBlock"}};
constexpr EnumMember kFunctionType[] = {
    {0, "Function_wangz"}, {1, "Function_bing"},   {2, "Function_IA"},     {3, "Function_IP"},
    {4, "Function_name"},  {5, "Function_other1"}, {6, "Function_other2"}, {7, "Function_other3"},
};
constexpr EnumMember kSegmentType[] = {
    {0, "Purchase"}, {1, "T0"},     {2, "T1"},     {3, "T2"},      {4, "Other1"},  {5, "Other2"},  {6, "Other3"},
    {7, "Other4"},   {8, "Other5"}, {9, "Other6"}, {10, "Other7"}, {11, "Other8"}, {12, "Other9"},
};
constexpr EnumMember kIVADType[] = {{0, "IV1"}, {1, "IV2"}, {2, "IV3"}, {3, "IV4"}, {4, "IV5"},
                                    {5, "IV6"}, {6, "IV7"}, {7, "iv8"}, {8, "MAX"}};
constexpr EnumMember kTrackingEvent[] = {{0, "GuildStart"}, {1, "GuildEnd"}, {2, "FirstOperateGame"}, {3, "Max"}};
constexpr EnumMember kAdShowFail[] = {{57, "AdShowFailReal"}, {58, "AdIsNotReady"}, {59, "AdIsReadyCannotShow"}};
constexpr EnumMember kCommonCode[] = {{990001, "FirebaseOnlineParamGet_Succ"},
                                      {990002, "FirebaseOnlineParamGet_Failed"}};
}  // namespace

// An enumeration declared in the header needs a line below, or its use fails at link time.
#define HC_SDK_DEFINE_ENUM(E, table)               \
    template <>                                    \
    std::span<const EnumMember> EnumMembers<E>() { \
        return table;                              \
    }
HC_SDK_DEFINE_ENUM(VLMRVPositionName, kRVPosition)
HC_SDK_DEFINE_ENUM(VLMIVAdPositionName, kIVPosition)
HC_SDK_DEFINE_ENUM(VLMNativePositionName, kNativePosition)
HC_SDK_DEFINE_ENUM(VLMBannerAlign, kBannerAlign)
HC_SDK_DEFINE_ENUM(StageResult, kStageResult)
HC_SDK_DEFINE_ENUM(AppChannel, kAppChannel)
HC_SDK_DEFINE_ENUM(VLMParamKey, kParamKey)
HC_SDK_DEFINE_ENUM(FunctionType, kFunctionType)
HC_SDK_DEFINE_ENUM(SegmentType, kSegmentType)
HC_SDK_DEFINE_ENUM(IVADType, kIVADType)
HC_SDK_DEFINE_ENUM(TrackingEventType, kTrackingEvent)
HC_SDK_DEFINE_ENUM(AdShowFailCodeType, kAdShowFail)
HC_SDK_DEFINE_ENUM(CommonCallbackCode, kCommonCode)
#undef HC_SDK_DEFINE_ENUM

namespace sdk::detail {

std::string EnumToString(std::span<const EnumMember> members, int32_t value) {
    for (const auto& m : members)
        if (m.value == value) return std::string(m.name);
    // A value outside the table still prints, but the text does not read back: AppChannel 17 gives
    // "17", which EnumFromString refuses.
    return std::to_string(value);
}

std::optional<int32_t> EnumFromString(std::span<const EnumMember> members, std::string_view text) {
    for (const auto& m : members)
        if (m.name == text) return m.value;
    // A decimal number is accepted only when it is a member's value.
    std::string_view digits = text;
    // from_chars takes a minus sign but no plus, so one leading plus is removed first and +3
    // parses as 3; a lone plus leaves nothing to parse.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    int32_t v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // Parsing stops at the first character that is not a digit, so the end check refuses 3x; a
    // number too large for int32_t sets ec.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    for (const auto& m : members)
        if (m.value == v) return v;
    return std::nullopt;
}

}  // namespace sdk::detail
