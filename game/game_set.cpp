/*
 * Holds the state that outlives a scene and the steps that fill it at start-up. SetGameConfig
 * loads the catalogue, then the player record, saves that record, starts the SDK and opens the
 * bundle; later calls only drop the pending advert action and clear firstLoad. The catalogue has
 * to come before the record, because reading the record uses its skin count. Adverts share the
 * single videoCall slot, which the SDK's answer reads back through instance().
 */
#include "game/game_set.h"

#include <openssl/evp.h>

#include <cstdio>

#include "engine/assets/bundle.h"
#include "engine/assets/resources.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/i18n/localization.h"
#include "engine/store/store.h"
#include "game/encypt.h"
#include "game/game_manager.h"
#include "game/matter.h"
#include "sdk/sdk_manager.h"
#include "sdk/uuid_tool.h"

namespace game {

namespace {

// Returning the pointer itself lets instance() fill the slot and ResetForTests empty it. The
// function-local static is built on first use, so it does not depend on the start-up order of
// other globals.
std::unique_ptr<GameSet>& Slot() {
    static std::unique_ptr<GameSet> s;
    return s;
}

}  // namespace

GameSettings& GameSettings::Get() {
    static GameSettings s;
    return s;
}

GameSet& GameSet::instance() {
    auto& s = Slot();
    // The constructor is private, so std::make_unique could not reach it; the object is created
    // here with new.
    if (!s) s.reset(new GameSet());
    return *s;
}

// Destroys the object, so references obtained from instance() earlier must not be used afterwards.
// The next instance() call builds a new one.
void GameSet::ResetForTests() { Slot().reset(); }

void GameSet::SetGameConfig() {
    // An advert action belongs to the scene that asked for it.
    videoCall = nullptr;
    if (configLoaded) {
        // firstLoad therefore stays true through the first scene and is false from the second call
        // on.
        firstLoad = false;
        return;
    }
    configLoaded = true;
    if (auto* w = engine::World::CurrentOrNull()) w->clock().SetTargetFrameRate(GameSettings::Get().targetFrameRate);
    LoadMatter();
    LoadUserData();
    // Puts a new or repaired record on disk straight away, unless LoadUserData has switched saving
    // off.
    SaveUserData();
    if (auto* sdk = VLMSDKManager::Instance()) sdk->InitSDK(nullptr);
    OpenAssetBundle();
}

// On either failure matter becomes an empty Matter, not null, so the start-up steps can go on; the
// return value tells the two cases apart.
bool GameSet::LoadMatter() {
    const auto& path = GameSettings::Get().catalogueResource;
    std::string error;
    auto text = engine::Resources::LoadText(path, &error);
    if (!text) {
        engine::LogError("game: no catalogue: ", error);
        matter = std::make_shared<Matter>();
        return false;
    }
    auto j = engine::ParseJson(*text, &error);
    matter = j.is_discarded() ? nullptr : Matter::FromJson(j, &error);
    if (!matter) {
        engine::LogError("game: catalogue '", path, "' unreadable: ", error);
        matter = std::make_shared<Matter>();
        return false;
    }
    return true;
}

// Ends in one of three ways: a fresh record when nothing could be loaded, the stored one, or the
// stored one with defaults for the fields listed in problems.
void GameSet::LoadUserData() {
    const auto& key = GameSettings::Get().recordKey;
    std::string error;
    auto stored = engine::SaveStore::Load(key, &error);
    if (!stored) {
        // Absent, or unreadable (the store has moved the bad file aside and logged it).
        engine::LogDebug("game: no stored player record (", error, "), starting a new one");
        userData = UserData();
        return;
    }
    engine::LogDebug("game: player record loaded from '", engine::SaveStore::PathOf(key), "'");
    std::vector<std::string> problems;
    // Passes the number of skins in the catalogue to the reader, or -1 when no catalogue is held.
    userData = UserDataFromJson(*stored, &problems, matter ? static_cast<int>(matter->AllSkin.size()) : -1);
    if (!problems.empty()) {
        std::string list;
        for (const auto& p : problems) list += (list.empty() ? "" : "; ") + p;
        engine::LogWarning("game: player record partly unreadable, defaults used for: ", list);
        // Saving the repaired record must lose nothing of the original: keep
        // a whole copy first, or keep the original itself by not saving.
        const std::string path = engine::SaveStore::PathOf(key);
        // The copy must be made now, because SetGameConfig saves right after this method and would
        // overwrite the damaged original.
        std::string copyError;
        const std::string copy = engine::KeepCopyAside(path, &copyError);
        if (copy.empty()) {
            // From here on SaveUserData returns false without touching the file, and the original
            // stays on disk as the only full copy.
            recordWritable_ = false;
            engine::LogError("game: no copy of the damaged player record '", path, "' could be kept (", copyError,
                             "); it is left as it is and progress is not saved this run");
        } else {
            engine::LogWarning("game: the damaged record was kept as '", copy, "'");
        }
    }
}

bool GameSet::SaveUserData() {
    // Refuses quietly, since LoadUserData has already logged the reason.
    if (!recordWritable_) return false;
    if (engine::SaveStore::Save(GameSettings::Get().recordKey, ToJson(userData))) return true;
    engine::LogError("game: the player record could not be saved");
    return false;
}

bool GameSet::OpenAssetBundle() {
    if (assetBundle) return true;
    if (bundleTried_) return false;  // one error per process, not one per scene load
    // Set before the read, so a missing file and an unreadable bundle both count as the one
    // attempt.
    bundleTried_ = true;
    const auto& path = GameSettings::Get().bundleResource;
    std::string error;
    auto bytes = engine::Resources::LoadBytes(path, &error);
    if (!bytes) {
        engine::LogError("game: no asset bundle: ", error);
        return false;
    }
    // Has to run on the raw bytes before OpenFromMemory parses them.
    Encypt::DealData(*bytes);
    assetBundle = engine::AssetBundle::OpenFromMemory(*bytes, &error, engine::BundleLimits(), path);
    if (!assetBundle) {
        engine::LogError("game: asset bundle '", path, "' unreadable: ", error);
        return false;
    }
    engine::LogInfo("game: asset bundle opened (", assetBundle->Count(), " assets)");
    return true;
}

void GameSet::PlayVideoAD(VLMRVPositionName key, std::function<void()> call) {
    // Stored before the request because the reward callback takes its action from this slot. A
    // newer request overwrites an older one, so only the latest action can run.
    videoCall = std::move(call);
    auto* sdk = VLMSDKManager::Instance();
    if (!sdk) return;
    sdk->ShowRewardAd(
        key,
        [](bool rewarded) {
            GameSet& gs = GameSet::instance();
            if (!rewarded || !gs.videoCall) return;
            // Taken before it runs: the action may start another advert or reload the scene.
            auto call = std::move(gs.videoCall);
            // A moved-from std::function is in an unspecified state, so the slot is emptied
            // explicitly. Doing it before call() keeps any new action that call() stores.
            gs.videoCall = nullptr;
            call();
        },
        [] {
            GameSet& gs = GameSet::instance();
            std::string text = engine::Localization::GetOr(GameSettings::Get().adFailedTerm, "Ad not ready");
            if (GameManager* gm = gs.gameManager.get(); gm && !gm->IsDestroyed())
                gm->ShowToast(text);
            else
                engine::LogWarning("game: advert failed to show (no scene to show the toast in)");
        },
        false);
}

void GameSet::PlayInsertAD(VLMIVAdPositionName key) {
    // The completion does nothing, so callers carry on without waiting for the interstitial:
    // GameOverUI::Reset, for example, asks for the reload right after this call.
    static const Action kNoCompletion = [] {};
    if (auto* sdk = VLMSDKManager::Instance()) sdk->ShowInterstitialAd(key, kNoCompletion, IVADType::IV1);
}

void GameSet::Shake(AllShake kind) {
    // The player's setting is checked first, so with vibration off no kind reaches the SDK.
    if (!userData.Settings.ShakeOn) return;
    auto* sdk = VLMSDKManager::Instance();
    if (!sdk) return;
    switch (kind) {
        case AllShake::btn:
            sdk->Shake(1, 1.0f);
            break;
        case AllShake::lit:
            sdk->Shake(0, 1.0f);
            break;
        case AllShake::tips:
            sdk->Shake(1, 0.5f);
            break;
    }
}

Lan GameSet::GetLan() const {
    const auto& s = GameSettings::Get();
    std::string answer = engine::Localization::Get(s.languageTerm);
    // The match is exact and case-sensitive: with the default marker, "EN" gives EN while "en"
    // gives CN.
    if (answer == s.englishMarker) return Lan::EN;
    return Lan::CN;  // missing, the Chinese marker, or anything else
}

// Returns 32 lower-case hex digits, two for each of the 16 digest bytes, or an empty string if the
// digest call fails.
std::string GameSet::GetMD5String(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr) != 1) return {};
    std::string out;
    // Room for two hex digits and the terminator. The 02 in the format keeps the leading zero, so
    // byte 10 becomes "0a" and the length stays fixed.
    char buf[3];
    for (unsigned i = 0; i < len; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", digest[i]);
        out += buf;
    }
    return out;
}

// The app-specific device id, never the raw machine id.
std::string GameSet::GetMachineID() const { return GetMD5String(UUIDTool::DeviceID()); }

}  // namespace game
