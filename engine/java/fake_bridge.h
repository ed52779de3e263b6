// A recording fake of the Java bridge for unit tests.
//
// Every call is recorded (class or target, method, values, return kind) and
// answered from a per-method script: a fixed CallResult, a Java exception, or
// a function. Unscripted calls succeed with the zero answer (false, 0, null
// text). Listener objects are plain C++ objects; a test makes the "Java side"
// call them with Report (on the calling thread) or ReportFromThread (on a new
// std::thread, joined before returning). Thread-safe.
#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/java/bridge.h"

namespace engine::java {

class FakeObject : public Object {
public:
    explicit FakeObject(std::string className) : className_(std::move(className)) {}
    const std::string& ClassName() const { return className_; }

private:
    std::string className_;
};

class FakeListener : public Listener {
public:
    FakeListener(std::string interfaceName, std::weak_ptr<ListenerHandler> handler)
        : interfaceName_(std::move(interfaceName)), handler_(std::move(handler)) {}
    const std::string& InterfaceName() const override { return interfaceName_; }
    // Calls the handler like the Java side would; false when it is gone.
    bool Report(const std::string& method, const std::vector<Value>& args) const;

private:
    std::string interfaceName_;
    std::weak_ptr<ListenerHandler> handler_;
};

class FakeBridge : public Bridge {
public:
    struct RecordedCall {
        std::string className;  // dotted; the target's class for instance calls
        std::string method;
        std::vector<Value> args;
        ReturnKind ret = ReturnKind::Void;
        bool isStatic = false;
        std::string Descriptor() const;  // from the value kinds and `ret`
    };
    using Script = std::function<CallResult(const std::vector<Value>& args)>;

    // CallStaticObject: every class exists and its static methods return a
    // FakeObject of that class, except classes marked missing (they fail with
    // a ClassNotFoundException) and methods marked as returning null.
    void SetClassMissing(const std::string& className);
    void SetStaticReturnsNull(const std::string& className, const std::string& method);

    // Instance calls of `method` (any target).
    void Answer(const std::string& method, CallResult result);
    void Throw(const std::string& method, const std::string& exceptionClass, const std::string& message);
    void OnCall(const std::string& method, Script script);
    void ClearScripts();

    std::vector<RecordedCall> Calls() const;
    std::vector<RecordedCall> CallsOf(const std::string& method) const;
    void ClearCalls();

    // Every listener created so far, oldest first; the newest of one interface.
    std::vector<std::shared_ptr<FakeListener>> Listeners() const;
    std::shared_ptr<FakeListener> LatestListener(const std::string& interfaceName) const;
    // Sends the report from a fresh std::thread and waits for it to finish.
    static bool ReportFromThread(const std::shared_ptr<FakeListener>& listener, const std::string& method,
                                 std::vector<Value> args);

    std::shared_ptr<Object> CallStaticObject(const std::string& className, const std::string& method,
                                             const std::vector<Value>& args, std::string* error) override;
    CallResult Call(const Object* target, const std::string& method, const std::vector<Value>& args,
                    ReturnKind ret) override;
    std::shared_ptr<Listener> NewListener(const std::string& interfaceName,
                                          std::weak_ptr<ListenerHandler> handler) override;

private:
    mutable std::mutex mutex_;
    std::vector<RecordedCall> calls_;
    std::unordered_map<std::string, Script> scripts_;
    std::set<std::string> missingClasses_;
    std::set<std::string> nullStatics_;
    // Held like the Java SDK holds the listeners handed to it.
    std::vector<std::shared_ptr<FakeListener>> listeners_;
};

}  // namespace engine::java
