// Content codec for enums written by member name ("MiddleCenter") or number.
#pragma once

#include <initializer_list>

#include "engine/core/registry.h"

namespace engine::detail {
// Index of `v` (a name from `names` or an in-range number); false with an error on the context.
bool ReadNamedEnum(int& out, const Json& v, std::initializer_list<const char*> names, FieldContext& ctx);
}  // namespace engine::detail

// Use at namespace engine scope, after the enum: HC_NAMED_ENUM(TextAnchor, "UpperLeft", ...).
#define HC_NAMED_ENUM(E, ...)                                                           \
    template <>                                                                         \
    struct FieldCodec<E> {                                                              \
        static void Read(E& f, const Json& v, FieldContext& ctx) {                      \
            int i = 0;                                                                  \
            if (detail::ReadNamedEnum(i, v, {__VA_ARGS__}, ctx)) f = static_cast<E>(i); \
        }                                                                               \
        static void Remap(E&, const RemapTable&) {}                                     \
    }
