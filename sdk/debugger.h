// VLMDebugger: the SDK bridge's logger, and StaticOtherConfig, the bridge's
// static settings.
//
// LogDebug and LogWarning write only while StaticOtherConfig::logEnable is
// true (the default); LogError always writes, after a fixed prefix. Every line
// is passed through the secret filter first: a text registered with AddSecret
// (device id, keys, tokens) is replaced by "***" wherever it appears.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

struct StaticOtherConfig {
    static std::atomic<bool> logEnable;  // debug-log switch; initially true
    static int reviewLevelFirstLogin;    // review level when started exactly once; -1
    static int reviewLevelLaterLogin;    // review level on every later start; -1
};

class VLMDebugger {
public:
    static constexpr const char* kErrorPrefix = "[SDK] ";

    static void LogDebug(std::string_view content);    // info line, when enabled
    static void LogWarning(std::string_view content);  // warning line, when enabled
    static void LogError(std::string_view content);    // error line, always
    // Switches the engine's whole logger on (Info) or off.
    static void SetEngineLogger(bool enable);

    // A text that must never appear in a log line (ignored when shorter than 4
    // characters, which would mask ordinary words).
    static void AddSecret(const std::string& secret);
    // `text` with every registered secret masked.
    static std::string Redact(std::string_view text);
    // Writes an info line directly (whatever logEnable says), redacted.
    static void LogAlways(std::string_view content);
};
