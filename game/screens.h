// Screens: the panel base UI and the simple screens (toast, in-game screen,
// main page, settings, store), plus two small screen helpers.
//
// A screen is hidden (object inactive) or shown. ShowUI activates it and runs
// the panel entrance of engine/ui/panel_transition.h on allUI and bg (alpha
// 0 -> 1 over 0.2 s while the content grows to 1.1 over 0.2 s, then settles
// to 1 over 0.1 s); CloseMe plays the click and runs the panel exit (fade out
// and shrink over 0.2 s), then hides; HideUI hides at once. A new entrance or
// exit stops the one still running, so a panel reopened while closing stays
// open.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/ui.h"
#include "game/joysticks_panel.h"

namespace game {

class UI : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> allUI;  // the content, scaled by the animations
    engine::Ref<engine::CanvasGroup> bg;   // faded by the animations

    UI() { hooks = 0; }
    UI(const UI&) = default;

    // Every form activates the screen and runs the entrance; the base ignores the arguments. What they carry
    // is the derived screen's: the toast's text (ToastUI), the result (GameOverUI: true for a victory), a
    // question's two answers (no screen asks one yet). ShowUI() serves every other screen.
    virtual void ShowUI(const std::string& msg);
    virtual void ShowUI(bool isWin);
    virtual void ShowUI(std::function<void()> YesCall, std::function<void()> NoCall);
    // Click, the exit, then HideUI (a later ShowUI during the exit keeps the screen open). Bound to close buttons.
    virtual void CloseMe();
    virtual void HideUI();  // at once, no animation
    virtual void ShowUI();

    static void Describe(engine::TypeBuilder<UI>& t);

protected:
    void UIAni();  // activates the object, then the entrance from hidden
};

// A message panel: one object per message, removed 3 s after its ShowUI.
class ToastUI : public UI {
public:
    engine::Ref<engine::Text> msg;
    using UI::ShowUI;
    void ShowUI(const std::string& data) override;
    static void Describe(engine::TypeBuilder<ToastUI>& t) { t.Field("msg", &ToastUI::msg); }
};

// The in-game screen; its joystick panel is `touch`.
class GameUI : public UI {
public:
    engine::Ref<JoysticksPanel> touch;  // the on-screen joystick of the screen (set in the template)

    using UI::ShowUI;
    void ShowUI() override { UI::ShowUI(); }
    static void Describe(engine::TypeBuilder<GameUI>& t) { t.Field("touch", &GameUI::touch); }
};

class MainPageUI : public UI {
public:
    using UI::ShowUI;
    void ShowUI() override { UI::ShowUI(); }
    void StartGameClick();
    void OpenStoreClick();
    void OpenSettingClick();
    static void Describe(engine::TypeBuilder<MainPageUI>& t);
};

// Sound and vibration switches. A switch is saved at once; the sound switch
// also starts or stops the background music.
class SettingUI : public UI {
public:
    engine::Ref<engine::Transform> AudioHead, ShakeHead;  // toggle knobs
    engine::Ref<engine::Image> AudioIma, ShakeIma;
    std::shared_ptr<engine::Sprite> OpenSpr, ColseSpr;

    using UI::ShowUI;
    void ShowUI() override;
    void SetUIState();
    void ChangeAudioClick();
    void ChangeShakeClick();
    void PoPBtn();
    void InFoClick();
    static void Describe(engine::TypeBuilder<SettingUI>& t);

    // Canvas units: the knobs' local x when on and off; they slide there over kKnobSeconds.
    static constexpr float kKnobOnX = 270, kKnobOffX = 140;
    static constexpr float kKnobSeconds = 0.2f;  // seconds
};

class StoreUI : public UI {};

// Press and release animations of a button, through its animator's triggers.
class UI_anim_Bt : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr const char* kPressTrigger = "Pressed";
    static constexpr const char* kReleaseTrigger = "Normal";

    float OverTime = 0.25f;  // seconds; kept for content, not read (the animator's clips set the timing)
    engine::Ref<engine::Animator> buttonAnimator;

    UI_anim_Bt() { hooks = 0; }
    UI_anim_Bt(const UI_anim_Bt&) = default;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    static void Describe(engine::TypeBuilder<UI_anim_Bt>& t) { t.Field("OverTime", &UI_anim_Bt::OverTime); }

protected:
    void Start() override;
};

// Shows the Chinese or the English picture, by GameSet::GetLan, at its native size.
class LangIma : public engine::Behaviour {
public:
    engine::Ref<engine::Image> langImage;
    std::shared_ptr<engine::Sprite> CNIma, ENIma;

    LangIma() { hooks = 0; }
    LangIma(const LangIma&) = default;
    static void Describe(engine::TypeBuilder<LangIma>& t) {
        t.Field("CNIma", &LangIma::CNIma).Field("ENIma", &LangIma::ENIma);
    }

protected:
    void Start() override;
};

}  // namespace game
