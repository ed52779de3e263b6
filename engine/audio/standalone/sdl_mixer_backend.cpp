/*
 * Plays clips on SDL2_mixer channels and maps voice handles to those channels. Open must succeed
 * before Start does anything; it records the device format that ChunkFor later converts to. Start
 * gets a cached or newly built chunk, lets the mixer pick a channel and writes a new handle into
 * channelVoice_ for it. Stop, SetVolume and IsPlaying look the handle up there, so overwriting an
 * entry is what retires an old handle.
 */
#include "engine/audio/standalone/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

SdlMixerBackend::~SdlMixerBackend() { Close(); }

bool SdlMixerBackend::Open(std::string* error) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("SDL audio: ") + SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = std::string("audio device: ") + Mix_GetError();
        // Balances the SDL_InitSubSystem above, since Close does nothing while open_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may not run at the requested settings. The actual ones are kept because raw
    // samples must be converted to exactly this format.
    Mix_QuerySpec(&freq, &format, &channels);
    frequency_ = freq;
    format_ = format;
    channels_ = channels;
    Mix_AllocateChannels(kChannels);
    // Indexed by mixer channel; 0 marks a channel that has not been given a voice.
    channelVoice_.assign(kChannels, 0);
    open_ = true;
    return true;
}

void SdlMixerBackend::Close() {
    if (!open_) return;
    // Halting all channels comes first, so that nothing is playing from the chunks freed next; the
    // chunks in turn go before the mixer is closed.
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c->chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

// Also zeroes the voice of each halted channel, so its handle is ignored from then on. Removing
// the map entry is left to the caller.
void SdlMixerBackend::FreeChunk(Mix_Chunk* chunk) {
    // The mixer thread may still be reading it: halt its channels first.
    for (int ch = 0; ch < static_cast<int>(channelVoice_.size()); ++ch) {
        if (Mix_GetChunk(ch) == chunk) {
            Mix_HaltChannel(ch);
            channelVoice_[ch] = 0;
        }
    }
    Mix_FreeChunk(chunk);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) {
        // The map key is a bare address, which a new clip can reuse after the old one dies.
        // Comparing the locked pointer proves that the entry belongs to this very clip.
        if (it->second->clip.lock() == clip) return it->second->chunk;
        FreeChunk(it->second->chunk);  // a new clip at a dead clip's address
        chunks_.erase(it);
    }
    // Chunks of clips nobody holds any more go (a clip is shared by every source playing it).
    for (auto i = chunks_.begin(); i != chunks_.end();) {
        if (i->second->clip.expired()) {
            FreeChunk(i->second->chunk);
            i = chunks_.erase(i);
        } else {
            ++i;
        }
    }
    auto c = std::make_unique<Chunk>();
    c->clip = clip;
    if (!clip->encoded.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(clip->encoded.data(), static_cast<int>(clip->encoded.size()));
        // The 1 makes the mixer close the stream itself, also on failure. The decoded chunk has
        // its own buffer and no longer needs the clip's bytes.
        if (rw) c->chunk = Mix_LoadWAV_RW(rw, 1);
    }
    // Reached when there are no file bytes or the mixer could not load them. The checks keep the
    // casts to Uint8 and the converter's input within range.
    if (!c->chunk && !clip->data.empty() && clip->channels >= 1 && clip->channels <= 8 && clip->frequency > 0) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip->channels), clip->frequency, format_,
                              static_cast<Uint8>(channels_), frequency_) >= 0) {
            const size_t bytes = clip->data.size() * sizeof(float);
            cvt.len = static_cast<int>(bytes);
            // SDL converts in place, and the data may grow on the way by up to len_mult, so the
            // buffer is enlarged before the samples are copied in.
            c->pcm.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
            std::memcpy(c->pcm.data(), clip->data.data(), bytes);
            cvt.buf = c->pcm.data();
            if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                const int len = cvt.needed ? cvt.len_cvt : cvt.len;
                c->pcm.resize(static_cast<size_t>(len));
                // The chunk points into pcm without copying it. pcm must therefore keep its size
                // and outlive the chunk, which is why both sit in the same Chunk.
                c->chunk = Mix_QuickLoad_RAW(c->pcm.data(), static_cast<Uint32>(len));
            }
        }
    }
    // Nothing is cached on failure, so each later Start of this clip tries again and warns again.
    if (!c->chunk) {
        LogWarning("audio: cannot play clip '", clip->name, "': ", Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* out = c->chunk;
    chunks_[clip.get()] = std::move(c);
    return out;
}

int SdlMixerBackend::ChannelOf(Voice voice) const {
    if (voice == 0) return -1;
    for (int ch = 0; ch < static_cast<int>(channelVoice_.size()); ++ch)
        if (channelVoice_[ch] == voice) return ch;
    return -1;
}

AudioBackend::Voice SdlMixerBackend::Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) {
    if (!open_ || !clip) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    // -1 as the channel takes any free one, and -1 as the loop count repeats until halted. With no
    // channel free the result is negative and Start returns 0.
    const int ch = Mix_PlayChannel(-1, chunk, params.loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(channelVoice_.size())) return 0;
    // Set on every start, because a channel keeps the volume of its previous voice. A volume of
    // 0.5 becomes 64 of 128.
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(params.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const Voice v = next_++;
    channelVoice_[ch] = v;
    return v;
}

void SdlMixerBackend::Stop(Voice voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[ch] = 0;
}

void SdlMixerBackend::SetVolume(Voice voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

// The handle stays in the table after the sound runs out, so finding the channel is not enough and
// the mixer has to be asked too.
bool SdlMixerBackend::IsPlaying(Voice voice) const {
    const int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace engine
