// UpgradeUi: one upgrade cell. Every frame it shows the level and price of
// the upgrade its Tag selects (kPower, kCoin or kBlood; any other tag shows
// nothing) and swaps the coin button for the advert button when the coins
// do not suffice from the third level on. On the first two levels a cell
// without enough coins keeps whichever button it showed.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/ui.h"

namespace game {

class UpgradeUi : public engine::Behaviour {
public:
    static constexpr const char* kPower = "Power";
    static constexpr const char* kCoin = "Coin";
    static constexpr const char* kBlood = "Blood";
    static constexpr const char* kLevelTerm = "upgrade_level";
    static constexpr const char* kLevelFallback = "Lv.";

    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Text> CoinText;
    engine::Ref<engine::Text> AdCoinText;
    std::string Tag;
    engine::Ref<engine::Transform> AdObj;    // the advert button
    engine::Ref<engine::Transform> CoinOBj;  // the coin button

    UpgradeUi() { hooks = kUpdate; }
    UpgradeUi(const UpgradeUi&) = default;

    static void Describe(engine::TypeBuilder<UpgradeUi>& t) {
        t.Field("LevelText", &UpgradeUi::LevelText)
            .Field("CoinText", &UpgradeUi::CoinText)
            .Field("AdCoinText", &UpgradeUi::AdCoinText)
            .Field("Tag", &UpgradeUi::Tag)
            .Field("AdObj", &UpgradeUi::AdObj)
            .Field("CoinOBj", &UpgradeUi::CoinOBj);
    }

protected:
    void Update() override;
};

}  // namespace game
