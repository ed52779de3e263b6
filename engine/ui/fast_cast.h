// Component lookups for the UI's per-frame walks. dynamic_cast across the
// handler interfaces is slow; the offset from Component to T is fixed for each
// concrete type, so it is worked out once per type and reused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine::detail {

// Which of Ts a component is: the first in the order given (as a chain of As<T> tests would find it), with the
// pointer to that part of it. One type look-up answers the whole chain.
struct FirstMatch {
    int index = -1;  // position in Ts of the first type the component is; -1: none of them
    void* part = nullptr;
};

template <class... Ts>
FirstMatch FirstOf(Component* c) {
    FirstMatch m;
    if (!c) return m;
    const std::type_info* type = &typeid(*c);
    struct Slot {
        const std::type_info* type;
        int index;
        std::ptrdiff_t offset;
    };
    constexpr std::size_t kSlots = 32;
    // Per thread: the UI runs on the main thread, but a cache must never race. A small direct-mapped table (plain
    // data, so reading it costs no guard) answers the types seen lately; the map keeps every type seen.
    thread_local Slot recent[kSlots];
    Slot& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
    if (slot.type != type) {
        thread_local std::unordered_map<const std::type_info*, std::pair<int, std::ptrdiff_t>> known;
        auto it = known.find(type);
        if (it == known.end()) {
            int index = -1, k = 0;
            std::ptrdiff_t offset = 0;
            auto test = [&](auto* t) {
                if (index < 0 && t) {
                    index = k;
                    offset = reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c);
                }
                ++k;
            };
            (test(dynamic_cast<Ts*>(c)), ...);
            it = known.emplace(type, std::pair{index, offset}).first;
        }
        slot = {type, it->second.first, it->second.second};
    }
    if (slot.index >= 0) {
        m.index = slot.index;
        m.part = reinterpret_cast<char*>(c) + slot.offset;
    }
    return m;
}

// The T part of a component, or null when it is none.
template <class T>
T* As(Component* c) {
    return static_cast<T*>(FirstOf<T>(c).part);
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
