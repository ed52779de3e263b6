#include "reward/mmo_inner_sdk_manager.h"

#include <charconv>

#include "reward/mmo_agent.h"

namespace reward {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void Send(const std::string& event, const std::string& key, const std::string& value) {
    MMOAgentManager::Instance().LogEvent(event, key, value);
}

}  // namespace

int MMOInnerSDKManager::ParseConfigInt(const std::string& text) {
    int value = 0;
    return TryParseConfigInt(text, value) ? value : 0;
}

bool MMOInnerSDKManager::TryParseConfigInt(const std::string& text, int& out) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    if (b < e && text[b] == '+') {
        ++b;
        if (b < e && text[b] == '-') return false;  // "+-1" is no number
    }
    if (b == e) return false;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, value, 10);
    if (ec != std::errc() || end != text.data() + e) return false;
    out = value;
    return true;
}

std::string MMOInnerSDKManager::GetConfigString(const std::string& pKey) const {
    return MMOAgentManager::Instance().GetConfig(pKey);
}

int MMOInnerSDKManager::GetConfigInt(const std::string& pKey) const { return ParseConfigInt(GetConfigString(pKey)); }

bool MMOInnerSDKManager::GetConfigBool(const std::string& pKey) const { return GetConfigInt(pKey) == 1; }

void MMOInnerSDKManager::LogRobuxAction(const std::string& pValue) const {
    Send(MMOEventID::RobuxAction, MMOEventKey::Action, pValue);
}
void MMOInnerSDKManager::LogClaimSkin(const std::string& pValue) const {
    Send(MMOEventID::ClaimSkin, MMOEventKey::SkinClaim, pValue);
}
void MMOInnerSDKManager::LogInstallRV(const std::string& pValue) const {
    Send(MMOEventID::InstallRV, MMOEventID::InstallRV, pValue);
}
void MMOInnerSDKManager::LogUserGender(const std::string& pValue) const {
    Send(MMOEventID::UserGender, MMOEventKey::Gender, pValue);
}
void MMOInnerSDKManager::LogInviteNum(const std::string& pKey, int pValue) const {
    Send(MMOEventID::InviteNum, pKey, std::to_string(pValue));
}
void MMOInnerSDKManager::LogGeneralBonusRV(MMOBonusType pType, bool pShowOrClick) const {
    const char* event = MMOEventID::BonusOther;
    switch (pType) {
        case MMOBonusType::LevelProgress:
            event = MMOEventID::BonusLevelProgress;
            break;
        case MMOBonusType::PerfectPass:
            event = MMOEventID::BonusPerfectPass;
            break;
        case MMOBonusType::Bubble:
            event = MMOEventID::BonusBubble;
            break;
    }
    Send(event, MMOEventKey::Bonus,
         std::string(event) + (pShowOrClick ? MMOEventValue::ShownSuffix : MMOEventValue::RewardedSuffix));
}
void MMOInnerSDKManager::LogResultPage(const std::string& pValue) const {
    Send(MMOEventID::ResultPage, MMOEventKey::Result, pValue);
}
void MMOInnerSDKManager::LogEvent(const std::string& pEvent) const { Send(pEvent, MMOEventKey::K, MMOEventKey::K); }
void MMOInnerSDKManager::LogRVBtnShow(const std::string& pValue) const {
    Send(MMOEventID::RVBtnShow, MMOEventKey::RVButton, pValue);
}
void MMOInnerSDKManager::LogInviteAction(const std::string& pValue) const {
    Send(MMOEventID::InviteAction, MMOEventKey::Invite, pValue);
}
void MMOInnerSDKManager::LogUserType(const std::string& pValue) const {
    Send(MMOEventID::UserType, MMOEventKey::UserType, pValue);
}

}  // namespace reward
