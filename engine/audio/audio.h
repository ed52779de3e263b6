// Sound: sources that play clips, the listener, and the backend they play on.
//
// AudioSource plays one main clip (Play, optionally looping) plus any number
// of overlapping one-shots (PlayOneShot). Playback time advances on the
// world clock's unscaled frame time (sound is not slowed by the time scale),
// so in a headless run a clip "ends" exactly after its length. Disabling or
// destroying the source stops everything it plays.
//
// What is heard is the backend's business. The default backend records every
// call (RecordingAudioBackend) so headless runs and tests can read what would
// have been played; the window build installs a real one with
// Audio::SetBackend. Backends are called on the main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {

// What a backend is asked to play.
struct VoiceParams {
    float volume = 1;  // 0..1, source volume x mute x listener volume
    bool loop = false;
    bool oneShot = false;
    std::string source;  // name of the playing object (diagnostics)
};

class AudioBackend {
public:
    using Voice = uint64_t;  // 0 means "no voice"
    virtual ~AudioBackend() = default;
    // Starts `clip`; returns a handle for Stop/SetVolume (0 if it cannot play).
    virtual Voice Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) = 0;
    // Stops a voice; unknown or finished voices are ignored.
    virtual void Stop(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    // The voice reached its end by itself (by the source's clock); the
    // source forgets it. Nothing to do for a backend whose voices end alone.
    virtual void Ended(Voice) {}
};

// Plays nothing; keeps a log of every request. Thread-safe reads.
class RecordingAudioBackend : public AudioBackend {
public:
    enum class Kind { Play, OneShot, Stop, Volume, End };
    struct Event {
        Kind kind;
        std::string clip;  // clip name ("" for a Volume event of an unknown voice)
        std::string source;
        float volume = 1;
        bool loop = false;
        Voice voice = 0;
    };

    Voice Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void Ended(Voice voice) override;

    std::vector<Event> Events() const;
    // Events of `kind`, optionally only those of clip `clip`.
    int Count(Kind kind, const std::string& clip = "") const;
    void Clear();

private:
    void Forget(Voice voice, Kind kind);

    mutable std::mutex mutex_;
    std::vector<Event> events_;
    std::vector<std::pair<Voice, std::string>> voices_;  // voice -> clip name, for Stop events
    Voice next_ = 1;
};

const char* ToString(RecordingAudioBackend::Kind kind);

struct Audio {
    // Installs the backend sources play on; null restores a fresh recording backend.
    static void SetBackend(std::shared_ptr<AudioBackend> backend);
    static AudioBackend& Backend();
    // The installed backend as a recorder, or null when a real backend is in use.
    static RecordingAudioBackend* Recorder();
};

// The ears of the scene. Its volume scales every source; pause silences all.
class AudioListener : public Behaviour {
public:
    AudioListener() { hooks = 0; }
    static float volume();
    static void SetVolume(float v);  // clamped to 0..1
};

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;   // 0..1
    bool mute = false;  // keeps playing, silently
    bool playOnAwake = false;

    AudioSource() { hooks = kUpdate; }
    AudioSource(const AudioSource& o);

    // Starts `clip` from the beginning (restarting it if it plays).
    void Play();
    // Plays `oneShotClip` once on top of whatever plays; `volumeScale` multiplies volume.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale = 1);
    // Stops the main clip and every one-shot.
    void Stop();
    // True while the main clip or a one-shot plays.
    bool isPlaying() const { return mainPlaying_ || !oneShots_.empty(); }
    // Seconds into the main clip.
    float time() const { return static_cast<float>(time_); }
    int activeOneShots() const { return static_cast<int>(oneShots_.size()); }

    static void Describe(TypeBuilder<AudioSource>& t);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float EffectiveVolume() const;
    std::string SourceName() const;
    int64_t FrameNow() const;
    void StopAll(bool tellBackend);

    struct OneShot {
        AudioBackend::Voice voice;
        double remaining;  // seconds
        float volumeScale;
        int64_t startFrame;  // playback advances from the frame after this one
    };
    bool mainPlaying_ = false;
    AudioBackend::Voice mainVoice_ = 0;
    double time_ = 0;
    int64_t mainStartFrame_ = 0;
    std::vector<OneShot> oneShots_;
    float appliedVolume_ = -1;  // last effective volume sent to the backend
};

// Registers AudioSource and AudioListener with the type registry.
void RegisterAudioTypes();

}  // namespace engine
