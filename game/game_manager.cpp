/*
 * Runs scene 0 from load to the start of play: it publishes itself, instantiates the level
 * template, grants the skins and skills of the current level index, then reacts to the scene's
 * controls. Progress lives in the userData of the GameSet singleton, which the methods read afresh
 * and the granting and debug methods save. PlayGame sets off tweens whose completions carry
 * control onward, and arrival of the camera is what sets the wave walking. Those completions hold
 * weak references and resolve them again when they run, since the scene can be gone by then. The
 * cash label works by polling in FixedUpdate, so code that changes Cash need not notify anything.
 */
#include "game/game_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/shortcuts.h"
#include "game/enemy.h"
#include "game/extend_fun.h"
#include "game/game_over_ui.h"
#include "game/game_set.h"
#include "game/hand.h"
#include "game/level.h"
#include "game/level_bar.h"
#include "game/matter.h"
#include "game/player.h"
#include "game/screens.h"
#include "game/shop.h"
#include "game/switch_skill.h"
#include "game/upgrade.h"
#include "reward/widgets/jiangli.h"
#include "sdk/sdk_manager.h"

namespace game {

namespace {

// An unset or dead reference is skipped, so scenes may leave out optional hints and buttons.
void Show(engine::Ref<engine::Transform>& t, bool on) {
    if (auto* p = t.get()) p->gameObject().SetActive(on);
}

}  // namespace

// The strings are the names under which scene data and controls reach these members, so renaming
// one breaks whatever refers to it. The player and level references are absent because their own
// start hooks fill them in.
void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
    t.Field("mainPageUI", &GameManager::mainPageUI)
        .Field("gameUI", &GameManager::gameUI)
        .Field("settingUI", &GameManager::settingUI)
        .Field("storeUI", &GameManager::storeUI)
        .Field("gameOverUI", &GameManager::gameOverUI)
        .Field("BGM", &GameManager::BGM)
        .Field("CashLab", &GameManager::CashLab)
        .Field("TopUINode", &GameManager::TopUINode)
        .Field("Maincamera", &GameManager::Maincamera)
        .Field("BallTans", &GameManager::BallTans)
        .Field("dropdown", &GameManager::dropdown)
        .Field("PlayGameBool", &GameManager::PlayGameBool)
        .Field("gameOverUi", &GameManager::gameOverUi)
        .Field("switchSkill", &GameManager::switchSkill)
        .Field("upgrade", &GameManager::upgrade)
        .Field("ShopBtn", &GameManager::ShopBtn)
        .Field("NoviceOne", &GameManager::NoviceOne)
        .Field("NoviceTwo", &GameManager::NoviceTwo)
        .Field("NoviceThree", &GameManager::NoviceThree)
        .Field("ThreeImag", &GameManager::ThreeImag)
        .Field("ControlsHint", &GameManager::ControlsHint)
        .Field("AllSkillUi", &GameManager::AllSkillUi)
        .Field("levelBar", &GameManager::levelBar)
        .Field("BloodIma", &GameManager::BloodIma)
        .Field("HSMatarila", &GameManager::HSMatarila)
        .Field("jiangli", &GameManager::jiangli)
        .Field("IsGameJIEBOol", &GameManager::IsGameJIEBOol)
        .Field("PlayGameUi", &GameManager::PlayGameUi)
        .Field("XGQUI", &GameManager::XGQUI)
        .Field("XGQBtn", &GameManager::XGQBtn);
    t.Method("StartGame", &GameManager::StartGame)
        .Method("HideAllUI", &GameManager::HideAllUI)
        .Method("SetBGMState", &GameManager::SetBGMState)
        .Method("ShowToast", &GameManager::ShowToast)
        .Method("PlayGame", &GameManager::PlayGame)
        .Method("ShopOpen", &GameManager::ShopOpen)
        .Method("OpenXGQ", &GameManager::OpenXGQ)
        .Method("CLoseXGQ", &GameManager::CLoseXGQ)
        .Method("ADDLevel", &GameManager::ADDLevel)
        .Method("JianLevel", &GameManager::JianLevel)
        .Method("AddLevel", &GameManager::AddLevel)
        .Method("HandID", &GameManager::HandID)
        .Method("SwitchWeapon", &GameManager::SwitchWeapon)
        .Method("KillWave", &GameManager::KillWave);
}

// Past the end of the list the first two templates are left out of the cycle. With 5 templates,
// levels 5, 6, 7 and 8 play 2, 3, 4 and 2 again: level 6 gives 2 + (6 - 2) % 3 = 3.
int GameManager::PlayedLevelIndex(int levelIndex, int count) {
    if (count <= 0) return -1;
    if (levelIndex < 0) return 0;
    if (levelIndex < count) return levelIndex;
    // With one or two templates there is nothing to cycle over and count - 2 would be no valid
    // divisor, so the last template repeats.
    if (count <= 2) return count - 1;
    return 2 + (levelIndex - 2) % (count - 2);
}

void GameManager::Awake() {
    GameSet& gs = GameSet::instance();
    // Stored before SetGameConfig runs, so anything the configuration reaches through gameManager
    // is this instance and not the one of the previous load.
    gs.gameManager = engine::Ref<GameManager>(this);
    gs.SetGameConfig();
}

void GameManager::Start() {
    GameSet& gs = GameSet::instance();
    if (auto* sdk = VLMSDKManager::Instance()) sdk->HideBanner();
    SetBGMState();
    Show(XGQBtn, GameSettings::Get().debugControls);
    if (!gs.firstLoad) {
        if (auto* pop = jiangli.get()) pop->ShowUI();
    }
    const UserData& data = gs.userData;
    // A missing catalogue counts as zero levels, which makes PlayedLevelIndex return -1. The
    // branch for played >= 0 may therefore use gs.matter without another check.
    const int count = gs.matter ? static_cast<int>(gs.matter->AllLevelUrl.size()) : 0;
    const int played = PlayedLevelIndex(data.LevelIndex, count);
    engine::LogDebug("scene 0: first load ", gs.firstLoad, ", level index ", data.LevelIndex, " of ", count,
                     " level paths, hand ", data.HandIndex);
    if (played >= 0) {
        const std::string& url = gs.matter->AllLevelUrl[played];
        engine::LogDebug("scene 0: level template ", url);
        if (engine::Transform* proto = gs.matter->GetTransformByUrl(url))
            gameObject().world()->Instantiate(proto->gameObject(), engine::Vec3{0, 0, 0}, engine::Quat{1, 0, 0, 0});
        else
            engine::LogError("scene 0: no level template at '", url, "'");
    } else {
        engine::LogError("scene 0: the catalogue lists no level");
    }
    // Both run even when no level could be built, because they depend on the level index and the
    // catalogue, not on the level instance.
    InitializationSkin();
    InitializationSkill();
}

void GameManager::FixedUpdate() { CanUpDateCash(); }

// Adds a record for each catalogue skin whose Level equals the current level index and which the
// player has no record of. A skin already recorded keeps its state, so reloading the same level
// neither duplicates nor resets it. The new record's flag is true below level index 3 and false
// from there on.
void GameManager::InitializationSkin() {
    GameSet& gs = GameSet::instance();
    UserData& data = gs.userData;
    if (gs.matter) {
        for (const SkinLevel& s : gs.matter->skinLevels) {
            if (s.Level != data.LevelIndex) continue;
            bool known = false;
            for (const SkinStrData& d : data.AllSkinStrData) known = known || d.SkinID == s.ID;
            if (!known) data.AllSkinStrData.push_back({s.ID, data.LevelIndex < 3});
        }
    }
    gs.SaveUserData();
}

// Works in two passes: the first grants the skills of this level index, the second fills the
// carousel from the records. The grants must come first, so that a skill unlocked by this very
// load already gets its cell.
void GameManager::InitializationSkill() {
    GameSet& gs = GameSet::instance();
    UserData& data = gs.userData;
    if (!gs.matter) {
        gs.SaveUserData();
        return;
    }
    for (const SkillLevel& s : gs.matter->skillLevels) {
        if (s.Level != data.LevelIndex) continue;
        bool known = false;
        for (const SkillStrData& d : data.AllSkillStrData) known = known || d.SkillID == s.ID;
        // A skill offered at level index 0 or 1 starts unlocked; one offered from index 2 on is
        // recorded as locked, and the pass below skips it until its record changes.
        if (!known) data.AllSkillStrData.push_back({s.ID, data.LevelIndex < 2});
    }
    gs.SaveUserData();

    // One cell per unlocked element, in catalogue order; a record holding two
    // states of one skill (older grants appended a second) still lists it once.
    SwitchSkill* carousel = switchSkill.get();
    for (const SkillLevel& s : gs.matter->skillLevels) {
        bool unlocked = false;
        for (const SkillStrData& d : data.AllSkillStrData) unlocked = unlocked || (d.SkillID == s.ID && d.Unlocked);
        if (!unlocked) continue;
        // Cells are matched to skills by attack event, and the search stops at the first match, so
        // one skill activates one cell at most.
        for (auto& ref : AllSkillUi) {
            SkillUi* cell = ref.get();
            if (!cell || cell->allAttackEvent != s.attackEvent) continue;
            // The carousel may hold this cell already, and adding it again would show the element
            // twice. The cell is activated either way.
            if (carousel &&
                std::find(carousel->AllSkillUi.begin(), carousel->AllSkillUi.end(), ref) == carousel->AllSkillUi.end())
                carousel->AllSkillUi.push_back(ref);
            cell->gameObject().SetActive(true);
            break;
        }
    }
}

void GameManager::ShowToast(const std::string& msg) {
    GameSet& gs = GameSet::instance();
    if (!gs.matter) return;
    ToastUI* proto = gs.matter->GetToastUIByUrl(gs.matter->toastUIUrl);
    if (!proto) return;
    auto& toast = gameObject().world()->Instantiate(*proto, TopUINode.get());
    toast.ShowUI(msg);
}

// Hiding comes first because gameUI is among the panels HideAllUI hides; in the other order the
// game panel would end up hidden.
void GameManager::StartGame() {
    HideAllUI();
    if (auto* ui = gameUI.get()) ui->ShowUI();
}

void GameManager::HideAllUI() {
    for (auto* r : {&mainPageUI, &gameUI, &settingUI, &storeUI, &gameOverUI})
        if (UI* ui = r->get()) ui->HideUI();
}

void GameManager::HideLevelHints() {
    for (auto* hint : {&NoviceOne, &NoviceTwo, &NoviceThree, &ThreeImag, &ControlsHint}) Show(*hint, false);
}

void GameManager::SetBGMState() {
    auto* music = BGM.get();
    if (!music) return;
    if (GameSet::instance().userData.Settings.AudioOn) {
        // Music that is already playing is left to run on, so calling this repeatedly is harmless.
        if (!music->isPlaying()) music->Play();
    } else {
        music->Stop();
    }
}

// StartTutorial may come after the camera flight has begun because the flight's completion reads
// CanPlay only on arrival. Clearing CanSwitchWeapon turns SwitchWeapon into a no-op from here on.
void GameManager::PlayGame() {
    const int levelIndex = GameSet::instance().userData.LevelIndex;
    ReportLevelStart(levelIndex);
    CanSwitchWeapon = false;
    SlidePanelsAway();
    BringInCarousel();
    Show(PlayGameUi, false);
    FlyCameraToWave();
    StartTutorial(levelIndex);
}

void GameManager::ReportLevelStart(int levelIndex) {
    if (auto* sdk = VLMSDKManager::Instance()) {
        sdk->HideBanner();
        sdk->LevelStart(levelIndex + 1);
    }
}

void GameManager::SlidePanelsAway() {
    if (Upgrade* up = upgrade.get()) {
        if (auto* b = up->BloodBtn.get()) engine::DOLocalMoveY(*b, kUpgradeHiddenY, kSlideSeconds);
        if (auto* b = up->PowerBtn.get()) engine::DOLocalMoveY(*b, kUpgradeHiddenY, kSlideSeconds);
        // The panel can be destroyed during the slide, so the completion holds a reference and not
        // the raw pointer.
        engine::Ref<Upgrade> panel(up);
        // The panel must stay active until the slide ends, or its buttons would vanish at once.
        // The coin button's tween stands for all three, as they share one duration; without that
        // button the panel is switched off immediately.
        if (auto* b = up->CoinBtn.get()) {
            engine::DOLocalMoveY(*b, kUpgradeHiddenY, kSlideSeconds)->OnComplete([panel] {
                if (Upgrade* p = panel.get()) p->gameObject().SetActive(false);
            });
        } else {
            up->gameObject().SetActive(false);
        }
    }
    if (auto* b = ShopBtn.get()) engine::DOLocalMoveX(*b, kShopBtnHiddenX, kSlideSeconds);
}

void GameManager::BringInCarousel() {
    if (SwitchSkill* carousel = switchSkill.get()) {
        carousel->gameObject().SetActive(true);
        engine::DOScale(carousel->transform(), 1.0f, kSlideSeconds);
    }
}

void GameManager::FlyCameraToWave() {
    Level* lv = level.get();
    LevelData* wave = lv ? lv->CurrentWave() : nullptr;
    engine::Transform* cam = Maincamera.get();
    // Without a camera, a current wave or its stand point there is no flight, and OnCameraAtWave
    // is not called from here.
    if (!cam || !wave || !wave->Pos) return;
    engine::Ref<GameManager> self(this);
    engine::DOMove(*cam, wave->Pos->position(), kCameraFlightSeconds)->OnComplete([self] {
        if (GameManager* gm = self.get()) gm->OnCameraAtWave();
    });
}

void GameManager::OnCameraAtWave() {
    // On the stand-still level StartTutorial has cleared CanPlay by now, so arrival does not start
    // play there. The enemies below still get their walk flag.
    if (CanPlay) PlayGameBool = true;
    Level* l = level.get();
    LevelData* w = l ? l->CurrentWave() : nullptr;
    if (!w) return;
    // On that level IsAni is cleared as well as IsWalk being set; on other levels IsAni keeps its
    // value.
    const bool standStill = GameSet::instance().userData.LevelIndex == kStandStillLevel;
    for (auto& ref : w->AllEnemy) {
        if (Enemy* e = ref.get(); e && !e->IsDead()) {
            e->IsWalk = true;
            if (standStill) e->IsAni = false;
        }
    }
}

void GameManager::StartTutorial(int levelIndex) {
    if (levelIndex == kThrowTutorialLevel) {
        Show(NoviceOne, true);
        // HoldAllowed is the rule that lasts for the wave; RayBool on the hand is cleared too so
        // that its own flag agrees from the start.
        HoldAllowed = false;
        if (Player* p = player.get())
            if (Hand* h = p->hand.get()) h->RayBool = false;
    }
    if (levelIndex == kStandStillLevel) {
        Show(NoviceThree, true);
        Show(ThreeImag, true);
        CanPlay = false;  // the carousel's left arrow starts play
        PlayGameBool = false;
    }
}

// Example: ShowCash is 100 and Cash becomes 150, so a count from 100 to 150 starts. If Cash
// becomes 200 while the label shows 130, that count is killed and a new one runs from 130 to 200,
// without a jump back.
void GameManager::CanUpDateCash() {
    const int cash = GameSet::instance().userData.Cash;
    if (cashCount_ && cashCount_->IsActive()) {
        if (cashTarget_ == cash) return;  // the running count already ends there
        cashCount_->Kill();               // one writer at a time: the new count replaces it
    } else if (ShowCash == cash) {
        // The number may match while the text does not, for instance on a fresh label or after a
        // completion that took over a newer Cash. The comparison avoids rewriting the same text on
        // every fixed step.
        if (auto* label = CashLab.get(); label && label->text != std::to_string(cash))
            label->text = std::to_string(cash);
        return;  // nothing to count
    }
    CashIdle = false;
    cashTarget_ = cash;
    engine::Ref<GameManager> self(this);
    // The tween reads and writes ShowCash itself, which is why a replacement count continues from
    // the number currently shown. The label is refreshed separately in OnUpdate.
    cashCount_ = engine::DOTweenInt([this] { return ShowCash; }, [this](const int& v) { ShowCash = v; }, cash,
                                    kCashCountSeconds, engine::TweenTarget::Of(*this));
    cashCount_->OnUpdate([self] {
        if (GameManager* gm = self.get())
            if (auto* label = gm->CashLab.get()) label->text = std::to_string(gm->ShowCash);
    });
    cashCount_->OnComplete([self] {
        if (GameManager* gm = self.get()) {
            gm->CashIdle = true;
            // Takes the balance as it is now, which can differ from the count's target if Cash
            // changed since the last fixed step. The next call then finds the numbers equal and
            // corrects the text.
            gm->ShowCash = GameSet::instance().userData.Cash;
        }
    });
}

void GameManager::FlyObj(engine::Transform* what, int value, engine::Vec3 startPos, engine::Vec3 endPos,
                         std::function<void()> call) {
    // The cap bounds the objects in flight, not the payment: a value of 100 still flies 30 coins,
    // and a value of 3 flies 3.
    const int count = std::min(value, 30);
    if (count <= 0 || !what || !TopUINode) {
        // Nothing flies: the caller's continuation must still run.
        if (call) call();
        return;
    }
    // The continuation is shared by all the delayed lambdas instead of being copied into each;
    // only the last coin calls it.
    auto done = std::make_shared<std::function<void()>>(std::move(call));
    engine::Ref<GameManager> self(this);
    // Held for the whole flight: a template of the cache or a live object of the scene.
    std::shared_ptr<const engine::GameObject> proto = what->gameObject().shared_from_this();
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        // Coin i starts i frames after the call, the first one at once. As all flights last
        // equally long, the coin started last is also the one to land last. The delays belong to
        // this manager, so coins still waiting are dropped if it is deactivated or destroyed.
        ExtendFun::DelayDoFrame(this, i, [self, proto, startPos, endPos, last, done] {
            GameManager* gm = self.get();
            // Frames may have passed since the call, so the manager, the parent node and the
            // template are checked again before each coin.
            if (!gm || !gm->TopUINode || proto->IsDestroyed()) return;
            engine::World* w = gm->gameObject().world();
            engine::GameObject& coin = w->Instantiate(*proto, gm->TopUINode.get());
            coin.transform().SetPosition(startPos);
            const float dx = static_cast<float>(w->random().Range(-200, 200));
            const float dy = static_cast<float>(w->random().Range(-200, 200));
            engine::Ref<engine::GameObject> c(&coin);
            // The first half second scatters the coin by up to about 200 units on x and y, with z
            // set to 0; the second leg gathers the coins at endPos.
            engine::DOMove(coin.transform(), {startPos.x + dx, startPos.y + dy, 0}, 0.5f)
                ->OnComplete([c, endPos, last, done] {
                    engine::GameObject* g = c.get();
                    if (!g) return;
                    engine::DOMove(g->transform(), endPos, 1.0f)->OnComplete([c, last, done] {
                        if (last && *done) (*done)();
                        // The coin is looked up again because the continuation has just run and
                        // may have destroyed it, for example along with its scene.
                        if (engine::GameObject* gg = c.get())
                            if (auto* ww = gg->world()) ww->Destroy(*gg);
                    });
                });
        });
    }
}

void GameManager::CleanNode(engine::Transform& node) {
    for (engine::Transform* child : node.children())
        if (auto* w = child->gameObject().world()) w->Destroy(child->gameObject());
}

void GameManager::ShopOpen() {
    Shop* s = shop.get();
    // Leaves before anything is hidden: without a shop there would be no close to bring the
    // controls back.
    if (!s) return;
    ShowUnderShop(false);
    s->Open();
}

void GameManager::ShowUnderShop(bool shown) {
    if (shown) {
        // Only what was recorded on opening returns, and a control destroyed meanwhile is skipped.
        // Clearing the list makes a second close do nothing.
        for (auto& g : hiddenUnderShop_)
            if (engine::GameObject* go = g.get()) go->SetActive(true);
        hiddenUnderShop_.clear();
        return;
    }
    engine::GameObject* under[] = {ShopBtn ? &ShopBtn->gameObject() : nullptr,
                                   levelBar ? &levelBar->gameObject() : nullptr,
                                   upgrade ? &upgrade->gameObject() : nullptr};
    for (engine::GameObject* go : under) {
        // A control that is already off is not recorded, so closing the shop cannot switch it on.
        // An upgrade panel put away by PlayGame stays away, and hiding twice in a row records
        // nothing twice.
        if (!go || !go->activeSelf()) continue;
        go->SetActive(false);
        hiddenUnderShop_.emplace_back(go);
    }
}

void GameManager::OpenXGQ() {
    if (GameSettings::Get().debugControls) Show(XGQUI, true);
}
void GameManager::CLoseXGQ() { Show(XGQUI, false); }

// The save comes before the load so that the changed progress is stored before the scene is
// replaced.
void GameManager::SaveAndReload() {
    GameSet::instance().SaveUserData();
    if (auto* w = gameObject().world()) w->LoadScene(0);
}

void GameManager::ADDLevel() {
    UserData& data = GameSet::instance().userData;
    // Index 199 still steps to 200, the upper end; at 200 the call returns without saving or
    // reloading.
    if (data.LevelIndex > 199) return;
    data.LevelIndex += 1;
    // The bar is stepped after the index, so StepBarValue receives data that already holds the new
    // level.
    LevelBar::StepBarValue(data, +1);
    SaveAndReload();
}

void GameManager::JianLevel() {
    UserData& data = GameSet::instance().userData;
    // Index 1 still steps down to 0; at 0 nothing is changed, saved or reloaded.
    if (data.LevelIndex < 1) return;
    data.LevelIndex -= 1;
    LevelBar::StepBarValue(data, -1);
    SaveAndReload();
}

void GameManager::AddLevel() {
    UserData& data = GameSet::instance().userData;
    // The test prevents signed overflow. At the maximum the index stays put, but the scene is
    // still saved and reloaded.
    if (data.LevelIndex < INT32_MAX) data.LevelIndex += 1;
    SaveAndReload();
}

// Stores the index as given and does not reload the scene.
void GameManager::HandID(int a) {
    GameSet::instance().userData.HandIndex = a;
    GameSet::instance().SaveUserData();
}

void GameManager::SwitchWeapon() {
    if (!CanSwitchWeapon) return;
    Player* p = player.get();
    engine::Dropdown* d = dropdown.get();
    if (!p || !d) return;
    // The order must match the entries of the dropdown, since its value is used directly as the
    // index: option 2 selects HurricaneAt. The bound of 6 below has to change together with this
    // table.
    static constexpr AllAttackEvent kByOption[] = {AllAttackEvent::ElectricAt,  AllAttackEvent::FlameAt,
                                                   AllAttackEvent::HurricaneAt, AllAttackEvent::MagnetAt,
                                                   AllAttackEvent::RockAt,      AllAttackEvent::Sherbet};
    const int option = d->value();
    if (option < 0 || option >= 6) return;
    p->AtTag = kByOption[option];
}

void GameManager::KillWave() {
    Level* lv = level.get();
    LevelData* wave = lv ? lv->CurrentWave() : nullptr;
    if (!wave) return;
    std::vector<engine::Ref<Enemy>> living = wave->AllEnemy;  // Death edits the list
    // Each reference is resolved only when its turn comes, so an enemy destroyed by an earlier
    // Death is skipped.
    for (auto& ref : living)
        if (Enemy* e = ref.get(); e && !e->IsDestroyed()) e->Death();
}

}  // namespace game
