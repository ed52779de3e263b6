// The server's copy of the save file as the reward module restores it:
// DES hex text deciphered, checked as a save file holding a readable module
// record, then put in place of the local file. A refused copy leaves the
// local file as it was; an accepted one keeps the old file as the backup
// is what the store then holds (its records other than the module's own,
// which the module loads and saves again, as they came).
//
// The first byte chooses the form: odd, the rest is the hex text as the
// server sends it; even, the rest is the save file's text, enciphered here
// (so mutations reach the file checks past the cipher).
#include "engine/core/json_read.h"
#include "engine/store/store.h"
#include "fuzz/fuzz_common.h"
#include "reward/mmo_data_sync.h"
#include "reward/mmo_encrypt.h"
#include "reward/mmo_user_data.h"

using namespace reward;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static const std::string dir = [] {
        std::string d = fuzz::ScratchDataDirectory("restore");
        MMOEncrypt::SetSettings({"0123456789abcdef", "fedcba9876543210", "8bytekey"});
        return d;
    }();
    if (size == 0) return 0;
    const std::string rest = fuzz::Text(data + 1, size - 1);
    const std::string cipher = (data[0] & 1) ? rest : MMOEncrypt::MD5Encrypt(rest);

    const std::string path = engine::SaveStore::DefaultFilePath();
    const std::string local = R"({"UserData":{"cash":51},"MMOUserData":{"mDataVersion":3,"mUsername":"ann"}})";
    if (!engine::WriteFileAtomic(path, local)) __builtin_trap();
    engine::SetDataDirectory(dir);
    MMOUserData::Unload();

    const bool restored = MMODataSyncManager::Restore(cipher);
    std::string now;
    if (!engine::ReadFile(path, now)) __builtin_trap();
    if (!restored) {
        if (now != local) __builtin_trap();  // a refused copy changes nothing
    } else {
        std::string backup;
        if (!engine::ReadFile(path + ".backup", backup) || backup != local) __builtin_trap();
        const nlohmann::json copy = nlohmann::json::parse(MMOEncrypt::MD5Decrypt(cipher));
        engine::SetDataDirectory(dir);
        for (const auto& [key, record] : copy.items()) {
            if (key == MMOUserData::kKey || key.empty()) continue;  // the store takes no empty key
            auto held = engine::SaveStore::Load(key);
            if (!held || *held != record) __builtin_trap();
        }
    }
    MMOUserData::Unload();
    fuzz::EmptyDirectory(dir);
    return 0;
}
