/*
 * Runs audio sources in a stepped world and checks what they send to a recording backend in place
 * of real output. Sources report events such as Play, OneShot, Stop, End and Volume, and the tests
 * compare that list with the state the sources report themselves. The backend and the listener
 * volume are static, so the fixture sets both before a test and removes the backend after it. Time
 * passes only when the world is stepped, which lets clip ends be checked to the frame.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/content.h"
#include "engine/core/world.h"

namespace {

using Kind = engine::RecordingAudioBackend::Kind;

// A world at 60 frames per second with a fresh recorder and one source.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The template test names "AudioSource" as text, which needs the type to be registered.
        engine::RegisterAudioTypes();
        recorder_ = std::make_shared<engine::RecordingAudioBackend>();
        engine::Audio::SetBackend(recorder_);
        // The listener volume outlives a test, so a value left by an earlier one would scale the
        // volumes recorded here.
        engine::AudioListener::SetVolume(1);
        speaker_ = &world_.CreateObject("Speaker");
        source_ = &speaker_->AddComponent<engine::AudioSource>();
    }
    // Runs before the members are destroyed, so the world and its sources go away when this
    // recorder is no longer the backend.
    void TearDown() override { engine::Audio::SetBackend(nullptr); }

    // "Kind:clip" for every event, in order (volume events left out).
    std::vector<std::string> Trace() const {
        std::vector<std::string> out;
        for (const auto& e : recorder_->Events())
            if (e.kind != Kind::Volume) out.push_back(std::string(engine::ToString(e.kind)) + ":" + e.clip);
        return out;
    }

    engine::World world_;
    std::shared_ptr<engine::RecordingAudioBackend> recorder_;
    engine::GameObject* speaker_ = nullptr;
    engine::AudioSource* source_ = nullptr;
    // At 60 frames per second this clip lasts 30 frames, and the music below lasts 120.
    std::shared_ptr<engine::AudioClip> click_ = engine::AudioClip::Silence("sfx/click.wav", 0.5f);
    std::shared_ptr<engine::AudioClip> music_ = engine::AudioClip::Silence("music/theme.wav", 2.0f);
};

TEST_F(AudioTest, OneShotsOverlapAndEndAfterTheirLength) {
    source_->PlayOneShot(click_);
    world_.StepFrames(15);               // 0.25 s in
    source_->PlayOneShot(click_, 0.5f);  // overlaps the first
    EXPECT_EQ(source_->activeOneShots(), 2);
    world_.StepFrames(14);  // first at 29 / 30 frames
    EXPECT_EQ(source_->activeOneShots(), 2);
    world_.StepFrames(1);  // first done at exactly 0.5 s
    EXPECT_EQ(source_->activeOneShots(), 1);
    EXPECT_TRUE(source_->isPlaying());
    // The second one-shot began at frame 15 and ends at 45, which is 15 + 14 + 1 + 15 frames from
    // the start.
    world_.StepFrames(15);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"OneShot:sfx/click.wav", "OneShot:sfx/click.wav", "End:sfx/click.wav",
                                                 "End:sfx/click.wav"}));
    auto events = recorder_->Events();
    EXPECT_FLOAT_EQ(events[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(events[1].volume, 0.5f);
    EXPECT_EQ(events[0].source, "Speaker");
}

TEST_F(AudioTest, PlayEndsAfterTheClipUnlessLooping) {
    struct Case {
        bool loop;
        int frames;
        bool playing;
    };
    // The non-looping rows sit on both sides of the 120-frame end. The looping ones stop exactly
    // on a wrap, after 2 and 10 seconds, where time() must be back near 0 and not near 2.
    for (const Case& c :
         {Case{false, 119, true}, Case{false, 120, false}, Case{true, 120, true}, Case{true, 600, true}}) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << ", frames " << c.frames);
        source_->clip = music_;
        source_->loop = c.loop;
        source_->Play();
        world_.StepFrames(c.frames);
        EXPECT_EQ(source_->isPlaying(), c.playing);
        if (c.playing) {
            EXPECT_NEAR(source_->time(), std::fmod(c.frames / 60.0, 2.0), 1e-3);
        }
        // In the second case the clip has already ended, so this call must record nothing, as the
        // trace below shows.
        source_->Stop();
        EXPECT_FALSE(source_->isPlaying());
    }
    // A finished clip ends by itself; Stop reaches only what still plays.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Play:music/theme.wav", "Stop:music/theme.wav", "Play:music/theme.wav",
                                                 "End:music/theme.wav", "Play:music/theme.wav", "Stop:music/theme.wav",
                                                 "Play:music/theme.wav", "Stop:music/theme.wav"}));
    // Events() is not filtered the way Trace() is, so index 4 is the first looping Play only as
    // long as no volume event comes before it.
    EXPECT_TRUE(recorder_->Events()[4].loop);
}

TEST_F(AudioTest, StopDisableAndDestroySilenceEverything) {
    struct Case {
        const char* name;
        std::function<void()> silence;
    };
    // The lambdas capture by reference, so they act on the source and object the loop has just
    // created and not on those made in SetUp.
    const std::vector<Case> cases = {
        {"Stop", [&] { source_->Stop(); }},
        {"disabled", [&] { source_->SetEnabled(false); }},
        {"object deactivated", [&] { speaker_->SetActive(false); }},
        {"destroyed",
         [&] {
             world_.Destroy(*speaker_);
             world_.Step();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the counts from zero, so the stops of the previous case are not added to this
        // one.
        recorder_->Clear();
        // A new object is needed for each case because the one before may be disabled, inactive or
        // destroyed.
        speaker_ = &world_.CreateObject("Speaker");
        source_ = &speaker_->AddComponent<engine::AudioSource>();
        source_->clip = music_;
        source_->loop = true;
        source_->Play();
        source_->PlayOneShot(click_);
        // One frame is far less than the 30 of the click, so both sounds are still playing when
        // they are silenced.
        world_.Step();
        c.silence();
        EXPECT_EQ(recorder_->Count(Kind::Stop, "music/theme.wav"), 1);
        EXPECT_EQ(recorder_->Count(Kind::Stop, "sfx/click.wav"), 1);
    }
}

TEST_F(AudioTest, VolumeMuteAndListenerReachPlayingVoices) {
    source_->volume = 0.8f;
    source_->clip = music_;
    source_->loop = true;
    engine::AudioListener::SetVolume(0.5f);
    source_->Play();
    // The source and listener volumes multiply: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(recorder_->Events().back().volume, 0.4f);
    source_->mute = true;  // keeps playing, silently
    // A changed mute or volume field reaches a playing voice on the next step, as a Volume event.
    world_.Step();
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_EQ(recorder_->Events().back().kind, Kind::Volume);
    EXPECT_FLOAT_EQ(recorder_->Events().back().volume, 0.0f);
    source_->mute = false;
    engine::AudioListener::SetVolume(1);
    world_.Step();
    EXPECT_FLOAT_EQ(recorder_->Events().back().volume, 0.8f);
}

TEST_F(AudioTest, SoundRunsOnRealTimeWhateverTheTimeScale) {
    world_.clock().SetTimeScale(0);  // a paused game still finishes its click
    source_->PlayOneShot(click_);
    // With the time scale at 0 the scaled clock stands still, yet 30 frames of real time are the
    // click's full 0.5 seconds.
    world_.StepFrames(30);
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioTest, TemplatesSetClipsByPathAndPlayOnAwake) {
    engine::AssetLoader loader = [&](const std::string& path, std::type_index type) -> std::shared_ptr<void> {
        // The result is a shared_ptr<void>, so the requested type is checked here before an
        // AudioClip is returned for it.
        if (type == typeid(engine::AudioClip) && path == "music/theme.wav") return music_;
        return nullptr;
    };
    auto built = engine::BuildTemplateFromText(
        R"({"name": "Jukebox", "components": [ {"type": "AudioSource", "clip": "music/theme.wav",
            "loop": true, "volume": 0.25, "playOnAwake": true} ]})",
        loader, "jukebox.json");
    ASSERT_TRUE(built.ok());
    ASSERT_TRUE(built.errors.empty()) << built.errors[0];
    // Building the template creates an AudioSource with playOnAwake set, but only the instance
    // made below may start the clip.
    EXPECT_EQ(recorder_->Events().size(), 0u);  // a prototype plays nothing
    engine::GameObject& box = world_.Instantiate(*built.root);
    auto* src = box.GetComponent<engine::AudioSource>();
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->clip, music_);
    EXPECT_TRUE(src->isPlaying());
    ASSERT_EQ(Trace(), (std::vector<std::string>{"Play:music/theme.wav"}));
    EXPECT_FLOAT_EQ(recorder_->Events()[0].volume, 0.25f);
    EXPECT_EQ(recorder_->Events()[0].source, "Jukebox");

    auto bad = engine::BuildTemplateFromText(
        R"({"name": "X", "components": [ {"type": "AudioSource", "clip": "music/none.wav"} ]})", loader, "x.json");
    // A path the loader returns null for must end up in the error list together with its name.
    ASSERT_FALSE(bad.errors.empty());
    EXPECT_NE(bad.errors[0].find("music/none.wav"), std::string::npos) << bad.errors[0];
}

}  // namespace
