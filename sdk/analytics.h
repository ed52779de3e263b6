// Analytics: turns game-side values into values for the publisher SDK's Java
// side. Only ToJavaHashMap(StringDictionary) has a caller (the dictionary
// forms of the Android native interface); the rest is kept complete and does
// nothing or converts without sending.
//
// A Java hash map crosses the bridge as an engine::java::StringMap value,
// which the bridge builds into a java.util.HashMap<String, String> with one
// put per entry. The conversion cannot fail (a C++ dictionary is never null);
// texts that are not valid UTF-8 are repaired by the bridge.
#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/java/bridge.h"

using StringDictionary = std::map<std::string, std::string>;

class Analytics {
public:
    Analytics() = default;

    // One entry per dictionary entry, in the dictionary's order.
    static engine::java::StringMap ToJavaHashMap(const StringDictionary& dic);

    // Logs one error line per value that is itself an object or an array;
    // keeps and sends nothing.
    static void RegisterPreProperties(const nlohmann::json& properties);
    static std::optional<nlohmann::json> GetPreProperties() { return std::nullopt; }
    static void EventObject(const std::string&, const std::map<std::string, std::any>&) {}
    static void SetFirstLaunchEvent(const std::vector<std::string>&) {}
    static void UnregisterPreProperty(const std::string&) {}
    static void ClearPreProperties() {}

    // Conversions without a caller, open to tests.
    // A boxed Java value for a plain one: int32 -> Integer, int64 -> Long,
    // float -> Float, double -> Double (sent as float: the bridge has no
    // double kind), text -> String, bool -> Integer 1 or 0. Anything else
    // (and an empty value) logs one line naming the type and yields nothing.
    static std::optional<engine::java::Value> ToJavaObject(const std::any& obj);
    // Entries whose value yields no Java object are left out.
    static std::vector<std::pair<std::string, engine::java::Value>> ToJavaHashMap(
        const std::map<std::string, std::any>& dic);
    static std::vector<std::string> ToJavaList(const std::vector<std::string>& list) { return list; }
    // A JSON object's text form, as the Java JSON object is built from.
    static std::string AndroidJavaJsonObject(const nlohmann::json& node) { return node.dump(); }
    // The text form of a Java JSON object read back; nothing when it does
    // not parse or is not a JSON object.
    static std::optional<nlohmann::json> jsonObjectFromJava(const std::string& text);
};
