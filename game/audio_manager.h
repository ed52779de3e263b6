// AudioManager: a sound-effect player of scene 0 (normally two: `a` true is
// GameSet::audioManager, for effects and clicks; `a` false is audioManager2,
// for projectile hits).
//
// One pair lives for the process: the first player of each slot marks its
// object to survive scene loads and registers itself; a player created by a
// later load of the scene, whose slot already holds a live player, destroys
// its own object, so GameSet always refers to a live player and reloads do
// not pile up players.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace game {

class AudioManager : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> source;  // plays every clip of this player
    bool a = true;

    AudioManager() { hooks = 0; }
    AudioManager(const AudioManager&) = default;

    // Plays `clip` once (overlapping what plays) when sound is on; the click
    // clip (Matter::CloseBtnAudioUrl) also vibrates, sound on or off. A null
    // clip (missing from the bundle) plays nothing.
    void PlayAudio(const std::shared_ptr<engine::AudioClip>& clip);

    static void Describe(engine::TypeBuilder<AudioManager>& t) {
        t.Field("source", &AudioManager::source).Field("a", &AudioManager::a);
    }

protected:
    void Awake() override;
};

// Plays the click clip on GameSet::audioManager (buttons, closing screens);
// nothing when there is no player or no catalogue.
void PlayClick();
// Plays the catalogue clip at `path` on GameSet::audioManager.
void PlayOnMainPlayer(const std::string& path);

}  // namespace game
