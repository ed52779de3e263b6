/*
 * Sells three permanent upgrades through one shared routine. Start ties the buttons to the public
 * methods, which hand Buy pointers to the level and price members of UserData to work on. Buy
 * takes coins, offers an advert or shows a toast; both paying paths go through Raise and then save
 * the record.
 */
#include "game/upgrade.h"

#include <algorithm>
#include <limits>

#include "engine/i18n/localization.h"
#include "engine/ui/ui.h"
#include "game/audio_manager.h"
#include "game/game_manager.h"
#include "game/game_set.h"
#include "game/player.h"
#include "game/scene_refs.h"

namespace game {

namespace {

engine::Button* ButtonOf(const engine::Ref<engine::Transform>& t) {
    auto* tf = t.get();
    return tf ? tf->gameObject().GetComponent<engine::Button>() : nullptr;
}

void FollowBloodLevel() {
    GameManager* gm = LiveGameManager();
    Player* p = gm ? gm->player.get() : nullptr;
    if (p && !p->IsDestroyed()) p->HP = SaturatingAdd(GameSet::instance().userData.BloodLevel, 99);
}

// One level up: the level and the price that follows it.
void Raise(UserData& d, int32_t UserData::*level, int32_t UserData::*price) {
    // The level must rise first, because the price is worked out from the new one: level 1 becomes
    // 2, and the price 5 x 2 + 45 = 55.
    d.*level = SaturatingAdd(d.*level, 1);
    d.*price = Upgrade::PriceFor(d.*level);
}

}  // namespace

int32_t Upgrade::PriceFor(int32_t level) {
    // Widened before multiplying, since 5 x level leaves the int32 range above level 429496729.
    const int64_t p = 5 * static_cast<int64_t>(level) + 45;
    return static_cast<int32_t>(
        std::clamp<int64_t>(p, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void Upgrade::Awake() {
    // Must run before Start adds its listeners, which would otherwise be removed here too.
    for (auto* r : {&PowerBtn, &CoinBtn, &BloodBtn})
        if (engine::Button* b = ButtonOf(*r)) b->onClick.RemoveAllListeners();
}

void Upgrade::Start() {
    engine::Ref<Upgrade> self(this);
    auto bind = [&self](const engine::Ref<engine::Transform>& r, void (Upgrade::*fn)()) {
        if (engine::Button* b = ButtonOf(r))
            b->onClick.AddListener([self, fn] {
                if (Upgrade* u = self.get()) (u->*fn)();
            });
    };
    bind(PowerBtn, &Upgrade::PowerUp);
    bind(CoinBtn, &Upgrade::CoinUp);
    bind(BloodBtn, &Upgrade::BloodUp);
}

void Upgrade::PowerUp() { Buy(&UserData::PowerLevel, &UserData::PowerCash, false); }
void Upgrade::CoinUp() { Buy(&UserData::CoinLevel, &UserData::CoinCash, false); }
void Upgrade::BloodUp() { Buy(&UserData::BloodLevel, &UserData::BloodCash, true); }

void Upgrade::Buy(Field level, Field price, bool hitPoints) {
    GameSet& gs = GameSet::instance();
    UserData& d = gs.userData;
    // Subtracted in 64 bits, so a very negative Cash cannot wrap around and look like enough.
    if (static_cast<int64_t>(d.Cash) - d.*price < 0) {
        if (d.LevelIndex < 2) {
            if (GameManager* gm = LiveGameManager())
                gm->ShowToast(engine::Localization::GetOr(kNoCashTerm, kNoCashFallback));
        } else {
            // The price is not taken from Cash on this path. The callback fetches GameSet again
            // instead of keeping the local reference d.
            gs.PlayVideoAD(VLMRVPositionName::Get_BuffUpgrade, [level, price, hitPoints] {
                GameSet& g = GameSet::instance();
                PlayClick();
                g.Shake(AllShake::btn);
                Raise(g.userData, level, price);
                if (GameManager* gm = LiveGameManager()) gm->CanUpDateCash();
                g.SaveUserData();
                // Repeated inside the callback so that the hit points follow the level raised
                // here, whenever it runs.
                if (hitPoints) FollowBloodLevel();
            });
        }
    } else {
        PlayClick();
        gs.Shake(AllShake::btn);
        // Pay before Raise replaces the price: 120 coins at price 50 leave 70.
        d.Cash -= d.*price;
        Raise(d, level, price);
        if (GameManager* gm = LiveGameManager()) gm->CanUpDateCash();
        gs.SaveUserData();
    }
    if (hitPoints) FollowBloodLevel();
}

}  // namespace game
