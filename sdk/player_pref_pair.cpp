#include "sdk/player_pref_pair.h"

#include <openssl/evp.h>

#include <charconv>
#include <cstdio>

namespace {
struct TextVisitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int64_t v) const { return std::to_string(v); }
    std::string operator()(float v) const {
        char buf[32];  // shortest text that reads back as the same float
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        return ec == std::errc() ? std::string(buf, end) : std::string();
    }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(const PlayerPrefDate& d) const {
        using namespace std::chrono;
        const auto day = floor<days>(d.time);
        const year_month_day ymd(day);
        const hh_mm_ss<seconds> hms(floor<seconds>(d.time - day));
        char buf[40];
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                      static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                      static_cast<int>(hms.seconds().count()));
        return buf;
    }
    std::string operator()(const PlayerPrefData& d) const {
        std::string out(4 * ((d.bytes.size() + 2) / 3) + 1, '\0');
        const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), d.bytes.data(),
                                      static_cast<int>(d.bytes.size()));
        out.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return out;
    }
    std::string operator()(const PlayerPrefList& list) const {
        std::string out = "[";
        for (const auto& v : list) {
            if (out.size() > 1) out += ", ";
            out += PlayerPrefText(v);
        }
        return out + "]";
    }
    std::string operator()(const PlayerPrefDict& dict) const {
        std::string out = "{";
        for (const auto& p : dict) {
            if (out.size() > 1) out += ", ";
            out += p.Key + ": " + PlayerPrefText(p.Value);
        }
        return out + "}";
    }
};
}  // namespace

std::string PlayerPrefText(const PlayerPrefValue& value) {
    return std::visit(TextVisitor{}, static_cast<const PlayerPrefVariant&>(value));
}

std::string PlayerPrefPair::ValueText() const { return PlayerPrefText(Value); }
