#include "reward/mmo_const_config.h"

#include "engine/assets/resources.h"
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
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        MMOLogSettingsError(path, "not a JSON object");
        return std::nullopt;
    }
    return j;
}

}  // namespace reward
