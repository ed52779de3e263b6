// Materials: a name, a shader name and named properties (floats, colours,
// vectors, textures by asset path). The main colour is the colour property
// "_Color" and the main texture the texture property "_MainTex".
//
// Content form (inline in a renderer's "materials" list, or a file loaded
// through the asset loader):
//   { "name": "Grey", "shader": "Standard", "color": [0.5, 0.5, 0.5],
//     "floats": { "_Glossiness": 0.2 }, "colors": { "_EmissionColor": "#000000" },
//     "vectors": { "_Tiling": [1, 1, 0, 0] }, "textures": { "_MainTex": "tex/enemy.png" } }
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace engine {

// The shaders the renderers know, by name. A material names one of them (or
// any other name, which the scene renderer draws as "Standard"). The window's
// UI pass draws a graphic whose material has kUiGreyscale in grey: each
// pixel's luminance, alpha kept; every other UI material draws as none.
struct Shaders {
    static constexpr const char* kStandard = "Standard";
    static constexpr const char* kUnlit = "Unlit";
    static constexpr const char* kBackground = "Background";
    static constexpr const char* kUiDefault = "UI/Default";
    static constexpr const char* kUiGreyscale = "UI/Greyscale";
    // True when `name` is one of the shaders above.
    static bool Exists(const std::string& name);
};

// A stencil test and what a pass writes, as a UI graphic's material carries it. The window's UI pass reads
// `comp` NotEqual against the masks above the graphic (the graphic is drawn everywhere but inside them, see
// engine/ui/mask.h); a plain masked graphic is clipped to its masks' rectangles instead, whatever its stencil.
enum class CompareFunction { Disabled = 0, Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class StencilOp { Keep = 0, Zero, Replace, IncrementSaturate, DecrementSaturate, Invert, IncrementWrap, DecrementWrap };
enum ColorWriteMask : int { kColorWriteAlpha = 1, kColorWriteBlue = 2, kColorWriteGreen = 4, kColorWriteRed = 8, kColorWriteAll = 15 };

struct StencilState {
    int ref = 0;                                  // compared with the stencil buffer's value [Limit: 0..255]
    CompareFunction comp = CompareFunction::Disabled;  // Disabled: no stencil test
    StencilOp op = StencilOp::Keep;               // what a pass does to the buffer
    int readMask = 255;                           // bits of ref and buffer that are compared
    int writeMask = 255;                          // bits a pass may change (0: the buffer is left alone)
    int colorWriteMask = kColorWriteAll;          // colour channels a pass writes
    bool operator==(const StencilState&) const = default;
};

class Material {
public:
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTex = "_MainTex";

    Material() = default;
    explicit Material(std::string name) : name(std::move(name)) {}

    std::string name;
    std::string shader = "Standard";
    StencilState stencil;  // UI graphics only; the scene renderer ignores it

    Color color() const { return GetColor(kColor); }
    void SetColor(const Color& c) { SetColor(kColor, c); }
    std::string mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(const std::string& path) { SetTexture(kMainTex, path); }

    // Getters return the default (0, white, zero, "") for a missing property.
    float GetFloat(const std::string& n) const;
    void SetFloat(const std::string& n, float v) { floats_[n] = v; }
    Color GetColor(const std::string& n) const;
    void SetColor(const std::string& n, const Color& c) { colors_[n] = c; }
    Vec4 GetVector(const std::string& n) const;
    void SetVector(const std::string& n, const Vec4& v) { vectors_[n] = v; }
    std::string GetTexture(const std::string& n) const;
    void SetTexture(const std::string& n, const std::string& path) { textures_[n] = path; }
    bool HasProperty(const std::string& n) const;

    // Copies every property of `other` (replacing this material's own
    // properties); the name and the shader stay.
    void CopyPropertiesFromMaterial(const Material& other);

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, Vec4>& vectors() const { return vectors_; }
    const std::map<std::string, std::string>& textures() const { return textures_; }

    // Reads the content form above; false with `error` on a malformed value
    // (the material is left unchanged then).
    bool FromJson(const Json& j, std::string* error);

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_{{kColor, Color{}}};
    std::map<std::string, Vec4> vectors_;
    std::map<std::string, std::string> textures_;
};

// A material field in content: an object (the inline form) or a string (an
// asset path, loaded through the content's asset loader as a Material).
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(std::shared_ptr<Material>& field, const Json& v, FieldContext& ctx);
    static void Remap(std::shared_ptr<Material>&, const RemapTable&) {}
};

}  // namespace engine
