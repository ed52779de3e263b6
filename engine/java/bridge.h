// The Java bridge: what the SDK layer needs of a Java runtime.
//
// Class and object handles, calls by method name with a small set of value
// kinds, and listener objects that implement a Java interface and report each
// call of one of its methods back to C++ by method name.
//
// Two backends live behind this interface: a JNI backend over an embedded
// JVM (java/jni_bridge.h) and a recording fake for unit tests
// (java/fake_bridge.h). Failures never throw out of a call: a call returns a
// CallResult whose `ok` is false and whose `error` says why; callers log it
// and use their default.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine::java {

class ListenerHandler;

// A Java listener object created by the bridge. It stays alive on the Java side
// as long as this handle (or Java code holding it) is alive; reports for a
// handler that has gone are dropped.
class Listener {
public:
    virtual ~Listener() = default;
    virtual const std::string& InterfaceName() const = 0;
};

// A Java String argument that is null.
struct NullString {
    bool operator==(const NullString&) const = default;
};
using StringMap = std::map<std::string, std::string>;  // goes as java.util.HashMap<String,String>

// One argument or reported value. The alternative decides the Java type:
// std::string/NullString -> String, int32_t -> int, int64_t -> long,
// bool -> boolean, float -> float, Listener -> the listener's interface,
// StringMap -> java.util.HashMap.
using Value = std::variant<std::monostate, std::string, NullString, int32_t, int64_t, bool, float,
                           std::shared_ptr<Listener>, StringMap>;

// The Java result type a call expects.
enum class ReturnKind { Void, Boolean, Int, String };

struct CallResult {
    bool ok = false;
    std::string error;  // the Java exception (class and message) or the bridge's reason
    // Set by Boolean, Int and String calls that succeed. A String call that
    // returns null gives ok with text empty and isNull true.
    bool boolean = false;
    int32_t integer = 0;
    std::string text;
    bool isNull = false;
};

// Receives the calls the Java side makes on a listener object. Called on the
// Java thread that made the call (not the main thread). Values arrive converted:
// int -> int32_t, long -> int64_t, boolean -> bool, float -> float,
// String -> std::string (or NullString for null).
class ListenerHandler {
public:
    virtual ~ListenerHandler() = default;
    virtual void OnJavaCall(const std::string& method, const std::vector<Value>& args) = 0;
};

// A handle to a Java object (a global reference on the JNI backend).
class Object {
public:
    virtual ~Object() = default;
};

class Bridge {
public:
    virtual ~Bridge() = default;

    // Static method `method` of class `className` (dotted or slashed name) that
    // returns an object; used for the SDK's singleton getter. Null on failure,
    // with `error` set.
    virtual std::shared_ptr<Object> CallStaticObject(const std::string& className, const std::string& method,
                                                     const std::vector<Value>& args, std::string* error) = 0;

    // Instance method `method` of `target`. The overload is picked from the
    // count and kinds of `args` and from `ret`.
    virtual CallResult Call(const Object* target, const std::string& method, const std::vector<Value>& args,
                            ReturnKind ret) = 0;

    // A new Java object implementing `interfaceName` whose method calls reach
    // `handler`. The bridge holds the handler weakly.
    virtual std::shared_ptr<Listener> NewListener(const std::string& interfaceName,
                                                  std::weak_ptr<ListenerHandler> handler) = 0;
};

// The process's bridge, or null where none has been installed (the SDK layer
// then falls back to its do-nothing interface).
Bridge* CurrentBridge();
void SetCurrentBridge(std::shared_ptr<Bridge> bridge);

}  // namespace engine::java
