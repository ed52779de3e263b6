// The reward module's stored record as the module reads it: the save file
// holding it beside the host's record, through the save store, then
// MMOUserData's members. A record that decodes writes back and decodes
// again as the same record; one that does not is kept aside and the
// module starts afresh; the host's record beside it is never lost.
#include "engine/core/json_read.h"
#include "engine/store/store.h"
#include "fuzz/fuzz_common.h"
#include "reward/mmo_user_data.h"

using reward::MMOUserData;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static const std::string dir = fuzz::ScratchDataDirectory("mmo-record");
    const std::string input = fuzz::Text(data, size);

    // The members alone.
    const nlohmann::json j = engine::ParseJson(input);
    if (!j.is_discarded()) {
        MMOUserData first;
        std::string why;
        if (first.FromJson(j, &why)) {
            MMOUserData again;
            if (!again.FromJson(nlohmann::json::parse(first.ToJson().dump()), &why)) __builtin_trap();
            if (again.ToJson() != first.ToJson()) __builtin_trap();
        }
    }

    // In the save file, as the module loads it at start-up.
    const nlohmann::json host = {{"cash", 51}, {"levelIndex", 7}};
    const std::string file = "{\"UserData\":" + host.dump() + ",\"" + MMOUserData::kKey + "\":" + input + "}";
    if (!engine::WriteFileAtomic(engine::SaveStore::DefaultFilePath(), file)) __builtin_trap();
    engine::SetDataDirectory(dir);
    MMOUserData::Unload();
    MMOUserData::Load();
    (void)MMOUserData::Instance().ToJson();
    const bool fileWasJson = !engine::ParseJson(file).is_discarded();
    auto stored = engine::SaveStore::Load("UserData");
    if (fileWasJson && (!stored || *stored != host)) __builtin_trap();
    MMOUserData::Unload();
    fuzz::EmptyDirectory(dir);
    return 0;
}
