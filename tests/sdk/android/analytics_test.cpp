/*
 * Checks how dictionaries, std::any values and JSON are turned into the forms exchanged with Java.
 * The conversions are called directly on Analytics, so no backend is set up. Where an input cannot
 * be converted, the tests expect std::nullopt or a dropped entry.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "sdk/analytics.h"

namespace androidtest {
namespace {

using engine::java::Value;

TEST(Analytics, HashMapHasOneEntryPerDictionaryEntry) {
    EXPECT_TRUE(Analytics::ToJavaHashMap(StringDictionary{}).empty());
    const engine::java::StringMap m = Analytics::ToJavaHashMap(StringDictionary{{"level", "3"}, {"coins", "40"}});
    EXPECT_EQ(m, (engine::java::StringMap{{"coins", "40"}, {"level", "3"}}));
}

TEST(Analytics, BoxedValuesByExactTypeAndNothingForOthers) {
    EXPECT_EQ(Analytics::ToJavaObject(int32_t{5}), Value(int32_t{5}));
    EXPECT_EQ(Analytics::ToJavaObject(int64_t{5}), Value(int64_t{5}));
    EXPECT_EQ(Analytics::ToJavaObject(2.5f), Value(2.5f));
    EXPECT_EQ(Analytics::ToJavaObject(std::string("t")), Value(std::string("t")));
    // A bool is expected as int32_t 1 or 0, not as a boolean Value.
    EXPECT_EQ(Analytics::ToJavaObject(true), Value(int32_t{1}));
    EXPECT_EQ(Analytics::ToJavaObject(false), Value(int32_t{0}));
    engine::LogCapture log;
    EXPECT_EQ(Analytics::ToJavaObject(std::vector<int>{1}), std::nullopt);
    EXPECT_EQ(Analytics::ToJavaObject(std::any{}), std::nullopt);
    // The vector and the empty std::any leave one line each, and the supported types above are
    // outside the capture.
    EXPECT_EQ(log.Lines().size(), 2u);

    const auto entries = Analytics::ToJavaHashMap(
        std::map<std::string, std::any>{{"a", int32_t{1}}, {"b", std::vector<int>{}}, {"c", std::string("x")}});
    // Three entries go in and "b" is dropped. ASSERT stops here because the next lines index the
    // result.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, "a");
    EXPECT_EQ(entries[1].first, "c");
}

TEST(Analytics, PrePropertiesAndJsonObjects) {
    engine::LogCapture log;
    Analytics::RegisterPreProperties(nlohmann::json::parse(R"({"a": {}, "b": [1], "c": 1, "d": "x"})"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_EQ(Analytics::GetPreProperties(), std::nullopt);

    EXPECT_EQ(Analytics::jsonObjectFromJava(R"({"k": 1})"), nlohmann::json({{"k", 1}}));
    // Valid JSON that is not an object is refused just like malformed text.
    EXPECT_EQ(Analytics::jsonObjectFromJava("[1]"), std::nullopt);
    EXPECT_EQ(Analytics::jsonObjectFromJava("{not json"), std::nullopt);
    EXPECT_EQ(Analytics::AndroidJavaJsonObject(nlohmann::json({{"k", 1}})), R"({"k":1})");
}

}  // namespace
}  // namespace androidtest
