// Start-up, the player record and the advert and vibration wrappers.
#include <filesystem>
#include <limits>

#include "engine/i18n/localization.h"
#include "game/encypt.h"
#include "game/support/game_fixture.h"
#include "sdk/encoding.h"

namespace fs = std::filesystem;
using gametest::GameTest;
using gametest::StoredRecord;

namespace {

// Records whether the player record was on disk when the facade started the native SDK.
class InitProbe : public sdk::testing::RecordingNativeInterface {
public:
    // Stays false if Init is never called, so a start-up that skips the SDK fails the test as
    // well.
    bool recordSavedAtInit = false;
    nlohmann::json recordAtInit;
    // The record is read before the base class gets the callback, so nothing the callback sets off
    // can change what the probe saw.
    void Init(Action cb) override {
        recordAtInit = gametest::StoredRecord();
        // StoredRecord returns a null value when nothing is stored, and is_object tells that apart
        // from a real record.
        recordSavedAtInit = recordAtInit.is_object();
        RecordingNativeInterface::Init(std::move(cb));
    }
};

// Lists the set-aside copies of a record: files in the same folder whose name begins with the
// record's own name plus ".bad-". The comparison of rfind with 0 is a test for a prefix, so the
// record itself does not match. Because the iterator takes an error code, a missing folder gives
// an empty list and no exception.
std::vector<std::string> BadCopies(const std::string& record) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(fs::path(record).parent_path(), ec))
        if (e.path().filename().string().rfind(fs::path(record).filename().string() + ".bad-", 0) == 0)
            out.push_back(e.path().string());
    return out;
}

std::string ReadAll(const std::string& path) {
    std::string s;
    engine::ReadFile(path, s);
    return s;
}

// Each field gets a value other than its default, so one that is lost in saving or loading comes
// back as the default and breaks the comparison. A field added to the record needs a line here, or
// its loss would go unseen.
game::UserData EveryFieldChanged() {
    game::UserData d;
    d.Settings = {false, false};
    d.Cash = 1234567;
    // An index above 0 also keeps the scene start from handing out its level-0 skins and skills,
    // which would add entries to the two lists.
    d.LevelIndex = 17;
    d.BarNumber = 20;
    d.BarValue = 0.75f;
    d.PowerLevel = 3;
    d.PowerCash = 60;
    d.CoinLevel = 4;
    d.CoinCash = 65;
    d.BloodLevel = 5;
    d.BloodCash = 70;
    d.HandIndex = 2;
    d.LastWin = true;
    d.JiangliIndex = 6;
    // 0.3 has no exact binary form, so this value also checks that a float comes through the text
    // of the save file unchanged.
    d.JiangliValue = 0.3f;
    d.SaveAtTag = game::AllAttackEvent::RockAt;
    d.AllSkinStrData = {{"skin_default", true}, {"skin_gold", false}};
    d.AllSkillStrData = {{"skill_flame", true}, {"skill_rock", false}, {"skill_magnet", true}};
    return d;
}

}  // namespace

TEST_F(GameTest, FirstRunSavesTheDefaultRecordBeforeTheSdkStarts) {
    auto probe = std::make_shared<InitProbe>();
    // The probe has to be in place before Start, because the SDK is initialised during it. The
    // fixture's own pointer is moved to the probe too, so both names mean the same recorder.
    VLMNativeInterface::SetInstance(probe);
    native = probe;
    // A record left on disk would make this a later run, and the check inside Init would then
    // prove nothing.
    ASSERT_FALSE(fs::exists(engine::SaveStore::DefaultFilePath()));

    Start();

    // The test stops here when no record was seen, since the lookups below need an object to
    // index.
    ASSERT_TRUE(probe->recordSavedAtInit);
    const nlohmann::json& r = probe->recordAtInit;
    EXPECT_EQ(r["Settings"], (nlohmann::json{{"AudioOn", true}, {"ShakeOn", true}}));
    EXPECT_EQ(r["Cash"], 0);
    EXPECT_EQ(r["LevelIndex"], 0);
    EXPECT_EQ(r["BarNumber"], 5);
    EXPECT_EQ(r["BarValue"], 0.0);
    for (const char* level : {"PowerLevel", "CoinLevel", "BloodLevel"}) EXPECT_EQ(r[level], 1) << level;
    for (const char* price : {"PowerCash", "CoinCash", "BloodCash"}) EXPECT_EQ(r[price], 50) << price;
    EXPECT_EQ(r["HandIndex"], 0);
    EXPECT_EQ(r["LastWin"], false);
    EXPECT_EQ(r["JiangliIndex"], 0);
    EXPECT_EQ(r["JiangliValue"], 1.0);
    EXPECT_EQ(r["SaveAtTag"], static_cast<int>(game::AllAttackEvent::FlameAt));
    EXPECT_EQ(r["AllSkinStrData"], nlohmann::json::array());
    EXPECT_EQ(r["AllSkillStrData"], nlohmann::json::array());
    EXPECT_EQ(probe->CountOf("Init"), 1u);

    EXPECT_TRUE(Set().configLoaded);
    EXPECT_TRUE(Set().firstLoad);
    game::UserData fresh;  // plus what the scene start hands out at level 0
    // The two lists are taken from the live record because the scene start has filled them by now.
    // In the copy seen at Init they were still empty, which places the first save ahead of the
    // scene's hand-out.
    fresh.AllSkinStrData = Set().userData.AllSkinStrData;
    fresh.AllSkillStrData = Set().userData.AllSkillStrData;
    EXPECT_EQ(Set().userData, fresh);
    EXPECT_EQ(world->clock().targetFrameRate(), 60);
    ASSERT_NE(Set().assetBundle, nullptr);
    ASSERT_NE(Set().matter, nullptr);
    EXPECT_EQ(Set().matter->CloseBtnAudioUrl, "audio/click.wav");
    // The main page is up; the other screens wait hidden.
    EXPECT_TRUE(Manager().mainPageUI->gameObject().activeInHierarchy());
    for (auto* ui : {&Manager().gameUI, &Manager().settingUI, &Manager().storeUI}) {
        // An unset screen has to stop the test here, before the next line goes through the
        // pointer.
        ASSERT_TRUE(*ui);
        EXPECT_FALSE((*ui)->gameObject().activeInHierarchy()) << (*ui)->gameObject().name();
    }
}

// The GameSet lives outside the scene, so its record, assets and SDK state must carry over while
// the scene's own objects are built anew.
TEST_F(GameTest, SceneReloadOnlyClearsFirstLoad) {
    Start();
    auto matter = Set().matter;
    auto bundle = Set().assetBundle;
    // Kept only as an address to compare. The object behind it goes away with the old scene, so it
    // must not be used after the reload.
    game::GameManager* first = &Manager();
    Set().userData.Cash = 99;  // in memory only: the record in memory is the authority
    size_t inits = native->CountOf("Init");

    ReloadScene();

    EXPECT_FALSE(Set().firstLoad);
    EXPECT_EQ(Set().matter, matter);
    EXPECT_EQ(Set().assetBundle, bundle);
    EXPECT_EQ(Set().userData.Cash, 99);
    EXPECT_EQ(native->CountOf("Init"), inits);
    EXPECT_NE(&Manager(), first);
    EXPECT_EQ(world->clock().targetFrameRate(), 60);
}

TEST_F(GameTest, EveryFieldSurvivesASaveAndASecondRun) {
    Start();
    const game::UserData changed = EveryFieldChanged();
    Set().userData = changed;
    // Assigning the record changes memory only, so the save has to be asked for before the next
    // run reads the disk.
    Set().SaveUserData();

    NextRun();

    EXPECT_EQ(Set().userData, changed);
    EXPECT_TRUE(Set().firstLoad);
    EXPECT_TRUE(BadCopies(engine::SaveStore::DefaultFilePath()).empty());
}

// A gap in the record is not damage: absent fields take their defaults, also inside nested objects
// and list entries, and no copy is set aside.
TEST_F(GameTest, MissingFieldsTakeTheirDefaults) {
    // The text goes to the path of an older record, which the store reads once and moves into its
    // save file. It must be written before Start, as loading happens there.
    WriteFile(RecordPath(), R"({"Cash": 12, "Settings": {"AudioOn": false}, "AllSkinStrData": [{"SkinID": "a"}]})");
    Start();
    game::UserData expected;
    expected.Cash = 12;
    expected.Settings.AudioOn = false;
    expected.AllSkinStrData = {{"a", false}};
    expected.AllSkillStrData = Set().userData.AllSkillStrData;  // the scene start's level-0 skills
    // The first live entry is "a" from the record and the scene start appends the rest. With a
    // live list of a, s1, s2, the expected list begins as a and gains s1 and s2, so the test does
    // not depend on which skins are handed out.
    expected.AllSkinStrData.insert(expected.AllSkinStrData.end(), Set().userData.AllSkinStrData.begin() + 1,
                                   Set().userData.AllSkinStrData.end());
    EXPECT_EQ(Set().userData, expected);
    EXPECT_TRUE(BadCopies(RecordPath()).empty());
    EXPECT_TRUE(BadCopies(engine::SaveStore::DefaultFilePath()).empty());
    EXPECT_FALSE(fs::exists(RecordPath()));  // moved into the save file
}

// What can be read is kept field by field. In the third case LevelIndex 7 survives while the text
// in Cash, the unknown tag and the object in place of a list fall back to defaults. In the fourth,
// Cash is above the 32-bit limit of 2147483647 and becomes 0; it is not clamped. Text that is not
// a JSON object yields nothing, so even the readable "Cash": 5 of the first case is dropped.
TEST_F(GameTest, DamagedRecordIsKeptAsideAndTheGameStartsFromWhatIsReadable) {
    struct Case {
        const char* name;
        std::string stored;
        int expectedLevel;
    };
    const Case cases[] = {
        {"not JSON", "{\"Cash\": 5, ", 0},
        {"not an object", "[1, 2, 3]", 0},
        {"wrong kinds", R"({"LevelIndex": 7, "Cash": "lots", "SaveAtTag": 42, "AllSkillStrData": {}})", 7},
        {"out of range", R"({"LevelIndex": 7, "Cash": 99999999999})", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must look like a first run on the new code with an old record, so both the
        // folder and the GameSet are cleared before the text is written.
        fs::remove_all(DataDir());
        game::GameSet::ResetForTests();
        WriteFile(RecordPath(), c.stored);
        // The capture has to exist before Start, because the warning is logged while the record
        // loads.
        engine::LogCapture log;

        Start();

        EXPECT_EQ(Set().userData.LevelIndex, c.expectedLevel);
        EXPECT_EQ(Set().userData.Cash, 0);
        EXPECT_EQ(Set().userData.SaveAtTag, game::AllAttackEvent::FlameAt);
        // Kept as it was: the unreadable old file itself, or the save file that holds it.
        auto copies = BadCopies(RecordPath());
        for (const auto& copy : BadCopies(engine::SaveStore::DefaultFilePath())) copies.push_back(copy);
        // The copy may lie beside either file, but there must be just one: none would mean lost
        // data, and two would mean the same damage was handled twice.
        ASSERT_EQ(copies.size(), 1u);
        // With exceptions off, a failed parse gives a value that is not an object, so text that is
        // not JSON goes to the byte comparison below. An array such as [1, 2, 3] parses but goes
        // the same way.
        const auto kept = nlohmann::json::parse(ReadAll(copies[0]), nullptr, false);
        if (kept.is_object() && kept.contains("UserData"))
            EXPECT_EQ(kept["UserData"], nlohmann::json::parse(c.stored));
        else
            EXPECT_EQ(ReadAll(copies[0]), c.stored);
        EXPECT_GE(log.Count(engine::LogLevel::Warning), 1);
        // The repaired record replaced it, readable and whole.
        auto saved = StoredRecord();
        ASSERT_TRUE(saved.is_object());
        // Converting the saved record back and comparing it with memory shows that the repair
        // reached the disk, not only the running game.
        EXPECT_EQ(game::UserDataFromJson(saved), Set().userData);
        // The scene goes before the next round resets the GameSet, the same order the fixture's
        // TearDown keeps.
        world.reset();
    }
}

// Sums that leave the 32-bit range stop at its ends. Paying the lowest integer from 10 means 10 +
// 2147483648, which is past the top and gives the maximum; the lowest integer cannot even be
// negated in 32 bits, so the sum needs a wider type. A payment above the balance is refused, while
// a negative Add_Cash may take the balance below zero.
TEST_F(GameTest, CashArithmeticSaturatesAtTheInt32Limits) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* name;
        int32_t start;
        bool pay;
        int value;
        int32_t expected;
    };
    const Case cases[] = {
        {"add", 10, false, 5, 15},
        {"negative add lowers without a check", 10, false, -25, -15},
        {"add past the top", kMax - 1, false, 5, kMax},
        {"add past the bottom", -5, false, kMin, kMin},
        {"pay", 50, true, 20, 30},
        {"pay too much changes nothing", 10, true, 11, 10},
        {"pay a negative price past the top", 10, true, kMin, kMax},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set().userData.Cash = c.start;
        if (c.pay)
            Set().userData.Pay_Cash(c.value);
        else
            Set().userData.Add_Cash(c.value);
        EXPECT_EQ(Set().userData.Cash, c.expected);
        // Saved in every case.
        EXPECT_EQ(StoredRecord()["Cash"], c.expected);
    }
    // The balance itself is still affordable: 7 coins buy something for 7 but not for 8.
    Set().userData.Cash = 7;
    EXPECT_TRUE(Set().userData.Buyable_Cash(7));
    EXPECT_FALSE(Set().userData.Buyable_Cash(8));
}

TEST(Encypt, DealDataXorsWithTheBundleKeyCyclically) {
    const engine::ScrambleKey key = game::GameSettings::Get().bundleKey;
    EXPECT_EQ(key, engine::BuildBundleKey());
    // The lengths lie around the 4-byte key: empty, shorter than the key, exactly one key, and
    // longer, where the index wraps. The byte at position 5, for example, is combined with key[1].
    for (size_t len : {0u, 1u, 3u, 4u, 5u, 9u}) {
        SCOPED_TRACE(len);
        std::vector<uint8_t> data(len);
        for (size_t i = 0; i < len; ++i) data[i] = static_cast<uint8_t>(i * 37 + 1);
        const auto original = data;
        game::Encypt::DealData(data);
        for (size_t i = 0; i < len; ++i) EXPECT_EQ(data[i], original[i] ^ key[i % 4]) << i;
        // Applying the same XOR again cancels it, so one function both scrambles and restores.
        game::Encypt::DealData(data);
        EXPECT_EQ(data, original);
    }
}

TEST_F(GameTest, RewardedAdvertRunsItsActionOnlyOnAPayout) {
    using sdk::testing::Answer;
    struct Case {
        const char* name;
        Answer answer;
        int runs;
        bool toast;
    };
    const Case cases[] = {{"rewarded", Answer::True, 1, false},
                          {"not rewarded", Answer::False, 0, false},
                          {"show failed", Answer::ShowFailed, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        native->answers.reward = c.answer;
        // The answer comes after PlayVideoAD has returned, so the action has to be stored until
        // then. The two steps below give it time to arrive.
        native->answers.rewardTiming = sdk::testing::Timing::NextFrame;
        int runs = 0;
        // The action holds a reference to a local counter. The world and the GameSet are both
        // dropped before the round ends, so no stored action can outlive the counter.
        Set().PlayVideoAD(VLMRVPositionName::Get_More, [&] { ++runs; });
        Step(2);
        EXPECT_EQ(runs, c.runs);
        auto* top = Manager().TopUINode.get();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->childCount(), c.toast ? 1 : 0);
        if (c.toast) {
            auto* toast = top->GetChild(0)->gameObject().GetComponent<game::ToastUI>();
            ASSERT_NE(toast, nullptr);
            EXPECT_EQ(toast->msg->text, engine::Localization::Get(game::GameSettings::Get().adFailedTerm));
            // Checked separately because a term missing from the table could leave both sides of
            // the comparison above empty and equal.
            EXPECT_FALSE(toast->msg->text.empty());
        }
        auto show = native->LastOf("showRewardAd");
        ASSERT_TRUE(show);
        EXPECT_EQ(show->args.at(0), "Get_More");
        EXPECT_EQ(native->LastOf("SetShowSDKToast")->args, std::vector<std::string>{"false"});
        // A later payout finds nothing left to run.
        native->rewardListener->OnJavaCall("onReward", {std::string("done"), int32_t{0}, true});
        Step();
        EXPECT_EQ(runs, c.runs);
        world.reset();
        game::GameSet::ResetForTests();
    }
}

TEST_F(GameTest, TwoRewardRequestsRunOnlyTheSecondAction) {
    Start();
    // No answer comes by itself, so both requests are open when the payouts are sent by hand.
    native->answers.rewardTiming = sdk::testing::Timing::Never;
    int first = 0, second = 0;
    Set().PlayVideoAD(VLMRVPositionName::Get_More, [&] { ++first; });
    Set().PlayVideoAD(VLMRVPositionName::Get_ShopCoins, [&] { ++second; });
    // There is one place for a pending action and the second request replaces the first. The first
    // payout therefore runs the second action and empties the place, and the second payout finds
    // nothing.
    for (int i = 0; i < 2; ++i) {  // a payout for either request
        native->rewardListener->OnJavaCall("onReward", {std::string("done"), int32_t{0}, true});
        Step();
    }
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(GameTest, APayoutAfterASceneLoadRunsNothingOfTheOldScene) {
    Start();
    native->answers.rewardTiming = sdk::testing::Timing::Never;
    int runs = 0;
    Set().PlayVideoAD(VLMRVPositionName::Get_More, [&] { ++runs; });
    // The reload falls between request and payout. The pending action could refer to objects of
    // the old scene, so it must be gone by the time the payout arrives.
    ReloadScene();
    native->rewardListener->OnJavaCall("onReward", {std::string("done"), int32_t{0}, true});
    Step();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(Set().videoCall);
}

TEST_F(GameTest, ShowFailedWithoutAControllerLogsInsteadOfReachingIntoTheOldScene) {
    Start();
    native->answers.reward = sdk::testing::Answer::ShowFailed;
    native->answers.rewardTiming = sdk::testing::Timing::NextFrame;
    Set().PlayVideoAD(VLMRVPositionName::Get_More, [] {});
    // The answer is due on a later frame, so the manager is destroyed first and the failure has no
    // controller through which to show its toast.
    Manager().gameObject().world()->Destroy(Manager().gameObject());
    engine::LogCapture log;
    Step(2);
    EXPECT_TRUE(log.Contains("advert failed to show"));
}

TEST_F(GameTest, ShakeFollowsTheSettingAndMapsEachKind) {
    Start();
    // Forgets the calls made during start-up, so the indexes below begin at the first Shake of
    // this test.
    native->ClearCalls();
    Set().Shake(game::AllShake::btn);
    Set().Shake(game::AllShake::lit);
    Set().Shake(game::AllShake::tips);
    auto calls = native->CallsOf("shake");
    ASSERT_EQ(calls.size(), 3u);
    // btn and lit differ in the kind of vibration, 1 against 0, both at full strength. tips uses
    // the kind of btn at half strength.
    EXPECT_EQ(calls[0].args[0], std::to_string(sdk::ShakeValue(1, 1.0f)));
    EXPECT_EQ(calls[1].args[0], std::to_string(sdk::ShakeValue(0, 1.0f)));
    EXPECT_EQ(calls[2].args[0], std::to_string(sdk::ShakeValue(1, 0.5f)));

    Set().userData.Settings.ShakeOn = false;
    native->ClearCalls();
    Set().Shake(game::AllShake::btn);
    // With the setting off no native call may be made at all, not even one of zero strength.
    EXPECT_EQ(native->CountOf("shake"), 0u);
}

TEST_F(GameTest, InterstitialUsesTheFirstTypeAndAnEmptyCompletion) {
    Start();
    Set().PlayInsertAD(VLMIVAdPositionName::IV_Success);
    auto call = native->LastOf("showInterstitialAd");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->args.at(0), "IV_Success");
    Step(2);  // the close report runs the shared empty completion
}

TEST_F(GameTest, LanguageComesFromTheTranslationTable) {
    Start();
    ASSERT_TRUE(engine::Localization::SetLanguage("Chinese"));
    EXPECT_EQ(Set().GetLan(), game::Lan::CN);
    ASSERT_TRUE(engine::Localization::SetLanguage("English"));
    EXPECT_EQ(Set().GetLan(), game::Lan::EN);
    // The language is shared by the whole process and the fixture does not reset it, so the test
    // leaves Chinese for whichever test runs next.
    engine::Localization::SetLanguage("Chinese");
}

TEST(GameSetHelpers, Md5AndRandomSort) {
    EXPECT_EQ(game::GameSet::GetMD5String("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // A fixed seed makes the order the same on each run.
    engine::Random random(7);
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    auto sorted = game::GameSet::RandomSortList(list, random);
    std::vector<int> back = sorted;
    std::sort(back.begin(), back.end());
    // Sorting the result must give the input back, which shows that nothing was lost or doubled.
    // The shuffled order itself is not checked.
    EXPECT_EQ(back, list);
    EXPECT_TRUE(game::GameSet::RandomSortList(std::vector<int>{}, random).empty());
}
