// GameSet: the game's process-wide state. Created on the first instance()
// and kept across every scene reload: the catalogue, the player record, the
// opened asset bundle, the sound players and the pending advert action live
// here. It runs the one-time start-up configuration (SetGameConfig), saves
// the record and wraps the publisher facade for adverts and vibration.
//
// Main thread only. Facade answers arrive on the main thread.
//
// Failure, for the whole game: a bool with a log line. A call that can fail
// returns false (or null) and logs why, and the game plays on: an unsaved
// record stays in memory with the old file on disk, a missing template or
// clip is skipped. Nothing throws out of a frame hook, a tween callback or
// a facade answer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/scramble.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "game/game_types.h"
#include "game/user_data.h"
#include "sdk/enums.h"

namespace engine {
class AssetBundle;
}

namespace game {

class AudioManager;
class GameManager;
class Matter;

// Fixed texts and values of the game. Settings, so tests and tools can point
// them elsewhere; the defaults are what ships.
struct GameSettings {
    std::string recordKey = "UserData";                    // its member in <data>/savedata.json
    std::string catalogueResource = "config/matter.json";  // content/resources
    std::string bundleResource = "bundle.bytes";           // the build's generated resources
    engine::ScrambleKey bundleKey = engine::BuildBundleKey();
    int targetFrameRate = 60;
    std::string adFailedTerm = "ad_not_ready";  // localisation term of the advert failure toast
    std::string languageTerm = "language";      // localisation term GetLan asks for
    std::string chineseMarker = "CN";
    std::string englishMarker = "EN";

    static GameSettings& Get();
};

class GameSet {
public:
    static GameSet& instance();
    // Drops the process state (tests: a fresh "process"). Settings stay.
    static void ResetForTests();

    bool configLoaded = false;
    engine::Ref<AudioManager> audioManager;   // effects and clicks
    engine::Ref<AudioManager> audioManager2;  // projectile hits
    std::shared_ptr<Matter> matter;
    engine::Ref<GameManager> gameManager;  // the current scene's controller
    bool firstLoad = true;
    UserData userData;
    std::function<void()> videoCall;  // runs when the pending rewarded advert pays out
    std::shared_ptr<engine::AssetBundle> assetBundle;

    // Start-up configuration; the scene controller's creation hook calls it
    // at every scene load. The first call configures, later ones only clear
    // firstLoad. Every call drops a pending advert action of the last scene.
    void SetGameConfig();
    // Stores the record whole under the record key (atomically). True when written; false with a log line,
    // the record kept in memory and the old file intact.
    bool SaveUserData();
    // A rewarded advert; `call` runs once, if this request's advert pays out
    // before another request or a scene load replaces it.
    void PlayVideoAD(VLMRVPositionName key, std::function<void()> call);
    void PlayInsertAD(VLMIVAdPositionName key);
    void Shake(AllShake kind);
    Lan GetLan() const;

    static std::string GetMD5String(const std::string& text);
    std::string GetMachineID() const;
    template <class T>
    static std::vector<T> RandomSortList(const std::vector<T>& list, engine::Random& random);
    void CheckUserData() {}

    // Opens the scrambled bundle once per process (SetGameConfig's last step;
    // scene 0's builder calls it before it instantiates bundle templates).
    // False, logged, when the bundle is missing or damaged.
    bool OpenAssetBundle();
    // Loads the catalogue (SetGameConfig's step; also usable on its own).
    bool LoadMatter();

private:
    GameSet() = default;
    void LoadUserData();
    bool bundleTried_ = false;
};

template <class T>
std::vector<T> GameSet::RandomSortList(const std::vector<T>& list, engine::Random& random) {
    std::vector<T> out;
    out.reserve(list.size());
    for (const T& e : list) {
        int pos = out.empty() ? 0 : random.Range(0, static_cast<int>(out.size()));
        out.insert(out.begin() + pos, e);
    }
    return out;
}

}  // namespace game
