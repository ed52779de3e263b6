// The save store's files as an earlier or the current build left them: the
// default file (every record side by side) and the per-key files of the old
// layout, which are moved in. Whatever the files hold, a record that was
// readable stays readable, and a record saved is read back as saved.
//
// Input: byte 0 chooses the layout, then a key name up to the first NUL,
// then the file's bytes.
//   0: the bytes are the default file;
//   1: the bytes are the old file of the key, beside a default file holding "Kept";
//   2: as 1, the key taken as the old file's name itself (any name in save/).
#include <filesystem>

#include "engine/core/json_read.h"
#include "engine/store/store.h"
#include "fuzz/fuzz_common.h"

namespace fs = std::filesystem;
using engine::SaveStore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static const std::string dir = fuzz::ScratchDataDirectory("save-store");
    if (size == 0) return 0;
    const int layout = data[0] % 3;
    const std::string rest = fuzz::Text(data + 1, size - 1);
    const size_t nul = rest.find('\0');
    std::string key = rest.substr(0, nul);
    const std::string bytes = nul == std::string::npos ? std::string() : rest.substr(nul + 1);
    if (key.size() > 64) key.resize(64);

    const nlohmann::json kept = {{"cash", 51}};
    fs::create_directories(dir + "/save");
    if (layout == 0) {
        if (!engine::WriteFileAtomic(SaveStore::DefaultFilePath(), bytes)) __builtin_trap();
    } else {
        if (!engine::WriteFileAtomic(SaveStore::DefaultFilePath(), nlohmann::json{{"Kept", kept}}.dump()))
            __builtin_trap();
        std::string legacy = SaveStore::LegacyPathOf(key.empty() ? "k" : key);
        if (layout == 2) {
            const bool plain = !key.empty() && key.find('/') == std::string::npos && key != "." && key != "..";
            legacy = dir + "/save/" + (plain ? key : "k") + ".json";
        }
        if (!engine::WriteFileAtomic(legacy, bytes)) __builtin_trap();
    }
    engine::SetDataDirectory(dir);

    std::string error;
    const auto loaded = SaveStore::Load(key.empty() ? "k" : key, &error);
    if (!loaded && error.empty()) __builtin_trap();  // a refusal says why
    (void)SaveStore::Has("Kept");
    std::string file;
    if (SaveStore::ReadDefaultFile(file, &error) && engine::ParseJson(file).is_discarded()) __builtin_trap();
    if (layout != 0) {
        auto still = SaveStore::Load("Kept");
        if (!still || *still != kept) __builtin_trap();  // moving in loses nothing
    }
    const nlohmann::json record = {{"level", 3}, {"name", "ann"}};
    if (SaveStore::Save("Saved", record)) {
        auto back = SaveStore::Load("Saved");
        if (!back || *back != record) __builtin_trap();
    }
    fs::remove_all(dir + "/save");
    fuzz::EmptyDirectory(dir);
    return 0;
}
