/*
 * Refreshes one upgrade cell from the player record on every update, picking the level and price
 * by Tag and then choosing which button is visible.
 */
#include "game/upgrade_ui.h"

#include "engine/i18n/localization.h"
#include "game/game_set.h"

namespace game {

void UpgradeUi::Update() {
    const UserData& d = GameSet::instance().userData;
    int32_t level = 0, price = 0;
    if (Tag == kPower) {
        level = d.PowerLevel;
        price = d.PowerCash;
    } else if (Tag == kCoin) {
        level = d.CoinLevel;
        price = d.CoinCash;
    } else if (Tag == kBlood) {
        level = d.BloodLevel;
        price = d.BloodCash;
    } else {
        // An unknown tag leaves the texts and both buttons untouched.
        return;
    }
    if (auto* t = LevelText.get())
        t->text = engine::Localization::GetOr(kLevelTerm, kLevelFallback) + std::to_string(level);
    const std::string priceText = std::to_string(price);
    if (auto* t = CoinText.get()) t->text = priceText;
    if (auto* t = AdCoinText.get()) t->text = priceText;
    auto show = [](const engine::Ref<engine::Transform>& r, bool on) {
        if (auto* t = r.get()) t->gameObject().SetActive(on);
    };
    // The same test as in Upgrade::Buy, as is the level limit below, so the visible button matches
    // what a click does; change them together. Exactly 55 coins for a price of 55 shows the coin
    // button.
    if (d.Cash >= price) {
        show(AdObj, false);
        show(CoinOBj, true);
    } else if (d.LevelIndex >= 2) {
        show(AdObj, true);
        show(CoinOBj, false);
    }
}

}  // namespace game
