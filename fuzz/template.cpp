// Object templates as they arrive in a bundle: the input is split at lines
// "--" into up to four entries t0.json .. t3.json, which may include one
// another ("template": "t1.json"); each is built into a prototype, which is
// then instantiated into a world.
#include "engine/assets/bundle.h"
#include "engine/assets/media.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    fuzz::RegisterEngineTypes();
    const std::string input = fuzz::Text(data, size);
    std::vector<std::pair<std::string, testmedia::Bytes>> entries;
    size_t start = 0;
    while (entries.size() < 4) {
        size_t cut = input.find("\n--\n", start);
        std::string part = input.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        entries.push_back({"t" + std::to_string(entries.size()) + ".json", testmedia::Text(part)});
        if (cut == std::string::npos) break;
        start = cut + 4;
    }
    auto bundle = engine::AssetBundle::OpenFromMemory(testmedia::Zip(entries, /*store=*/true));
    if (!bundle) __builtin_trap();  // the archive is ours: it must open
    engine::World world;
    for (const auto& [name, bytes] : entries) {
        (void)bytes;
        if (auto proto = bundle->LoadTemplate(name)) fuzz::Touch(world.Instantiate(*proto, nullptr));
    }
    return 0;
}
