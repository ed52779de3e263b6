// AudioClip: decoded PCM sound, immutable once loaded and shared by every
// source that plays it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/registry.h"

namespace engine {

struct AudioClip {
    std::string name;              // asset path it was loaded from
    int channels = 1;              // 1..8
    int frequency = 44100;         // sample frames per second
    int64_t samples = 0;           // sample frames (per channel)
    int bitsPerSample = 16;        // of the source data (8, 16, 24, 32; 32 may be float)
    std::vector<float> data;       // interleaved, -1..1, samples * channels values
    std::vector<uint8_t> encoded;  // the original file bytes, for a backend that decodes itself

    // Seconds; 0 for an empty clip.
    float length() const { return frequency > 0 ? static_cast<float>(static_cast<double>(samples) / frequency) : 0; }

    // A clip of `seconds` of silence (tests, placeholders).
    static std::shared_ptr<AudioClip> Silence(std::string name, float seconds, int frequency = 44100, int channels = 1);
};

// Parses a RIFF/WAVE file (PCM 8/16/24/32-bit or 32-bit float, plain or
// extensible header). Null with `error` for anything else; never reads past
// the input.
std::shared_ptr<AudioClip> ParseWav(std::span<const uint8_t> bytes, const std::string& name,
                                    std::string* error = nullptr);
bool LooksLikeWav(std::span<const uint8_t> bytes);

// Clip fields in content hold an asset path ("audio/shoot.wav") or null.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static void Read(std::shared_ptr<AudioClip>& field, const Json& v, FieldContext& ctx) {
        field.reset();
        if (v.is_null()) return;
        if (!v.is_string()) {
            ctx.Error("audio clip field expects an asset path");
            return;
        }
        const std::string path = v.get<std::string>();
        if (path.empty()) return;
        field = std::static_pointer_cast<AudioClip>(ctx.LoadAsset(path, typeid(AudioClip)));
        if (!field) ctx.Error("no audio clip at '" + path + "'");
    }
    static void Remap(std::shared_ptr<AudioClip>&, const RemapTable&) {}
};

}  // namespace engine
