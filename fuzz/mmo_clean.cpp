// What a player types into the module's forms: any bytes clean to a name and a code that are valid UTF-8 (so the
// request JSON can carry them), hold no control character, keep to their limits, carry no white space at either
// end, and come out the same when cleaned again.
#include <nlohmann/json.hpp>

#include "fuzz/fuzz_common.h"
#include "reward/ui/mmo_fill.h"

namespace {

void Check(const std::string& out, size_t maxChars) {
    try {
        (void)nlohmann::json(out).dump();  // throws on broken UTF-8
    } catch (const nlohmann::json::exception&) {
        __builtin_trap();
    }
    size_t chars = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (c < 0x20 || c == 0x7F) __builtin_trap();
        if (c == 0xC2 && i + 1 < out.size() && static_cast<unsigned char>(out[i + 1]) <= 0x9F) __builtin_trap();
        chars += (c & 0xC0) != 0x80;
    }
    if (chars > maxChars) __builtin_trap();
    if (!out.empty() && (out.front() == ' ' || out.back() == ' ')) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string typed = fuzz::Text(data, size);
    const std::string name = reward::MMOCleanName(typed);
    Check(name, reward::kMMONameMaxChars);
    if (reward::MMOCleanName(name) != name) __builtin_trap();
    const std::string code = reward::MMOCleanCode(typed);
    Check(code, reward::kMMOCodeMaxChars);
    if (reward::MMOCleanCode(code) != code) __builtin_trap();
    return 0;
}
