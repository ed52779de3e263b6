/*
 * Loads JSON settings from the resources and converts them to and from MMOConstConfig.
 * MMOReadSettingsJson handles loading, parsing and the object check; from_json then fills the
 * struct. One macro list of member names drives both directions, so reading and writing stay
 * matched.
 */
#include "reward/mmo_const_config.h"

#include <type_traits>

#include "engine/assets/resources.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"

namespace reward {

void MMOLogSettingsError(const std::string& path, const std::string& why) {
    engine::LogError("MMO: settings '", path, "' unreadable: ", why);
}

std::optional<nlohmann::json> MMOReadSettingsJson(const std::string& path) {
    std::string error;
    auto text = engine::Resources::LoadText(path + ".json", &error);
    if (!text) {
        MMOLogSettingsError(path, error);
        return std::nullopt;
    }
    std::string why;
    auto j = engine::ParseJson(*text, &why);
    // Valid JSON such as [1] is refused too, since settings are looked up by member name; the
    // parser's reason applies only to a syntax failure.
    if (j.is_discarded() || !j.is_object()) {
        MMOLogSettingsError(path, j.is_discarded() ? why : "not a JSON object");
        return std::nullopt;
    }
    return j;
}

namespace {

// A member when present; an int through the range check
// (get<int>() converts 1e60 with undefined behaviour).
template <class V>
void ReadSetting(const nlohmann::json& j, const char* name, V& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if constexpr (std::is_same_v<V, int>)
        out = engine::JsonNumber<int>(*it);
    else
        out = it->get<V>();
}

}  // namespace

// An entry's spelling is both the struct member and the JSON member name, so renaming one changes
// the file format.
#define HC_MMO_CONST_CONFIG_MEMBERS(X)                                                                       \
    X(IsEnabled) X(KeepLoading) X(ServerUrl) X(UploadInterval) X(EMail) X(MMOMovieSwitchParam) X(InvitableParam) \
        X(ShareContentParam) X(BonusLevelParam) X(BonusDiamondParam) X(InviteCountParam) X(InviteLevelParam)     \
            X(BubbleDeltaParam)

void to_json(nlohmann::json& j, const MMOConstConfig& c) {
    j = nlohmann::json::object();
#define HC_WRITE(m) j[#m] = c.m;
    HC_MMO_CONST_CONFIG_MEMBERS(HC_WRITE)
#undef HC_WRITE
}

void from_json(const nlohmann::json& j, MMOConstConfig& c) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "settings must be an object", &j);
    // Filling a fresh object gives missing members their defaults rather than c's old values, and
    // a throwing member leaves c unchanged.
    MMOConstConfig read;
#define HC_READ(m) ReadSetting(j, #m, read.m);
    HC_MMO_CONST_CONFIG_MEMBERS(HC_READ)
#undef HC_READ
    c = std::move(read);
}

}  // namespace reward
