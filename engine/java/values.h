// Helpers over bridge values: the JNI descriptor a call's value kinds imply,
// and one canonical text per value (for logs and for comparing what two
// backends saw).
#pragma once

#include <string>
#include <vector>

#include "engine/java/bridge.h"

namespace engine::java {

// "Ljava/lang/String;" for a text or null text, "I", "J", "Z", "F", the
// listener's interface ("La/b/Iface;") and "Ljava/util/HashMap;" for a map.
// An empty value (std::monostate) has no Java type and gives "?".
std::string TypeDescriptorOf(const Value& value);
// "(<args>)<ret>" with ret V, Z, I or Ljava/lang/String;.
std::string DescriptorOf(const std::vector<Value>& args, ReturnKind ret);
const char* ReturnDescriptor(ReturnKind ret);

// Canonical text: "s:<text>", "null", "i:<n>", "j:<n>", "z:true|false",
// "f:<shortest round-trip decimal, at least one fraction digit>",
// "L:<dotted interface name>", "{k=v, k2=v2}" (keys in byte order), "none".
std::string ValueText(const Value& value);
std::string ValuesText(const std::vector<Value>& values);  // joined by ", "

// Dotted Java class name ("a.b.C") from a dotted or slashed one.
std::string DottedName(std::string name);
std::string SlashedName(std::string name);

}  // namespace engine::java
