// Reading JSON that comes from outside the program (server answers, bundle
// entries, content files, save files).
//
// nlohmann's parser itself keeps its own stack, but copying, dumping,
// comparing and walking a parsed value recurse once per level, so a value
// nested a hundred thousand deep parses fine and then overflows the stack
// wherever it is used. Outside JSON is therefore refused beyond a nesting
// limit, before a value is built.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects inside one another; far more than any file of ours holds.
inline constexpr int kMaxJsonDepth = 256;

// The parsed value, or a discarded value (is_discarded()) with `error` set to
// "not valid JSON" or "nested deeper than <maxDepth> levels". Never throws.
nlohmann::json ParseJson(std::string_view text, std::string* error = nullptr, int maxDepth = kMaxJsonDepth);

// True when `text` is valid JSON nested no deeper than `maxDepth` (no value is built).
bool JsonWithinDepth(std::string_view text, int maxDepth, std::string* error = nullptr);

}  // namespace engine
