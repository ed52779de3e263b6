/*
 * Runs the shop: two tabs of cells, skins and elements, built anew from the catalogue and the
 * saved record whenever a tab is shown. Cells are not patched in place: a pick or a finished
 * unlock changes the record and rebuilds the tab, which brings marks and locks up to date. Advert
 * callbacks change the record even when the shop is gone and use a Ref for the steps that need it.
 * A pick also reaches the live player, so the hand changes without a reload, while an element
 * unlock asks for a scene reload on closing.
 */
#include "game/shop.h"

#include <functional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/i18n/localization.h"
#include "engine/tween/shortcuts.h"
#include "game/audio_manager.h"
#include "game/extend_fun.h"
#include "game/game_manager.h"
#include "game/game_set.h"
#include "game/joysticks_panel.h"
#include "game/player.h"
#include "game/scene_refs.h"
#include "game/shop_ui.h"
#include "game/switch_skill.h"
#include "game/upgrade.h"
#include "game/upgrade_ui.h"
#include "sdk/sdk_manager.h"

namespace game {

namespace {

// An unset reference is skipped, so a cell template may leave such a part out.
void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (auto* o = g.get()) o->SetActive(on);
}

// Expects the number as the player reads it; callers add 1 to the catalogue's zero-based level
// index, so index 4 gives a caption ending in 5.
std::string LevelCaption(int n) {
    return engine::Localization::GetOr(Shop::kLevelTerm, Shop::kLevelFallback) + std::to_string(n);
}

// Both positions share y, so a tab change moves the mask only sideways.
const engine::Vec3 kSkinsTabPos{176.7914f, 1080.534f, 0};
const engine::Vec3 kElementsTabPos{511, 1080.534f, 0};
constexpr float kSkinsCaptionSize = 54.3f;
constexpr float kElementsCaptionSize = 36.8f;
constexpr float kTabDelay = 0.3f;

// A cell whose item has been offered: the level lock goes; unlocked shows the
// pick control, locked shows the advert that unlocks it.
void ShowOfferedCell(ShopUi& cell, bool unlocked, std::function<void()> unlock) {
    SetActive(cell.IsUnlock, false);
    if (unlocked) {
        if (auto* pick = cell.PickBtn.get()) pick->gameObject().SetActive(true);
        return;
    }
    // Only a locked cell gets the unlock listener. The pick control needs no hiding here, as both
    // tabs switch it off before they call this.
    SetActive(cell.IsAd, true);
    if (auto* ad = cell.AdBtn.get()) ad->onClick.AddListener(std::move(unlock));
}

}  // namespace

void Shop::Describe(engine::TypeBuilder<Shop>& t) {
    t.Field("Node", &Shop::Node)
        .Field("Mask", &Shop::Mask)
        .Field("MaskText", &Shop::MaskText)
        .Field("SkillSPr", &Shop::SkillSPr)
        .Field("CameraNode", &Shop::CameraNode)
        .Field("Camera", &Shop::Camera)
        .Field("allCameraTrans", &Shop::allCameraTrans);
    t.Method("Open", &Shop::Open)
        .Method("Show", &Shop::Show)
        .Method("Close", &Shop::Close)
        .Method("SwtichSkins", &Shop::SwtichSkins)
        .Method("SwitchELEMENTS", &Shop::SwitchELEMENTS)
        .Method("AddCoin", &Shop::AddCoin);
}

// Show may already have run by the time of this hook; shown_ then keeps Start from hiding a shop
// that was just opened.
void Shop::Start() {
    if (GameManager* gm = LiveGameManager()) gm->shop = engine::Ref<Shop>(this);
    // Active at load only so that it registers; the screen starts closed.
    if (!shown_) gameObject().SetActive(false);
}

// Adds the click and the banner's removal to Show, which can be called alone where neither is
// wanted.
void Shop::Open() {
    PlayClick();
    if (auto* sdk = VLMSDKManager::Instance()) sdk->HideBanner();
    Show();
}

void Shop::Show() {
    shown_ = true;
    if (auto* sdk = VLMSDKManager::Instance()) sdk->LogEvent(GameEvents::kName, GameEvents::kKey, kEventValue);
    if (auto* cam = Camera.get()) cam->gameObject().SetActive(true);
    ShowUI();
    engine::Ref<Shop> self(this);
    // The tab is filled 0.3 s after the entrance begins, which is as long as the entrance takes:
    // 0.2 s of growing and 0.1 s of settling. The Ref covers a shop destroyed in the meantime.
    ExtendFun::DelayDoSecond(this, kTabDelay, [self] {
        if (Shop* s = self.get()) s->SwtichSkins();
    });
}

void Shop::Close() {
    PlayClick();
    CloseMe();
    if (auto* cam = Camera.get()) cam->gameObject().SetActive(false);
    if (GameManager* gm = LiveGameManager()) gm->ShowUnderShop(true);
    // Only the preview rig is removed here; the cells under Node stay until the next tab build
    // clears them.
    if (auto* node = CameraNode.get()) DestroyChildren(*node);
    // UnlockElement raises this flag. The reload stays the last step, since it replaces the scene
    // this object lives in.
    if (reloadOnClose) {
        if (auto* w = gameObject().world()) w->LoadScene(0);
    }
}

// Replaces the model in the preview holder. The old rig goes before the new one is checked, so an
// empty slot leaves the holder empty. An index outside the list falls back to 0: with three rigs,
// index 5 shows the first.
void Shop::ShowPreview(int skinIndex) {
    engine::Transform* node = CameraNode.get();
    if (!node) return;
    DestroyChildren(*node);
    if (skinIndex < 0 || skinIndex >= static_cast<int>(allCameraTrans.size())) skinIndex = 0;
    if (allCameraTrans.empty() || !allCameraTrans[skinIndex]) return;
    engine::GameObject& rig = gameObject().world()->Instantiate(*allCameraTrans[skinIndex].get());
    rig.transform().SetParent(node, true);
    // The rig's own position becomes its offset inside the holder.
    rig.transform().SetLocalPosition(rig.transform().position());
    rig.transform().SetLocalRotation(engine::Quat{1, 0, 0, 0});
}

// Gives null when the catalogue, the template or Node is missing. Both tabs stop building on null,
// since the next cell would fail for the same reason. The cell belongs to the world; the caller
// only fills it in.
ShopUi* Shop::NewCell(const std::string& templatePath) {
    GameSet& gs = GameSet::instance();
    ShopUi* proto = gs.matter ? gs.matter->GetComponentByUrl<ShopUi>(templatePath) : nullptr;
    if (!proto || !Node) return nullptr;
    ShopUi& cell = gameObject().world()->Instantiate(*proto, Node.get());
    cell.transform().SetLocalScale({1, 1, 1});
    return &cell;
}

// The first entry with this id decides, unlike SkillUnlocked, which searches on. An id without an
// entry counts as locked.
bool Shop::SkinUnlocked(const std::string& id) {
    for (const SkinStrData& d : GameSet::instance().userData.AllSkinStrData)
        if (d.SkinID == id) return d.Unlocked;
    return false;
}

bool Shop::SkillUnlocked(const std::string& id) {
    // Any state of the skill: records from before the pop-up's grant unlocked
    // the existing state may hold a locked one and an unlocked one.
    for (const SkillStrData& d : GameSet::instance().userData.AllSkillStrData)
        if (d.SkillID == id && d.Unlocked) return true;
    return false;
}

// Rebuilds the skins tab. The preview and the heading are set before the catalogue check, so
// without a catalogue the tab still opens, with no cells.
void Shop::SwtichSkins() {
    GameSet& gs = GameSet::instance();
    int selected = gs.userData.HandIndex;
    // The fallback to 0 is local; the saved index is left as it is.
    if (!gs.matter || selected < 0 || selected >= static_cast<int>(gs.matter->skinLevels.size())) selected = 0;
    ShowPreview(selected);
    if (auto* m = Mask.get()) m->SetPosition(kSkinsTabPos);
    if (auto* t = MaskText.get()) {
        t->text = engine::Localization::GetOr(kSkinsTerm, "Skins");
        t->fontSize = kSkinsCaptionSize;
    }
    if (auto* node = Node.get()) DestroyChildren(*node);
    if (!gs.matter) return;
    engine::Ref<Shop> self(this);
    const auto& levels = gs.matter->skinLevels;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        ShopUi* cell = NewCell(gs.matter->SkinUiUrl);
        if (!cell) return;
        const SkinLevel& entry = levels[i];
        if (auto* icon = cell->Icon.get()) icon->sprite = gs.matter->GetSpriteByUrl(entry.spriteUrl);
        if (auto* text = cell->NoUnlockText.get()) text->text = LevelCaption(entry.Level + 1);
        // Each cell gets its pick listener, but the control starts hidden and ShowOfferedCell
        // reveals it only for an unlocked skin. The listener copies the index and the Ref, because
        // it runs long after this loop has ended.
        if (auto* pick = cell->PickBtn.get()) {
            pick->onClick.AddListener([self, i] {
                if (Shop* s = self.get()) s->PickSkin(i);
            });
            pick->gameObject().SetActive(false);
        }
        SetActive(cell->PickIma, i == selected);
        // A skin without an entry in the record has not been offered yet: no call is made and the
        // cell keeps its level lock.
        for (const SkinStrData& d : gs.userData.AllSkinStrData) {
            if (d.SkinID != entry.ID) continue;
            ShowOfferedCell(*cell, d.Unlocked, [self, id = d.SkinID] {
                if (Shop* s = self.get()) s->UnlockSkin(id);
            });
            break;
        }
    }
}

// Checks range and unlock state itself instead of relying on the hidden control. The index i
// serves skinLevels here, allCameraTrans in ShowPreview and, as HandIndex, AllSkin in
// Player::Start, so the three lists must keep the same order.
void Shop::PickSkin(int i) {
    GameSet& gs = GameSet::instance();
    if (!gs.matter || i < 0 || i >= static_cast<int>(gs.matter->skinLevels.size())) return;
    if (!SkinUnlocked(gs.matter->skinLevels[i].ID)) return;
    PlayClick();
    ShowPreview(i);
    gs.userData.HandIndex = i;
    gs.SaveUserData();
    if (Player* player = LivePlayer()) {
        // The old model goes before the new one is looked up, so a skin with no model for the
        // current element leaves the hand empty, as Player::Start would.
        DestroyChildren(player->transform());
        if (const SkinData* model = FindSkinModel(i, player->AtTag)) {
            if (engine::Transform* proto = gs.matter->GetTransformByUrl(model->SkinObjUrl)) {
                engine::GameObject& copy =
                    player->gameObject().world()->Instantiate(proto->gameObject(), &player->transform());
                // Same start position and slide as in Player::Start, so a swapped hand enters like
                // a fresh one; change both together.
                player->transform().SetLocalPosition({0.07f, -1.49f, -0.81f});
                copy.transform().SetLocalPosition({0, 0, 0});
                engine::DOMoveZ(player->transform(), 1.4f, 0.1f);
                copy.transform().SetLocalRotation(engine::Quat{1, 0, 0, 0});
            }
        }
    }
    // Comes last because the rebuild replaces the very cell whose listener led here.
    SwtichSkins();
}

// The id is copied into the callback, since the cell that started the advert may be gone when it
// ends. The record is changed and saved first; only the redraw depends on the shop still being
// there.
void Shop::UnlockSkin(const std::string& skinId) {
    engine::Ref<Shop> self(this);
    GameSet::instance().PlayVideoAD(VLMRVPositionName::Rv_GetSkin, [self, skinId] {
        GameSet& gs = GameSet::instance();
        for (SkinStrData& d : gs.userData.AllSkinStrData) {
            if (d.SkinID != skinId) continue;
            d.Unlocked = true;
            break;
        }
        gs.SaveUserData();
        if (Shop* s = self.get()) s->SwtichSkins();
    });
}

// Rebuilds the elements tab. The cells come from SkillSPr, set on the shop itself, and are matched
// by ID to the catalogue's levels and to the record.
void Shop::SwitchELEMENTS() {
    GameSet& gs = GameSet::instance();
    if (auto* m = Mask.get()) m->SetPosition(kElementsTabPos);
    if (auto* t = MaskText.get()) {
        t->text = engine::Localization::GetOr(kElementsTerm, "Elements");
        t->fontSize = kElementsCaptionSize;
    }
    if (auto* node = Node.get()) DestroyChildren(*node);
    if (!gs.matter) return;
    engine::Ref<Shop> self(this);
    for (int i = 0; i < static_cast<int>(SkillSPr.size()); ++i) {
        ShopUi* cell = NewCell(gs.matter->SkillUiUrl);
        if (!cell) return;
        const SkillData& entry = SkillSPr[i];
        if (auto* icon = cell->Icon.get()) icon->sprite = entry.sprite;
        if (auto* pick = cell->PickBtn.get()) {
            pick->onClick.AddListener([self, i] {
                if (Shop* s = self.get()) s->PickElement(i);
            });
            pick->gameObject().SetActive(false);
        }
        // The save stores the element, not a cell index, so the mark is found by comparing
        // elements.
        SetActive(cell->PickIma, entry.attag == gs.userData.SaveAtTag);
        for (const SkillLevel& s : gs.matter->skillLevels) {
            if (s.ID != entry.ID) continue;
            unlockLevel = s.Level + 1;
            break;
        }
        if (auto* text = cell->NoUnlockText.get()) text->text = LevelCaption(unlockLevel);
        // This loop only finds out whether the element has been offered. The lock state comes from
        // SkillUnlocked, because one id may have several entries, and the break keeps the cell
        // from getting a second advert listener.
        for (const SkillStrData& d : gs.userData.AllSkillStrData) {
            if (d.SkillID != entry.ID) continue;
            ShowOfferedCell(*cell, SkillUnlocked(entry.ID), [self, id = d.SkillID] {
                if (Shop* s = self.get()) s->UnlockElement(id);
            });
            break;
        }
    }
}

// Unlike PickSkin, this removes no model up front: when the selected skin has none for the new
// element, the player takes the element and keeps the old model.
void Shop::PickElement(int i) {
    GameSet& gs = GameSet::instance();
    if (i < 0 || i >= static_cast<int>(SkillSPr.size())) return;
    const SkillData& entry = SkillSPr[i];
    if (!SkillUnlocked(entry.ID)) return;
    PlayClick();
    gs.userData.SaveAtTag = entry.attag;
    if (Player* player = LivePlayer()) {
        player->AtTag = entry.attag;
        if (const SkinData* model = FindSkinModel(SelectedSkinIndex(), entry.attag)) SwapHandModel(*player, *model);
    }
    // The rebuild reads the record in memory, so it need not wait for the save.
    SwitchELEMENTS();
    gs.SaveUserData();
}

void Shop::UnlockElement(const std::string& skillId) {
    engine::Ref<Shop> self(this);
    GameSet::instance().PlayVideoAD(VLMRVPositionName::Get_Skill, [self, skillId] {
        GameSet& gs = GameSet::instance();
        // Set inside the callback, so an advert that never calls back causes no reload on closing.
        if (Shop* s = self.get()) s->reloadOnClose = true;
        // The reload on closing is not a level change: no skill-progress pop-up after it.
        gs.userData.LastWin = false;
        // Unlocking the first entry is enough even if the id has several, as SkillUnlocked accepts
        // any unlocked one.
        for (SkillStrData& d : gs.userData.AllSkillStrData) {
            if (d.SkillID != skillId) continue;
            d.Unlocked = true;
            break;
        }
        gs.SaveUserData();
        if (Shop* s = self.get()) s->SwitchELEMENTS();
    });
}

// The callback touches only the record and the controller, so it needs no Ref to the shop. Without
// a live controller the coins are still added and saved; just the cash update is skipped.
void Shop::AddCoin() {
    GameSet::instance().PlayVideoAD(VLMRVPositionName::Get_ShopCoins, [] {
        GameSet& gs = GameSet::instance();
        gs.userData.Add_Cash(kAdCoins);
        if (GameManager* gm = LiveGameManager()) gm->CanUpDateCash();
        gs.SaveUserData();
    });
}

// UI is registered ahead of Shop, whose entry names it as a second type; Shop::Describe lists only
// what Shop adds.
void RegisterShopTypes() {
    auto& r = engine::TypeRegistry::Get();
    r.Register<UI>("UI");
    r.Register<SkillUi>("SkillUi");
    r.Register<SwitchSkill>("SwitchSkill");
    r.Register<Shop, UI>("Shop");
    r.Register<ShopUi>("ShopUi");
    r.Register<Upgrade>("Upgrade");
    r.Register<UpgradeUi>("UpgradeUi");
    r.Register<JoysticksPanel>("JoysticksPanel");
}

}  // namespace game
