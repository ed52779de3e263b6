// The player record as the game reads it: the save file holding it (beside
// the other records) through the save store, then the record's fields. A record that loads writes back and reads
// again as the same record (its unknown members included).
#include <filesystem>

#include "engine/store/store.h"
#include "fuzz/fuzz_common.h"
#include "game/user_data.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static const std::string dir = fuzz::ScratchDataDirectory("record");
    const std::string key = "UserData";
    const std::string path = engine::SaveStore::PathOf(key);
    const std::string file = "{\"" + key + "\":" + fuzz::Text(data, size) + "}";
    if (!engine::WriteFileAtomic(path, file)) __builtin_trap();
    engine::SetDataDirectory(dir);  // forget what was read before
    std::string error;
    if (auto stored = engine::SaveStore::Load(key, &error)) {
        std::vector<std::string> problems;
        const game::UserData first = game::UserDataFromJson(*stored, &problems);
        const game::UserData again = game::UserDataFromJson(nlohmann::json(game::ToJson(first)));
        if (!(again == first)) __builtin_trap();
    }
    fuzz::EmptyDirectory(fs::path(path).parent_path().string());
    return 0;
}
