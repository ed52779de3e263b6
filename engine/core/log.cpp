/*
 * Filters messages by a global level, then hands them to a replaceable sink, or to standard error
 * when none is set. The level is atomic and checked without a lock; the sink is swapped and called
 * under one mutex. LogCapture builds on this by installing its own sink and level and putting the
 * former ones back when destroyed, so nested captures must end in reverse order.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>

namespace engine {

namespace {
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& Sink() {
    static LogSink s;
    return s;
}
// Runs once, when Level() is first used, so later changes to the environment have no effect. Names
// are matched in lower case only; an unknown one gives Info.
LogLevel InitialLevel() {
    const char* e = std::getenv("HC_LOG_LEVEL");
    if (!e) return LogLevel::Info;
    if (!std::strcmp(e, "debug")) return LogLevel::Debug;
    if (!std::strcmp(e, "warning")) return LogLevel::Warning;
    if (!std::strcmp(e, "error")) return LogLevel::Error;
    if (!std::strcmp(e, "off")) return LogLevel::Off;
    return LogLevel::Info;
}
std::atomic<int>& Level() {
    static std::atomic<int> l{static_cast<int>(InitialLevel())};
    return l;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    return "?";
}

void Log(LogLevel level, std::string_view message) {
    // At Warning (2), an Info message (1) is dropped before the mutex is taken.
    if (static_cast<int>(level) < Level().load()) return;
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (Sink()) {
        // The sink runs with the mutex held, so calls never overlap. It must not log or replace
        // the sink itself, as std::mutex cannot be locked twice by one thread.
        Sink()(level, std::string(message));
        return;
    }
    std::cerr << "[" << LogLevelName(level) << "] " << message << "\n";
}

void SetLogLevel(LogLevel level) { Level().store(static_cast<int>(level)); }
LogLevel GetLogLevel() { return static_cast<LogLevel>(Level().load()); }

LogSink SetLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    LogSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

struct LogCapture::State {
    mutable std::mutex m;
    std::vector<Line> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
    previousLevel_ = GetLogLevel();
    SetLogLevel(LogLevel::Debug);
    // The sink shares ownership of the state and does not capture this, so a copy of it that
    // outlives the capture still writes to valid memory.
    auto st = state_;
    previous_ = SetLogSink([st](LogLevel l, const std::string& t) {
        std::lock_guard<std::mutex> lock(st->m);
        st->lines.push_back({l, t});
    });
}

LogCapture::~LogCapture() {
    SetLogSink(std::move(previous_));
    SetLogLevel(previousLevel_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(state_->m);
    return state_->lines;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard<std::mutex> lock(state_->m);
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (auto& l : state_->lines) n += l.level == level;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(state_->m);
    for (auto& l : state_->lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(state_->m);
    state_->lines.clear();
}

}  // namespace engine
