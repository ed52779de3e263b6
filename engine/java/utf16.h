// UTF-8 <-> UTF-16 conversion for the Java bridge.
//
// JNI's own string functions speak "modified UTF-8", which encodes characters
// outside the Basic Multilingual Plane as two 3-byte surrogates; we convert
// through UTF-16 ourselves so such characters (emoji) survive both ways.
// Invalid input is never rejected: each malformed UTF-8 sequence and each
// unpaired surrogate becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace engine::java {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace engine::java
