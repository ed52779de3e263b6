// Matter: the asset catalogue. It names every bundle asset the game loads by
// code and holds the skin, skill, effect and level tables. It is a JSON
// resource outside the bundle (GameSettings::catalogueResource); every path
// in it is the name of an asset inside the bundle.
//
// The getters load through ResourceManager::LoadRes (cached by path). A path
// the bundle lacks gives null (logged once); callers skip their step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/sprite.h"
#include "engine/audio/clip.h"
#include "engine/core/object.h"
#include "game/game_types.h"
#include "game/resource_manager.h"

namespace game {

class ToastUI;

struct SkinData {
    AllAttackEvent attackEvent = AllAttackEvent::ElectricAt;
    std::string SkinObjUrl;  // model template of the skin for this element
};

struct Skin {
    std::string ID;
    std::vector<SkinData> AllSkin;  // one model per element
};

struct AtEffData {
    AllAttackEvent tag = AllAttackEvent::ElectricAt;
    std::string EffUrl;
    std::string audioClipUrl;
};

struct SkinLevel {
    AllAttackEvent attag = AllAttackEvent::ElectricAt;
    std::string ID;
    int32_t Level = 0;  // offered from this level index on
    std::string spriteUrl;
};

struct SkillLevel {
    AllAttackEvent attackEvent = AllAttackEvent::ElectricAt;
    std::string ID;
    int32_t Level = 0;
};

// An element picture of the shop (set on the shop screen, not in the catalogue).
struct SkillData {
    AllAttackEvent attag = AllAttackEvent::ElectricAt;
    std::string ID;
    std::shared_ptr<engine::Sprite> sprite;
};

class Matter {
public:
    std::string CloseBtnAudioUrl;  // click sound; playing it also vibrates
    std::string BtnAudioUrl;
    std::string ToastAudioUrl;
    std::string addCashAudioUrl;
    std::string ShootAudioUrl;
    std::string HitAudioUrl;
    std::string GameVictorAudioUrl;
    std::string toastUIUrl;
    std::string CashPreUrl;
    std::string ElectricEffUrl, FlameAtUrl, SherbetUrl, MagnetAtUrl, HurricaneAtUrl, RockAtUrl;
    std::string ElectricHitEffUrl, FlameHitEffUrl, SherbetHitEffUrl, RockHitEffUrl;
    std::string SkinUiUrl;
    std::string SkillUiUrl;
    std::vector<SkinLevel> skinLevels;
    std::vector<SkillLevel> skillLevels;
    std::vector<AtEffData> atEffDatas;
    std::vector<Skin> AllSkin;
    std::vector<std::string> AllLevelUrl;

    // Parses the catalogue; null with `error` when it is not a valid one.
    // Missing members keep their empty defaults.
    static std::shared_ptr<Matter> FromJson(const nlohmann::json& j, std::string* error = nullptr);

    std::shared_ptr<engine::AudioClip> GetAudioByUrl(const std::string& path) const;
    std::shared_ptr<engine::Sprite> GetSpriteByUrl(const std::string& path) const;
    // Root transform of the template (a prototype: instantiate it).
    engine::Transform* GetTransformByUrl(const std::string& path) const;
    ToastUI* GetToastUIByUrl(const std::string& path) const;
    // A component of the template's root object (the typed getters of other
    // parts, GetBallByUrl and GetShopUIByUrl, are this).
    template <class T>
    T* GetComponentByUrl(const std::string& path) const {
        auto proto = ResourceManager::Instance()->LoadRes<engine::GameObject>(path);
        return proto ? proto->GetComponent<T>() : nullptr;
    }
    void GetURL() const {}
};

}  // namespace game
