/*
 * Answers from the digits in the model text where they settle the matter, and otherwise from the
 * ratio of height to width. ByModel keeps "undecided" apart from "not tall", so only an undecided
 * model reaches the ratio.
 */
#include "reward/screens/mmo_tall_phone.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "reward/widgets/res_shower.h"

namespace reward {

namespace {

// Accepts a number only when it fills the whole text: "12" gives 12, while "12b", " 12" and an
// empty text give none.
std::optional<int> ParseWhole(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Some(tall) when the model number decides, none when the aspect must.
std::optional<bool> ByModel(const std::string& model) {
    const std::string token = kMMOModelFamilyToken;
    const size_t at = model.find(token);
    if (at == std::string::npos) return std::nullopt;
    std::string numbers = model;
    numbers.replace(at, token.size(), kMMOFillerText);
    const size_t comma = numbers.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const std::string_view rest(numbers);
    const size_t next = rest.find(',', comma + 1);
    const auto major = ParseWhole(rest.substr(0, comma));
    // The minor ends at a second comma if there is one, so "8,1" after the major still reads as 8.
    const auto minor = ParseWhole(rest.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1));
    if (!major || !minor) return std::nullopt;
    if (*major == 12) return *minor != 8;
    if (*major == 10) return (*minor == 3 || *minor == 6) ? std::optional<bool>(true) : std::nullopt;
    if (*major > 10) return true;
    return std::nullopt;
}

}  // namespace

bool MMOIsTallPhone(const std::string& pModel, float pScreenWidth, float pScreenHeight) {
    if (const auto decided = ByModel(pModel)) return *decided;
    // Returns before the division, which needs a positive width.
    if (pScreenWidth <= 0) return false;
    return pScreenHeight / pScreenWidth > kMMOTallAspect;
}

}  // namespace reward
