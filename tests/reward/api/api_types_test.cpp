/*
 * Checks the reward API's message types on their own, without sending anything. On the way out,
 * each request is built from a device ID, a package ID and a configured server URL held in static
 * state, and its JSON text, name and URL are compared exactly. On the way in, parsed JSON goes
 * through ReadRespondData, which must keep defaults for absent members and throw MMOJsonError for
 * members of the wrong type or range. The fixture sets the shared state before each request test
 * and clears the ID source and configuration afterwards, so a test outside it has to set what it
 * needs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "reward/mmo_api_types.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_identity.h"

using namespace reward;

namespace {

class ApiTypes : public ::testing::Test {
protected:
    // Must run before a request is built, since the user ID is joined from these parts: "dev42"
    // and the package ID give "dev42_com.test.game".
    void SetUp() override {
        MMOIdentity::SetDeviceIDSource([] { return std::string("dev42"); });
        MMOIdentity::SetPackageID("com.test.game");
        auto config = std::make_shared<MMOConstConfig>();
        config->ServerUrl = "http://127.0.0.1:9/api/";
        MMOConstConfig::SetInstance(config);
    }
    void TearDown() override {
        // A null source hands the device ID back to the SDK's own identifier.
        MMOIdentity::SetDeviceIDSource(nullptr);
        MMOConstConfig::SetInstance(nullptr);
    }
};

}  // namespace

// Whole strings are compared, so the order of members counts as well as their values. The base
// text is left without its closing brace, which each tail supplies. The level travels as text,
// "12", while the version is a number: 9007199254740993 is 2^53 + 1, which a double cannot hold,
// so passing through one would end in 992.
TEST_F(ApiTypes, RequestJsonHasBaseMembersFirstThenOwnFieldsInOrder) {
    const std::string base = R"({"uid":"dev42_com.test.game","gameID":"com.test.game")";
    const struct {
        std::function<std::unique_ptr<MMORequestBase>()> make;
        std::string api;
        std::string tail;
    } cases[] = {
        {[] { return std::make_unique<MMORequestLogin>(); }, "login", "}"},
        {[] { return std::make_unique<MMORequestSetLevel>(12); }, "set_level", R"(,"level":"12"})"},
        {[] { return std::make_unique<MMORequestSetUserData>("AB-CD", 9007199254740993LL); }, "set_user_data",
         R"(,"data":"AB-CD","version":9007199254740993})"},
        {[] { return std::make_unique<MMORequestSetRobloxID>("Zo\xC3\xAB"); }, "set_roblox_id",
         ",\"robloxId\":\"Zo\xC3\xAB\"}"},
        {[] { return std::make_unique<MMORequestSetInvite>("X7Q"); }, "set_invite", R"(,"code":"X7Q"})"},
        {[] { return std::make_unique<MMORequestInviteProgress>("MYCODE"); }, "invite_progress",
         R"(,"code":"MYCODE"})"},
        {[] { return std::make_unique<MMORequestQueryRank>(); }, "query_rank", "}"},
        {[] { return std::make_unique<MMORequestDeleteUser>("p-1"); }, "delete_user", R"(,"velmo_id":"p-1"})"},
    };
    // The URL is the configured server address with the API name appended directly, so the
    // configured value has to end in a slash.
    for (const auto& c : cases) {
        auto req = c.make();
        EXPECT_EQ(req->RequestJson(), base + c.tail) << c.api;
        EXPECT_EQ(req->APIName(), c.api);
        EXPECT_EQ(req->RequestURL(), "http://127.0.0.1:9/api/" + c.api);
    }
}

// JSON text must be UTF-8, and the JSON library's default dump throws on a byte such as 0xFF. The
// name is joined from two literals because a "c" directly after \xFF would be read as another hex
// digit.
TEST_F(ApiTypes, NegativeLevelAndInvalidUtf8DoNotBreakSerialisation) {
    EXPECT_NE(MMORequestSetLevel(-3).RequestJson().find(R"("level":"-3")"), std::string::npos);
    // A user-typed name with a stray byte is replaced, not thrown.
    const std::string json = MMORequestSetRobloxID(std::string("ab\xFF") + "c").RequestJson();
    EXPECT_NE(json.find("robloxId"), std::string::npos);
}

TEST(ApiAnswers, LoginReadsEveryMemberAndKeepsDefaultsForMissingOnes) {
    const auto j = nlohmann::json::parse(R"({"index_id":"i","user_id":"u","invite_code":"C0DE","who_invite":"w",
        "data":"00-11","level":7,"roblox_id":"r","velmo_id":"v9","version":1234567890123,"extra":true})");
    const auto login = ReadRespondData<MMORespondLogin>(j);
    EXPECT_EQ(login.MyInviteCode(), "C0DE");
    EXPECT_EQ(login.Data(), "00-11");
    EXPECT_EQ(login.DataVersion(), 1234567890123LL);
    EXPECT_EQ(login.PlayerID(), "v9");
    EXPECT_EQ(login.level, 7);

    // A null member counts as missing: data stays empty, and the absent version stays 0.
    const auto partial = ReadRespondData<MMORespondLogin>(nlohmann::json::parse(R"({"velmo_id":"v","data":null})"));
    EXPECT_EQ(partial.PlayerID(), "v");
    EXPECT_EQ(partial.DataVersion(), 0);
    EXPECT_EQ(partial.Data(), "");
}

TEST(ApiAnswers, InviteProgressAndRank) {
    const auto p = ReadRespondData<MMORespondInviteProgress>(
        nlohmann::json::parse(R"({"allUser":[{"velmoID":"a","level":3},{"velmoID":"b","level":40}]})"));
    ASSERT_EQ(p.UserList().size(), 2u);
    EXPECT_EQ(p.UserList()[1].PlayerID(), "b");
    EXPECT_EQ(p.UserList()[1].Level(), 40);
    EXPECT_EQ(ReadRespondData<MMORespondQueryRank>(nlohmann::json::parse(R"({"rank":17})")).MyRank(), 17);
}

// Values are not converted to fit. A missing member is accepted, but one that is present has to
// have the right type and range: 99999999999 is beyond a 32-bit int, and 18446744073709551615 is
// 2^64 - 1, about twice the largest int64.
TEST(ApiAnswers, WrongTypesAreMalformed) {
    const char* bad[] = {
        R"([1,2])",                             // not an object
        R"({"level":"7"})",                     // string for int
        R"({"velmo_id":5})",                    // number for string
        R"({"version":1.5})",                   // fraction for an integer
        R"({"level":99999999999})",             // out of int range
        R"({"version":18446744073709551615})",  // out of int64 range
    };
    for (const char* text : bad)
        EXPECT_THROW(ReadRespondData<MMORespondLogin>(nlohmann::json::parse(text)), MMOJsonError) << text;
    EXPECT_THROW(ReadRespondData<MMORespondInviteProgress>(nlohmann::json::parse(R"({"allUser":{}})")), MMOJsonError);
    // An error inside one list entry fails the whole answer; the entry is not skipped.
    EXPECT_THROW(ReadRespondData<MMORespondInviteProgress>(nlohmann::json::parse(R"({"allUser":[{"level":"x"}]})")),
                 MMOJsonError);
}

// A JSON string loses its quotes, null becomes the empty string, and any object is handed on as
// its compact JSON text.
TEST(ApiAnswers, TextDataIsTakenAsIsOrAsItsJsonText) {
    EXPECT_EQ(ReadRespondData<std::string>(nlohmann::json("ok")), "ok");
    EXPECT_EQ(ReadRespondData<std::string>(nlohmann::json()), "");
    EXPECT_EQ(ReadRespondData<std::string>(nlohmann::json::parse(R"({"a":1})")), R"({"a":1})");
}

TEST(ApiIdentity, UserIdIsBuiltFromTheSdkDeviceIdentifier) {
    MMOIdentity::SetDeviceIDSource(nullptr);
    MMOIdentity::SetPackageID("com.test.game");
    const std::string device = MMOIdentity::DeviceID();
    EXPECT_FALSE(device.empty());
    // The user ID is settled when the request is constructed, so the source and package ID are set
    // first.
    MMORequestLogin login;
    EXPECT_EQ(login.uid, device + "_com.test.game");
    EXPECT_EQ(login.gameID, "com.test.game");
}
