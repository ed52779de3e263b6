/*
 * Shows the result of a level once, works out the reward for a win and pays it. ShowUI sets
 * RewardCoin and starts the roller, Update keeps the advert label in step with it, and AdBtn or
 * NoThanksBtn sends coins flying with a landing callback that ends in PayAndAdvance. Two latches
 * guard this path: ended_ admits the first ending, and CanReward admits the first payment.
 * LevelIndex moves on in PayAndAdvance, so Gamefail followed by Reset reloads the scene with the
 * index unchanged.
 */
#include "game/game_over_ui.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/panel_transition.h"
#include "game/audio_manager.h"
#include "game/enemy.h"
#include "game/extend_fun.h"
#include "game/game_manager.h"
#include "game/game_set.h"
#include "game/level.h"
#include "game/level_bar.h"
#include "game/matter.h"
#include "game/scene_refs.h"
#include "reward/widgets/multiple_roller.h"
#include "sdk/sdk_manager.h"

namespace game {

void GameOverUI::Describe(engine::TypeBuilder<GameOverUI>& t) {
    t.Field("GameFail", &GameOverUI::GameFail)
        .Field("GameVictor", &GameOverUI::GameVictor)
        .Field("CoinText", &GameOverUI::CoinText)
        .Field("AdCoinText", &GameOverUI::AdCoinText)
        .Field("multipleRoller", &GameOverUI::multipleRoller)
        .Field("StatPos", &GameOverUI::StatPos)
        .Field("EndPos", &GameOverUI::EndPos);
    t.Method("AdBtn", &GameOverUI::AdBtn)
        .Method("AdCoin", &GameOverUI::AdCoin)
        .Method("NoThanksBtn", &GameOverUI::NoThanksBtn)
        .Method("Reset", &GameOverUI::Reset)
        .Method("Gamefail", &GameOverUI::Gamefail);
}

// With coinLevel 3 and levelIndex 4 the reward is 3 + 50 + 20 = 73. The product is formed in 64
// bits, so a large level index cannot overflow before the addition.
int32_t GameOverUI::RewardFor(int32_t coinLevel, int32_t levelIndex) {
    return SaturatingAdd(SaturatingAdd(coinLevel, 50), int64_t{5} * levelIndex);
}

// Once the advert button has recorded a multiple, that value wins over the roller, so the label
// agrees with what the advert will pay. Without a roller the factor is 1.
int32_t GameOverUI::ShownMultiple() const {
    if (pressedMultiple_ > 0) return pressedMultiple_;
    const auto* roller = multipleRoller.get();
    return roller ? roller->mMultiple : 1;
}

void GameOverUI::Update() {
    // Rewritten each frame because the roller's value moves. The product is 64 bits wide: 73 coins
    // at a multiple of 3 show as 219, and large rewards do not wrap.
    if (auto* label = AdCoinText.get())
        label->text = std::to_string(static_cast<int64_t>(RewardCoin) * ShownMultiple());
}

void GameOverUI::ShowUI(bool gameVictor) {
    if (ended_) return;
    // Set before any other work, so a later ShowUI or Gamefail call returns at once and cannot
    // report or save a second result.
    ended_ = true;
    GameSet& gs = GameSet::instance();
    UserData& data = gs.userData;
    if (auto* sdk = VLMSDKManager::Instance()) {
        sdk->LogEvent(GameEvents::kName, GameEvents::kKey, GameEvents::kVictory);
        // LevelIndex counts from 0 and has not been advanced yet, so index 4 is reported as level
        // 5. Gamefail reports the same way.
        sdk->LevelEnd(data.LevelIndex + 1, StageResult::StageSucc);
        sdk->ShowBanner(VLMBannerAlign::BannerCenterBottomAlign);
    }
    if (gs.matter) PlayOnMainPlayer(gs.matter->GameVictorAudioUrl);
    data.LastWin = true;
    GameManager* gm = LiveGameManager();
    if (gm) {
        gm->IsGameJIEBOol = true;
        gm->HideLevelHints();  // the closing wave's arrival shows one again
    }
    // LastWin must be set before this save. The record still holds the old LevelIndex here; the
    // next one is stored when the reward is paid.
    gs.SaveUserData();
    if (gm)
        if (LevelBar* bar = gm->levelBar.get()) bar->InsBar();
    if (auto* p = (gameVictor ? GameVictor : GameFail).get()) p->gameObject().SetActive(true);
    UI::ShowUI();
    // Uses the index of the level just finished, since PayAndAdvance raises it only later.
    RewardCoin = RewardFor(data.CoinLevel, data.LevelIndex);
    if (auto* label = CoinText.get()) label->text = std::string(kCoinPrefix) + std::to_string(RewardCoin);
    if (auto* roller = multipleRoller.get()) roller->IsRolling = true;
    // Hand::Update returns early while this is false, so the weapon stops reacting to the pointer.
    if (gm) gm->PlayGameBool = false;
}

void GameOverUI::Gamefail() {
    if (ended_) return;
    ended_ = true;
    GameSet& gs = GameSet::instance();
    UserData& data = gs.userData;
    GameManager* gm = LiveGameManager();
    // Without a live controller there is no level to freeze, but the result is still reported,
    // saved and shown.
    if (Level* lv = gm ? gm->level.get() : nullptr) {
        for (LevelData& wave : lv->levelDatas) {
            for (auto& ref : wave.AllEnemy) {
                Enemy* e = ref.get();
                if (!e || e->IsDestroyed()) continue;  // destroyed enemies stay out of the freeze
                if (auto* anim = e->GetComponent<engine::Animator>()) anim->speed = 0;
                e->IsWalk = false;
            }
        }
    }
    if (auto* sdk = VLMSDKManager::Instance()) {
        sdk->ShowBanner(VLMBannerAlign::BannerCenterBottomAlign);
        sdk->LevelEnd(data.LevelIndex + 1, StageResult::StageFail);
    }
    data.LastWin = false;
    if (gm) {
        gm->IsGameJIEBOol = true;
        gm->HideLevelHints();
    }
    gs.SaveUserData();
    PlayClick();

    gameObject().SetActive(true);
    // The defeat panel enters from the alpha and scale the screen has, without the reset to hidden.
    engine::PanelEnter(allUI.get(), bg.get(), engine::PanelStart::Current);
    if (auto* p = GameFail.get()) p->gameObject().SetActive(true);
}

void GameOverUI::PayAndAdvance(int64_t cash) {
    GameSet& gs = GameSet::instance();
    UserData& data = gs.userData;
    // Must come before Add_Cash, whose save then carries the new index together with the cash.
    data.LevelIndex = SaturatingAdd(data.LevelIndex, 1);
    // The caller's 64-bit amount is limited before it is narrowed: 2,000,000,000 coins times 3
    // become 2,147,483,647 instead of wrapping to some other number.
    data.Add_Cash(static_cast<int>(std::clamp<int64_t>(cash, INT32_MIN, INT32_MAX)));  // saves both
    if (GameManager* gm = LiveGameManager()) gm->CanUpDateCash();
    ExtendFun::DelayDoSecond(this, 1.0f, [this] {
        if (auto* w = gameObject().world()) w->LoadScene(0);
    });
}

void GameOverUI::AdBtn() {
    GameSet& gs = GameSet::instance();
    PlayClick();
    if (CanReward) {
        // The advert pays what the gauge shows now: freeze it at the press.
        if (auto* roller = multipleRoller.get()) {
            roller->IsRolling = false;
            pressedMultiple_ = roller->mMultiple;
        } else {
            pressedMultiple_ = 1;
        }
    }
    // The callback can run after this screen is gone, so it holds a Ref and looks the object up
    // again instead of capturing this.
    engine::Ref<GameOverUI> self(this);
    gs.PlayVideoAD(VLMRVPositionName::Get_More, [self] {
        GameOverUI* me = self.get();
        // CanReward is tested again at payout because NoThanksBtn may have claimed the reward
        // since the press.
        if (!me || !me->CanReward) return;
        // Cleared before the coins fly, not when they land, so the other button cannot start a
        // second payment during the flight.
        me->CanReward = false;
        if (auto* roller = me->multipleRoller.get()) roller->IsRolling = false;
        GameManager* gm = LiveGameManager();
        GameSet& g = GameSet::instance();
        engine::Transform* coin = g.matter ? g.matter->GetTransformByUrl(g.matter->CashPreUrl) : nullptr;
        const engine::Vec3 from = me->StatPos ? me->StatPos->position() : engine::Vec3{0, 0, 0};
        const engine::Vec3 to = me->EndPos ? me->EndPos->position() : engine::Vec3{0, 0, 0};
        auto land = [self] {
            GameOverUI* m = self.get();
            if (!m) return;
            GameSet& s = GameSet::instance();
            if (s.matter) PlayOnMainPlayer(s.matter->addCashAudioUrl);
            // Pays the multiple stored at the press, not the roller's present value. The cast
            // keeps the product in 64 bits until PayAndAdvance limits it.
            m->PayAndAdvance(static_cast<int64_t>(m->RewardCoin) * m->pressedMultiple_);
        };
        // With no controller to animate the coins, the landing step is called directly, so the
        // reward is still paid.
        if (gm)
            gm->FlyObj(coin, me->RewardCoin, from, to, land);
        else
            land();
    });
}

// Stops the gauge without recording a multiple, so ShownMultiple goes on reading the roller
// itself.
void GameOverUI::AdCoin() {
    if (auto* roller = multipleRoller.get()) roller->IsRolling = false;
}

void GameOverUI::NoThanksBtn() {
    GameSet& gs = GameSet::instance();
    gs.PlayInsertAD(VLMIVAdPositionName::IV_Success);
    if (gs.matter) PlayOnMainPlayer(gs.matter->addCashAudioUrl);
    if (!CanReward) return;
    CanReward = false;
    engine::Transform* coin = gs.matter ? gs.matter->GetTransformByUrl(gs.matter->CashPreUrl) : nullptr;
    const engine::Vec3 from = AdCoinText ? AdCoinText->transform().position() : engine::Vec3{0, 0, 0};
    const engine::Vec3 to = EndPos ? EndPos->position() : engine::Vec3{0, 0, 0};
    engine::Ref<GameOverUI> self(this);
    auto land = [self] {
        GameOverUI* m = self.get();
        if (!m) return;
        PlayClick();
        m->PayAndAdvance(m->RewardCoin);
    };
    // The 10 goes to the coin flight only. The amount paid is RewardCoin, taken in the landing
    // step without a multiple, so a reward of 73 pays 73.
    if (GameManager* gm = LiveGameManager())
        gm->FlyObj(coin, 10, from, to, land);
    else
        land();
}

// Leaves LevelIndex and cash alone, so the reloaded scene starts from the same level index as the
// failed attempt.
void GameOverUI::Reset() {
    GameSet::instance().PlayInsertAD(VLMIVAdPositionName::IV_Fail);
    if (auto* w = gameObject().world()) w->LoadScene(0);
    PlayClick();
}

}  // namespace game
