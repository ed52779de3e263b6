/*
 * Converts dictionaries, loosely typed values and JSON text into forms the Java bridge or the game
 * can use. The functions keep no state between calls, and input they cannot convert is logged,
 * left out or returned as an empty optional.
 */
#include "sdk/analytics.h"

#include <cstdint>

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "sdk/debugger.h"

engine::java::StringMap Analytics::ToJavaHashMap(const StringDictionary& dic) {
    return engine::java::StringMap(dic.begin(), dic.end());
}

void Analytics::RegisterPreProperties(const nlohmann::json& properties) {
    if (!properties.is_object()) return;
    for (const auto& [key, value] : properties.items())
        if (value.is_object() || value.is_array())
            VLMDebugger::LogError("analytics: pre-property " + key + " must be a plain value");
}

std::optional<engine::java::Value> Analytics::ToJavaObject(const std::any& obj) {
    using engine::java::Value;
    // any_cast matches the exact stored type, without conversions: a text stored as const char*
    // instead of std::string ends at the warning below.
    if (auto* v = std::any_cast<int32_t>(&obj)) return Value(*v);
    if (auto* v = std::any_cast<int64_t>(&obj)) return Value(*v);
    if (auto* v = std::any_cast<float>(&obj)) return Value(*v);
    if (auto* v = std::any_cast<double>(&obj)) return Value(static_cast<float>(*v));
    if (auto* v = std::any_cast<std::string>(&obj)) return Value(*v);
    if (auto* v = std::any_cast<bool>(&obj)) return Value(int32_t{*v ? 1 : 0});
    engine::LogWarning(obj.has_value() ? std::string("analytics: no Java type for ") + obj.type().name()
                                       : std::string("analytics: no Java type for an empty value"));
    return std::nullopt;
}

std::vector<std::pair<std::string, engine::java::Value>> Analytics::ToJavaHashMap(
    const std::map<std::string, std::any>& dic) {
    // A vector of pairs keeps the map's key order; a rejected value drops its own entry and the
    // rest still convert.
    std::vector<std::pair<std::string, engine::java::Value>> out;
    for (const auto& [key, value] : dic)
        if (auto v = ToJavaObject(value)) out.emplace_back(key, std::move(*v));
    return out;
}

std::optional<nlohmann::json> Analytics::jsonObjectFromJava(const std::string& text) {
    nlohmann::json j = engine::ParseJson(text);
    // Valid JSON is not enough: "[1]" parses but yields nothing, because its root is an array.
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}
