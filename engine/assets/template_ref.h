// TemplateRef: a field that names an object template by asset path
// ("fx/flame.json"). It holds the shared prototype; World::Instantiate
// copies it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/registry.h"

namespace engine {

struct TemplateRef {
    std::string path;
    std::shared_ptr<GameObject> prototype;  // null when unset or not found

    GameObject* get() const { return prototype.get(); }
    explicit operator bool() const { return prototype != nullptr; }
};

// Template fields in content hold an asset path or null. The prototype is
// requested from the loader as typeid(GameObject).
template <>
struct FieldCodec<TemplateRef> {
    static void Read(TemplateRef& field, const Json& v, FieldContext& ctx) {
        field = TemplateRef{};
        if (v.is_null()) return;
        if (!v.is_string()) {
            ctx.Error("template field expects an asset path");
            return;
        }
        field.path = v.get<std::string>();
        if (field.path.empty()) return;
        field.prototype = std::static_pointer_cast<GameObject>(ctx.LoadAsset(field.path, typeid(GameObject)));
        if (!field.prototype) ctx.Error("no object template at '" + field.path + "'");
    }
    static void Remap(TemplateRef&, const RemapTable&) {}
};

}  // namespace engine
