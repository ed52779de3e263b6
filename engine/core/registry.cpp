/*
 * Looks up component types by registered name or C++ type, finds their fields and methods along
 * the chain of described bases, and reads colours from JSON. Failed lookups return null or false
 * and log nothing, so the caller has to report them.
 */
#include "engine/core/registry.h"
#include "engine/core/json_read.h"

#include <cstdlib>

namespace engine {

// Walks from the most derived type up, so a derived entry hides a base entry of the same name.
const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->fields.find(n);
        if (it != t->fields.end()) return &it->second;
    }
    return nullptr;
}

const std::function<void(Component&, const Json&)>* TypeInfo::FindMethod(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->methods.find(n);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// False covers both an unregistered component type and a name that no type in the chain has.
bool TypeRegistry::Invoke(Component& c, const std::string& method, const Json& arg) const {
    const TypeInfo* info = Of(c);
    if (!info) return false;
    const auto* fn = info->FindMethod(method);
    if (!fn) return false;
    (*fn)(c, arg);
    return true;
}

namespace {
float HexByte(const std::string& s, size_t at) {
    return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
}
}  // namespace

void FieldCodec<Color>::Read(Color& f, const Json& v, FieldContext& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // The digit test runs before HexByte, so strtol only sees valid pairs: "#ff8000" gives
        // 255/255, 128/255 and 0, with alpha 1.
        if (s.size() >= 7 && s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos &&
            (s.size() == 7 || s.size() == 9)) {
            f = {HexByte(s, 1), HexByte(s, 3), HexByte(s, 5), s.size() == 9 ? HexByte(s, 7) : 1.0f};
            return;
        }
        ctx.Error("colour '" + s + "' is not #rrggbb or #rrggbbaa");
        return;
    }
    // Array values are taken as they are, without clamping to 0..1.
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        f = {JsonNumber<float>(v[0]), JsonNumber<float>(v[1]), JsonNumber<float>(v[2]),
             v.size() == 4 ? JsonNumber<float>(v[3]) : 1.0f};
        return;
    }
    ctx.Error("colour expects [r, g, b(, a)] or a hex text");
}

}  // namespace engine
