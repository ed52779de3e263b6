// Shop: the skins and elements screen of the main page.
//
// Two tabs, each rebuilt from scratch after every change: skins (every
// catalogue skin, the selected one on a 3D preview rig) and elements (the
// SkillSPr entries). A cell is not yet available (no saved state: lock
// overlay and level caption), available but locked (advert mark; a rewarded
// advert unlocks it) or unlocked (the pick control shows; picking selects it
// at once in the running scene and saves it). Picking a cell that is not
// unlocked does nothing. A third control pays 1,000 coins per watched
// advert. Unlocking an element reloads scene 0 when the shop closes, so the
// carousel lists it.
//
// HandIndex addresses the catalogue's skinLevels, its AllSkin and this
// shop's allCameraTrans alike; an index outside a list reads as 0 there.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/assets/template_ref.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/ui.h"
#include "game/matter.h"
#include "game/screens.h"

namespace engine {
// An element cell of the shop: {"attag": 1, "ID": "skill_flame", "sprite": "ui/sprites/x.svg"}.
template <>
struct FieldCodec<game::SkillData> {
    static void Read(game::SkillData& f, const Json& v, FieldContext& ctx) {
        f = game::SkillData{};
        if (!v.is_object()) {
            ctx.Error("element cell expects an object");
            return;
        }
        if (auto it = v.find("attag"); it != v.end()) FieldCodec<game::AllAttackEvent>::Read(f.attag, *it, ctx);
        if (auto it = v.find("ID"); it != v.end() && it->is_string()) f.ID = it->get<std::string>();
        if (auto it = v.find("sprite"); it != v.end()) FieldCodec<std::shared_ptr<Sprite>>::Read(f.sprite, *it, ctx);
    }
    static void Remap(game::SkillData&, const RemapTable&) {}
};
}  // namespace engine

namespace game {

class ShopUi;

class Shop : public UI {
public:
    // Texts (localisation terms with their fallbacks).
    static constexpr const char* kLevelTerm = "shop_level";
    static constexpr const char* kLevelFallback = "Level ";
    static constexpr const char* kSkinsTerm = "shop_skins";
    static constexpr const char* kElementsTerm = "shop_elements";
    static constexpr const char* kEventValue = "shop";
    static constexpr int kAdCoins = 1000;

    engine::Ref<engine::Transform> Node;  // cells of the current tab
    engine::Ref<engine::Transform> Mask;  // tab highlight
    engine::Ref<engine::Text> MaskText;
    std::vector<SkillData> SkillSPr;
    engine::Ref<engine::Transform> CameraNode;  // holds the preview rig
    engine::Ref<engine::Transform> Camera;      // preview camera, active while open
    std::vector<engine::TemplateRef> allCameraTrans;

    Shop() { hooks = 0; }
    Shop(const Shop&) = default;

    void Open();
    void Show();
    void Close();
    void SwtichSkins();
    void SwitchELEMENTS();
    void AddCoin();

    // The cell controls (public for tests and tools).
    void PickSkin(int i);
    void PickElement(int i);
    void UnlockSkin(const std::string& skinId);
    void UnlockElement(const std::string& skillId);

    bool reloadOnClosePending() const { return reloadOnClose; }
    int shownUnlockLevel() const { return unlockLevel; }

    static void Describe(engine::TypeBuilder<Shop>& t);

protected:
    void Start() override;

private:
    void ShowPreview(int skinIndex);
    ShopUi* NewCell(const std::string& templatePath);
    static bool SkinUnlocked(const std::string& id);
    static bool SkillUnlocked(const std::string& id);

    int unlockLevel = 0;
    bool reloadOnClose = false;
    bool shown_ = false;  // Show ran before the start hook (hide at start otherwise)
};

// Registers the carousel, shop, upgrade and joystick types (Shop with its
// screen base). Call before any other registration of these names.
void RegisterShopTypes();

}  // namespace game
