#include "sdk/debugger.h"

#include <mutex>
#include <vector>

#include "engine/core/log.h"

std::atomic<bool> StaticOtherConfig::logEnable{true};
int StaticOtherConfig::reviewLevelFirstLogin = -1;
int StaticOtherConfig::reviewLevelLaterLogin = -1;

namespace {
std::mutex& SecretsMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& Secrets() {
    static std::vector<std::string> s;
    return s;
}
}  // namespace

void VLMDebugger::AddSecret(const std::string& secret) {
    if (secret.size() < 4) return;
    std::lock_guard lock(SecretsMutex());
    for (const auto& s : Secrets())
        if (s == secret) return;
    Secrets().push_back(secret);
}

std::string VLMDebugger::Redact(std::string_view text) {
    std::string out(text);
    std::lock_guard lock(SecretsMutex());
    for (const auto& s : Secrets()) {
        for (size_t pos = out.find(s); pos != std::string::npos; pos = out.find(s, pos + 3))
            out.replace(pos, s.size(), "***");
    }
    return out;
}

void VLMDebugger::LogDebug(std::string_view content) {
    if (!StaticOtherConfig::logEnable) return;
    if (engine::GetLogLevel() > engine::LogLevel::Info) return;
    engine::Log(engine::LogLevel::Info, Redact(content));
}

void VLMDebugger::LogWarning(std::string_view content) {
    if (!StaticOtherConfig::logEnable) return;
    engine::Log(engine::LogLevel::Warning, Redact(content));
}

void VLMDebugger::LogError(std::string_view content) {
    engine::Log(engine::LogLevel::Error, std::string(kErrorPrefix) + Redact(content));
}

void VLMDebugger::LogAlways(std::string_view content) {
    if (engine::GetLogLevel() > engine::LogLevel::Info) return;
    engine::Log(engine::LogLevel::Info, Redact(content));
}

void VLMDebugger::SetEngineLogger(bool enable) {
    engine::SetLogLevel(enable ? engine::LogLevel::Info : engine::LogLevel::Off);
}
