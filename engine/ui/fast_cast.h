// Component lookups for the UI's per-frame walks. dynamic_cast across the
// handler interfaces is slow; the offset from Component to T is fixed for each
// concrete type, so it is worked out once per type and reused.
#pragma once

#include <cstddef>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace engine::detail {

template <class T>
T* As(Component* c) {
    if (!c) return nullptr;
    // Per thread: the UI runs on the main thread, but a cache must never race.
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    const std::type_info* type = &typeid(*c);
    auto it = offsets.find(type);
    if (it == offsets.end()) {
        T* t = dynamic_cast<T*>(c);
        std::ptrdiff_t off = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : PTRDIFF_MIN;
        it = offsets.emplace(type, off).first;
    }
    if (it->second == PTRDIFF_MIN) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
}

template <class T>
T* Get(const GameObject& g) {
    for (auto& c : g.components())
        if (T* t = As<T>(c.get())) return t;
    return nullptr;
}

template <class T, class F>
void ForEach(const GameObject& g, F&& f) {
    for (auto& c : g.components())
        if (T* t = As<T>(c.get())) f(*t);
}

template <class T>
T* GetInParent(const GameObject& g) {
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (T* c = Get<T>(t->gameObject())) return c;
    return nullptr;
}

}  // namespace engine::detail
