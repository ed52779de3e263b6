// The screens of scene 0 driven by scripted pointer input on the game clock.
#include <algorithm>

#include "engine/i18n/localization.h"
#include "engine/tween/shortcuts.h"
#include "game/audio_manager.h"
#include "game/support/game_fixture.h"

using gametest::GameTest;

namespace {

// Opens, closes and toggles the screens of scene 0, then compares what the player would see, hear
// and find saved. Each test starts the scene, acts by a click or a direct UI call, and steps the
// game clock to a chosen moment of the animation. The sound and native call logs add up over a
// test, so they are cleared just before the action whose calls are counted. StoredSettings reads
// the saved record, so a switch is checked there as well as in the live userData.
nlohmann::json StoredSettings() { return gametest::StoredRecord()["Settings"]; }

}  // namespace

TEST_F(GameTest, ShowUIFadesInAndOvershootsThenSettles) {
    Start();
    game::UI& settings = *Manager().settingUI;
    Click("Canvas/MainPageUI/Content/SettingBtn");
    ASSERT_TRUE(settings.gameObject().activeInHierarchy());
    // Both values are read right after the click, so they show that the opening starts low instead
    // of jumping to its end state.
    EXPECT_LT(settings.bg->alpha, 0.5f);
    EXPECT_LT(settings.allUI->localScale().x, 0.5f);

    float peak = 0;
    // The peak has to be sampled every frame: the scale passes 1.1 on the way and is back at 1.0
    // by frame 24, so a single read at the end would miss the overshoot.
    for (int frame = 0; frame < 24; ++frame) {  // 0.4 s
        Step();
        peak = std::max(peak, settings.allUI->localScale().x);
    }
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    EXPECT_FLOAT_EQ(settings.bg->alpha, 1.0f);
    EXPECT_FLOAT_EQ(settings.allUI->localScale().x, 1.0f);
    EXPECT_EQ(OneShots(Set().matter->CloseBtnAudioUrl), 1);  // the main page's click
}

TEST_F(GameTest, CloseMeClicksFadesShrinksThenHides) {
    Start();
    game::UI& store = *Manager().storeUI;
    store.ShowUI();
    StepSeconds(0.5);
    Sound().Clear();
    native->ClearCalls();

    Click("Canvas/StoreUI/Content/CloseBtn");
    EXPECT_EQ(OneShots(Set().matter->CloseBtnAudioUrl), 1);
    EXPECT_EQ(native->CountOf("shake"), 1u);  // the click vibrates
    EXPECT_TRUE(store.gameObject().activeSelf());
    EXPECT_GT(store.bg->alpha, 0.0f);
    // The two waits bracket the hiding: at 0.1 s the store is still active but smaller, and at
    // 0.25 s it is inactive with its fade finished.
    StepSeconds(0.1);
    EXPECT_TRUE(store.gameObject().activeSelf());
    EXPECT_LT(store.allUI->localScale().x, 1.0f);
    StepSeconds(0.15);
    EXPECT_FALSE(store.gameObject().activeSelf());
    EXPECT_NEAR(store.bg->alpha, 0.0f, 1e-4f);
}

TEST_F(GameTest, ReopeningWhileClosingStaysOpen) {
    Start();
    game::UI& store = *Manager().storeUI;
    store.ShowUI();
    StepSeconds(0.5);
    // A close hides the screen somewhere between 0.1 s and 0.25 s, so the reopening at 0.1 s falls
    // in the middle of it. A hide left over from the close would turn the store off during the 0.5
    // s that follow.
    store.CloseMe();
    StepSeconds(0.1);
    store.ShowUI();
    StepSeconds(0.5);
    EXPECT_TRUE(store.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(store.allUI->localScale().x, 1.0f);
}

TEST_F(GameTest, ToastsStackAndEachLeavesThreeSecondsAfterItsStart) {
    Start();
    engine::Transform& top = *Manager().TopUINode;
    Sound().Clear();
    Manager().ShowToast("first");
    EXPECT_EQ(OneShots(Set().matter->ToastAudioUrl), 1);
    StepSeconds(1.0);
    Manager().ShowToast("second");
    ASSERT_EQ(top.childCount(), 2);
    EXPECT_EQ(top.GetChild(0)->gameObject().GetComponent<game::ToastUI>()->msg->text, "first");

    // The second toast is only 2.05 s old here, so it stays and moves up to child 0. One more
    // second brings it to 3.05 s and empties the node.
    StepSeconds(2.05);  // 3.05 s after the first
    ASSERT_EQ(top.childCount(), 1);
    EXPECT_EQ(top.GetChild(0)->gameObject().GetComponent<game::ToastUI>()->msg->text, "second");
    StepSeconds(1.0);
    EXPECT_EQ(top.childCount(), 0);
}

TEST_F(GameTest, SoundSwitchSavesAtOnceAndDrivesTheMusic) {
    Start();
    Manager().settingUI->ShowUI();
    StepSeconds(0.5);
    // The cast is unchecked and relies on the object behind settingUI being a SettingUI; the knob
    // and sprite fields are reached through it.
    auto& settings = static_cast<game::SettingUI&>(*Manager().settingUI);
    EXPECT_NEAR(settings.AudioHead->localPosition().x, game::SettingUI::kKnobOnX, 0.01f);
    ASSERT_TRUE(Manager().BGM->isPlaying());
    Sound().Clear();

    // Off: the click is still heard (sound was on when it was asked for).
    Click("Canvas/SettingUI/Content/AudioToggle");
    EXPECT_FALSE(Set().userData.Settings.AudioOn);
    EXPECT_EQ(StoredSettings()["AudioOn"], false);
    EXPECT_EQ(OneShots(Set().matter->CloseBtnAudioUrl), 1);
    EXPECT_FALSE(Manager().BGM->isPlaying());
    EXPECT_EQ(settings.AudioIma->sprite, settings.ColseSpr);
    // The flag, the record, the music and the sprite change with the click itself; only the knob
    // needs time to travel.
    StepSeconds(0.25);
    EXPECT_NEAR(settings.AudioHead->localPosition().x, game::SettingUI::kKnobOffX, 0.01f);

    // On again: no click, the music is back.
    Sound().Clear();
    Click("Canvas/SettingUI/Content/AudioToggle");
    EXPECT_TRUE(Set().userData.Settings.AudioOn);
    EXPECT_EQ(StoredSettings()["AudioOn"], true);
    EXPECT_EQ(OneShots(Set().matter->CloseBtnAudioUrl), 0);
    EXPECT_TRUE(Manager().BGM->isPlaying());
    EXPECT_EQ(settings.AudioIma->sprite, settings.OpenSpr);
}

TEST_F(GameTest, VibrationSwitchSavesAtOnce) {
    Start();
    Manager().settingUI->ShowUI();
    StepSeconds(0.5);
    native->ClearCalls();
    Click("Canvas/SettingUI/Content/ShakeToggle");
    EXPECT_FALSE(Set().userData.Settings.ShakeOn);
    EXPECT_EQ(StoredSettings()["ShakeOn"], false);
    EXPECT_EQ(native->CountOf("shake"), 1u);  // the click came before the switch
    // The shake of the toggle's own click is dropped here, so the zero below speaks for the info
    // button alone.
    native->ClearCalls();
    Click("Canvas/SettingUI/Content/InfoBtn");
    EXPECT_EQ(native->CountOf("shake"), 0u);
    Click("Canvas/SettingUI/Content/PolicyBtn");
    EXPECT_EQ(native->CountOf("OpenPolicyPop"), 1u);
}

TEST_F(GameTest, MainPageButtonsOpenTheirScreens) {
    Start();
    Click("Canvas/MainPageUI/Content/StoreBtn");
    EXPECT_TRUE(Manager().storeUI->gameObject().activeSelf());
    Manager().storeUI->HideUI();
    Click("Canvas/MainPageUI/Content/StartBtn");
    EXPECT_FALSE(Manager().mainPageUI->gameObject().activeSelf());
    EXPECT_TRUE(Manager().gameUI->gameObject().activeSelf());
    EXPECT_FALSE(Manager().storeUI->gameObject().activeSelf());
}

TEST_F(GameTest, LangImaPicksThePictureOfTheLanguage) {
    Start();
    for (const char* language : {"Chinese", "English"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(engine::Localization::SetLanguage(language));
        auto& g = world->CreateObject("Flag");
        g.AddComponent<engine::RectTransform>();
        g.AddComponent<engine::Image>();
        auto& lang = g.AddComponent<game::LangIma>();
        lang.CNIma = Set().matter->GetSpriteByUrl("ui/sprites/knob.svg");
        lang.ENIma = Set().matter->GetSpriteByUrl("ui/sprites/button.svg");
        // The language and both sprites must be set before this step, because the component picks
        // its picture while the frame runs. It also resizes the rect to the native size of the
        // chosen picture.
        Step();
        auto* img = g.GetComponent<engine::Image>();
        EXPECT_EQ(img->sprite, std::string(language) == "English" ? lang.ENIma : lang.CNIma);
        EXPECT_EQ(g.GetComponent<engine::RectTransform>()->sizeDelta, img->NativeSize());
    }
    // The loop ends on English and the language is set through a static call, so it is put back
    // for tests that run later in the same process.
    engine::Localization::SetLanguage("Chinese");
}
