/*
 * Turns requests on an AudioSource into calls on the installed AudioBackend and decides, from
 * frame time, when a sound is over. Play and PlayOneShot start voices and keep their handles;
 * Update then ages them, passes on volume changes and reports those that ran out with Ended.
 * Stopping, disabling or destroying a source goes through StopAll. The backend slot and the
 * listener volume are process-wide, shared by all sources. The recording backend, installed by
 * default, logs these calls as events and keeps a table of live voices so that later events can
 * carry the clip's name.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Finishing within this much of the clip's end counts as finished: frame
// deltas are floats and 60 frames of 1/60 s need not sum to exactly 1.
constexpr double kEndSlack = 1e-5;

// The slot starts with a recorder and SetBackend swaps null for a new one, so Backend() can
// dereference the pointer without a null check.
struct BackendSlot {
    std::mutex mutex;
    std::shared_ptr<AudioBackend> backend = std::make_shared<RecordingAudioBackend>();
};

BackendSlot& Slot() {
    static BackendSlot s;
    return s;
}

// One value for the whole process, kept outside any AudioListener instance: it applies even when
// no listener object exists.
float& ListenerVolume() {
    static float v = 1;
    return v;
}

}  // namespace

// ---- recording backend ----

const char* ToString(RecordingAudioBackend::Kind kind) {
    switch (kind) {
        case RecordingAudioBackend::Kind::Play:
            return "Play";
        case RecordingAudioBackend::Kind::OneShot:
            return "OneShot";
        case RecordingAudioBackend::Kind::Stop:
            return "Stop";
        case RecordingAudioBackend::Kind::Volume:
            return "Volume";
        case RecordingAudioBackend::Kind::End:
            return "End";
    }
    return "?";
}

// Logs the start and remembers which clip the voice belongs to, because Stop, Ended and SetVolume
// receive only the handle. A null clip still gets a voice, with an empty name.
AudioBackend::Voice RecordingAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& p) {
    std::lock_guard lock(mutex_);
    Voice v = next_++;
    std::string name = clip ? clip->name : "";
    events_.push_back({p.oneShot ? Kind::OneShot : Kind::Play, name, p.source, p.volume, p.loop, v});
    voices_.emplace_back(v, name);
    return v;
}

void RecordingAudioBackend::Stop(Voice voice) { Forget(voice, Kind::Stop); }
void RecordingAudioBackend::Ended(Voice voice) { Forget(voice, Kind::End); }

// Logs the event and drops the voice in one step, so a voice yields at most one Stop or End. A
// second call with the same handle finds nothing and leaves no event.
void RecordingAudioBackend::Forget(Voice voice, Kind kind) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](auto& e) { return e.first == voice; });
    if (it == voices_.end()) return;
    events_.push_back({kind, it->second, "", 0, false, voice});
    voices_.erase(it);
}

// Unlike Forget, this logs even when the voice is not in the table; the event then has no clip
// name.
void RecordingAudioBackend::SetVolume(Voice voice, float volume) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](auto& e) { return e.first == voice; });
    events_.push_back({Kind::Volume, it == voices_.end() ? "" : it->second, "", volume, false, voice});
}

std::vector<RecordingAudioBackend::Event> RecordingAudioBackend::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

int RecordingAudioBackend::Count(Kind kind, const std::string& clip) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
        return e.kind == kind && (clip.empty() || e.clip == clip);
    }));
}

// Only the log is emptied. Live voices and the handle counter stay, so stopping a voice started
// before Clear still logs a Stop with its clip name.
void RecordingAudioBackend::Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

// ---- backend slot ----

void Audio::SetBackend(std::shared_ptr<AudioBackend> backend) {
    std::lock_guard lock(Slot().mutex);
    Slot().backend = backend ? std::move(backend) : std::make_shared<RecordingAudioBackend>();
}

AudioBackend& Audio::Backend() {
    std::lock_guard lock(Slot().mutex);
    return *Slot().backend;
}

// The cast gives null for a backend of another type, so callers must check the result.
RecordingAudioBackend* Audio::Recorder() { return dynamic_cast<RecordingAudioBackend*>(&Backend()); }

// ---- listener ----

float AudioListener::volume() { return ListenerVolume(); }
void AudioListener::SetVolume(float v) { ListenerVolume() = std::clamp(v, 0.0f, 1.0f); }

// ---- source ----

AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o), clip(o.clip), loop(o.loop), volume(o.volume), mute(o.mute), playOnAwake(o.playOnAwake) {
    // The copy begins with no voices. Had it inherited the handles, stopping or destroying the
    // copy would silence the original.
    hooks = kUpdate;  // playback state is never copied
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake);
    t.Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
}

// Mute wins over everything; otherwise the clamped source volume is scaled by the listener's.
// Volume 0.8 with a listener at 0.5 gives 0.4.
float AudioSource::EffectiveVolume() const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * AudioListener::volume();
}

std::string AudioSource::SourceName() const { return HasOwner() ? gameObject().name() : std::string(); }

int64_t AudioSource::FrameNow() const {
    World* w = HasOwner() ? gameObject().world() : nullptr;
    return w ? w->clock().frameCount() : 0;
}

// The old voice is stopped and the state reset before the clip is checked, so Play without a clip
// still ends what the main voice was playing.
void AudioSource::Play() {
    AudioBackend& b = Audio::Backend();
    if (mainPlaying_) b.Stop(mainVoice_);
    mainPlaying_ = false;
    time_ = 0;
    if (!clip) {
        LogWarning("audio: Play on '", SourceName(), "' without a clip");
        return;
    }
    appliedVolume_ = EffectiveVolume();
    mainVoice_ = b.Start(clip, VoiceParams{appliedVolume_, loop, false, SourceName()});
    mainPlaying_ = true;
    // Update compares against this frame, so the delta of the frame in which Play ran is not
    // counted as playing time.
    mainStartFrame_ = FrameNow();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
    if (!oneShotClip) {
        LogWarning("audio: PlayOneShot on '", SourceName(), "' without a clip");
        return;
    }
    // Negative scales become 0, but there is no upper limit: a scale of 2 can hand the backend a
    // volume above 1.
    volumeScale = std::max(volumeScale, 0.0f);
    appliedVolume_ = EffectiveVolume();
    AudioBackend::Voice v =
        Audio::Backend().Start(oneShotClip, VoiceParams{appliedVolume_ * volumeScale, false, true, SourceName()});
    // Start has already been called, so a recorder shows the one-shot followed at once by its End,
    // and nothing is left for Update to track.
    if (oneShotClip->length() <= 0) {
        Audio::Backend().Ended(v);  // nothing to hear: done at once
        return;
    }
    oneShots_.push_back({v, oneShotClip->length(), volumeScale, FrameNow()});
}

void AudioSource::Stop() { StopAll(true); }

// Clears all playback state, so a repeated call sends nothing more to the backend. OnDisable
// followed by OnDestroy is therefore harmless.
void AudioSource::StopAll(bool tellBackend) {
    AudioBackend& b = Audio::Backend();
    if (mainPlaying_ && tellBackend) b.Stop(mainVoice_);
    mainPlaying_ = false;
    time_ = 0;
    if (tellBackend)
        for (auto& s : oneShots_) b.Stop(s.voice);
    oneShots_.clear();
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
    if (!mainPlaying_ && oneShots_.empty()) return;
    World* w = gameObject().world();
    if (!w) return;
    const double dt = w->clock().unscaledDeltaTime();
    const int64_t frame = w->clock().frameCount();
    AudioBackend& b = Audio::Backend();

    // Volume, mute and listener changes reach voices already playing.
    float eff = EffectiveVolume();
    if (eff != appliedVolume_) {
        appliedVolume_ = eff;
        if (mainPlaying_) b.SetVolume(mainVoice_, eff);
        for (auto& s : oneShots_) b.SetVolume(s.voice, eff * s.volumeScale);
    }

    // A clip started on frame 10 first advances on frame 11, by that frame's delta.
    if (mainPlaying_ && frame > mainStartFrame_) {
        time_ += dt;
        // If the clip was cleared while playing, the length is 0, so even a looping voice takes
        // the branch below and ends on this update.
        const double len = clip ? clip->length() : 0;
        if (loop && len > 0) {
            while (time_ >= len - kEndSlack) time_ -= len;
            // Wrapping within the slack can land just below zero: with a length of 1 and a time of
            // 0.999995, the result is -0.000005, which is reset to 0.
            if (time_ < 0) time_ = 0;
        } else if (time_ >= len - kEndSlack) {
            b.Ended(mainVoice_);
            mainPlaying_ = false;
            time_ = 0;
        }
    }
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        // The start frame is skipped here as for the main clip, and erase hands back the next
        // element, so no one-shot is passed over.
        if (frame > it->startFrame) it->remaining -= dt;
        if (it->remaining <= kEndSlack) {
            b.Ended(it->voice);
            it = oneShots_.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioSource::OnDisable() { StopAll(true); }
void AudioSource::OnDestroy() { StopAll(true); }

void RegisterAudioTypes() {
    auto& r = TypeRegistry::Get();
    r.Register<AudioSource>("AudioSource");
    r.Register<AudioListener>("AudioListener");
}

}  // namespace engine
