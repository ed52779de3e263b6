#include "engine/assets/sprite.h"

#include <cstring>
#include <limits>

#include "engine/core/json_read.h"

namespace engine {

namespace {

constexpr int kMaxSide = 16384;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Reads a descriptor's colour through the content codec, collecting its error.
class ColorContext : public FieldContext {
public:
    GameObject* ResolveObject(const std::string&) override { return nullptr; }
    void Defer(std::function<void()>) override {}
    std::shared_ptr<void> LoadAsset(const std::string&, std::type_index) override { return nullptr; }
    void Error(const std::string& message) override { error = message; }
    std::string error;
};

std::shared_ptr<Sprite> Fail(std::string* error, const std::string& name, const std::string& why) {
    if (error) *error = "'" + name + "' is not a usable sprite: " + why;
    return nullptr;
}

}  // namespace

bool LooksLikePng(std::span<const uint8_t> b) { return b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0; }

std::shared_ptr<Sprite> ParseSprite(std::span<const uint8_t> b, const std::string& name, std::string* error) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    if (LooksLikePng(b)) {
        // Signature, then the IHDR chunk: length 13, "IHDR", width, height (big-endian).
        if (b.size() < 8 + 8 + 13 || BigEndian32(b.data() + 8) != 13 || std::memcmp(b.data() + 12, "IHDR", 4) != 0)
            return Fail(error, name, "PNG without a leading IHDR chunk");
        uint32_t w = BigEndian32(b.data() + 16), h = BigEndian32(b.data() + 20);
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
            return Fail(error, name, "PNG size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
        sprite->width = static_cast<int>(w);
        sprite->height = static_cast<int>(h);
        sprite->png.assign(b.begin(), b.end());
        return sprite;
    }
    Json j = ParseJson(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    if (!j.is_object() || !j.contains("sprite") || !j["sprite"].is_object())
        return Fail(error, name, "neither a PNG nor a sprite descriptor");
    const Json& d = j["sprite"];
    auto side = [&](const char* key, int& out) {
        auto it = d.find(key);
        if (it == d.end() || !it->is_number_integer()) return false;
        long long v = it->get<long long>();
        if (v < 1 || v > kMaxSide) return false;
        out = static_cast<int>(v);
        return true;
    };
    if (!side("width", sprite->width) || !side("height", sprite->height))
        return Fail(error, name, "descriptor needs integer \"width\" and \"height\" from 1 to 16384");
    if (auto it = d.find("color"); it != d.end()) {
        ColorContext ctx;
        try {
            FieldCodec<Color>::Read(sprite->color, *it, ctx);
        } catch (const std::exception& e) {
            ctx.error = e.what();
        }
        if (!ctx.error.empty()) return Fail(error, name, "bad \"color\": " + ctx.error);
    }
    if (auto it = d.find("pixelsPerUnit"); it != d.end()) {
        const double ppu = it->is_number() ? it->get<double>() : 0;
        if (!(ppu > 0 && ppu <= std::numeric_limits<float>::max())) return Fail(error, name, "bad \"pixelsPerUnit\"");
        sprite->pixelsPerUnit = static_cast<float>(ppu);
    }
    return sprite;
}

}  // namespace engine
