/*
 * Sets the player up from the saved record, then polls its hit points for the defeat. Start picks
 * the hand model in two lookups: the saved hand index selects a skin, the saved element one of its
 * models. A failed lookup leaves the player without a model but with hit points, element and
 * controller link already set.
 */
#include "game/player.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/shortcuts.h"
#include "game/game_manager.h"
#include "game/game_over_ui.h"
#include "game/game_set.h"
#include "game/hand.h"
#include "game/matter.h"

namespace game {

void Player::Start() {
    GameSet& gs = GameSet::instance();
    const UserData& data = gs.userData;
    // A saved level of 1 gives 100 hit points.
    HP = SaturatingAdd(data.BloodLevel, 99);
    if (GameManager* gm = gs.gameManager.get()) gm->player = engine::Ref<Player>(this);
    AtTag = data.SaveAtTag;
    if (!gs.matter) return;
    const auto& skins = gs.matter->AllSkin;
    if (data.HandIndex < 0 || data.HandIndex >= static_cast<int>(skins.size())) {
        engine::LogWarning("player: no skin at hand index ", data.HandIndex);
        return;
    }
    const SkinData* model = nullptr;
    for (const SkinData& s : skins[data.HandIndex].AllSkin) {
        if (s.attackEvent == AtTag) {
            model = &s;
            break;
        }
    }
    if (!model) return;
    engine::Transform* proto = gs.matter->GetTransformByUrl(model->SkinObjUrl);
    if (!proto) return;
    engine::GameObject& copy = gameObject().world()->Instantiate(proto->gameObject());
    copy.transform().SetParent(&transform(), true);
    // The start position is set before the tween, so the slide in z runs from -0.81 to 1.4.
    transform().SetLocalPosition({0.07f, -1.49f, -0.81f});
    copy.transform().SetLocalPosition({0, 0, 0});
    engine::DOMoveZ(transform(), 1.4f, 0.1f);
    copy.transform().SetLocalRotation(engine::Quat{1, 0, 0, 0});
}

void Player::Update() {
    if (HP < 1 && IsLive) {
        // Cleared before the lookup, so later frames do not repeat the defeat even when no screen
        // was there to show it.
        IsLive = false;
        GameManager* gm = GameSet::instance().gameManager.get();
        if (gm && !gm->IsDestroyed())
            if (GameOverUI* over = gm->gameOverUi.get()) over->Gamefail();
    }
}

}  // namespace game
