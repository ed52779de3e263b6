// A scene file built into a live world, then every object's world pose read.
#include "engine/core/content.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    fuzz::RegisterEngineTypes();
    engine::World world;
    (void)engine::BuildSceneFromText(world, fuzz::Text(data, size), nullptr, "scene.json");
    for (engine::GameObject* root : world.RootObjects()) fuzz::Touch(*root);
    return 0;
}
