/*
 * Runs the real JNI bridge against a Java VM, with a Java class, hc.test.Probe, as the other end.
 * The fixture obtains one probe object and the tests call its methods by name, so values are
 * converted to Java on the way in and back into a CallResult on the way out. Java failures have to
 * come back as error text in that result, never as a C++ exception or a VM left with an exception
 * pending. Listener tests go the other way: Java calls a proxy, and the bridge forwards the call
 * to a C++ handler if it is still alive.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/java/jni_bridge.h"
#include "engine/java/values.h"

namespace engine::java {
namespace {

// Shares the bridge and the probe object with the test bodies. A failed ASSERT in SetUp keeps the
// test body from running, so the tests use both pointers without checking them.
class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        bridge_ = GetJniBridge({{HC_PROBE_JAR}, {}}, &error);
        ASSERT_TRUE(bridge_) << error;
        probe_ = bridge_->CallStaticObject("hc.test.Probe", "get", {}, &error);
        ASSERT_TRUE(probe_) << error;
    }
    CallResult Text(const std::string& method, std::vector<Value> args) {
        return bridge_->Call(probe_.get(), method, args, ReturnKind::String);
    }
    std::shared_ptr<Bridge> bridge_;
    std::shared_ptr<Object> probe_;
};

// Calls arrive on a Java thread, so writes are locked. The tests read without the lock, which is
// sound only because the Java call that triggers the report returns after the report is done.
struct Recorder : ListenerHandler {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::vector<Value>>> calls;
    std::thread::id thread;
    void OnJavaCall(const std::string& method, const std::vector<Value>& args) override {
        std::lock_guard lock(mutex);
        thread = std::this_thread::get_id();
        calls.emplace_back(method, args);
    }
};

TEST_F(JniBridgeTest, OverloadIsPickedFromTheValueKinds) {
    // The method name is the same throughout, so only the kind of the value can select the
    // overload. 1 << 40 does not fit in 32 bits, so a long narrowed to int on the way would print
    // a different number.
    const std::pair<Value, std::string> cases[] = {
        {int32_t{-3}, "int -3"}, {int64_t{1} << 40, "long 1099511627776"}, {true, "boolean true"},
        {1.5f, "float 1.5"},     {std::string("x"), "String x"},           {NullString{}, "String null"},
    };
    for (const auto& [value, expected] : cases) {
        const CallResult r = Text("kinds", {value});
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.text, expected);
    }
    // The entries are written b first and expected a first, so the result must not depend on the
    // order they were given in.
    const CallResult map = Text("kinds", {std::string("m"), StringMap{{"b", "2"}, {"a", "1"}}});
    ASSERT_TRUE(map.ok) << map.error;
    EXPECT_EQ(map.text, "m {a=1, b=2}");
    EXPECT_EQ(bridge_->Call(probe_.get(), "mapSize", {StringMap{}}, ReturnKind::Int).integer, 0);
    EXPECT_TRUE(bridge_->Call(probe_.get(), "isTrue", {true}, ReturnKind::Boolean).boolean);
    EXPECT_EQ(bridge_->Call(probe_.get(), "twice", {int32_t{21}}, ReturnKind::Int).integer, 42);
    // A Void call accepts any Java result and drops it.
    EXPECT_TRUE(bridge_->Call(probe_.get(), "twice", {int32_t{1}}, ReturnKind::Void).ok);
}

TEST_F(JniBridgeTest, TextOutsideTheBmpCrossesUnchanged) {
    const std::string text = "\xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80";  // two CJK characters, a space, an emoji
    const CallResult echo = Text("echo", {text});
    ASSERT_TRUE(echo.ok) << echo.error;
    EXPECT_EQ(echo.text, text);
    EXPECT_EQ(Text("codePoints", {text}).text, "4f60 597d 20 1f600");
    // Java counts UTF-16 units: 2 for the CJK characters, 1 for the space and 2 for the surrogate
    // pair make 5.
    EXPECT_EQ(bridge_->Call(probe_.get(), "length", {text}, ReturnKind::Int).integer, 5);  // the emoji is a pair
    EXPECT_EQ(Text("fromCodePoints", {int32_t{0x1F680}, int32_t{0x4E16}}).text, "\xF0\x9F\x9A\x80\xE4\xB8\x96");
    // 0xFF can't occur in UTF-8, so Java receives U+FFFD in its place and the call still succeeds.
    EXPECT_EQ(Text("codePoints", {std::string("a\xFF")}).text, "61 fffd");
    const CallResult null = Text("echo", {NullString{}});
    // A null string is a success marked by isNull, which keeps it apart from an empty text and
    // from a failure.
    EXPECT_TRUE(null.ok && null.isNull);
}

// An error reads as the Java class name, then a colon and the message if there is one; throwVoid
// has none, so the class name stands alone. A missing method is reported in the same form, with
// the argument and return kinds that were looked for. Void accepts whatever the method returns,
// hence "returning any".
TEST_F(JniBridgeTest, ExceptionsAndMissingMethodsBecomeErrors) {
    struct Case {
        const char* method;
        ReturnKind ret;
        const char* error;
    };
    const Case cases[] = {
        {"throwBool", ReturnKind::Boolean, "java.lang.IllegalStateException: no boolean"},
        {"throwInt", ReturnKind::Int, "java.lang.IllegalArgumentException: no int"},
        {"throwText", ReturnKind::String, "java.lang.UnsupportedOperationException: no text"},
        {"throwVoid", ReturnKind::Void, "java.lang.RuntimeException"},
        {"noSuchMethod", ReturnKind::Void,
         "java.lang.NoSuchMethodException: hc.test.Probe.noSuchMethod() returning any"},
        {"echo", ReturnKind::Int, "java.lang.NoSuchMethodException: hc.test.Probe.echo() returning int"},
    };
    // The cases share one bridge and one thread. JNI forbids most calls while an exception is
    // pending, so a throw that was not cleared would spoil the case after it.
    for (const auto& c : cases) {
        const CallResult r = bridge_->Call(probe_.get(), c.method, {}, c.ret);
        EXPECT_FALSE(r.ok) << c.method;
        EXPECT_EQ(r.error, c.error);
        EXPECT_FALSE(r.boolean);
        EXPECT_EQ(r.integer, 0);
    }
    // The VM is still usable afterwards.
    EXPECT_EQ(Text("echo", {std::string("ok")}).text, "ok");
    // A default-made Value fits no overload, and the result is a failed call.
    const CallResult wrong = Text("kinds", {Value{}});
    EXPECT_FALSE(wrong.ok);
}

TEST_F(JniBridgeTest, StaticLookupFailuresAndNullObjects) {
    std::string error;
    // A failed static lookup returns a null pointer and explains itself through the error string,
    // since there is no CallResult to carry it.
    EXPECT_EQ(bridge_->CallStaticObject("hc.test.Missing", "get", {}, &error), nullptr);
    EXPECT_NE(error.find("NoClassDefFoundError"), std::string::npos) << error;
    EXPECT_EQ(bridge_->CallStaticObject("hc.test.Probe", "notAnObject", {}, &error), nullptr);
    EXPECT_NE(error.find("NoSuchMethodException"), std::string::npos) << error;

    // The call itself worked and Java answered null, so the Object exists. The failure appears
    // when a method is called on it, as a NullPointerException in the result rather than a crash.
    auto null = bridge_->CallStaticObject("hc.test.Probe", "getNull", {}, &error);
    ASSERT_TRUE(null);
    const CallResult r = bridge_->Call(null.get(), "echo", {std::string("x")}, ReturnKind::String);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("NullPointerException"), std::string::npos);
}

TEST_F(JniBridgeTest, ListenerReportsArriveOnTheJavaThreadWithConvertedValues) {
    auto handler = std::make_shared<Recorder>();
    auto pinger = bridge_->NewListener("hc.test.Pinger", handler);
    ASSERT_TRUE(pinger);
    const std::string text = "\xF0\x9F\x98\x80";
    // pingOnThread has to wait for its thread before it returns, because the handler's log is read
    // straight afterwards.
    ASSERT_TRUE(bridge_->Call(probe_.get(), "pingOnThread", {pinger, text}, ReturnKind::Void).ok);
    ASSERT_EQ(handler->calls.size(), 1u);
    EXPECT_NE(handler->thread, std::this_thread::get_id());
    EXPECT_EQ(handler->calls[0].first, "ping");
    // The long is again beyond 32 bits and the text is a surrogate pair in Java, so a narrowing or
    // a wrong string conversion on the way back would show here.
    EXPECT_EQ(ValuesText(handler->calls[0].second), "s:" + text + ", i:7, j:1099511627776, z:true, f:1.5");

    // A primitive answer expected of a listener is zero, not an exception.
    EXPECT_EQ(bridge_->Call(probe_.get(), "answerOf", {pinger}, ReturnKind::Int).integer, 0);
    // A second listener on the same handler: the two share where reports go, but they are still
    // distinct objects to Java.
    auto other = bridge_->NewListener("hc.test.Pinger", handler);
    const CallResult o = Text("objectMethods", {pinger, other});
    ASSERT_TRUE(o.ok) << o.error;
    // "Listener(" has 9 characters and "hc.test.Pinger" has 14, so 23 covers exactly this prefix
    // and leaves out whatever follows the interface name.
    EXPECT_EQ(o.text.substr(0, 23), "Listener(hc.test.Pinger");
    EXPECT_NE(o.text.find("|true|true|false"), std::string::npos) << o.text;
    EXPECT_EQ(handler->calls.size(), 2u);  // answer() reported; Object methods are not
    EXPECT_EQ(Text("kinds", {std::string("p"), pinger}).text, "p pinger");
}

TEST_F(JniBridgeTest, ReportForAGoneListenerIsDropped) {
    auto handler = std::make_shared<Recorder>();
    auto pinger = bridge_->NewListener("hc.test.Pinger", handler);
    ASSERT_TRUE(bridge_->Call(probe_.get(), "keep", {pinger}, ReturnKind::Void).ok);
    pinger.reset();  // Java still holds the proxy
    // The handler is still alive here, so an empty log shows that releasing the listener alone
    // stops the reports. Java may call the proxy at any later time, and that call must end quietly
    // without an exception.
    EXPECT_TRUE(bridge_->Call(probe_.get(), "pingKeptOnThread", {}, ReturnKind::Void).ok);
    EXPECT_TRUE(handler->calls.empty());
    auto pinger2 = bridge_->NewListener("hc.test.Pinger", std::weak_ptr<ListenerHandler>(handler));
    // Only a weak reference was handed over, so this destroys the handler. The report below has
    // nowhere to go, and the Java call must still succeed.
    handler.reset();  // the handler is gone while the listener lives
    ASSERT_TRUE(bridge_->Call(probe_.get(), "pingOnThread", {pinger2, std::string("x")}, ReturnKind::Void).ok);
}

TEST_F(JniBridgeTest, UnknownInterfaceGivesNoListener) {
    // Both refusals must log an error as well as return null: one for an interface that can't be
    // found, one for a name that is a class and so can't be implemented by a listener. That gives
    // the count of 2.
    LogCapture log;
    EXPECT_EQ(bridge_->NewListener("hc.test.NoSuchInterface", std::make_shared<Recorder>()), nullptr);
    EXPECT_EQ(bridge_->NewListener("hc.test.Probe", std::make_shared<Recorder>()), nullptr);  // a class
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// A native thread has no JNI environment until it is attached to the VM, so the bridge must do
// that itself on these threads, which have never touched Java.
TEST_F(JniBridgeTest, CallsFromANativeThreadAttachIt) {
    std::atomic<int> sum{0};
    std::vector<std::thread> threads;
    // The index is captured by value because the loop variable changes while the threads run. The
    // results are 0, 2, 4 and 6, which add up to 12.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back(
            [&, i] { sum += bridge_->Call(probe_.get(), "twice", {int32_t{i}}, ReturnKind::Int).integer; });
    for (auto& t : threads) t.join();
    EXPECT_EQ(sum.load(), 12);
}

}  // namespace
}  // namespace engine::java
