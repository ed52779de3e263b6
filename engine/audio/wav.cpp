// A small RIFF/WAVE reader. Input is untrusted: every size is checked against
// what is left of the buffer before it is used.
#include <cstring>

#include "engine/audio/clip.h"

namespace engine {

namespace {

// Matches the 1..8 range that AudioClip promises for its channels.
constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 384000;

// Assembles little-endian bytes one by one, so it works at any alignment and on any host. The top
// byte is widened first, because shifting it as an int could reach the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Always returns false; ParseWav discards that with the comma operator and returns nullptr in the
// same statement.
bool Fail(std::string* error, const std::string& name, const std::string& why) {
    if (error) *error = "'" + name + "' is not a playable WAV file: " + why;
    return false;
}

}  // namespace

// Bytes 4 to 7, the overall RIFF size, are not looked at; ParseWav goes by the real buffer length
// instead.
bool LooksLikeWav(std::span<const uint8_t> b) {
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

std::shared_ptr<AudioClip> ParseWav(std::span<const uint8_t> b, const std::string& name, std::string* error) {
    if (!LooksLikeWav(b)) return Fail(error, name, "no RIFF/WAVE header"), nullptr;
    const uint8_t* fmt = nullptr;
    size_t fmtSize = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // The condition guarantees a whole 8-byte chunk header at pos, so the subtraction for avail
    // cannot wrap.
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        uint32_t size = U32(chunk + 4);
        size_t avail = b.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size > avail) return Fail(error, name, "truncated format chunk"), nullptr;
            fmt = chunk + 8;
            fmtSize = size;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Writers that stream sometimes leave the size unset; take what is there.
            data = chunk + 8;
            dataSize = size > avail ? avail : size;
            // Only 0xFFFFFFFF counts as unset. With 60 bytes left, that value yields 60 bytes of
            // data, while a declared size of 100 is an error.
            if (size > avail && size != 0xFFFFFFFFu) return Fail(error, name, "truncated data chunk"), nullptr;
            // The walk ends at the first data chunk, so a format chunk placed after it is not
            // found and the file is rejected below.
            break;
        }
        // An overlong chunk of another kind is no error in itself; the checks after the loop
        // decide whether enough was found.
        if (size > avail) break;
        // A chunk of size 5 advances by 14: the header, 5 bytes and one of padding.
        pos += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    // 16 bytes cover every field read below, the last being the sample size at offset 14.
    if (!fmt || fmtSize < 16) return Fail(error, name, "no format chunk"), nullptr;
    if (!data) return Fail(error, name, "no data chunk"), nullptr;

    uint16_t format = U16(fmt);
    int channels = U16(fmt + 2);
    uint32_t rate = U32(fmt + 4);
    int bits = U16(fmt + 14);
    if (format == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the real format is the sub-format's first two bytes
        if (fmtSize < 40) return Fail(error, name, "short extensible format"), nullptr;
        format = U16(fmt + 24);
    }
    bool isFloat = format == 3;
    if (format != 1 && !isFloat) return Fail(error, name, "compressed format " + std::to_string(format)), nullptr;
    if (channels < 1 || channels > kMaxChannels) return Fail(error, name, "bad channel count"), nullptr;
    if (rate < 1 || rate > kMaxFrequency) return Fail(error, name, "bad sample rate"), nullptr;
    // Float is accepted only at 32 bits. The sizes let through here are exactly those the switch
    // below handles.
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return Fail(error, name, "unsupported sample size " + std::to_string(bits)), nullptr;

    const size_t bytesPerSample = static_cast<size_t>(bits / 8);
    const size_t frameBytes = bytesPerSample * static_cast<size_t>(channels);
    // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames of 4
    // bytes. frameBytes cannot be 0 after the checks above.
    const size_t frames = dataSize / frameBytes;

    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->channels = channels;
    clip->frequency = static_cast<int>(rate);
    clip->samples = static_cast<int64_t>(frames);
    clip->bitsPerSample = bits;
    clip->data.resize(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < clip->data.size(); ++i) {
        const uint8_t* s = data + i * bytesPerSample;
        float v = 0;
        switch (bits) {
            case 8:
                // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 255 becomes
                // 127/128.
                v = (static_cast<int>(s[0]) - 128) / 128.0f;
                break;
            case 16:
                v = static_cast<int16_t>(U16(s)) / 32768.0f;
                break;
            case 24: {
                // The three bytes go into the top of the word and are shifted back down, which
                // extends the sign: FF FF FF gives -1, not 16777215.
                int32_t x = static_cast<int32_t>((s[0] << 8) | (s[1] << 16) | (static_cast<uint32_t>(s[2]) << 24)) >> 8;
                v = static_cast<float>(x) / 8388608.0f;
                break;
            }
            case 32:
                if (isFloat) {
                    uint32_t raw = U32(s);
                    std::memcpy(&v, &raw, 4);
                    // The negated test lets NaN in as well, since it fails both comparisons; a
                    // plain out-of-range test would miss it. A value of 1.5 becomes 1.
                    if (!(v >= -1.0f && v <= 1.0f)) v = v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);  // NaN -> 0
                } else {
                    // Divides as double, so rounding to float happens only once, at the end.
                    v = static_cast<float>(static_cast<int32_t>(U32(s)) / 2147483648.0);
                }
                break;
        }
        clip->data[i] = v;
    }
    clip->encoded.assign(b.begin(), b.end());
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, float seconds, int frequency, int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = frequency;
    clip->channels = channels;
    // Adding 0.5 rounds to the nearest frame: 0.5 s at 44100 gives 22050. Zero or negative seconds
    // make an empty clip.
    clip->samples = seconds > 0 ? static_cast<int64_t>(seconds * static_cast<float>(frequency) + 0.5f) : 0;
    clip->data.assign(static_cast<size_t>(clip->samples) * static_cast<size_t>(channels), 0.0f);
    return clip;
}

}  // namespace engine
