#include "engine/java/fake_bridge.h"

#include "engine/java/values.h"

namespace engine::java {

bool FakeListener::Report(const std::string& method, const std::vector<Value>& args) const {
    auto handler = handler_.lock();
    if (!handler) return false;  // the C++ side is gone: dropped, like the JNI backend
    handler->OnJavaCall(method, args);
    return true;
}

std::string FakeBridge::RecordedCall::Descriptor() const { return DescriptorOf(args, ret); }

void FakeBridge::SetClassMissing(const std::string& className) {
    std::lock_guard lock(mutex_);
    missingClasses_.insert(DottedName(className));
}

void FakeBridge::SetStaticReturnsNull(const std::string& className, const std::string& method) {
    std::lock_guard lock(mutex_);
    nullStatics_.insert(DottedName(className) + "#" + method);
}

void FakeBridge::Answer(const std::string& method, CallResult result) {
    OnCall(method, [result](const std::vector<Value>&) { return result; });
}

void FakeBridge::Throw(const std::string& method, const std::string& exceptionClass, const std::string& message) {
    CallResult r;
    r.ok = false;
    r.error = exceptionClass + ": " + message;
    Answer(method, r);
}

void FakeBridge::OnCall(const std::string& method, Script script) {
    std::lock_guard lock(mutex_);
    scripts_[method] = std::move(script);
}

void FakeBridge::ClearScripts() {
    std::lock_guard lock(mutex_);
    scripts_.clear();
}

std::vector<FakeBridge::RecordedCall> FakeBridge::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<FakeBridge::RecordedCall> FakeBridge::CallsOf(const std::string& method) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedCall> out;
    for (const auto& c : calls_)
        if (c.method == method) out.push_back(c);
    return out;
}

void FakeBridge::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::vector<std::shared_ptr<FakeListener>> FakeBridge::Listeners() const {
    std::lock_guard lock(mutex_);
    return listeners_;
}

std::shared_ptr<FakeListener> FakeBridge::LatestListener(const std::string& interfaceName) const {
    std::lock_guard lock(mutex_);
    const std::string dotted = DottedName(interfaceName);
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if (DottedName((*it)->InterfaceName()) == dotted) return *it;
    return nullptr;
}

bool FakeBridge::ReportFromThread(const std::shared_ptr<FakeListener>& listener, const std::string& method,
                                  std::vector<Value> args) {
    if (!listener) return false;
    bool delivered = false;
    std::thread t([&] { delivered = listener->Report(method, args); });
    t.join();
    return delivered;
}

std::shared_ptr<Object> FakeBridge::CallStaticObject(const std::string& className, const std::string& method,
                                                     const std::vector<Value>& args, std::string* error) {
    const std::string dotted = DottedName(className);
    std::lock_guard lock(mutex_);
    calls_.push_back({dotted, method, args, ReturnKind::Void, true});
    if (missingClasses_.count(dotted)) {
        if (error) *error = "java.lang.ClassNotFoundException: " + dotted;
        return nullptr;
    }
    if (nullStatics_.count(dotted + "#" + method)) return std::make_shared<FakeObject>("");
    return std::make_shared<FakeObject>(dotted);
}

CallResult FakeBridge::Call(const Object* target, const std::string& method, const std::vector<Value>& args,
                            ReturnKind ret) {
    Script script;
    {
        std::lock_guard lock(mutex_);
        const auto* fake = dynamic_cast<const FakeObject*>(target);
        calls_.push_back({fake ? fake->ClassName() : std::string(), method, args, ret, false});
        if (!fake || fake->ClassName().empty()) {
            CallResult r;
            r.error = "java.lang.NullPointerException: call of " + method + " on a null object";
            return r;
        }
        auto it = scripts_.find(method);
        if (it != scripts_.end()) script = it->second;
    }
    // Scripts run outside the lock: they may report to listeners, which may
    // call back into the bridge.
    if (script) return script(args);
    CallResult r;
    r.ok = true;
    r.isNull = ret == ReturnKind::String;
    return r;
}

std::shared_ptr<Listener> FakeBridge::NewListener(const std::string& interfaceName,
                                                  std::weak_ptr<ListenerHandler> handler) {
    auto l = std::make_shared<FakeListener>(interfaceName, std::move(handler));
    std::lock_guard lock(mutex_);
    listeners_.push_back(l);
    return l;
}

}  // namespace engine::java
