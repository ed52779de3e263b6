// ShopUi: one cell of the shop (a skin or an element). The shop fills it
// from scratch on every rebuild of its tab; the cell itself holds no state.
#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/ui.h"

namespace game {

class ShopUi : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> InPickIma;  // not read
    engine::Ref<engine::GameObject> PickIma;    // the selected mark
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::GameObject> IsUnlock;  // the lock overlay (level caption)
    engine::Ref<engine::Button> AdBtn;         // unlock by advert
    engine::Ref<engine::GameObject> IsAd;      // the advert mark
    engine::Ref<engine::Text> NoUnlockText;    // level caption and number
    engine::Ref<engine::Button> PickBtn;       // shown only while the cell is unlocked

    ShopUi() { hooks = 0; }
    ShopUi(const ShopUi&) = default;

    static void Describe(engine::TypeBuilder<ShopUi>& t) {
        t.Field("InPickIma", &ShopUi::InPickIma)
            .Field("PickIma", &ShopUi::PickIma)
            .Field("Icon", &ShopUi::Icon)
            .Field("IsUnlock", &ShopUi::IsUnlock)
            .Field("AdBtn", &ShopUi::AdBtn)
            .Field("IsAd", &ShopUi::IsAd)
            .Field("NoUnlockText", &ShopUi::NoUnlockText)
            .Field("PickBtn", &ShopUi::PickBtn);
    }
};

}  // namespace game
