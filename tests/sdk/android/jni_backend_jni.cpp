// The JNI backend: the embedded VM with the SDK's Java test double on its
// class path; the double's test* methods script and read it.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/java/jni_bridge.h"
#include "sdk/android/backend.h"
#include "sdk/java_names.h"

namespace androidtest {
namespace {

using engine::java::ReturnKind;

// Drives the Java test double inside an embedded VM. The constructor makes its bridge the current
// one, so an Android interface installed over the current bridge afterwards talks to the same
// double that this class scripts and reads.
class JniBackend : public Backend {
public:
    JniBackend() {
        std::string error;
        bridge_ = engine::java::GetJniBridge({{HC_SDK_DOUBLE_JAR}, {}}, &error);
        if (!bridge_) throw std::runtime_error("no Java VM: " + error);
        engine::java::SetCurrentBridge(bridge_);
        sdk_ = bridge_->CallStaticObject(sdk::java_names::kEntryClass, sdk::java_names::kGetter, {}, &error);
        if (!sdk_) throw std::runtime_error("no Java test double: " + error);
    }
    const char* Name() const override { return "jni"; }
    engine::java::Bridge& Bridge() override { return *bridge_; }

    // The double answers with one string, a line per call: method, tab, descriptor, tab, values.
    // An empty string gives an empty vector, and a final newline adds no extra entry.
    std::vector<SeenCall> TakeCalls() override {
        const std::string all = Control("testTakeCalls", {}, ReturnKind::String).text;
        std::vector<SeenCall> out;
        std::stringstream lines(all);
        for (std::string line; std::getline(lines, line);) {
            SeenCall c;
            const size_t a = line.find('\t'), b = line.find('\t', a + 1);
            c.method = line.substr(0, a);
            c.descriptor = line.substr(a + 1, b - a - 1);
            // Takes the rest of the line, so a tab inside the values is kept.
            c.values = line.substr(b + 1);
            out.push_back(c);
        }
        return out;
    }
    void Throw(const std::string& method, const std::string& message) override {
        Control("testThrow", {method, message});
    }
    void Answer(const std::string& method, const std::string& answer) override {
        Control("testAnswer", {method, answer});
    }
    void RewardOutcome(const std::string& outcome) override { Control("testRewardOutcome", {outcome}); }
    void Raise(const std::string& kind, const std::string& method, const std::string& args) override {
        Control("testRaise", {kind, method, args});
    }
    void WaitForReports() override { Control("testWaitForReports", {}); }
    // Waits first, so that reports still under way arrive before the reset and not during the next
    // test.
    void Reset() override {
        WaitForReports();
        Control("testReset", {});
    }

private:
    // A failed Java call is recorded as a test failure but does not stop the test; the result is
    // still returned.
    engine::java::CallResult Control(const char* method, std::vector<engine::java::Value> args,
                                     ReturnKind ret = ReturnKind::Void) {
        auto r = bridge_->Call(sdk_.get(), method, args, ret);
        EXPECT_TRUE(r.ok) << method << ": " << r.error;
        return r;
    }
    std::shared_ptr<engine::java::Bridge> bridge_;
    std::shared_ptr<engine::java::Object> sdk_;
};

}  // namespace

// Built on first use and then shared by the whole program. If the constructor throws, the static
// stays unbuilt and the next call tries again.
Backend& TheBackend() {
    static JniBackend backend;
    return backend;
}

}  // namespace androidtest
