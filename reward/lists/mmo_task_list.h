// MMOTaskList: the hub's task page, one MMOTaskCell per live record of a kind above 0 (the daily reward and the
// invitation task have widgets of their own), in the list's order. A tap on a cell's redeem runs the redeem chain
// (Redeem); a tap on its advert button shows a rewarded advert (the values of advert tasks grow through the
// module's advert hook, which refreshes the hub).
//
// Texts: a table's TaskDesc is never a format; only the literal "{0}" in it is replaced (MMOFillToken). The
// reward reads as its digits with kMMORewardSeparator before the last two. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "reward/lists/mmo_list_view.h"
#include "reward/mmo_tables.h"
#include "reward/mmo_user_data.h"

namespace reward {

inline constexpr const char* kMMORewardSeparator = ".";
inline constexpr const char* kMMOPlaceTaskList = "mmo_task_list";
inline constexpr const char* kMMOTipTaskNotFinished = "Finish the task first";
inline constexpr int kMMORankBarSpan = 2000;  // a rank at or below it reads as an empty bar

// pText with every literal pToken replaced by pValue; nothing else in pText is read as a format, and pValue is
// put in as it stands (a "{0}" or "%s" in it stays text).
std::string MMOFillToken(const std::string& pText, const std::string& pValue, const std::string& pToken = "{0}");
// The value-of-target progress text of the task, skin and invitation bars: "3/5".
std::string MMOProgressText(int pValue, int pTarget);
// "5000" -> "50.00"; fewer than three digits get a leading 0 ("7" -> "0.07").
std::string MMORewardText(int pRewardNum);

class MMOTaskCell : public MMOListCell {
public:
    std::function<void(int)> DelRedeem;  // the cell's index, when redeem is tapped
    std::function<void()> DelWatchRV;    // when the advert button is tapped

    engine::Ref<engine::GameObject> mGobRobux5000, mGobRobux24000, mGobRobux48000, mGobRobuxOther;
    engine::Ref<engine::Text> mTxtReward;
    engine::Ref<engine::Text> mTxtTaskDesc;  // a normal task's name
    engine::Ref<engine::Image> mImgTaskIcon;
    engine::Ref<engine::Text> mTxtProgress;
    engine::Ref<engine::Image> mImgProgress;  // filled image [0, 1]
    engine::Ref<engine::Text> mTxtTaskFinal;  // a final step's description
    engine::Ref<engine::GameObject> mGobNormal, mGobFinal;
    engine::Ref<engine::GameObject> mGobRedeemOK;  // the task can be redeemed
    engine::Ref<engine::GameObject> mGobBack;      // a daily task done for today
    engine::Ref<engine::Button> mBtnWatchAd, mBtnRedeem;

    MMOTaskCell() = default;
    MMOTaskCell(const MMOTaskCell& o);

    // Fills the cell from the record and its current row; a ServerRank record then asks the server for its rank.
    void ConfigTask(const MMOTaskRecord& pTaskRecord);
    // Progress text and bar from the record's value, then the buttons.
    void RefreshProgress();
    void OnClickRedeem();
    void OnClickWatchAd();

    // WatchRV, DailyAds and RiseRank tasks advance by adverts.
    bool IsAdTask() const;
    const MMOTaskRecord& Record() const { return mRecord; }
    bool Pulsing() const { return mPulse != nullptr; }

    static void Describe(engine::TypeBuilder<MMOTaskCell>& t);

protected:
    void Awake() override;  // binds the two buttons once

private:
    void StopPulse();
    MMOTaskRecord mRecord;
    MMODataTask mTaskData;
    engine::TweenPtr mPulse;
    bool mBound = false;
};

class MMOTaskList : public MMOListView<MMOTaskCell> {
public:
    static constexpr int kTickerDisplayCap = 50;      // invited users listed at most (a server list is unbounded)
    static constexpr float kTickerLineHeight = 41;    // canvas units per listed user
    static constexpr int kTickerStillLines = 6;       // up to this many users the ticker stands still
    static constexpr float kTickerSecondsPerLine = 1.5f;
    static constexpr float kTickerHoldSeconds = 3;    // at the bottom, before it starts again from the top
    static constexpr const char* kTickerLead = "";
    static constexpr const char* kTickerSeparator = "\n";

    engine::Ref<engine::GameObject> mGobInviteTask, mGobInviteProgress, mGobEmptyTip;
    engine::Ref<engine::Text> mTxtProgress;  // the ticker's lines
    // The hub wires these to its pop-ups and tip; unset ones are logged.
    std::function<void(const std::string&)> DelShowTip;
    std::function<void(const std::string&, MMOTaskType)> DelNewTask;  // text and kind of the next task
    std::function<void()> DelRedeemDone;                              // a Final step was reached
    std::function<void(int, int)> DelPopRes;                          // balance change and new balance

    // The redeem chain for the record shown at pIndex; false, nothing changed, for an unfinished record (tip),
    // for an index out of range, and for a GetDiamond task the host balance does not cover (read afresh).
    bool Redeem(int pIndex);
    void WatchRV();
    // Shows the invitation parts when the remote switch allows invitations, draws the ticker from the cached
    // answer and asks the server for fresh progress when a login answer holds an invite code.
    void Init();
    // The ticker from the cached invitation progress: one line per user (at most kTickerDisplayCap), the empty
    // tip without users, and from kTickerStillLines + 1 users an endless scroll that replaces the previous one.
    void RefreshInviteProgress();
    // Seconds the ticker scrolls for n listed users (0: it stands still).
    static float TickerScrollSeconds(int pUsers);
    float TickerPosition() const { return mTickerPosition; }  // 1 top, 0 bottom
    const std::vector<MMOTaskRecord>& Records() const { return mRecords; }

    static void Describe(engine::TypeBuilder<MMOTaskList>& t);

protected:
    void BeforeLoad() override;
    int Count() const override { return static_cast<int>(mRecords.size()); }
    void ConfigCell(MMOTaskCell& pCell) override;

private:
    void SetTickerPosition(float v);
    std::vector<MMOTaskRecord> mRecords;
    float mTickerPosition = 1;
    engine::TweenPtr mTicker;
};

}  // namespace reward
