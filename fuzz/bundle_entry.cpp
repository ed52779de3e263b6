// One bundle entry's bytes, read as a sound (WAV) and as a sprite (PNG or a
// JSON sprite descriptor).
#include "engine/assets/sprite.h"
#include "engine/audio/clip.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::string error;
    (void)engine::LooksLikeWav(fuzz::Bytes(data, size));
    (void)engine::ParseWav(fuzz::Bytes(data, size), "entry.wav", &error);
    (void)engine::ParseSprite(fuzz::Bytes(data, size), "entry.png", &error);
    return 0;
}
