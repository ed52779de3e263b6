/*
 * Recognises PNG, SVG and JSON descriptor data and turns it into a Sprite without decoding any
 * pixels. ParseSprite tests for the formats in that order, reads the size from the header, the
 * root tag or the descriptor, and keeps the original bytes for the two picture formats. Failures
 * return null through Fail, so a partly filled sprite is not handed out.
 */
#include "engine/assets/sprite.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace engine {

namespace {

// Upper bound for a side in all three formats. Two error messages spell the number out, so they
// have to change with it.
constexpr int kMaxSide = 16384;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian32(const uint8_t* p) {
    // The bytes 00 00 01 00 give 256. The first byte is widened because shifting a value of 0x80
    // or more by 24 would not fit in an int.
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Reads a descriptor's colour through the content codec, collecting its error.
class ColorContext : public FieldContext {
public:
    // A colour refers to no objects or assets, so these hooks answer with nothing.
    GameObject* ResolveObject(const std::string&) override { return nullptr; }
    void Defer(std::function<void()>) override {}
    std::shared_ptr<void> LoadAsset(const std::string&, std::type_index) override { return nullptr; }
    // Keeps the latest message; an empty string afterwards means the colour was read without
    // complaint.
    void Error(const std::string& message) override { error = message; }
    std::string error;
};

std::shared_ptr<Sprite> Fail(std::string* error, const std::string& name, const std::string& why) {
    if (error) *error = "'" + name + "' is not a usable sprite: " + why;
    return nullptr;
}

// Where the root <svg element's tag starts, or npos. Skips a byte order
// mark, white space, the XML declaration, processing instructions, comments
// and a doctype; any other markup first means "not an SVG".
size_t SvgTagStart(std::string_view t) {
    size_t i = t.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (;;) {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n')) ++i;
        if (i >= t.size() || t[i] != '<') return std::string_view::npos;
        const std::string_view rest = t.substr(i);
        std::string_view close;
        // The order matters: a comment also starts with "<!", and taken as a doctype it would end
        // at the first '>' inside it.
        if (rest.starts_with("<?"))
            close = "?>";
        else if (rest.starts_with("<!--"))
            close = "-->";
        else if (rest.starts_with("<!"))
            close = ">";
        else if (rest.starts_with("<svg") && rest.size() > 4 &&
                 (rest[4] == ' ' || rest[4] == '\t' || rest[4] == '\r' || rest[4] == '\n' || rest[4] == '>'))
            return i;
        else
            return std::string_view::npos;
        // Steps over the whole construct and looks again. In "<!-- a --><svg>" the close is at 7
        // and 3 long, so i moves to 10, where the tag starts.
        const size_t end = rest.find(close);
        if (end == std::string_view::npos) return std::string_view::npos;
        i += end + close.size();
    }
}

// The value of attribute `name` in a tag's text, quoted with ' or ".
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const char before = at > 0 ? tag[at - 1] : ' ';
        // The name must follow white space, so "width" is not matched inside "stroke-width". A
        // false match only moves the search on by one character.
        if (before != ' ' && before != '\t' && before != '\r' && before != '\n') continue;
        size_t i = at + name.size();
        while (i < tag.size() && tag[i] == ' ') ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && tag[i] == ' ') ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const char quote = tag[i];
        const size_t close = tag.find(quote, i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, close - i - 1);
    }
    return std::nullopt;
}

// Numbers separated by white space or commas; nullopt on anything else.
std::optional<std::vector<float>> Numbers(std::string_view v) {
    std::vector<float> out;
    // The copy supplies the terminating zero that strtof needs, which a string_view does not
    // promise.
    std::string s(v);
    const char* p = s.c_str();
    while (*p) {
        if (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float f = std::strtof(p, &end);
        // No progress means a character that starts no number, so "12em" reads 12 and then fails
        // at "em". Overflow to infinity is refused too.
        if (end == p || !std::isfinite(f)) return std::nullopt;
        out.push_back(f);
        p = end;
    }
    return out;
}

// A length in user units: "160" or "160px"; nullopt for other units.
std::optional<float> Length(std::string_view v) {
    if (v.ends_with("px")) v.remove_suffix(2);
    auto n = Numbers(v);
    if (!n || n->size() != 1) return std::nullopt;
    return (*n)[0];
}

std::shared_ptr<Sprite> ParseSvg(std::span<const uint8_t> b, size_t start, std::shared_ptr<Sprite> sprite,
                                 std::string* error) {
    const std::string_view text(reinterpret_cast<const char*>(b.data()), b.size());
    const size_t close = text.find('>', start);
    if (close == std::string_view::npos) return Fail(error, sprite->name, "SVG whose <svg> tag never closes");
    const std::string_view tag = text.substr(start, close - start);
    float w = 0, h = 0;
    const auto aw = Attribute(tag, "width"), ah = Attribute(tag, "height");
    const auto lw = aw ? Length(*aw) : std::nullopt, lh = ah ? Length(*ah) : std::nullopt;
    // Width and height count only as a pair. If one is missing or in another unit, such as "100%",
    // both come from the viewBox: "0 0 24 16" gives 24 by 16.
    if (lw && lh) {
        w = *lw;
        h = *lh;
    } else if (auto vb = Attribute(tag, "viewBox")) {
        auto n = Numbers(*vb);
        if (n && n->size() == 4) {
            w = (*n)[2];
            h = (*n)[3];
        }
    }
    // Written as a negated range so that anything not provably inside it fails, including the
    // zeros left when no size was found.
    if (!(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide))
        return Fail(error, sprite->name, "SVG without a size of 1 to 16384 in width/height or viewBox");
    // Rounds to the nearest pixel, halves upwards: 160.5 becomes 161.
    sprite->width = static_cast<int>(std::lround(w));
    sprite->height = static_cast<int>(std::lround(h));
    if (auto border = Attribute(tag, "data-border")) {
        auto n = Numbers(*border);
        // The first and third widths share the horizontal side, the second and fourth the vertical
        // one. On a 24 by 20 picture "10 8 10 8" passes with 20 and 16, while "14 8 14 8" fails
        // because 28 is more than 24.
        if (!n || n->size() != 4 || (*n)[0] < 0 || (*n)[1] < 0 || (*n)[2] < 0 || (*n)[3] < 0 ||
            (*n)[0] + (*n)[2] > w || (*n)[1] + (*n)[3] > h)
            return Fail(error, sprite->name, "bad data-border (four pixel widths that fit the picture)");
        sprite->border = {(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
    }
    sprite->image.assign(b.begin(), b.end());
    sprite->svg = true;
    return sprite;
}

}  // namespace

bool LooksLikeSvg(std::span<const uint8_t> b) {
    // Only the start of the root tag is looked for, so ParseSvg can still refuse data that passes
    // here.
    return SvgTagStart(std::string_view(reinterpret_cast<const char*>(b.data()), b.size())) != std::string_view::npos;
}

bool LooksLikePng(std::span<const uint8_t> b) { return b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0; }

std::shared_ptr<Sprite> ParseSprite(std::span<const uint8_t> b, const std::string& name, std::string* error) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    if (LooksLikePng(b)) {
        // Signature, then the IHDR chunk: length 13, "IHDR", width, height (big-endian).
        if (b.size() < 8 + 8 + 13 || BigEndian32(b.data() + 8) != 13 || std::memcmp(b.data() + 12, "IHDR", 4) != 0)
            return Fail(error, name, "PNG without a leading IHDR chunk");
        // Counted from the start of the file, the chunk length is at 8, its type at 12, the width
        // at 16 and the height at 20. The 29-byte minimum above covers these reads.
        uint32_t w = BigEndian32(b.data() + 16), h = BigEndian32(b.data() + 20);
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
            return Fail(error, name, "PNG size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
        sprite->width = static_cast<int>(w);
        sprite->height = static_cast<int>(h);
        sprite->image.assign(b.begin(), b.end());
        return sprite;
    }
    if (const size_t at = SvgTagStart(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
        at != std::string_view::npos)
        return ParseSvg(b, at, sprite, error);
    // Malformed JSON gives a discarded value instead of an exception, and the object test below
    // turns it away.
    Json j = Json::parse(b.begin(), b.end(), nullptr, false);
    if (!j.is_object() || !j.contains("sprite") || !j["sprite"].is_object())
        return Fail(error, name, "neither a PNG, an SVG nor a sprite descriptor");
    const Json& d = j["sprite"];
    auto side = [&](const char* key, int& out) {
        auto it = d.find(key);
        if (it == d.end() || !it->is_number_integer()) return false;
        // Tested as a long long before narrowing, so a huge number cannot wrap into the valid
        // range. A value written as 64.0 is not an integer here and is refused.
        long long v = it->get<long long>();
        if (v < 1 || v > kMaxSide) return false;
        out = static_cast<int>(v);
        return true;
    };
    if (!side("width", sprite->width) || !side("height", sprite->height))
        return Fail(error, name, "descriptor needs integer \"width\" and \"height\" from 1 to 16384");
    if (auto it = d.find("color"); it != d.end()) {
        ColorContext ctx;
        // The codec can report through the context or throw; both end up in ctx.error, so one test
        // covers them.
        try {
            FieldCodec<Color>::Read(sprite->color, *it, ctx);
        } catch (const std::exception& e) {
            ctx.error = e.what();
        }
        if (!ctx.error.empty()) return Fail(error, name, "bad \"color\": " + ctx.error);
    }
    if (auto it = d.find("pixelsPerUnit"); it != d.end()) {
        // Zero and negative scales are refused; without the member the Sprite's own default stays.
        if (!it->is_number() || !(it->get<float>() > 0)) return Fail(error, name, "bad \"pixelsPerUnit\"");
        sprite->pixelsPerUnit = it->get<float>();
    }
    return sprite;
}

}  // namespace engine
