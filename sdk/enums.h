// The enumerations the game, the SDK bridge and the reward module pass to
// each other and to the native SDK. Values bind: some cross to the native side
// as numbers, others as member names, so both the numbers and the spellings
// (misspellings included) are fixed.
//
// ToString(e) gives the member name (the decimal number for a value that
// names no member); FromString<E>(text) reads an exact, case-sensitive member
// name or a decimal number that is the value of a member, nullopt otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

enum class VLMRVPositionName : int32_t {
    RV_GetDoubleCoin = 0,
    RV_GetTips = 1,
    RV_Get_Tips = 2,
    RV_Get_Skip = 3,
    RV_Get_Revive = 4,
    RV_Get_SpecialLevel = 5,
    Rv_GetUpgrade = 6,
    Rv_GetCoin = 7,
    Rv_GetSkill = 8,
    Rv_GetSkin = 9,
    Get_ShopCoins = 10,
    Get_More = 11,
    Get_BuffUpgrade = 12,
    Get_SkillProgress = 13,
    Get_Skill = 14,
};

enum class VLMIVAdPositionName : int32_t {
    Game_Autoiv = 0,
    IV_Success = 1,
    IV_Fail = 2,
    IV_Retry = 3,
    IV_NextLevel = 4,
    IV_Back = 5,
};

enum class VLMNativePositionName : int32_t { Native_Stage_Success = 0, Native_Stage_Fail = 1 };

enum class VLMBannerAlign : int32_t { BannerCenterBottomAlign = 34, BannerCenterTopAlign = 10 };

enum class StageResult : int32_t { StageSucc = 0, StageFail = 1, StageRetry = 2, StageBack = 3 };

enum class AppChannel : int32_t {
    None = 0,
    AppStore_GB = 1,
    AppStore_CN = 2,
    GooglePlay = 3,
    DY012 = 4,
    GW002 = 5,
    HY003 = 6,
    OP004 = 7,
    VO005 = 8,
    XM006 = 9,
    HW007 = 10,
    TX008 = 11,
    TP009 = 12,
    MM010 = 13,
    ZX011 = 14,
    KS012 = 15,
    PJ000 = 16,
    AndroidRoot = 10000,
};

enum class VLMParamKey : int32_t { RemoveAdsShowCount = 0, LevelList = 1, HasBlock = 2 };

enum class FunctionType : int32_t {
    Function_wangz = 0,
    Function_bing = 1,
    Function_IA = 2,
    Function_IP = 3,
    Function_name = 4,
    Function_other1 = 5,
    Function_other2 = 6,
    Function_other3 = 7,
};

enum class SegmentType : int32_t {
    Purchase = 0,
    T0 = 1,
    T1 = 2,
    T2 = 3,
    Other1 = 4,
    Other2 = 5,
    Other3 = 6,
    Other4 = 7,
    Other5 = 8,
    Other6 = 9,
    Other7 = 10,
    Other8 = 11,
    Other9 = 12,
};

enum class IVADType : int32_t { IV1 = 0, IV2 = 1, IV3 = 2, IV4 = 3, IV5 = 4, IV6 = 5, IV7 = 6, iv8 = 7, MAX = 8 };

enum class TrackingEventType : int32_t { GuildStart = 0, GuildEnd = 1, FirstOperateGame = 2, Max = 3 };

enum class AdShowFailCodeType : int32_t { AdShowFailReal = 57, AdIsNotReady = 58, AdIsReadyCannotShow = 59 };

enum class CommonCallbackCode : int32_t {
    FirebaseOnlineParamGet_Succ = 990001,
    FirebaseOnlineParamGet_Failed = 990002
};

// One member of an enumeration: its value and its name.
struct EnumMember {
    int32_t value;
    std::string_view name;
};

// True for the enumerations above (the text helpers apply to them only).
template <class E>
struct IsBridgeEnum : std::false_type {};

// The members of E in declaration order (specialised for every enum above).
template <class E>
std::span<const EnumMember> EnumMembers();

#define HC_SDK_DECLARE_ENUM(E)                  \
    template <>                                 \
    struct IsBridgeEnum<E> : std::true_type {}; \
    template <>                                 \
    std::span<const EnumMember> EnumMembers<E>();
HC_SDK_DECLARE_ENUM(VLMRVPositionName)
HC_SDK_DECLARE_ENUM(VLMIVAdPositionName)
HC_SDK_DECLARE_ENUM(VLMNativePositionName)
HC_SDK_DECLARE_ENUM(VLMBannerAlign)
HC_SDK_DECLARE_ENUM(StageResult)
HC_SDK_DECLARE_ENUM(AppChannel)
HC_SDK_DECLARE_ENUM(VLMParamKey)
HC_SDK_DECLARE_ENUM(FunctionType)
HC_SDK_DECLARE_ENUM(SegmentType)
HC_SDK_DECLARE_ENUM(IVADType)
HC_SDK_DECLARE_ENUM(TrackingEventType)
HC_SDK_DECLARE_ENUM(AdShowFailCodeType)
HC_SDK_DECLARE_ENUM(CommonCallbackCode)
#undef HC_SDK_DECLARE_ENUM

template <class E>
concept BridgeEnum = IsBridgeEnum<E>::value;

namespace sdk::detail {
std::string EnumToString(std::span<const EnumMember> members, int32_t value);
std::optional<int32_t> EnumFromString(std::span<const EnumMember> members, std::string_view text);
}  // namespace sdk::detail

template <BridgeEnum E>
std::string ToString(E e) {
    return sdk::detail::EnumToString(EnumMembers<E>(), static_cast<int32_t>(e));
}

// Exact member name (case-sensitive) or the decimal value of a member.
template <BridgeEnum E>
std::optional<E> FromString(std::string_view text) {
    if (auto v = sdk::detail::EnumFromString(EnumMembers<E>(), text)) return static_cast<E>(*v);
    return std::nullopt;
}

// True when `value` is the value of a member of E.
template <BridgeEnum E>
bool IsDefined(int32_t value) {
    for (const auto& m : EnumMembers<E>())
        if (m.value == value) return true;
    return false;
}
