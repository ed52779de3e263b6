/*
 * Maps bridge values to JNI descriptors and to readable text. Both directions rest on a local
 * visitor with one overload per kind of Value, so a new kind needs an overload in each of the two.
 * DescriptorOf joins the argument descriptors with the return descriptor, and ValuesText joins the
 * texts of ValueText. Slashed class names serve descriptors, dotted ones serve text.
 */
#include "engine/java/values.h"

#include <algorithm>
#include <charconv>

namespace engine::java {

std::string DottedName(std::string name) {
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

std::string SlashedName(std::string name) {
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

std::string TypeDescriptorOf(const Value& value) {
    struct V {
        std::string operator()(std::monostate) const { return "?"; }
        std::string operator()(const std::string&) const { return "Ljava/lang/String;"; }
        std::string operator()(NullString) const { return "Ljava/lang/String;"; }
        std::string operator()(int32_t) const { return "I"; }
        std::string operator()(int64_t) const { return "J"; }
        std::string operator()(bool) const { return "Z"; }
        std::string operator()(float) const { return "F"; }
        std::string operator()(const std::shared_ptr<Listener>& l) const {
            // A null listener has no interface to ask, so it falls back to Object. A listener
            // named a.b.Iface gives La/b/Iface;.
            return l ? "L" + SlashedName(l->InterfaceName()) + ";" : "Ljava/lang/Object;";
        }
        std::string operator()(const StringMap&) const { return "Ljava/util/HashMap;"; }
    };
    return std::visit(V{}, value);
}

const char* ReturnDescriptor(ReturnKind ret) {
    switch (ret) {
        case ReturnKind::Void:
            return "V";
        case ReturnKind::Boolean:
            return "Z";
        case ReturnKind::Int:
            return "I";
        case ReturnKind::String:
            return "Ljava/lang/String;";
    }
    return "V";
}

// An int32_t and a string with a Boolean return give (ILjava/lang/String;)Z. JNI puts no separator
// between arguments.
std::string DescriptorOf(const std::vector<Value>& args, ReturnKind ret) {
    std::string d = "(";
    for (const auto& a : args) d += TypeDescriptorOf(a);
    d += ")";
    d += ReturnDescriptor(ret);
    return d;
}

std::string ValueText(const Value& value) {
    struct V {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(const std::string& s) const { return "s:" + s; }
        std::string operator()(NullString) const { return "null"; }
        std::string operator()(int32_t v) const { return "i:" + std::to_string(v); }
        std::string operator()(int64_t v) const { return "j:" + std::to_string(v); }
        std::string operator()(bool v) const { return v ? "z:true" : "z:false"; }
        std::string operator()(float v) const {
            // The shortest form of a float fits easily in 64 characters, so r.ec is not looked at.
            // The text is not null-terminated and ends at r.ptr.
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, v);
            std::string s(buf, r.ptr);
            // 2 becomes 2.0, while 0.5 stays. The letters e and n keep 1e+20, inf and nan from
            // getting a fraction.
            if (s.find_first_of(".en") == std::string::npos) s += ".0";
            return "f:" + s;
        }
        std::string operator()(const std::shared_ptr<Listener>& l) const {
            return l ? "L:" + DottedName(l->InterfaceName()) : "L:null";
        }
        std::string operator()(const StringMap& m) const {
            std::string s = "{";
            for (const auto& [k, v] : m) {
                // The opening brace already counts as one character, so a size above 1 means an
                // entry was written.
                if (s.size() > 1) s += ", ";
                s += k + "=" + v;
            }
            return s + "}";
        }
    };
    return std::visit(V{}, value);
}

std::string ValuesText(const std::vector<Value>& values) {
    std::string s;
    for (const auto& v : values) {
        // ValueText gives at least one character for each kind, so an empty s marks the first
        // value.
        if (!s.empty()) s += ", ";
        s += ValueText(v);
    }
    return s;
}

}  // namespace engine::java
