// ResShower: a currency counter. It shows a value, pops a change label ("+55" in green, "-30" in red), sends
// coins flying from a world position into its icon and counts the shown value up to the new total.
// ResBar: the balance bar of the module's top bar around one ResShower; it picks the icon and how many coins fly.
//
// Timeline of FlyRes(pos, flyCount, coinCount, final), in seconds after the call (scaled game time):
//   0            every coin appears at pos and jumps to a random point near it (0.3 s);
//   0.3 + 0.02 i coin i flies to the icon's centre (0.5 s, linear) and is destroyed there;
//   0 .. 1.4     the change label drops to y -100, holds, and rises back while it fades in and out;
//   1 + 0.02 k   count-up step k (k = 0 .. flyCount-1): the shown value grows by coinCount / flyCount
//                (at least 1); the last step shows `final` whatever the steps added up to.
// A step that falls between two frames runs on the first frame after its time. Several flights may run at once;
// each FlyRes replaces the final value, so every count-up ends on the latest one. Count-up steps are owned by the
// shower: deactivating or destroying it cancels them.
//
// The shower never divides by a zero count: FlyRes with no coins shows `final` after 1 s.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/sprite.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/tween/sequence.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace reward {

// Put before every displayed reward amount (change labels, reward pop-ups).
inline constexpr const char* kMMORewardPrefix = "+";
// Used wherever a text is blanked out.
inline constexpr const char* kMMOFillerText = "";

class ResShower : public engine::Behaviour {
public:
    static constexpr float kCountUpWait = 1.0f;      // seconds from FlyRes to the first count-up step
    static constexpr float kFlyDelta = 0.02f;        // seconds between coins and between count-up steps
    static constexpr float kJumpSeconds = 0.3f;      // a coin's jump away from its start
    static constexpr float kJumpSpread = 250;        // canvas units: the jump lands up to this far in x and y
    static constexpr int kJumpHeightMin = 100;       // canvas units, inclusive
    static constexpr int kJumpHeightMax = 399;       // canvas units, inclusive
    static constexpr float kFlySeconds = 0.5f;       // a coin's flight into the icon
    static constexpr float kChangeDropY = -100;      // anchored y the change label drops to (absolute)
    static constexpr float kChangeMoveSeconds = 0.3f;
    static constexpr float kChangeHoldSeconds = 0.8f;
    static constexpr float kBgPadding = 124;         // canvas units added to the text's width (mFixLength off)
    static constexpr engine::Vec2 kValueHome{32, 0};  // anchored position of the value text

    std::function<void()> DelResRefresh;  // after every change of the shown value

    ResShower() { hooks = 0; }
    ResShower(const ResShower& o);

    // Keeps both cameras (either may be null: world x, y are then screen pixels; the canvas is an overlay) and
    // takes the change label's anchored position as its home.
    void Init(engine::Camera* pMainCam, engine::Camera* pUICam);
    // Shows pCount at once (short form with mUseShort), widens the background unless mFixLength, then
    // DelResRefresh.
    void RefreshRes(int pCount);
    // Starts the flight and the count-up of the timeline above.
    void FlyRes(const engine::Vec3& pWorldPos, int pFlyCount, int pCoinCount, int pFinalCount);
    // The change label: "-n" for a negative n, the reward prefix and n otherwise; mAddColor above 0, else
    // mReduceColor. Restarts its drop and fade.
    void PopResChange(int pChangedNum);
    void AddCoins(int pAddCount);  // mCount += pAddCount, then RefreshRes(mCount)
    // Plain decimal below 10,000; thousands (K), millions (M), billions (B) above, with up to two decimals
    // (cut, not rounded) when the fraction is 0.1 or more.
    static std::string NumForShort(int pNum);
    // A scale punch of 1.2 over 0.3 s.
    void PunchIcon(engine::RectTransform& pRect);
    // The value text shakes (0, 15) over 0.5 s in red, then is white again at its home.
    void ShowNotEnoughCoin();
    // One coin from a world position, its flight starting pDelay seconds after its jump ends.
    void FlyOneCoin(const engine::Vec3& pWorldPos, float pDelay);
    // The count-up of FlyRes (public for the widgets that reuse it).
    void SeperatlyAddCoin(float pFlyDelta, int pFlyCount, int pCoinCount);

    int Count() const { return mCount; }
    int FinalCount() const { return mFinalCount; }
    engine::Text* ValueText() const { return mTxtCurrency.get(); }
    engine::Text* ChangeText() const { return mTxtCurrencyChange.get(); }
    engine::RectTransform* Icon() const { return mRctCurrencyIcon.get(); }

    // What the template sets (tests and code-built counters).
    struct Parts {
        engine::GameObject* coinTemplate = nullptr;
        engine::RectTransform* background = nullptr;
        engine::RectTransform* icon = nullptr;
        engine::Text* value = nullptr;
        engine::Text* change = nullptr;
    };
    void Configure(const Parts& parts, bool fixLength = true, bool useShort = false);

    static void Describe(engine::TypeBuilder<ResShower>& t);

private:
    engine::Ref<engine::GameObject> mTplCurrency;
    engine::Ref<engine::RectTransform> mRctBg;
    engine::Ref<engine::RectTransform> mRctCurrencyIcon;
    engine::Ref<engine::Text> mTxtCurrency;
    engine::Ref<engine::Text> mTxtCurrencyChange;
    engine::Color mAddColor{0, 1, 0, 1};
    engine::Color mReduceColor{1, 0, 0, 1};
    bool mFixLength = true;
    bool mUseShort = false;
    engine::SequencePtr mChangeMoveSeq;
    engine::SequencePtr mChangeFadeSeq;
    engine::Ref<engine::Camera> mMainCam;
    engine::Ref<engine::Camera> mUICam;
    int32_t mCount = 0;
    int32_t mFinalCount = 0;
    engine::Vec2 mChangeHome{0, 0};
};

class ResBar : public engine::Behaviour {
public:
    std::function<void()> DelResRefresh;  // relayed from the shower

    ResBar() { hooks = 0; }
    ResBar(const ResBar& o);

    // Relays the refresh, inits the shower with the cameras, shows pRes and picks the icon (the reward
    // currency's when pShowRobux), at its sprite's size.
    void InitBar(int pRes, bool pShowRobux, engine::Camera* pMainCam, engine::Camera* pUICam);
    void RefreshRes(int pDiamond);  // no animation
    // Flies pAdd clamped to [mFlyMin, mFlyMax] coins carrying pAdd / mFlyDelta, counting up to pFinal.
    // pPos: a world position (UI world space is screen pixels).
    void FlyRes(const engine::Vec3& pPos, int pAdd, int pFinal);
    // A spent balance: the change label, then the new value at once.
    void PopRes(int pDelta, int pFinalDiamond);

    ResShower* Shower() const { return mResShower.get(); }
    engine::Image* IconImage() const { return mImgResIcon.get(); }

    void Configure(ResShower* shower, engine::Image* icon, std::shared_ptr<engine::Sprite> normal,
                   std::shared_ptr<engine::Sprite> robux);

    static void Describe(engine::TypeBuilder<ResBar>& t);

private:
    engine::Ref<ResShower> mResShower;
    engine::Ref<engine::Image> mImgResIcon;
    std::shared_ptr<engine::Sprite> mSprNormal;
    std::shared_ptr<engine::Sprite> mSprRobux;
    int mFlyDelta = 1;  // balance units per flying coin [Limit: >= 1; less counts as 1]
    int mFlyMin = 1;    // fewest coins that fly [Limit: >= 1]
    int mFlyMax = 20;   // most coins that fly [Limit: >= mFlyMin]
};

}  // namespace reward
