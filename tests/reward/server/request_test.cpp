/*
 * Sends requests through the real manager to a scripted server double and checks what comes back
 * to the caller and what arrived on the wire. A test sets the reply by API name, sends, pumps
 * frames until the outcome has counted a report, and then compares counts and codes. A request
 * with actions must end in one report, an answer or an error, and leave the manager's running
 * count at zero. Error codes come from the HTTP status, from the body's own status, or are 0 for a
 * refused connection and -1 for an unreadable reply or a time-out. Frames step only when work is
 * queued, so the time-out tests advance the clock by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "reward/mmo_encrypt.h"
#include "server_fixture.h"

using namespace reward;
using reward_test::Outcome;
using reward_test::RewardServer;
using reward_test::ServerTest;

using RequestManager = ServerTest;

TEST_F(RequestManager, LoginRoundTripDeliversTheAnswerOnceAndRemovesTheUnit) {
    server_.On("login", [](const RewardServer::Call&) {
        return RewardServer::Ok({{"index_id", "1"},
                                 {"invite_code", "INV1"},
                                 {"data", "AA-BB"},
                                 {"level", 4},
                                 {"velmo_id", "v77"},
                                 {"version", 31}});
    });
    Outcome<MMORespondLogin> out;
    manager().SendRequest<MMORequestLogin, MMORespondLogin>(MMORequestLogin(), out.OnAnswer(), out.OnError());
    // The unit counts as running as soon as SendRequest returns, before any frame has stepped.
    EXPECT_EQ(manager().RunningCount(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return out.total() > 0; }));

    EXPECT_EQ(out.answers, 1);
    EXPECT_EQ(out.errors, 0);
    EXPECT_EQ(out.lastAnswer.PlayerID(), "v77");
    EXPECT_EQ(out.lastAnswer.MyInviteCode(), "INV1");
    EXPECT_EQ(out.lastAnswer.DataVersion(), 31);
    EXPECT_EQ(manager().RunningCount(), 0u);
    // The component goes at the end of a frame, later than the report. PumpUntil steps one more
    // frame after its condition holds, and this check relies on it.
    EXPECT_EQ(manager().gameObject().GetComponents<MMOAPIRequestUnit>().size(), 0u);

    const auto calls = server_.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].api, "login");
    EXPECT_EQ(calls[0].contentType, kMMORequestHeaderValue);
    // The uid joins the fixture's device ID "dev42" and its package ID with an underscore.
    EXPECT_EQ(calls[0].plainJson, R"({"uid":"dev42_com.test.game","gameID":"com.test.game"})");
    // On the wire: Base64 of AES over the byte-order mark and the JSON.
    EXPECT_EQ(calls[0].body, MMOEncrypt::AESEncrypt(calls[0].plainJson));
}

TEST_F(RequestManager, TextAnswersAndCallsWithoutActions) {
    server_.On("set_level", [](const RewardServer::Call&) { return RewardServer::Ok("saved"); });
    Outcome<std::string> out;
    manager().SendRequest(MMORequestSetLevel(12), out.OnAnswer(), out.OnError());
    manager().SendRequest(MMORequestSetLevel(13));  // no actions at all
    // Waiting for the report alone could end while the second request is still on its way, and the
    // count of two calls below would then depend on timing.
    ASSERT_TRUE(PumpUntil([&] { return out.total() > 0 && manager().RunningCount() == 0; }));
    EXPECT_EQ(out.answers, 1);
    EXPECT_EQ(out.lastAnswer, "saved");
    const auto calls = server_.Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The two calls may arrive in either order, so this asks that exactly one of them carries
    // level 12: one search fails, the other succeeds, and the two results differ. The level
    // travels as text, hence the quotes around the number.
    EXPECT_NE(calls[0].plainJson.find(R"("level":"12")") == std::string::npos,
              calls[1].plainJson.find(R"("level":"12")") == std::string::npos);
}

struct ErrorCase {
    const char* name;
    // A function rather than a finished reply, so the encryption in some rows runs when the server
    // is called and not while the table is being built.
    std::function<RewardServer::Reply()> reply;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ErrorCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// ServerTest already derives from ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RequestErrors : public ServerTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(RequestErrors, ReportOneCodeAndNoAnswer) {
    const ErrorCase& c = GetParam();
    server_.OnAny([&](const RewardServer::Call&) { return c.reply(); });
    Outcome<MMORespondLogin> out;
    manager().SendRequest<MMORequestLogin, MMORespondLogin>(MMORequestLogin(), out.OnAnswer(), out.OnError());
    ASSERT_TRUE(PumpUntil([&] { return out.total() > 0; }));
    EXPECT_EQ(out.answers, 0);
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(out.lastError, c.expected);
    EXPECT_EQ(manager().RunningCount(), 0u);
}

namespace {
// The body deciphers correctly, so a row built with this fails because of its content and not at
// the Base64 or cipher stage.
RewardServer::Reply Enciphered(const std::string& plain) { return RewardServer::Raw(MMOEncrypt::AESEncrypt(plain)); }
}  // namespace

// The rows follow a reply through its stages: HTTP status, Base64, cipher, JSON, status field,
// data. HTTP errors and numeric statuses other than 1 reach the caller unchanged, even 0 and -7,
// while whatever cannot be read becomes -1. A status of "1" as text counts as unreadable, and so
// does a status of 1 without data.
INSTANTIATE_TEST_SUITE_P(
    Table, RequestErrors,
    ::testing::Values(ErrorCase{"Http500", [] { return RewardServer::Http(500); }, 500},
                      ErrorCase{"Http404", [] { return RewardServer::Http(404); }, 404},
                      ErrorCase{"Status2", [] { return RewardServer::Status(2); }, 2},
                      ErrorCase{"Status0", [] { return RewardServer::Status(0); }, 0},
                      ErrorCase{"StatusNegative", [] { return RewardServer::Status(-7); }, -7},
                      ErrorCase{"NotBase64", [] { return RewardServer::Raw("<html>oops</html>"); }, -1},
                      ErrorCase{"EmptyBody", [] { return RewardServer::Raw(""); }, -1},
                      ErrorCase{"BadPadding", [] { return RewardServer::Raw("N8kSmsqJA4xABt8sJfN9ZQ=="); }, -1},
                      ErrorCase{"NotJson", [] { return Enciphered("status=1"); }, -1},
                      ErrorCase{"JsonArray", [] { return Enciphered("[1]"); }, -1},
                      ErrorCase{"NoStatus", [] { return Enciphered(R"({"data":{}})"); }, -1},
                      ErrorCase{"StatusText", [] { return Enciphered(R"({"status":"1","data":{}})"); }, -1},
                      ErrorCase{"DataMissing", [] { return Enciphered(R"({"status":1})"); }, -1},
                      ErrorCase{"DataWrongType", [] { return Enciphered(R"({"status":1,"data":{"level":"four"}})"); },
                                -1},
                      // 100,000 arrays inside one another: about 270 KB on the wire.
                      ErrorCase{"DataNestedTooDeep",
                                [] {
                                    // The brackets balance, so the JSON is well formed and depth
                                    // is its one fault. Code that recurses once per level could
                                    // exhaust the stack here; the request must report -1 instead.
                                    return Enciphered(R"({"status":1,"data":)" + std::string(100000, '[') +
                                                      std::string(100000, ']') + "}");
                                },
                                -1}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(RequestManager, ConnectionRefusedReportsZero) {
    // Replaces the address set by the fixture, and must come before the send.
    PointAt("http://127.0.0.1:" + std::to_string(reward_test::RefusingPort()));
    Outcome<std::string> out;
    manager().SendRequest(MMORequestQueryRank(), out.OnAnswer(), out.OnError());
    ASSERT_TRUE(PumpUntil([&] { return out.total() > 0; }));
    EXPECT_EQ(out.errors, 1);
    // A body status of 0 gives the same code, so the number alone does not tell a caller which of
    // the two happened. Outcome starts lastError at 99999, which means a 0 here was really
    // reported.
    EXPECT_EQ(out.lastError, 0);
}

TEST_F(RequestManager, TimeOutAfterFifteenUnscaledSecondsExactlyOnceAndNoLateAnswer) {
    server_.On("login", [](const RewardServer::Call&) {
        auto r = RewardServer::Ok({{"velmo_id", "late"}});
        // The server takes the request but keeps its reply back until Release.
        r.hold = true;
        return r;
    });
    Outcome<MMORespondLogin> out;
    manager().SendRequest<MMORequestLogin, MMORespondLogin>(MMORequestLogin(), out.OnAnswer(), out.OnError());
    // The request must have reached the server before the clock moves; otherwise there would be no
    // late answer to test.
    ASSERT_TRUE(reward_test::WaitFor([&] { return server_.Calls().size() == 1; }));

    world().clock().SetTimeScale(0);  // game time stands still; the time-out still counts
    // 14.9 seconds stay below the limit of 15, and the 0.2 added next make 15.1 and cross it.
    world().StepSeconds(14.9);
    EXPECT_EQ(out.total(), 0);
    EXPECT_EQ(manager().RunningCount(), 1u);
    world().StepSeconds(0.2);
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(out.lastError, -1);
    EXPECT_EQ(manager().RunningCount(), 0u);

    // The server answers now; nothing more reaches the caller.
    server_.Release();
    ASSERT_TRUE(server_.WaitAnswered(1));
    // The absence of a report cannot be waited for, so this allows at least 60 ms for the late
    // answer to come in and steps a frame each round to run whatever was queued.
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        world().Step();
    }
    EXPECT_EQ(out.answers, 0);
    EXPECT_EQ(out.errors, 1);
}

TEST_F(RequestManager, CallsWithoutActionsStillTimeOutAndGo) {
    server_.OnAny([](const RewardServer::Call&) {
        auto r = RewardServer::Ok("x");
        r.hold = true;
        return r;
    });
    manager().SendRequest(MMORequestSetUserData("00-11", 3));
    manager().SendRequest(MMORequestSetRobloxID("name"));
    EXPECT_EQ(manager().RunningCount(), 2u);
    // One jump past 15 seconds expires both requests, although neither has an action to tell.
    world().StepSeconds(15.1);
    EXPECT_EQ(manager().RunningCount(), 0u);
    // The running count is already zero, but the components need another frame to go. PumpUntil is
    // not used here, so the step is made by hand.
    world().Step();
    EXPECT_EQ(manager().gameObject().GetComponents<MMOAPIRequestUnit>().size(), 0u);
}

TEST_F(RequestManager, RespondCacheKeepsTheLatestAnswerPerType) {
    EXPECT_EQ(manager().GetData<MMORespondLogin>(), nullptr);
    MMORespondLogin first;
    first.velmo_id = "a";
    manager().SetData(first);
    MMORespondInviteProgress progress;
    progress.allUser.resize(2);
    manager().SetData(progress);
    // A second answer of the same type replaces the first, so "b" is read back, while the progress
    // stored between them stays because it has its own type.
    MMORespondLogin second;
    second.velmo_id = "b";
    manager().SetData(second);

    ASSERT_NE(manager().GetData<MMORespondLogin>(), nullptr);
    EXPECT_EQ(manager().GetData<MMORespondLogin>()->PlayerID(), "b");
    EXPECT_EQ(manager().GetData<MMORespondInviteProgress>()->UserList().size(), 2u);
    // A type that was not stored gives null, so callers must check before they use the pointer.
    EXPECT_EQ(manager().GetData<MMORespondQueryRank>(), nullptr);
}

TEST_F(RequestManager, ManyConcurrentRequestsEachGetExactlyOneReport) {
    // Mixed outcomes with small staggered delays, all in flight at once.
    server_.On("set_level", [](const RewardServer::Call& call) {
        // The reply is chosen by the level in the payload and not by arrival order, since
        // concurrent calls may arrive in any order.
        const auto level = std::stoi(nlohmann::json::parse(call.plainJson).at("level").get<std::string>());
        RewardServer::Reply r;
        switch (level % 4) {
            case 0:
                r = RewardServer::Ok("ok");
                break;
            case 1:
                r = RewardServer::Status(2);
                break;
            case 2:
                r = RewardServer::Http(500);
                break;
            default:
                r = RewardServer::Raw("%%%");
                break;
        }
        // Delays run from 0 to 24 ms and do not grow with the level: level 1 waits 7 ms, but level
        // 4 waits 28 % 25 = 3 ms. Replies can therefore overtake earlier requests.
        r.delay = std::chrono::milliseconds((level * 7) % 25);
        return r;
    });
    constexpr int kCount = 24;
    // Sized in full before the first send, because the actions hold pointers to these elements.
    // Growing the vector later would move them and leave those pointers dangling.
    std::vector<Outcome<std::string>> outs(kCount);
    for (int i = 0; i < kCount; ++i)
        manager().SendRequest(MMORequestSetLevel(i), outs[i].OnAnswer(), outs[i].OnError());
    ASSERT_TRUE(PumpUntil([&] { return manager().RunningCount() == 0; }, std::chrono::seconds(10)));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(outs[i].total(), 1) << i;
        // Indexed by the same remainder that the server switches on: request 6 has remainder 2 and
        // expects 500. Entry 0 is a filler, as those requests are answered and take the other
        // branch.
        const int expected[] = {0, 2, 500, -1};
        if (i % 4 == 0) {
            EXPECT_EQ(outs[i].answers, 1) << i;
        } else {
            EXPECT_EQ(outs[i].lastError, expected[i % 4]) << i;
        }
    }
    EXPECT_EQ(static_cast<int>(server_.Calls().size()), kCount);
}

TEST_F(RequestManager, AReportMaySendTheNextRequest) {
    server_.On("login", [](const RewardServer::Call&) { return RewardServer::Ok({{"invite_code", "C1"}}); });
    server_.On("invite_progress", [](const RewardServer::Call& call) {
        const auto code = nlohmann::json::parse(call.plainJson).at("code").get<std::string>();
        return RewardServer::Ok({{"allUser", {{{"velmoID", code + "-friend"}, {"level", 5}}}}});
    });
    bool done = false;
    manager().SendRequest<MMORequestLogin, MMORespondLogin>(
        MMORequestLogin(),
        [&](const MMORespondLogin& login) {
            manager().SetData(login);
            // This send happens inside the first request's report, so the manager must accept a
            // new unit while it is still finishing the old one.
            manager().SendRequest<MMORequestInviteProgress, MMORespondInviteProgress>(
                MMORequestInviteProgress(login.MyInviteCode()),
                [&](const MMORespondInviteProgress& p) {
                    manager().SetData(p);
                    // Both error actions are null, so a failure in either request shows up as this
                    // flag staying false until PumpUntil gives up.
                    done = true;
                },
                nullptr);
        },
        nullptr);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    auto progress = manager().GetData<MMORespondInviteProgress>();
    ASSERT_NE(progress, nullptr);
    ASSERT_EQ(progress->UserList().size(), 1u);
    // The friend's name is built from the code the server received, so "C1-friend" proves that the
    // login's invite code went into the second request.
    EXPECT_EQ(progress->UserList()[0].PlayerID(), "C1-friend");
}

TEST_F(RequestManager, LogsNeitherBodiesNorKeys) {
    engine::LogCapture capture;
    // An unreadable reply takes the error path, where quoting the body in a log line would be
    // tempting.
    server_.OnAny([](const RewardServer::Call&) { return RewardServer::Raw("garbage"); });
    Outcome<std::string> out;
    manager().SendRequest(MMORequestSetRobloxID("secret-name"), out.OnAnswer(), out.OnError());
    ASSERT_TRUE(PumpUntil([&] { return out.total() > 0; }));
    const auto settings = MMOEncrypt::Settings();
    for (const auto& line : capture.Lines()) {
        EXPECT_EQ(line.text.find("secret-name"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(settings.AESKey), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("garbage"), std::string::npos) << line.text;
    }
    // Shows that a response line was logged at all; with an empty log the loop above would pass
    // without checking anything.
    EXPECT_TRUE(capture.Contains(kMMOResponseLogPrefix));
}
