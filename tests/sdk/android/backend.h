// One Java side for the Android native interface's tests, behind which sits
// either the recording fake bridge or the real VM with the SDK's Java test
// double. Each test binary links exactly one backend.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/java/bridge.h"

namespace androidtest {

// One call as the Java side saw it: method name, JNI descriptor of the
// overload, values in the canonical text of engine/java/values.h.
struct SeenCall {
    std::string method;
    std::string descriptor;
    std::string values;
    bool operator==(const SeenCall&) const = default;
    friend void PrintTo(const SeenCall& c, std::ostream* os) {
        *os << c.method << " " << c.descriptor << " [" << c.values << "]";
    }
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    // The bridge; also installed as the process's current bridge.
    virtual engine::java::Bridge& Bridge() = 0;
    // The SDK calls made since the last take, in order (test controls excluded).
    virtual std::vector<SeenCall> TakeCalls() = 0;
    // Every later call of `method` throws java.lang.IllegalStateException(message).
    virtual void Throw(const std::string& method, const std::string& message) = 0;
    // A getter's answer: "true"/"false", a number, a text or "null".
    virtual void Answer(const std::string& method, const std::string& answer) = 0;
    // How rewarded requests end: "reward", "noreward", "showfail", "none".
    virtual void RewardOutcome(const std::string& outcome) = 0;
    // Reports `method` to the latest listener of `kind` ("init", "banner",
    // "interstitial", "reward", "common", "userSource", "userSourceCampaign",
    // "functionSwitch") from a Java-side thread. `args` are "|"-separated
    // typed values: "i:58", "z:true", "s:text".
    virtual void Raise(const std::string& kind, const std::string& method, const std::string& args) = 0;
    // Returns once every report the Java side started has been delivered.
    virtual void WaitForReports() = 0;
    // Forgets calls and scripts.
    virtual void Reset() = 0;
};

// The process's backend, made on first use.
Backend& TheBackend();

}  // namespace androidtest
