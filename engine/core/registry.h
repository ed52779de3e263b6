// The component registry: type names to factories, serialised fields by name
// (so content files can set them) and named methods (so UI controls and
// animation events can call them).
//
// A component describes itself once:
//
//   static void Describe(engine::TypeBuilder<Enemy>& t) {
//       t.Field("HP", &Enemy::HP).Field("EffPos", &Enemy::EffPos);
//       t.Method("attack", &Enemy::attack);
//   }
//
// and a layer registers its types at start-up (explicitly: static
// initialisers in static libraries are not reliable):
//
//   engine::TypeRegistry::Get().Register<Enemy>("Enemy");
//
// Field values are JSON. Built in: bool, integers, floats, enums (as numbers
// or, with TypeBuilder::Enum, member names), strings, Vec2/3/4, Quat (as
// Euler degrees), Color, std::vector of those, nlohmann-convertible structs,
// and Ref<T> / std::vector<Ref<T>> as object paths inside the template
// ("Body/EffPos"; "" is the template root). Other modules add codecs by
// specialising FieldCodec (assets do, for sprites, clips and templates).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/json_read.h"
#include "engine/core/object.h"

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// What a field reader can ask of the content being loaded.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // Object at `path` relative to the root of the template being built;
    // null (with an error logged by the caller) when there is none.
    virtual GameObject* ResolveObject(const std::string& path) = 0;
    // Runs `fn` once every object of the template exists (references).
    virtual void Defer(std::function<void()> fn) = 0;
    // A loaded asset by path and type (sprites, clips, templates); null when
    // the path names nothing of that type.
    virtual std::shared_ptr<void> LoadAsset(const std::string& path, std::type_index type) = 0;
    // Records a problem with the content (the loader reports them together).
    virtual void Error(const std::string& message) = 0;
};

// Old -> new pointers of an instantiated copy, for remapping references.
struct RemapTable {
    std::map<const GameObject*, GameObject*> objects;
    std::map<const Component*, Component*> components;
    template <class T>
    T* Map(T* original) const;
};

// How a field of type F is read from JSON and remapped in a copy.
template <class F, class Enable = void>
struct FieldCodec {
    static void Read(F& field, const Json& value, FieldContext&) {
        if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>)
            field = JsonNumber<F>(value);  // range-checked
        else
            field = value.get<F>();
    }
    static void Remap(F&, const RemapTable&) {}
};

struct FieldInfo {
    std::function<void(Component&, const Json&, FieldContext&)> read;
    std::function<void(Component&, const RemapTable&)> remap;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Component>()> create;
    std::function<std::shared_ptr<Component>(const Component&)> clone;
    std::map<std::string, FieldInfo> fields;
    std::vector<std::string> fieldOrder;
    // Methods take an optional argument (null when the caller passes none).
    std::map<std::string, std::function<void(Component&, const Json&)>> methods;
    const TypeInfo* base = nullptr;  // methods and fields of a described base type

    const FieldInfo* FindField(const std::string& n) const;
    const std::function<void(Component&, const Json&)>* FindMethod(const std::string& n) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& Field(const std::string& name, F T::*member) {
        FieldInfo f;
        f.read = [member](Component& c, const Json& v, FieldContext& ctx) {
            FieldCodec<F>::Read(static_cast<T&>(c).*member, v, ctx);
        };
        f.remap = [member](Component& c, const RemapTable& m) { FieldCodec<F>::Remap(static_cast<T&>(c).*member, m); };
        info_.fields[name] = std::move(f);
        info_.fieldOrder.push_back(name);
        return *this;
    }

    // A field set by a custom reader (for private state or computed fields).
    TypeBuilder& Custom(const std::string& name, std::function<void(T&, const Json&, FieldContext&)> read) {
        FieldInfo f;
        f.read = [read](Component& c, const Json& v, FieldContext& ctx) { read(static_cast<T&>(c), v, ctx); };
        f.remap = [](Component&, const RemapTable&) {};
        info_.fields[name] = std::move(f);
        info_.fieldOrder.push_back(name);
        return *this;
    }

    TypeBuilder& Method(const std::string& name, void (T::*fn)()) {
        info_.methods[name] = [fn](Component& c, const Json&) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    template <class A>
    TypeBuilder& Method(const std::string& name, void (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        info_.methods[name] = [fn](Component& c, const Json& v) {
            Arg a{};
            if constexpr (std::is_arithmetic_v<Arg> && !std::is_same_v<Arg, bool>) {
                if (!v.is_null()) a = JsonNumber<Arg>(v);
            } else {
                if (!v.is_null()) a = v.get<Arg>();
            }
            (static_cast<T&>(c).*fn)(a);
        };
        return *this;
    }

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();

    // Registers T under `name` (idempotent). T must be default-constructible
    // and copy-constructible (copies are how templates are instantiated).
    // Base, when given, must be registered first; its fields and methods apply.
    template <class T, class Base = void>
    const TypeInfo& Register(const std::string& name);

    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* Of(const Component& c) const { return Find(std::type_index(typeid(c))); }

    // Calls the named method on `c` (searching its described bases); false
    // when it has none.
    bool Invoke(Component& c, const std::string& method, const Json& arg = nullptr) const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

// ---- codecs for the built-in kinds ----

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_enum_v<F>>> {
    static void Read(F& field, const Json& v, FieldContext& ctx) {
        if (v.is_number_integer())
            field = static_cast<F>(JsonNumber<int>(v));
        else
            ctx.Error("enum field expects a number");
    }
    static void Remap(F&, const RemapTable&) {}
};

template <>
struct FieldCodec<Vec2> {
    static void Read(Vec2& f, const Json& v, FieldContext&) {
        f = {JsonNumber<float>(v.at(0)), JsonNumber<float>(v.at(1))};
    }
    static void Remap(Vec2&, const RemapTable&) {}
};
template <>
struct FieldCodec<Vec3> {
    static void Read(Vec3& f, const Json& v, FieldContext&) {
        f = {JsonNumber<float>(v.at(0)), JsonNumber<float>(v.at(1)), JsonNumber<float>(v.at(2))};
    }
    static void Remap(Vec3&, const RemapTable&) {}
};
template <>
struct FieldCodec<Vec4> {
    static void Read(Vec4& f, const Json& v, FieldContext&) {
        f = {JsonNumber<float>(v.at(0)), JsonNumber<float>(v.at(1)), JsonNumber<float>(v.at(2)),
             JsonNumber<float>(v.at(3))};
    }
    static void Remap(Vec4&, const RemapTable&) {}
};
template <>
struct FieldCodec<Quat> {
    static void Read(Quat& f, const Json& v, FieldContext&) {
        f = Euler(Vec3{JsonNumber<float>(v.at(0)), JsonNumber<float>(v.at(1)), JsonNumber<float>(v.at(2))});
    }
    static void Remap(Quat&, const RemapTable&) {}
};
// Colours as [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void Read(Color& f, const Json& v, FieldContext& ctx);
    static void Remap(Color&, const RemapTable&) {}
};

template <class U>
struct FieldCodec<Ref<U>> {
    static void Read(Ref<U>& field, const Json& v, FieldContext& ctx) {
        if (v.is_null()) {
            field.reset();
            return;
        }
        std::string path = v.get<std::string>();
        ctx.Defer([&field, path, &ctx] {
            GameObject* g = ctx.ResolveObject(path);
            if (!g) {
                ctx.Error("no object at path '" + path + "'");
                return;
            }
            if constexpr (std::is_same_v<U, GameObject>)
                field = Ref<U>(g);
            else if constexpr (std::is_same_v<U, Transform>)
                field = Ref<U>(&g->transform());
            else {
                U* c = g->GetComponent<U>();
                if (!c) ctx.Error("object '" + path + "' lacks the referenced component");
                field = Ref<U>(c);
            }
        });
    }
    static void Remap(Ref<U>& field, const RemapTable& m) {
        if (U* p = field.get()) {
            if (U* q = m.Map(p)) field = Ref<U>(q);
        }
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static void Read(std::vector<E>& field, const Json& v, FieldContext& ctx) {
        field.clear();
        if (!v.is_array()) {
            ctx.Error("list field expects an array");
            return;
        }
        field.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) FieldCodec<E>::Read(field[i], v[i], ctx);
    }
    static void Remap(std::vector<E>& field, const RemapTable& m) {
        for (auto& e : field) FieldCodec<E>::Remap(e, m);
    }
};

// ---- template definitions ----

template <class T>
T* RemapTable::Map(T* original) const {
    if constexpr (std::is_same_v<T, GameObject>) {
        auto it = objects.find(original);
        return it == objects.end() ? nullptr : it->second;
    } else {
        auto it = components.find(static_cast<const Component*>(original));
        return it == components.end() ? nullptr : static_cast<T*>(it->second);
    }
}

namespace detail {
template <class T, class = void>
struct HasDescribe : std::false_type {};
template <class T>
struct HasDescribe<T, std::void_t<decltype(T::Describe(std::declval<TypeBuilder<T>&>()))>> : std::true_type {};
}  // namespace detail

template <class T, class Base>
const TypeInfo& TypeRegistry::Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>, "components only");
    if (auto it = byName_.find(name); it != byName_.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = std::type_index(typeid(T));
    info->create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
    info->clone = [](const Component& c) {
        return std::static_pointer_cast<Component>(std::make_shared<T>(static_cast<const T&>(c)));
    };
    if constexpr (!std::is_void_v<Base>) info->base = Find(std::type_index(typeid(Base)));
    TypeBuilder<T> b(*info);
    if constexpr (detail::HasDescribe<T>::value) T::Describe(b);
    TypeInfo& ref = *info;
    byType_[info->type] = info.get();
    byName_[name] = std::move(info);
    return ref;
}

}  // namespace engine
