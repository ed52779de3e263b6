/*
 * Sound effects go through two player slots in GameSet. Awake decides whether a new player claims
 * its slot or removes itself, PlayAudio is the one place that checks the sound setting, and the
 * free functions look up the catalogue and the main slot anew at each call.
 */
#include "game/audio_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/game_set.h"
#include "game/matter.h"

namespace game {

void AudioManager::Awake() {
    GameSet& gs = GameSet::instance();
    engine::Ref<AudioManager>& slot = a ? gs.audioManager : gs.audioManager2;
    if (AudioManager* live = slot.get(); live && live != this && !live->IsDestroyed()) {
        gameObject().world()->Destroy(gameObject());
        return;
    }
    gameObject().world()->DontDestroyOnLoad(transform().root()->gameObject());
    slot = engine::Ref<AudioManager>(this);
    // The object's own AudioSource is only a fallback; one set through the "source" field is kept.
    if (!source) source = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
}

void AudioManager::PlayAudio(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    GameSet& gs = GameSet::instance();
    if (gs.userData.Settings.AudioOn) {
        if (auto* s = source.get())
            s->PlayOneShot(clip);
        else
            engine::LogWarning("game: sound player '", gameObject().name(), "' has no audio source");
    }
    // The clips are compared by pointer, not by content: only the very object the catalogue
    // returns for the click path vibrates.
    if (gs.matter && !gs.matter->CloseBtnAudioUrl.empty() &&
        clip == gs.matter->GetAudioByUrl(gs.matter->CloseBtnAudioUrl))
        gs.Shake(AllShake::btn);
}

void PlayOnMainPlayer(const std::string& path) {
    GameSet& gs = GameSet::instance();
    AudioManager* player = gs.audioManager.get();
    if (!player || !gs.matter) return;
    player->PlayAudio(gs.matter->GetAudioByUrl(path));
}

void PlayClick() {
    GameSet& gs = GameSet::instance();
    if (gs.matter) PlayOnMainPlayer(gs.matter->CloseBtnAudioUrl);
}

}  // namespace game
