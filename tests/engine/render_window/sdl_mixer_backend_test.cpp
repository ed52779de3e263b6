// The SDL2_mixer backend on SDL's dummy audio driver (no sound card needed):
// voices start from raw samples and from WAV bytes, stop, take volumes, and
// a stale handle never touches the voice that reused its channel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/standalone/sdl_mixer_backend.h"

namespace engine {
namespace {

VoiceParams Params(float volume, bool loop = false, bool oneShot = false) {
    VoiceParams p;
    p.volume = volume;
    p.loop = loop;
    p.oneShot = oneShot;
    return p;
}

std::vector<uint8_t> ToneWav(int frames, int rate) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint32_t data = static_cast<uint32_t>(frames) * 2;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    u32(36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(data);
    for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
    return b;
}

class MixerBackend : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(backend.Open(&error)) << error;
    }
    void TearDown() override { backend.Close(); }
    SdlMixerBackend backend;
};

TEST_F(MixerBackend, PlaysClipsFromSamplesAndFromWavBytes) {
    auto raw = AudioClip::Silence("silence", 2.0f, 22050, 1);  // float samples only: converted to the device format
    std::string error;
    const auto bytes = ToneWav(44100, 44100);
    auto wav = ParseWav(bytes, "tone.wav", &error);
    ASSERT_TRUE(wav) << error;
    ASSERT_FALSE(wav->encoded.empty());
    for (const auto& clip : {raw, wav}) {
        const auto voice = backend.Start(clip, Params(0.5f));
        ASSERT_NE(voice, 0u) << clip->name;
        EXPECT_TRUE(backend.IsPlaying(voice)) << clip->name;
        backend.SetVolume(voice, 0.2f);
        backend.Stop(voice);
        EXPECT_FALSE(backend.IsPlaying(voice)) << clip->name;
    }
    EXPECT_EQ(backend.Start(nullptr, {}), 0u);
    auto empty = std::make_shared<AudioClip>();
    empty->name = "empty";
    EXPECT_EQ(backend.Start(empty, {}), 0u) << "a clip without data is not played";
}

TEST_F(MixerBackend, LoopsUntilStoppedAndStaleHandlesAreIgnored) {
    auto clip = AudioClip::Silence("loop", 0.05f);
    const auto music = backend.Start(clip, Params(1, true));
    ASSERT_NE(music, 0u);
    SDL_Delay(200);  // four lengths of the clip
    EXPECT_TRUE(backend.IsPlaying(music)) << "a looping voice keeps playing";

    const auto first = backend.Start(clip, Params(1, false, true));
    backend.Stop(first);
    const auto second = backend.Start(clip, Params(1, false, true));  // takes the freed channel
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    backend.Stop(first);  // stale: must not stop the new voice
    backend.SetVolume(first, 0);
    EXPECT_TRUE(backend.IsPlaying(second));
    backend.Stop(music);
    EXPECT_FALSE(backend.IsPlaying(music));
}

TEST_F(MixerBackend, AClipLetGoWhilePlayingIsHaltedBeforeItsSamplesAreFreed) {
    auto dropped = AudioClip::Silence("dropped", 5.0f);
    const auto voice = backend.Start(dropped, Params(1));
    ASSERT_TRUE(backend.IsPlaying(voice));
    dropped.reset();  // nobody holds the clip any more
    const auto next = backend.Start(AudioClip::Silence("next", 5.0f), Params(1));
    EXPECT_FALSE(backend.IsPlaying(voice)) << "its chunk is gone, so its voice must be too";
    EXPECT_TRUE(backend.IsPlaying(next));
    SDL_Delay(50);  // the mixer thread runs over the remaining voice (sanitizer builds check its reads)
}

TEST_F(MixerBackend, RunsOutOfChannelsWithoutFailing) {
    auto clip = AudioClip::Silence("long", 5.0f);
    std::vector<AudioBackend::Voice> voices;
    for (int i = 0; i < SdlMixerBackend::kChannels + 4; ++i) voices.push_back(backend.Start(clip, {}));
    const auto played = std::count_if(voices.begin(), voices.end(), [](auto v) { return v != 0; });
    EXPECT_EQ(played, SdlMixerBackend::kChannels);
}

}  // namespace
}  // namespace engine
