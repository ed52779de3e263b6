// Reading JSON that comes from outside the program (server answers, bundle
// entries, content files, save files).
//
// nlohmann's parser itself keeps its own stack, but copying, dumping,
// comparing and walking a parsed value recurse once per level, so a value
// nested a hundred thousand deep parses fine and then overflows the stack
// wherever it is used. Outside JSON is therefore refused beyond a nesting
// limit, before a value is built.
#pragma once

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects inside one another; far more than any file of ours holds.
inline constexpr int kMaxJsonDepth = 256;

// The parsed value, or a discarded value (is_discarded()) with `error` set to
// "not valid JSON" or "nested deeper than <maxDepth> levels". Never throws.
nlohmann::json ParseJson(std::string_view text, std::string* error = nullptr, int maxDepth = kMaxJsonDepth);

// True when `text` is valid JSON nested no deeper than `maxDepth` (no value is built).
bool JsonWithinDepth(std::string_view text, int maxDepth, std::string* error = nullptr);

// A JSON number (or boolean) as N, checked. nlohmann's get<N>() converts a
// value N cannot hold (1e300 as a float, 3.5e9 or 1e20 as an int) with
// undefined behaviour; this throws std::out_of_range instead. Fractions
// still truncate toward zero for a whole-number N, as get<N>() does. Not a
// number: nlohmann's type_error, as before.
template <class N>
N JsonNumber(const nlohmann::json& v) {
    static_assert(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>);
    if (!v.is_number()) return v.get<N>();
    auto outOfRange = [&]() -> N { throw std::out_of_range("number " + v.dump() + " is out of range"); };
    if constexpr (std::is_integral_v<N>) {
        if (v.is_number_float()) {
            const double d = v.get<double>();
            if (!(d >= static_cast<double>(std::numeric_limits<N>::min()) &&
                  d < static_cast<double>(std::numeric_limits<N>::max()) + 1.0))
                return outOfRange();
            return static_cast<N>(d);
        }
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            return std::in_range<N>(u) ? static_cast<N>(u) : outOfRange();
        }
        const auto i = v.get<int64_t>();
        return std::in_range<N>(i) ? static_cast<N>(i) : outOfRange();
    } else {
        const double d = v.get<double>();
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<N>::max()))) return outOfRange();
        return static_cast<N>(d);
    }
}

}  // namespace engine
