/*
 * Checks the scripted, in-memory bridge that stands in for a Java VM. Calls made through it are
 * logged with class name, arguments and a JNI-style descriptor, and they answer from what the test
 * set up with Answer, Throw, SetClassMissing or SetStaticReturnsNull. A listener is tied to a C++
 * handler, and ReportFromThread plays the Java side by calling that handler from another thread.
 * The handler is owned by the test, so its lifetime decides whether a report is delivered.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/java/fake_bridge.h"
#include "engine/java/values.h"

namespace engine::java {
namespace {

// Keeps the thread of the latest call beside the log. There is no lock, so a test may read it only
// after the reporting thread has finished.
struct Recorder : ListenerHandler {
    std::vector<std::pair<std::string, std::vector<Value>>> calls;
    std::thread::id thread;
    void OnJavaCall(const std::string& method, const std::vector<Value>& args) override {
        thread = std::this_thread::get_id();
        calls.emplace_back(method, args);
    }
};

TEST(FakeBridge, RecordsCallsWithDescriptorsAndAnswersFromScripts) {
    FakeBridge bridge;
    std::string error;
    auto sdk = bridge.CallStaticObject("a/b/Sdk", "get", {}, &error);
    ASSERT_TRUE(sdk);
    auto handler = std::make_shared<Recorder>();
    auto listener = bridge.NewListener("a.b.Listener", handler);

    CallResult yes;
    yes.ok = true;
    yes.boolean = true;
    bridge.Answer("ready", yes);
    EXPECT_TRUE(bridge.Call(sdk.get(), "ready", {}, ReturnKind::Boolean).boolean);
    // No answer is set for "text", so it succeeds with a null result instead of failing.
    // NullString still counts as a String in the descriptor.
    const CallResult unscripted = bridge.Call(sdk.get(), "text", {std::string("k"), NullString{}}, ReturnKind::String);
    EXPECT_TRUE(unscripted.ok);
    EXPECT_TRUE(unscripted.isNull);
    bridge.Call(sdk.get(), "mix", {int32_t{1}, int64_t{2}, true, 0.5f, listener, StringMap{{"k", "v"}}},
                ReturnKind::Void);

    const auto calls = bridge.Calls();
    // The static get plus ready, text and mix make 4; creating the listener is not logged. The
    // class was passed as a/b/Sdk and is logged with dots.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_TRUE(calls[0].isStatic);
    EXPECT_EQ(calls[0].className, "a.b.Sdk");
    EXPECT_EQ(calls[1].Descriptor(), "()Z");
    EXPECT_EQ(calls[2].Descriptor(), "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    EXPECT_EQ(calls[3].className, "a.b.Sdk");
    EXPECT_EQ(calls[3].Descriptor(), "(IJZFLa/b/Listener;Ljava/util/HashMap;)V");
    EXPECT_EQ(ValuesText(calls[3].args), "i:1, j:2, z:true, f:0.5, L:a.b.Listener, {k=v}");
}

TEST(FakeBridge, ThrowsMissingClassesAndNullObjects) {
    FakeBridge bridge;
    bridge.SetClassMissing("a.Gone");
    bridge.SetStaticReturnsNull("a.Sdk", "get");
    std::string error;
    EXPECT_EQ(bridge.CallStaticObject("a/Gone", "get", {}, &error), nullptr);
    EXPECT_EQ(error, "java.lang.ClassNotFoundException: a.Gone");

    // A null returned by Java still gives a non-null Object here, so a caller notices only when a
    // call through it fails. A null pointer is kept for a failed lookup, as with a.Gone above.
    auto nullSdk = bridge.CallStaticObject("a.Sdk", "get", {}, &error);
    ASSERT_TRUE(nullSdk);
    EXPECT_FALSE(bridge.Call(nullSdk.get(), "x", {}, ReturnKind::Void).ok);

    auto sdk = bridge.CallStaticObject("a.Other", "get", {}, &error);
    bridge.Throw("fails", "java.lang.IllegalStateException", "bad");
    const CallResult r = bridge.Call(sdk.get(), "fails", {}, ReturnKind::Int);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "java.lang.IllegalStateException: bad");
    EXPECT_EQ(r.integer, 0);
}

TEST(FakeBridge, ReportsArriveOnAnotherThreadAndAreDroppedOnceTheHandlerIsGone) {
    FakeBridge bridge;
    auto handler = std::make_shared<Recorder>();
    bridge.NewListener("a.L", handler);
    auto listener = bridge.LatestListener("a/L");
    ASSERT_TRUE(listener);
    // The report must be complete when this returns, because the log is read on the next line
    // without waiting.
    EXPECT_TRUE(FakeBridge::ReportFromThread(listener, "onReward", {std::string("m"), int32_t{0}, true}));
    ASSERT_EQ(handler->calls.size(), 1u);
    EXPECT_NE(handler->thread, std::this_thread::get_id());
    EXPECT_EQ(handler->calls[0].first, "onReward");

    // This was the last strong reference. If the bridge held the handler strongly, the report
    // below would still be delivered and return true.
    handler.reset();
    EXPECT_FALSE(FakeBridge::ReportFromThread(listener, "onReward", {}));
}

}  // namespace
}  // namespace engine::java
