// Logging with levels. Thread-safe; the sink can be replaced (tests capture it).
#pragma once

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

using LogSink = std::function<void(LogLevel, const std::string&)>;

void Log(LogLevel level, std::string_view message);
// Messages below `level` are dropped. Default: Info (HC_LOG_LEVEL=debug|info|warning|error|off).
void SetLogLevel(LogLevel level);
LogLevel GetLogLevel();
// Replaces the sink (default: standard error). Returns the previous sink.
LogSink SetLogSink(LogSink sink);
const char* LogLevelName(LogLevel level);

namespace detail {
template <class... A>
std::string Concat(A&&... parts) {
    std::ostringstream os;
    (os << ... << parts);
    return os.str();
}
}  // namespace detail

template <class... A>
void LogDebug(A&&... p) {
    if (GetLogLevel() <= LogLevel::Debug) Log(LogLevel::Debug, detail::Concat(p...));
}
template <class... A>
void LogInfo(A&&... p) {
    if (GetLogLevel() <= LogLevel::Info) Log(LogLevel::Info, detail::Concat(p...));
}
template <class... A>
void LogWarning(A&&... p) {
    Log(LogLevel::Warning, detail::Concat(p...));
}
template <class... A>
void LogError(A&&... p) {
    Log(LogLevel::Error, detail::Concat(p...));
}

// Captures every log line while alive (for tests); restores the sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> Lines() const;
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    struct State;
    std::shared_ptr<State> state_;
    LogSink previous_;
    LogLevel previousLevel_;
};

}  // namespace engine
