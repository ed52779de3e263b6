// UiEvent<Args...>: the multicast event of UI controls (onClick,
// onValueChanged, ...).
//
// Two kinds of listeners:
//   - runtime listeners: AddListener returns an id for RemoveListener;
//     RemoveAllListeners drops every runtime listener;
//   - persistent calls from content: a list of
//       { "target": "path", "method": "Name", "arg": value, "component": "Type" }
//     each calling a described method (see registry.h) on the object at
//     `path` (relative to the template root, a root object's name first in a
//     scene). "component" picks the component type, otherwise the first
//     component that has the method is called. Without "arg" the event's
//     first argument (a bool, number or string) is passed, or nothing.
// Persistent calls run first, then runtime listeners in the order added.
// Invoke works on a snapshot: listeners added or removed while the event
// runs take effect from the next Invoke. Copies (templates being
// instantiated) keep the persistent calls only, never runtime listeners.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {

struct PersistentCall {
    std::string target;     // object path as written in content
    std::string component;  // type name, optional
    std::string method;
    Json arg;  // null when absent
    bool hasArg = false;
    Ref<GameObject> resolved;
};

namespace detail {
// Calls one persistent call; logs (never throws) when the target is gone or lacks the method.
void InvokePersistent(const PersistentCall& call, const Json& eventArg);
template <class A>
Json ToEventArg(const A& a) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>)
        return Json(a);
    else
        return nullptr;
}
void ReadPersistentCalls(std::vector<PersistentCall>& calls, const Json& v, FieldContext& ctx);
}  // namespace detail

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent& o) : persistent(o.persistent) {}
    UiEvent& operator=(const UiEvent& o) {
        persistent = o.persistent;
        return *this;
    }

    int AddListener(Listener fn) {
        int id = nextId_++;
        listeners_.push_back({id, std::make_shared<Listener>(std::move(fn))});
        return id;
    }
    // False when no listener has that id.
    bool RemoveListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->id == id) {
                listeners_.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int GetListenerCount() const { return static_cast<int>(listeners_.size()); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent.size()); }

    void Invoke(Args... args) {
        Json eventArg = nullptr;
        if constexpr (sizeof...(Args) > 0) eventArg = FirstArg(args...);
        auto calls = persistent;  // a listener may reassign the event
        for (auto& c : calls) detail::InvokePersistent(c, eventArg);
        auto snapshot = listeners_;
        for (auto& l : snapshot)
            if (l.fn && *l.fn) (*l.fn)(args...);
    }

    std::vector<PersistentCall> persistent;

private:
    template <class A, class... R>
    static Json FirstArg(const A& a, const R&...) {
        return detail::ToEventArg(a);
    }
    struct Entry {
        int id;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

// Content codec: a list of persistent calls; their targets follow the copy on Instantiate.
template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
    static void Read(UiEvent<Args...>& field, const Json& v, FieldContext& ctx) {
        detail::ReadPersistentCalls(field.persistent, v, ctx);
    }
    static void Remap(UiEvent<Args...>& field, const RemapTable& m) {
        for (auto& c : field.persistent)
            if (GameObject* g = c.resolved.get())
                if (GameObject* q = m.Map(g)) c.resolved = Ref<GameObject>(q);
    }
};

}  // namespace engine
