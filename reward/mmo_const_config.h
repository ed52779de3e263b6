// The module's settings asset.
//
// MMOConfigBase<T>::Instance() loads the asset of type T from the resources
// at kMMOConfigPath + T's simple name (e.g. "mmo/config/MMOConstConfig", the
// file content/resources/mmo/config/MMOConstConfig.json) and caches it; a
// failed load (no file, not JSON, a member of the wrong kind) logs, leaves
// the cache empty and answers null, so the next access tries again. A host
// may set its own loader (SetLoader; null restores the resource file).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace reward {

void MMOLogSettingsError(const std::string& path, const std::string& why);

inline constexpr const char* kMMOConfigPath = "mmo/config/";

// The JSON settings file at a resource path (".json" added), or null with a log line.
std::optional<nlohmann::json> MMOReadSettingsJson(const std::string& path);

template <class T>
std::shared_ptr<T> MMOLoadSettingsFile(const std::string& path) {
    auto j = MMOReadSettingsJson(path);
    if (!j) return nullptr;
    try {
        return std::make_shared<T>(j->template get<T>());
    } catch (const nlohmann::json::exception& e) {
        MMOLogSettingsError(path, e.what());
        return nullptr;
    } catch (const std::out_of_range& e) {
        MMOLogSettingsError(path, e.what());
        return nullptr;
    }
}

template <class T>
class MMOConfigBase {
public:
    // Returns the asset for a resource path, or null when there is none.
    using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;

    static T* Instance() {
        if (!cache_) {
            const std::string path = std::string(kMMOConfigPath) + T::kAssetName;
            cache_ = loader_ ? loader_(path) : MMOLoadSettingsFile<T>(path);
        }
        return cache_.get();
    }
    static void SetLoader(Loader loader) {
        loader_ = std::move(loader);
        cache_.reset();
    }
    // Tests and hosts that build the asset themselves.
    static void SetInstance(std::shared_ptr<T> asset) { cache_ = std::move(asset); }

private:
    static inline Loader loader_;
    static inline std::shared_ptr<T> cache_;
};

struct MMOConstConfig : MMOConfigBase<MMOConstConfig> {
    static constexpr const char* kAssetName = "MMOConstConfig";

    bool IsEnabled = true;
    bool KeepLoading = true;
    std::string ServerUrl;    // base address of the reward server (set in the file)
    int UploadInterval = 20;  // seconds between save-file uploads [Limit: >= 1; less counts as 1]
    std::string EMail;        // support address shown to the player (set in the file)
    // Names of remote-configuration keys.
    std::string MMOMovieSwitchParam = "mmo_movie_switch";
    std::string InvitableParam = "mmo_invitable";
    std::string ShareContentParam = "mmo_share_content";
    std::string BonusLevelParam = "mmo_bonus_levels";
    std::string BonusDiamondParam = "mmo_bonus_diamond";
    std::string InviteCountParam = "mmo_invite_count";
    std::string InviteLevelParam = "mmo_invite_level";
    std::string BubbleDeltaParam = "mmo_bubble_delta";
};

// Settings files: members of the same names; missing members keep the
// defaults. A member of the wrong kind throws nlohmann's type_error, a
// number an int cannot hold std::out_of_range.
void to_json(nlohmann::json& j, const MMOConstConfig& c);
void from_json(const nlohmann::json& j, MMOConstConfig& c);

}  // namespace reward
