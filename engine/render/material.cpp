/*
 * Turns JSON into materials and answers lookups by property name. Material::FromJson parses into a
 * copy of the material, with ParseColor for colours and ReadMap for the four property maps, and
 * assigns the copy back once everything has parsed. FieldCodec::Read sits above it and decides
 * from the JSON type whether a field is cleared, shares a loaded asset or gets a new inline
 * material.
 */
#include "engine/render/material.h"
#include "engine/core/json_read.h"

#include <cstdio>

namespace engine {

bool Shaders::Exists(const std::string& name) {
    for (const char* known : {kStandard, kUnlit, kBackground, kUiDefault, kUiGreyscale})
        if (name == known) return true;
    return false;
}

namespace {

bool ParseColor(const Json& v, Color* out, std::string* error) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (const auto& e : v)
            if (!e.is_number()) {
                *error = "colour components must be numbers";
                return false;
            }
        *out = Color{JsonNumber<float>(v[0]), JsonNumber<float>(v[1]), JsonNumber<float>(v[2]),
                     v.size() == 4 ? JsonNumber<float>(v[3]) : 1};
        return true;
    }
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        int used = 0;
        // %n stores how many characters were consumed. Comparing it with the full length catches a
        // last pair with only one digit: "#12345g" yields three numbers but stops after 6
        // characters, so it is refused.
        const bool ok6 = s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x%n", &r, &g, &b, &used) == 3 && used == 7;
        const bool ok8 =
            s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x%n", &r, &g, &b, &a, &used) == 4 && used == 9;
        // "#ff8000" gives r = 1, g = 128/255 (about 0.502) and b = 0; `a` keeps its initial 255,
        // so alpha is 1.
        if (ok6 || ok8) {
            *out = Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
            return true;
        }
    }
    *error = "a colour is [r, g, b], [r, g, b, a] or \"#rrggbb\"/\"#rrggbbaa\"";
    return false;
}

// Merges the object under `key` into `into`: names present in the JSON overwrite, other entries
// stay, and a missing key counts as success. Entries ahead of a bad one are already stored when it
// returns false, so the caller must pass a map it can throw away, as FromJson does with its copy.
template <class V, class F>
bool ReadMap(const Json& j, const char* key, std::map<std::string, V>& into, F parse, std::string* error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_object()) {
        *error = std::string("\"") + key + "\" must be an object";
        return false;
    }
    for (auto p = it->begin(); p != it->end(); ++p) {
        V value{};
        if (!parse(p.value(), &value)) {
            *error = std::string("bad value for \"") + key + "\".\"" + p.key() + "\"";
            return false;
        }
        into[p.key()] = value;
    }
    return true;
}

}  // namespace

// The getters use find rather than operator[], so asking for a missing name adds no entry and
// HasProperty still reports it as absent.
float Material::GetFloat(const std::string& n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& n) const {
    auto it = colors_.find(n);
    return it == colors_.end() ? Color{} : it->second;
}

Vec4 Material::GetVector(const std::string& n) const {
    auto it = vectors_.find(n);
    return it == vectors_.end() ? Vec4{0} : it->second;
}

std::string Material::GetTexture(const std::string& n) const {
    auto it = textures_.find(n);
    return it == textures_.end() ? std::string() : it->second;
}

bool Material::HasProperty(const std::string& n) const {
    return floats_.count(n) || colors_.count(n) || vectors_.count(n) || textures_.count(n);
}

// Only the four maps are assigned, so the stencil state stays as well.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    floats_ = other.floats_;
    colors_ = other.colors_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
}

// Keys absent from the JSON keep their current values, since parsing starts from a copy of this
// material. The stencil has no key here and carries over the same way.
bool Material::FromJson(const Json& j, std::string* error) {
    std::string scratch;
    std::string& err = error ? *error : scratch;
    err.clear();
    if (!j.is_object()) {
        err = "a material is a JSON object";
        return false;
    }
    Material m = *this;  // built aside: a bad value leaves this material as it was
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) return err = "\"name\" must be a string", false;
        m.name = it->get<std::string>();
    }
    if (auto it = j.find("shader"); it != j.end()) {
        if (!it->is_string()) return err = "\"shader\" must be a string", false;
        m.shader = it->get<std::string>();
    }
    // Read before "colors", so a "_Color" entry in that map wins over this shorthand.
    if (auto it = j.find("color"); it != j.end()) {
        Color c;
        if (!ParseColor(*it, &c, &err)) return err = "\"color\": " + err, false;
        m.SetColor(c);
    }
    // Receives ParseColor's detailed message for entries of "colors"; ReadMap reports the map and
    // entry name instead.
    std::string inner;
    auto number = [](const Json& v, float* out) {
        if (!v.is_number()) return false;
        *out = JsonNumber<float>(v);
        return true;
    };
    auto color = [&inner](const Json& v, Color* out) { return ParseColor(v, out, &inner); };
    // Takes one to four numbers and fills the rest with zero: [2, 3] becomes (2, 3, 0, 0).
    auto vector = [](const Json& v, Vec4* out) {
        if (!v.is_array() || v.size() < 1 || v.size() > 4) return false;
        Vec4 r{0};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            r[static_cast<int>(i)] = JsonNumber<float>(v[i]);
        }
        *out = r;
        return true;
    };
    auto texture = [](const Json& v, std::string* out) {
        if (!v.is_string()) return false;
        *out = v.get<std::string>();
        return true;
    };
    if (!ReadMap(j, "floats", m.floats_, number, &err) || !ReadMap(j, "colors", m.colors_, color, &err) ||
        !ReadMap(j, "vectors", m.vectors_, vector, &err) || !ReadMap(j, "textures", m.textures_, texture, &err))
        return false;
    *this = std::move(m);
    return true;
}

// On a failed load or parse the field keeps its former value and the problem goes to ctx; only
// null clears it.
void FieldCodec<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& field, const Json& v, FieldContext& ctx) {
    if (v.is_null()) {
        field.reset();
        return;
    }
    if (v.is_string()) {
        const std::string path = v.get<std::string>();
        // The static cast has no runtime check: it relies on the loader returning a Material for
        // the type_index passed here.
        auto asset = std::static_pointer_cast<Material>(ctx.LoadAsset(path, std::type_index(typeid(Material))));
        if (!asset) {
            ctx.Error("no material at '" + path + "'");
            return;
        }
        field = std::move(asset);  // shared, as an asset is
        return;
    }
    auto m = std::make_shared<Material>();
    std::string error;
    if (!m->FromJson(v, &error)) {
        ctx.Error("material: " + error);
        return;
    }
    field = std::move(m);
}

}  // namespace engine
