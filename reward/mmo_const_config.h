// The module's settings asset.
//
// MMOConfigBase<T>::Instance() loads the asset of type T from the resources
// at kMMOConfigPath + T's simple name (e.g. "mmo/config/MMOConstConfig") and
// caches it; a failed load leaves the cache empty so the next access tries
// again. The loader is the host's (SetLoader); until one is set the asset
// reads as its class defaults.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace reward {

inline constexpr const char* kMMOConfigPath = "mmo/config/";

template <class T>
class MMOConfigBase {
public:
    // Returns the asset for a resource path, or null when there is none.
    using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;

    static T* Instance() {
        if (!cache_) {
            const std::string path = std::string(kMMOConfigPath) + T::kAssetName;
            cache_ = loader_ ? loader_(path) : std::make_shared<T>();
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
    std::string ServerUrl = "https://reward.example.com/api";  // the deployment's server address
    int UploadInterval = 20;                                   // seconds between save-file uploads
    std::string EMail = "support@example.com";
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

// Settings files: members of the same names; missing members keep the defaults.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(MMOConstConfig, IsEnabled, KeepLoading, ServerUrl, UploadInterval,
                                                EMail, MMOMovieSwitchParam, InvitableParam, ShareContentParam,
                                                BonusLevelParam, BonusDiamondParam, InviteCountParam, InviteLevelParam,
                                                BubbleDeltaParam)

}  // namespace reward
