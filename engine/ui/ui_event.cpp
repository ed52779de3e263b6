/*
 * Reads the calls that content attaches to UI events, runs them, and reads enum fields given by
 * name or number. ReadPersistentCalls parses the whole list first and defers each path lookup,
 * which fills `resolved`. InvokePersistent later works from that reference alone and uses the path
 * text only in its log message. Mistakes in content are reported through the FieldContext,
 * failures at call time through the log.
 */
#include "engine/ui/ui_event.h"

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/ui/named_enum.h"

namespace engine::detail {

void InvokePersistent(const PersistentCall& call, const Json& eventArg) {
    GameObject* g = call.resolved.get();
    if (!g || g->IsDestroyed()) {
        LogWarning("UI event: the target '", call.target, "' of '", call.method, "' is gone");
        return;
    }
    const Json& arg = call.hasArg ? call.arg : eventArg;
    auto comps = g->components();  // a snapshot: the method may add components
    for (auto& c : comps) {
        if (c->IsDestroyed()) continue;
        // An exact match on the type name: naming a base type does not select a component derived
        // from it.
        if (!call.component.empty() && c->TypeName() != call.component) continue;
        const TypeInfo* info = TypeRegistry::Get().Of(*c);
        bool has = false;
        // Climbs the base types, so a method described on a base is found for a derived component
        // too.
        for (const TypeInfo* t = info; t && !has; t = t->base) has = t->methods.count(call.method) > 0;
        if (!has) continue;
        try {
            TypeRegistry::Get().Invoke(*c, call.method, arg);
        } catch (const std::exception& e) {
            LogError("UI event: '", call.method, "' on '", g->name(), "' failed: ", e.what());
        }
        // Reached after a throw as well: a failed call is logged and no later component is tried.
        return;
    }
    // Comes after the loop, so a component's own described SetActive wins. A non-boolean argument
    // activates: 0 counts as true here.
    if (call.method == "SetActive" && call.component.empty()) {
        // The object itself, as editors offer it.
        g->SetActive(arg.is_boolean() ? arg.get<bool>() : true);
        return;
    }
    LogWarning("UI event: no component of '", g->name(), "' has the method '", call.method, "'");
}

void ReadPersistentCalls(std::vector<PersistentCall>& calls, const Json& v, FieldContext& ctx) {
    // Cleared before any check, so null or a malformed value leaves the event with no calls.
    calls.clear();
    if (v.is_null()) return;
    if (!v.is_array()) {
        ctx.Error("event field expects a list of {\"target\", \"method\"} calls");
        return;
    }
    for (const Json& item : v) {
        if (!item.is_object() || !item.contains("method") || !item["method"].is_string()) {
            ctx.Error("event call needs a \"method\" name");
            continue;
        }
        PersistentCall c;
        c.method = item["method"].get<std::string>();
        if (auto it = item.find("target"); it != item.end() && it->is_string()) c.target = it->get<std::string>();
        if (auto it = item.find("component"); it != item.end() && it->is_string()) c.component = it->get<std::string>();
        if (auto it = item.find("arg"); it != item.end()) {
            c.arg = *it;
            // Set even for an explicit null, which is then passed instead of the event's own
            // argument.
            c.hasArg = true;
        }
        calls.push_back(std::move(c));
    }
    // The list is complete: element addresses stay put until the deferred lookups run.
    for (auto& c : calls) {
        PersistentCall* call = &c;
        // Holds a pointer into `calls` and a reference to `ctx`, so both must outlive the deferred
        // lookup.
        ctx.Defer([call, &ctx] {
            GameObject* g = ctx.ResolveObject(call->target);
            if (!g)
                ctx.Error("event call '" + call->method + "': no object at path '" + call->target + "'");
            else
                call->resolved = Ref<GameObject>(g);
        });
    }
}

// The value is the position in `names`: with {"A", "B", "C"}, both "C" and 2 give 2, while 3 is
// refused. `out` changes only on success.
bool ReadNamedEnum(int& out, const Json& v, std::initializer_list<const char*> names, FieldContext& ctx) {
    int n = static_cast<int>(names.size());
    if (v.is_number_integer()) {
        int i = JsonNumber<int>(v);
        if (i < 0 || i >= n) {
            ctx.Error("enum value " + std::to_string(i) + " out of range");
            return false;
        }
        out = i;
        return true;
    }
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        int i = 0;
        for (const char* name : names) {
            if (s == name) {
                out = i;
                return true;
            }
            ++i;
        }
        ctx.Error("unknown enum name '" + s + "'");
        return false;
    }
    ctx.Error("enum field expects a name or a number");
    return false;
}

}  // namespace engine::detail
