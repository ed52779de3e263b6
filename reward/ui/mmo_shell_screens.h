// The module's shell screens, which carry no reward logic: the top bar, the toast, the request spinner, the
// no-network screen, the loading screen and the help pop-up. Their layouts are the template's
// (mmo/prefabs/MMOModule); the hooks follow mmo_ui_base.h. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "reward/ui/mmo_ui_base.h"
#include "reward/widgets/res_shower.h"

namespace reward {

#define MMO_UI_NAME(T) \
    std::string UIName() const override { return #T; }

// The hub's top bar: the reward balance (DiamondBar, into which reward screens fly earned balance, at screen
// positions), a second bar the module never fills (CoinBar; hidden in the shipped template) and help.
class MMOUITop : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUITop)
    ResBar* DiamondBar() const { return mDimondBar.get(); }
    ResBar* CoinBar() const { return mCoinBar.get(); }
    void OnClickHelp();  // opens MMOUIHelp
    static void Describe(engine::TypeBuilder<MMOUITop>& t);

protected:
    void OnInit() override;  // binds help
    void OnOpen() override;  // the balance from the host, the reward icon, no cameras

private:
    engine::Ref<engine::Button> mBtnHelp;
    engine::Ref<ResBar> mDimondBar;
    engine::Ref<ResBar> mCoinBar;
};

// A toast. Opening it restarts its timeline from the start, in seconds from the opening:
//   0 .. 0.3   fades in while it rises from y -100 to y 100;
//   1.3 .. 1.6 fades out while it sinks back to y -100; then it closes.
// The module opens it first and then sets its text (SetTip).
class MMOUITip : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUITip)
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kHoldUntil = 1.3f;  // seconds from the opening to the fade-out
    static constexpr float kLowY = -100, kHighY = 100;

    void SetTip(const std::string& pTipStr);
    const std::string& Text() const;
    static void Describe(engine::TypeBuilder<MMOUITip>& t);

protected:
    void OnOpen() override;

private:
    engine::Ref<engine::CanvasGroup> mCvsBg;
    engine::Ref<engine::RectTransform> mRctBg;
    engine::Ref<engine::Text> mTxtTip;
};

// The request spinner: while open, mTsfLoading turns about z by mRotateSpeed degrees per second of unscaled
// time (it turns while the game is paused).
// Turns pTransform about z by pDegreesPerSecond x the unscaled frame time (nothing for null).
void MMOSpinUnscaled(engine::Transform* pTransform, float pDegreesPerSecond);

class MMOUIWaiting : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUIWaiting)
    MMOUIWaiting() { hooks = kUpdate; }
    MMOUIWaiting(const MMOUIWaiting& o);
    static void Describe(engine::TypeBuilder<MMOUIWaiting>& t);

protected:
    void Update() override;

private:
    float mRotateSpeed = -240;  // degrees per second, unscaled (negative: clockwise)
    engine::Ref<engine::Transform> mTsfLoading;
};

// Shown while the application has focus and no network; the module opens and closes it.
class MMOUINoConnection : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUINoConnection)
    static void Describe(engine::TypeBuilder<MMOUINoConnection>&) {}
};

// The loading screen. States: opened (the fill runs to a random 0.93..0.97 over kFirstRunSeconds on a first run,
// else kSeconds) -> fill done -> DelInitOver when the network is reachable, otherwise the no-network sign until
// NotifyInitOver -> FinishRest (the fill runs to full over kFinishSeconds from where it stands) -> DelLoadOver,
// then closed. DelInitOver runs at most once per opening, however often NotifyInitOver comes; FinishRest during
// the first fill cancels that fill and its DelInitOver. The fills run on the scaled game clock.
// Its creation hook only caches the sign's text: no top inset, no OnInit.
class MMOUILoading : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUILoading)
    static constexpr float kFirstRunSeconds = 10;  // seconds: the first fill before a first loading finished
    static constexpr float kSeconds = 1;           // seconds: the first fill later
    static constexpr float kFinishSeconds = 0.5f;  // seconds: FinishRest's fill to full
    static constexpr float kFillMin = 0.93f, kFillMax = 0.97f;  // where the first fill stops
    static constexpr const char* kProgressFormat = "Loading... %d%%";
    static constexpr const char* kNoNetworkMessage = "No network connection.\nPlease check your network.";

    std::function<void()> DelInitOver;  // loading may end (the module's; at most once per opening)
    std::function<void()> DelLoadOver;  // the bar is full, just before the screen closes

    void NotifyInitOver();
    void FinishRest();

    bool WaitingForNetwork() const { return mWaitingForNetwork; }
    float Progress() const { return mImgProgress ? mImgProgress->fillAmount() : 0; }
    int InitNotices() const { return mInitNotices; }
    bool FirstSignShown() const;
    const std::string& ProgressText() const;
    static void Describe(engine::TypeBuilder<MMOUILoading>& t);

protected:
    void Awake() override;  // replaces the base's creation hook
    void OnOpen() override;

private:
    void UpdateText();
    void OnInitOver();
    void CallInitOver();
    void OnLoadOver();

    engine::Ref<engine::GameObject> mGobFirstSign;
    engine::Ref<engine::Text> mTxtProgress;
    engine::Ref<engine::Image> mImgProgress;
    engine::Ref<engine::Text> mTxtFirstSign;
    std::string mFirstSignText;  // the sign's own text, put back at every opening
    engine::TweenPtr mFillTween;
    bool mWaitingForNetwork = false;
    bool mInitOverSent = false;
    int mInitNotices = 0;
};

// Help: a pop-up whose contact button opens a mail to the support address (MMOConstConfig::EMail) about this
// application; OK (the template's button, OnClickOK) closes it with the pop-up's exit. It opens over the screen
// that opened it (the top bar, the hub): at every opening it becomes the manager's last child, drawn last.
class MMOUIHelp : public MMOUIPop {
public:
    MMO_UI_NAME(MMOUIHelp)
    // The mail link: "{0}" the support address, "{1}" the product name, each percent-encoded before it is put in
    // (the address keeps its "@"), so neither can add a header or a second recipient to the link.
    static constexpr const char* kMailFormat = "mailto:{0}?subject={1}";
    static constexpr const char* kProductName = "Handcaster";
    static constexpr const char* kCleanedText = " ";  // replaced by the filler text in the product name
    void OnClickContact();
    void OnClickOK() { PopOut(); }
    // The link for the settings' support address and kProductName.
    static std::string ContactLink();
    static std::string ContactLink(const std::string& pEMail, const std::string& pProductName);
    static void Describe(engine::TypeBuilder<MMOUIHelp>& t);

protected:
    void OnInit() override;
    void OnOpen() override;

private:
    engine::Ref<engine::Button> mBtnContact;
};

#undef MMO_UI_NAME

}  // namespace reward
