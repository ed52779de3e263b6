// The preferences file as the game reads it at start-up, then written back.
#include "engine/store/store.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static const std::string dir = fuzz::ScratchDataDirectory("prefs");
    if (!engine::WriteFileAtomic(dir + "/prefs.json", fuzz::Text(data, size))) __builtin_trap();
    // The file was written without going through Prefs, so it has to be read in explicitly.
    engine::Prefs::Reload();
    (void)engine::Prefs::GetInt("Level");
    (void)engine::Prefs::GetFloat("Volume");
    (void)engine::Prefs::GetString("Name");
    (void)engine::Prefs::HasKey("Level");
    engine::Prefs::Save();
    // Reads back what Save wrote, so the saved form goes through the reader too.
    engine::Prefs::Reload();
    (void)engine::Prefs::GetInt("Level");
    // The directory is shared by all inputs; leftovers would reach the next one.
    fuzz::EmptyDirectory(dir);
    return 0;
}
