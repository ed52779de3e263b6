/*
 * Turns the catalogue's JSON into a Matter and resolves the paths it holds into assets. Parsing is
 * all or nothing: FromJson fills a fresh object, and a bad value throws from the helpers into its
 * one catch, so a caller gets a complete table set or null. The getters keep no state; they pass
 * path and type to ResourceManager, whose cache owns what they return.
 */
#include "game/matter.h"

#include "engine/core/json_read.h"
#include "game/screens.h"

namespace game {

namespace {

// Checks the range before the cast, so no table row holds an element outside 0 to kElementCount -
// 1. A value of -1 or kElementCount throws, and FromJson turns that into its error text.
AllAttackEvent Element(const nlohmann::json& v) {
    int n = engine::JsonNumber<int>(v);
    if (n < 0 || n >= kElementCount) throw std::out_of_range("element " + std::to_string(n) + " out of range");
    return static_cast<AllAttackEvent>(n);
}

// An absent or null member leaves out as it was; one of the wrong type makes get throw and fails
// the whole catalogue. T follows the target, so one helper reads single strings and the list
// AllLevelUrl.
template <class T>
void Text(const nlohmann::json& j, const char* name, T& out) {
    if (auto it = j.find(name); it != j.end() && !it->is_null()) out = it->get<T>();
}

}  // namespace

std::shared_ptr<Matter> Matter::FromJson(const nlohmann::json& j, std::string* error) {
    if (!j.is_object()) {
        if (error) *error = "the catalogue is not a JSON object";
        return nullptr;
    }
    auto m = std::make_shared<Matter>();
    try {
        Text(j, "CloseBtnAudioUrl", m->CloseBtnAudioUrl);
        Text(j, "BtnAudioUrl", m->BtnAudioUrl);
        Text(j, "ToastAudioUrl", m->ToastAudioUrl);
        Text(j, "addCashAudioUrl", m->addCashAudioUrl);
        Text(j, "ShootAudioUrl", m->ShootAudioUrl);
        Text(j, "HitAudioUrl", m->HitAudioUrl);
        Text(j, "GameVictorAudioUrl", m->GameVictorAudioUrl);
        Text(j, "toastUIUrl", m->toastUIUrl);
        Text(j, "CashPreUrl", m->CashPreUrl);
        Text(j, "ElectricEffUrl", m->ElectricEffUrl);
        Text(j, "FlameAtUrl", m->FlameAtUrl);
        Text(j, "SherbetUrl", m->SherbetUrl);
        Text(j, "MagnetAtUrl", m->MagnetAtUrl);
        Text(j, "HurricaneAtUrl", m->HurricaneAtUrl);
        Text(j, "RockAtUrl", m->RockAtUrl);
        Text(j, "ElectricHitEffUrl", m->ElectricHitEffUrl);
        Text(j, "FlameHitEffUrl", m->FlameHitEffUrl);
        Text(j, "SherbetHitEffUrl", m->SherbetHitEffUrl);
        Text(j, "RockHitEffUrl", m->RockHitEffUrl);
        Text(j, "SkinUiUrl", m->SkinUiUrl);
        Text(j, "SkillUiUrl", m->SkillUiUrl);
        // An absent table reads as an empty array and adds no rows. Inside a row at() makes a
        // member mandatory, while value() falls back to an empty string: a skin level without
        // spriteUrl loads, one without ID rejects the catalogue.
        for (const auto& e : j.value("skinLevels", nlohmann::json::array()))
            m->skinLevels.push_back({Element(e.at("attag")), e.at("ID").get<std::string>(),
                                     engine::JsonNumber<int32_t>(e.at("Level")), e.value("spriteUrl", std::string())});
        for (const auto& e : j.value("skillLevels", nlohmann::json::array()))
            m->skillLevels.push_back({Element(e.at("attackEvent")), e.at("ID").get<std::string>(),
                                      engine::JsonNumber<int32_t>(e.at("Level"))});
        for (const auto& e : j.value("atEffDatas", nlohmann::json::array()))
            m->atEffDatas.push_back(
                {Element(e.at("tag")), e.value("EffUrl", std::string()), e.value("audioClipUrl", std::string())});
        // The outer AllSkin lists the skins, the inner one the models of a single skin. The order
        // must stay stable, because the saved HandIndex is a position in the outer list.
        for (const auto& e : j.value("AllSkin", nlohmann::json::array())) {
            Skin s;
            s.ID = e.at("ID").get<std::string>();
            for (const auto& d : e.value("AllSkin", nlohmann::json::array()))
                s.AllSkin.push_back({Element(d.at("attackEvent")), d.at("SkinObjUrl").get<std::string>()});
            m->AllSkin.push_back(std::move(s));
        }
        Text(j, "AllLevelUrl", m->AllLevelUrl);
    } catch (const std::exception& e) {
        if (error) *error = std::string("bad catalogue: ") + e.what();
        return nullptr;
    }
    return m;
}

std::shared_ptr<engine::AudioClip> Matter::GetAudioByUrl(const std::string& path) const {
    return ResourceManager::Instance()->LoadRes<engine::AudioClip>(path);
}

std::shared_ptr<engine::Sprite> Matter::GetSpriteByUrl(const std::string& path) const {
    return ResourceManager::Instance()->LoadRes<engine::Sprite>(path);
}

// The local shared_ptr ends with this call; the returned pointer stays valid because the
// ResourceManager cache holds another owner.
engine::Transform* Matter::GetTransformByUrl(const std::string& path) const {
    auto proto = ResourceManager::Instance()->LoadRes<engine::GameObject>(path);
    return proto ? &proto->transform() : nullptr;
}

ToastUI* Matter::GetToastUIByUrl(const std::string& path) const { return GetComponentByUrl<ToastUI>(path); }

}  // namespace game
