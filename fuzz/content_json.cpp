// The other content JSON the game reads: the catalogue, translation tables
// and animator controllers. The first byte picks the reader.
#include "engine/anim/controller.h"
#include "engine/core/json_read.h"
#include "engine/i18n/localization.h"
#include "fuzz/fuzz_common.h"
#include "game/matter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    const std::string text = fuzz::Text(data + 1, size - 1);
    std::string error;
    switch (data[0] % 3) {
        case 0: {
            auto j = engine::ParseJson(text, &error);
            if (!j.is_discarded()) (void)game::Matter::FromJson(j, &error);
            break;
        }
        case 1:
            (void)engine::Localization::Load(text, engine::Localization::Format::Auto, &error);
            engine::Localization::Reset();
            break;
        case 2:
            (void)engine::AnimatorController::FromText(text, &error);
            break;
    }
    return 0;
}
