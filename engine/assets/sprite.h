// Sprite: a picture for the UI and for shop cells. The headless build needs
// only its size and never decodes pixels; the window build decodes the kept
// image bytes itself (SDL2_image reads both PNG and SVG).
//
// Three sources are accepted (told apart by content, not by file name):
//  - a PNG file: width and height from its IHDR chunk, the bytes kept;
//  - an SVG file: width and height from the root <svg> element's width and
//    height (plain numbers or "px"), else from its viewBox; the bytes kept.
//    An optional `data-border="left bottom right top"` attribute (pixels)
//    gives the border a Sliced image keeps unstretched;
//  - a JSON descriptor, for placeholder art without an image file:
//      { "sprite": { "width": 64, "height": 64, "color": "#ff8800" } }
//    ("color" as in content fields: "#rrggbb", "#rrggbbaa" or [r, g, b(, a)]
//    in 0..1; default white).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/registry.h"

namespace engine {

struct Sprite {
    std::string name;          // asset path it was loaded from
    int width = 0;             // pixels
    int height = 0;            // pixels
    Color color{1, 1, 1, 1};   // flat colour of a descriptor sprite (white for an image file)
    std::vector<uint8_t> image;  // the PNG or SVG file, empty for a descriptor sprite
    bool svg = false;            // `image` holds SVG text
    Vec4 border{0, 0, 0, 0};     // pixels kept unstretched by Sliced images: left, bottom, right, top [Limit: >= 0]
    float pixelsPerUnit = 100;

    bool hasImage() const { return !image.empty(); }
};

bool LooksLikePng(std::span<const uint8_t> bytes);
// True when the bytes open (after an optional byte order mark, XML
// declaration, comments or doctype) with an <svg element.
bool LooksLikeSvg(std::span<const uint8_t> bytes);
// Null with `error` when the bytes are neither a PNG with a sane IHDR, an
// SVG with a readable size nor a sprite descriptor. Size limit: 16384 pixels
// a side.
std::shared_ptr<Sprite> ParseSprite(std::span<const uint8_t> bytes, const std::string& name,
                                    std::string* error = nullptr);

// Sprite fields in content hold an asset path or null.
template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static void Read(std::shared_ptr<Sprite>& field, const Json& v, FieldContext& ctx) {
        field.reset();
        if (v.is_null()) return;
        if (!v.is_string()) {
            ctx.Error("sprite field expects an asset path");
            return;
        }
        const std::string path = v.get<std::string>();
        if (path.empty()) return;
        field = std::static_pointer_cast<Sprite>(ctx.LoadAsset(path, typeid(Sprite)));
        if (!field) ctx.Error("no sprite at '" + path + "'");
    }
    static void Remap(std::shared_ptr<Sprite>&, const RemapTable&) {}
};

}  // namespace engine
