// SdlMixerBackend: AudioBackend on SDL2_mixer, for the window build.
//
// Each voice is one mixer channel (32 are allocated; a voice that finds
// none free is not played). Clips become Mix_Chunks once, kept while the
// clip lives (a dead clip's chunk goes, its voices halted, when the next
// new clip is loaded): from the clip's original WAV bytes when it has
// them (SDL converts them to the device format), otherwise from its float
// samples through SDL_AudioCVT. Voice handles stay valid for Stop and
// SetVolume until their channel is reused, after which they are ignored.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    SdlMixerBackend() = default;
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // Opens the audio device; false with `error` when there is none.
    bool Open(std::string* error);
    void Close();
    bool isOpen() const { return open_; }

    Voice Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;

    // Whether `voice` still sounds (false once its channel is done or reused).
    bool IsPlaying(Voice voice) const;

    static constexpr int kChannels = 32;

private:
    struct Chunk {
        std::weak_ptr<AudioClip> clip;  // a new clip at a reused address is told apart
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> pcm;  // owns the samples of a chunk made from raw PCM
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    void FreeChunk(Mix_Chunk* chunk);
    int ChannelOf(Voice voice) const;

    bool open_ = false;
    int frequency_ = 44100;
    uint16_t format_ = 0;
    int channels_ = 2;
    std::map<const AudioClip*, std::unique_ptr<Chunk>> chunks_;
    std::vector<Voice> channelVoice_;  // the voice each channel last started
    Voice next_ = 1;
};

}  // namespace engine
