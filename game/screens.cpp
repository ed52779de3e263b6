/*
 * Shows, animates and hides the panels and answers their buttons. The base ShowUI forms all end in
 * UIAni; the toast and the settings screen fill in their own content after it. The main page's
 * buttons go through the live scene controller and do nothing beyond the click when there is none.
 * The settings switches flip the saved record, save it and redraw from it, so the picture follows
 * the stored value.
 */
#include "game/screens.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/panel_transition.h"
#include "game/audio_manager.h"
#include "game/extend_fun.h"
#include "game/game_manager.h"
#include "game/game_set.h"
#include "game/matter.h"
#include "game/scene_refs.h"
#include "sdk/sdk_manager.h"

namespace game {

void UI::Describe(engine::TypeBuilder<UI>& t) {
    t.Field("allUI", &UI::allUI).Field("bg", &UI::bg);
    t.Method("CloseMe", &UI::CloseMe).Method("HideUI", &UI::HideUI);
    // ShowUI is overloaded, so the cast is needed to pick the form without arguments.
    t.Method("ShowUI", static_cast<void (UI::*)()>(&UI::ShowUI));
}

void UI::ShowUI(const std::string&) { UIAni(); }
void UI::ShowUI(bool) { UIAni(); }
void UI::ShowUI(std::function<void()>, std::function<void()>) { UIAni(); }
void UI::ShowUI() { UIAni(); }

void UI::UIAni() {
    gameObject().SetActive(true);
    engine::PanelEnter(allUI.get(), bg.get());
}

void UI::CloseMe() {
    PlayClick();
    // The callback runs when the exit ends, by which time the screen may be gone. It therefore
    // holds a Ref and tests it instead of capturing this.
    engine::Ref<UI> self(this);
    engine::PanelExit(allUI.get(), bg.get(), [self] {
        if (UI* ui = self.get()) ui->HideUI();
    });
}

void UI::HideUI() { gameObject().SetActive(false); }

// ---- toast ----

void ToastUI::ShowUI(const std::string& data) {
    // Without a catalogue the toast is silent but still appears.
    if (auto& m = GameSet::instance().matter) PlayOnMainPlayer(m->ToastAudioUrl);
    UIAni();
    if (auto* label = msg.get()) label->text = data;
    ExtendFun::DelayDoSecond(this, 3.0f, [this] {
        if (auto* w = gameObject().world()) w->Destroy(gameObject());
    });
}

// ---- main page ----

void MainPageUI::Describe(engine::TypeBuilder<MainPageUI>& t) {
    t.Method("StartGameClick", &MainPageUI::StartGameClick)
        .Method("OpenStoreClick", &MainPageUI::OpenStoreClick)
        .Method("OpenSettingClick", &MainPageUI::OpenSettingClick);
}

void MainPageUI::StartGameClick() {
    PlayClick();
    if (auto* gm = LiveGameManager()) gm->StartGame();
}

void MainPageUI::OpenStoreClick() {
    PlayClick();
    // The screen reference is tested too, so a scene without a store leaves only the click.
    if (auto* gm = LiveGameManager(); gm && gm->storeUI) gm->storeUI->ShowUI();
}

void MainPageUI::OpenSettingClick() {
    PlayClick();
    if (auto* gm = LiveGameManager(); gm && gm->settingUI) gm->settingUI->ShowUI();
}

// ---- settings ----

void SettingUI::Describe(engine::TypeBuilder<SettingUI>& t) {
    t.Field("AudioHead", &SettingUI::AudioHead)
        .Field("ShakeHead", &SettingUI::ShakeHead)
        .Field("AudioIma", &SettingUI::AudioIma)
        .Field("ShakeIma", &SettingUI::ShakeIma)
        .Field("OpenSpr", &SettingUI::OpenSpr)
        .Field("ColseSpr", &SettingUI::ColseSpr);
    t.Method("ShowUI", static_cast<void (SettingUI::*)()>(&SettingUI::ShowUI))
        .Method("ChangeAudioClick", &SettingUI::ChangeAudioClick)
        .Method("ChangeShakeClick", &SettingUI::ChangeShakeClick)
        .Method("PoPBtn", &SettingUI::PoPBtn)
        .Method("InFoClick", &SettingUI::InFoClick);
}

void SettingUI::ShowUI() {
    UI::ShowUI();
    SetUIState();
}

// Draws both switches from the record and keeps no state of its own, so it can be called at any
// time. A switch that changes slides its knob 130 units, between x 140 and 270; one that did not
// change is sent to where it already stands.
void SettingUI::SetUIState() {
    const SetData& s = GameSet::instance().userData.Settings;
    auto show = [this](bool on, engine::Ref<engine::Image>& image, engine::Ref<engine::Transform>& head) {
        if (auto* img = image.get()) img->sprite = on ? OpenSpr : ColseSpr;
        if (auto* knob = head.get()) engine::DOLocalMoveX(*knob, on ? kKnobOnX : kKnobOffX, kKnobSeconds);
    };
    show(s.AudioOn, AudioIma, AudioHead);
    show(s.ShakeOn, ShakeIma, ShakeHead);
}

// The controller is told last, when the record already holds the new value. With no live
// controller the switch is still saved and redrawn.
void SettingUI::ChangeAudioClick() {
    PlayClick();
    GameSet& gs = GameSet::instance();
    gs.userData.Settings.AudioOn = !gs.userData.Settings.AudioOn;
    gs.SaveUserData();
    SetUIState();
    if (auto* gm = LiveGameManager()) gm->SetBGMState();
}

void SettingUI::ChangeShakeClick() {
    PlayClick();
    GameSet& gs = GameSet::instance();
    gs.userData.Settings.ShakeOn = !gs.userData.Settings.ShakeOn;
    gs.SaveUserData();
    SetUIState();
}

void SettingUI::PoPBtn() {
    if (auto* sdk = VLMSDKManager::Instance()) sdk->OpenPolicyPop();
}

void SettingUI::InFoClick() { PlayClick(); }

// ---- helpers ----

void UI_anim_Bt::Start() { buttonAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>()); }

// The animator was looked up in Start; on an object without one, press and release do nothing.
void UI_anim_Bt::OnPointerDown(engine::PointerEventData&) {
    if (auto* a = buttonAnimator.get()) a->SetTrigger(kPressTrigger);
}

void UI_anim_Bt::OnPointerUp(engine::PointerEventData&) {
    if (auto* a = buttonAnimator.get()) a->SetTrigger(kReleaseTrigger);
}

// The choice is made once, at start. A language other than EN gets CNIma. SetNativeSize must
// follow the sprite assignment, because it takes the size from the picture being shown.
void LangIma::Start() {
    langImage = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    auto* img = langImage.get();
    if (!img) return;
    img->sprite = GameSet::instance().GetLan() == Lan::EN ? ENIma : CNIma;
    img->SetNativeSize();
}

}  // namespace game
