// GameOverUI: the result screen that ends every level.
//
// Victory (ShowUI(true)): reports the win, shows the banner, saves LastWin,
// advances the level bar and offers the reward RewardCoin = CoinLevel +
// 5 x LevelIndex + 50, multiplied by the roller's value for a rewarded
// advert (AdBtn) or plain after an interstitial (NoThanksBtn). Either pays
// once: coins fly, the cash and the next level index are saved together,
// and 1 s later scene 0 reloads. Defeat (Gamefail): freezes the enemies,
// reports the failure, saves LastWin = false and offers a retry (Reset).
//
// The first ending wins: once a victory or a defeat has been shown, the
// other one is ignored.
#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "game/screens.h"

namespace reward {
class MultipleRoller;
}

namespace game {

class GameOverUI : public UI {
public:
    static constexpr const char* kCoinPrefix = "+";

    engine::Ref<engine::Transform> GameFail, GameVictor;
    engine::Ref<engine::Text> CoinText, AdCoinText;
    int32_t RewardCoin = 0;
    engine::Ref<reward::MultipleRoller> multipleRoller;
    engine::Ref<engine::Transform> StatPos, EndPos;
    bool CanReward = true;

    GameOverUI() { hooks = kUpdate; }
    GameOverUI(const GameOverUI&) = default;

    static int32_t RewardFor(int32_t coinLevel, int32_t levelIndex);

    using UI::ShowUI;
    void ShowUI(bool gameVictor) override;
    void Gamefail();
    void AdBtn();
    void AdCoin();
    void NoThanksBtn();
    void Reset();
    void OpenGameOver(bool) {}
    // The multiplier shown when the advert button was pressed (what the advert pays).
    int32_t PressedMultiple() const { return pressedMultiple_; }
    bool Ended() const { return ended_; }

    static void Describe(engine::TypeBuilder<GameOverUI>& t);

protected:
    void Update() override;

private:
    int32_t ShownMultiple() const;
    // Cash and the next level saved in one record write, then the reload 1 s later.
    void PayAndAdvance(int64_t cash);
    bool ended_ = false;
    int32_t pressedMultiple_ = 0;  // 0 until the advert button is pressed
};

}  // namespace game
