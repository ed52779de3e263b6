// Remote configuration and analytics of the module, both answered by the host
// through the agent (MMOAgentManager). Readers call GetConfig once per call
// and cache nothing; every logger sends exactly one LogEvent with one
// parameter.
#pragma once

#include <string>

#include "reward/mmo_singleton.h"

namespace reward {

enum class MMOBonusType { LevelProgress = 0, PerfectPass = 1, Bubble = 2 };

// Analytics texts of the module.
struct MMOEventID {
    static constexpr const char* RobuxAction = "mmo_reward_action";
    static constexpr const char* ClaimSkin = "mmo_claim_skin";
    static constexpr const char* InstallRV = "mmo_install_rv";
    static constexpr const char* UserGender = "mmo_user_gender";
    static constexpr const char* InviteNum = "mmo_invite_num";
    static constexpr const char* BonusLevelProgress = "mmo_bonus_level_progress";
    static constexpr const char* BonusPerfectPass = "mmo_bonus_perfect_pass";
    static constexpr const char* BonusBubble = "mmo_bonus_bubble";
    static constexpr const char* BonusOther = "mmo_bonus_other";
    static constexpr const char* ResultPage = "mmo_result_page";
    static constexpr const char* RVBtnShow = "mmo_rv_button_show";
    static constexpr const char* InviteAction = "mmo_invite_action";
    static constexpr const char* UserType = "mmo_user_type";
    static constexpr const char* FirstFillSubmit = "mmo_first_fill_submit";  // LogEvent of the first registration
    static constexpr const char* FirstFillLater = "mmo_first_fill_later";
};

struct MMOEventKey {
    static constexpr const char* K = "mmo";  // key and value of LogEvent
    static constexpr const char* Action = "action";
    static constexpr const char* SkinClaim = "skin_claim";
    static constexpr const char* Gender = "gender";
    static constexpr const char* Bonus = "bonus";
    static constexpr const char* Result = "result";
    static constexpr const char* RVButton = "rv_button";
    static constexpr const char* Invite = "invite";
    static constexpr const char* UserType = "user_type";
    static constexpr const char* TotalInvitees = "invitees_total";  // LogInviteNum keys
    static constexpr const char* ValidInvitees = "invitees_valid";
};

struct MMOEventValue {
    static constexpr const char* ShownSuffix = "_show";
    static constexpr const char* RewardedSuffix = "_rewarded";
    static constexpr const char* Tasks = "tasks";
    static constexpr const char* Skins = "skins";
    static constexpr const char* StartOver = "start_over";
    static constexpr const char* More = "more";
    static constexpr const char* Normal = "normal";
    static constexpr const char* Claim = "claim";
    static constexpr const char* DoubleClaim = "double_claim";
    static constexpr const char* Watched = "watched";
    static constexpr const char* Refused = "refused";
    static constexpr const char* Male = "male";
    static constexpr const char* Female = "female";
    static constexpr const char* Copy = "copy";
    static constexpr const char* Share = "share";
    static constexpr const char* Accepted = "accepted";
    // Action values of the entry buttons, the daily claim and the profile.
    static constexpr const char* EntryMMO = "entry_mmo";
    static constexpr const char* EntrySkin = "entry_skin";
    static constexpr const char* EntryInvite = "entry_invite";
    static constexpr const char* DailyClaim = "daily_claim";
    static constexpr const char* ProfileSubmit = "profile_submit";
    // User types logged after the start flow, the profile and the first registration.
    static constexpr const char* UserProfile = "profile";
    static constexpr const char* UserFirstSubmit = "first_submit";
    static constexpr const char* UserFirstLater = "first_later";
    // The bonus screens' advert positions are in reward/ui/mmo_bonus.h.
};

class MMOInnerSDKManager : public MMONormalSingleton<MMOInnerSDKManager> {
public:
    std::string GetConfigString(const std::string& pKey) const;
    // Decimal 32-bit integer with optional surrounding white space and sign; 0 otherwise.
    int GetConfigInt(const std::string& pKey) const;
    bool GetConfigBool(const std::string& pKey) const;  // GetConfigInt == 1

    void LogRobuxAction(const std::string& pValue) const;
    void LogClaimSkin(const std::string& pValue) const;
    void LogInstallRV(const std::string& pValue) const;
    void LogUserGender(const std::string& pValue) const;
    void LogInviteNum(const std::string& pKey, int pValue) const;
    void LogGeneralBonusRV(MMOBonusType pType, bool pShowOrClick) const;
    void LogResultPage(const std::string& pValue) const;
    void LogEvent(const std::string& pEvent) const;
    void LogRVBtnShow(const std::string& pValue) const;
    void LogInviteAction(const std::string& pValue) const;
    void LogUserType(const std::string& pValue) const;

    // The parsing rule of GetConfigInt, on a text.
    static int ParseConfigInt(const std::string& text);
    // The same rule; false (value untouched) when the text is no integer.
    static bool TryParseConfigInt(const std::string& text, int& value);
};

}  // namespace reward
