// The bonus pop-ups as the module's template builds them: the general bonus's offer at the balance bounds and
// its advert, the install bonus accepted, failed and refused, the bubble's rise and tap, and the skin card's
// award and its double. Draws are scripted through MMOUtils::SetIntDrawSource; the host is the test agent.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <utility>
#include <vector>

#include "reward/mmo_const_config.h"
#include "reward/mmo_utils.h"
#include "reward/support/data_fixture.h"
#include "reward/support/module_content.h"
#include "reward/support/widget_fixture.h"
#include "reward/ui/mmo_bonus.h"

namespace {

using reward::MMOBonusType;
using reward::MMOUIBonusGeneral;
using reward::MMOUIBonusInstall;
using reward::MMOUIBubble;
using reward::MMOUISkinPiece;
using reward::MMOUtils;

// A host whose adverts end when the test says so (a real advert ends frames after it was asked for).
class LateAdvertAgent : public reward_test::FakeAgent {
public:
    // Keeps the callback and returns, so the test can act on the pop-up between the request and
    // the advert's end.
    void ShowRV(const std::string& pPos, std::function<void(bool)> pDelResult) override {
        rvShown.push_back(pPos);
        pending = std::move(pDelResult);
    }
    void Finish(bool watched) {
        // The callback is taken out before it runs. A second Finish then does nothing, and an
        // advert requested from within the callback is kept and not overwritten.
        if (auto done = std::exchange(pending, nullptr)) done(watched);
    }
    std::function<void(bool)> pending;
};

class BonusTest : public reward_test::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        ASSERT_NE(reward_test::OpenModuleContent(), nullptr);
        reward::MMOConstConfig::SetLoader(nullptr);  // the shipped settings: the remote keys' names
        ASSERT_NE(reward::MMOConstConfig::Instance(), nullptr);
        auto proto =
            reward::MMOResourceManager::Instance().LoadRes<engine::GameObject>("mmo/prefabs/MMOModule.json");
        ASSERT_NE(proto, nullptr);
        manager = ui.world->Instantiate(*proto).GetComponentInChildren<reward::MMOUIManager>(true);
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        // The scripted source captures this fixture, so it is removed before anything else is torn
        // down.
        MMOUtils::SetIntDrawSource(nullptr);
        reward::MMOConstConfig::SetInstance(nullptr);
        DataTest::TearDown();
    }
    // Every draw answers `value` (kept inside the asked range by RandomInt); the ranges asked are kept.
    void DrawAlways(int value) {
        MMOUtils::SetIntDrawSource([this, value](int lo, int hi) {
            asked.emplace_back(lo, hi);
            return value;
        });
    }
    // The config function runs after OpenUI, so whatever it sets has to take effect on a pop-up
    // that is already open. The close count starts again at 0 with each opening.
    template <class T>
    T& Open(std::function<void(T&)> config = {}) {
        T* s = manager->OpenUI<T>();
        EXPECT_NE(s, nullptr);
        closes = 0;
        s->DelClose = [this] { ++closes; };
        if (config) config(*s);
        return *s;
    }
    int BonusPaid() const {
        int sum = 0;
        for (const auto& b : agent->bonuses) sum += b.second;
        return sum;
    }

    // The world owns the instantiated module, and with it the manager the pointer below leads to.
    reward_test::WidgetWorld ui;
    reward::MMOUIManager* manager = nullptr;
    std::vector<std::pair<int, int>> asked;
    int closes = 0;
};

// ---- the general bonus ----

TEST_F(BonusTest, TheOfferFollowsTheBalanceAndNeverFallsBelowOne) {
    struct Case {
        const char* name;
        int balance;
        int wantLo, wantHi;  // the draw's window
        int wantLeast, wantMost;
        int wantOnes;  // offers of 1 over every value of the window
    };
    const Case cases[] = {
        {.name = "just below the limit", .balance = 94999, .wantLo = 55, .wantHi = 99, .wantLeast = 55,
         .wantMost = 99, .wantOnes = 0},
        {.name = "a negative balance", .balance = -500, .wantLo = 55, .wantHi = 99, .wantLeast = 55,
         .wantMost = 99, .wantOnes = 0},
        {.name = "at the limit", .balance = 95000, .wantLo = 30, .wantHi = 49, .wantLeast = 30, .wantMost = 49,
         .wantOnes = 0},
        {.name = "near the ceiling", .balance = 99000, .wantLo = -10, .wantHi = 9, .wantLeast = 1, .wantMost = 9,
         .wantOnes = 12},
        {.name = "one or two", .balance = 99700, .wantLo = -17, .wantHi = 2, .wantLeast = 1, .wantMost = 2,
         .wantOnes = 19},
        {.name = "only one from here", .balance = 99701, .wantLo = -18, .wantHi = 1, .wantLeast = 1,
         .wantMost = 1, .wantOnes = 20},
        {.name = "at the ceiling", .balance = 100000, .wantLo = -20, .wantHi = -1, .wantLeast = 1, .wantMost = 1,
         .wantOnes = 20},
        {.name = "far above the ceiling", .balance = 2000000000, .wantLo = -19999020, .wantHi = -19999001,
         .wantLeast = 1, .wantMost = 1, .wantOnes = 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int least = INT_MAX, most = INT_MIN, ones = 0;
        // Every value of the window is played once, so least, most and the count of ones are exact
        // and do not depend on chance.
        for (int v = c.wantLo; v <= c.wantHi; ++v) {
            asked.clear();
            DrawAlways(v);
            const int offer = MMOUIBonusGeneral::DrawBonus(c.balance);
            // Checks the window asked for and also that one offer takes a single draw.
            ASSERT_EQ(asked, (std::vector<std::pair<int, int>>{{c.wantLo, c.wantHi}}));
            least = std::min(least, offer);
            most = std::max(most, offer);
            ones += offer == 1;
        }
        EXPECT_EQ(least, c.wantLeast);
        EXPECT_EQ(most, c.wantMost);
        EXPECT_EQ(ones, c.wantOnes);

        // On the pop-up: the offer shown, twice it on the advert button, and exactly it paid on a refusal.
        agent->diamond = c.balance;
        agent->bonuses.clear();
        // The top of the window is drawn, so the offer shown is wantMost even where the draw
        // itself is negative: at the ceiling -1 becomes "+1", and the advert button shows "+2".
        DrawAlways(c.wantHi);
        MMOUIBonusGeneral& pop = Open<MMOUIBonusGeneral>();
        EXPECT_EQ(pop.BonusText()->text, "+" + std::to_string(c.wantMost));
        EXPECT_EQ(pop.AdBonusText()->text, "+" + std::to_string(2 * c.wantMost));
        pop.NoButton()->Press();
        EXPECT_EQ(BonusPaid(), c.wantMost);
        // Closing takes a moment; the close callback is counted once it has run out.
        ui.StepSeconds(0.5);
        EXPECT_FALSE(pop.IsOpened());
        EXPECT_EQ(closes, 1);
    }
}

TEST_F(BonusTest, AWatchedAdvertPaysTwiceTheOfferAndAFailedOneChangesNothing) {
    DrawAlways(70);
    MMOUIBonusGeneral& pop = Open<MMOUIBonusGeneral>([](MMOUIBonusGeneral& p) { p.SetType(MMOBonusType::Bubble); });
    EXPECT_EQ(pop.TitleText()->text, MMOUIBonusGeneral::Title(MMOBonusType::Bubble));
    EXPECT_EQ(agent->EventCount(reward::MMOEventID::BonusBubble), 1);  // shown
    ui.StepSeconds(0.5);

    // This agent answers inside the request, so the outcome can be checked right after the press.
    // An advert not watched to the end leaves the offer open with both buttons usable, so the
    // player can try again or take the plain amount.
    agent->rvWatched = false;
    pop.AdButton()->Press();
    EXPECT_EQ(agent->rvShown, std::vector<std::string>{reward::kMMOPlaceBonusBubble});
    EXPECT_TRUE(agent->bonuses.empty());
    EXPECT_TRUE(pop.IsOpened());
    EXPECT_TRUE(pop.AdButton()->interactable);
    EXPECT_TRUE(pop.NoButton()->interactable);

    agent->rvWatched = true;
    pop.AdButton()->Press();
    // Twice the drawn 70. The doubled amount replaces the plain one and is not added to it.
    EXPECT_EQ(BonusPaid(), 140);
    EXPECT_EQ(agent->EventCount(reward::MMOEventID::BonusBubble), 2);  // and clicked
    EXPECT_FALSE(pop.AdButton()->interactable);
    EXPECT_FALSE(pop.NoButton()->interactable);
    pop.OnClickNo();  // a stale tap while it closes
    EXPECT_EQ(BonusPaid(), 140);
    ui.StepSeconds(0.5);
    EXPECT_FALSE(pop.IsOpened());
    EXPECT_EQ(closes, 1);
}

TEST_F(BonusTest, AnAdvertThatEndsAfterThePlainAmountWasTakenPaysNothing) {
    // Replaces the fixture's agent, which answers at once, with one that holds the callback back.
    // The fixture's agent is put back at the end of the test.
    auto late = std::make_shared<LateAdvertAgent>();
    reward::MMOAgentManager::Instance().Init(late);
    DrawAlways(60);
    MMOUIBonusGeneral& pop = Open<MMOUIBonusGeneral>([](MMOUIBonusGeneral& p) { p.SetType(MMOBonusType::LevelProgress); });
    // The handlers are called directly so that the second one arrives while the advert is still
    // pending. The first answer taken decides: 60 is paid once, and the late success adds nothing.
    pop.OnClickAd();
    pop.OnClickNo();  // the player takes the plain amount while the advert still runs
    late->Finish(true);
    ASSERT_EQ(late->bonuses.size(), 1u);
    EXPECT_EQ(late->bonuses[0].second, 60);

    // An advert of an earlier opening pays nothing into the next one either.
    ui.StepSeconds(0.5);
    Open<MMOUIBonusGeneral>([](MMOUIBonusGeneral& p) { p.SetType(MMOBonusType::LevelProgress); }).OnClickAd();
    // The callback is lifted out of the agent so that it can be fired after its pop-up was closed
    // and another opened. The new pop-up is open and unanswered at that moment, so a check for an
    // open offer alone would pay here; the callback has to be tied to its own opening.
    auto stale = std::exchange(late->pending, nullptr);
    manager->CloseUI<MMOUIBonusGeneral>();
    Open<MMOUIBonusGeneral>([](MMOUIBonusGeneral& p) { p.SetType(MMOBonusType::LevelProgress); });
    stale(true);
    EXPECT_EQ(late->bonuses.size(), 1u);
    reward::MMOAgentManager::Instance().Init(agent);
}

// ---- the install bonus ----

TEST_F(BonusTest, TheInstallBonusPaysOnlyAfterAWatchedAdvert) {
    struct Case {
        const char* name;
        std::string remote;  // the remote amount's text
        bool accept = false;  // the accept button (else the refuse button)
        bool watched = false;
        int wantOffer = 0, wantPaid = 0;
        const char* wantLog = nullptr;  // LogInstallRV's value, or null for none
        bool wantInterstitial = false;
    };
    const Case cases[] = {
        {.name = "accepted", .remote = "1000", .accept = true, .watched = true, .wantOffer = 1000,
         .wantPaid = 1000, .wantLog = reward::MMOEventValue::Watched},
        {.name = "the advert failed", .remote = "1000", .accept = true, .watched = false, .wantOffer = 1000,
         .wantPaid = 0, .wantLog = nullptr},
        {.name = "refused", .remote = "1000", .accept = false, .wantOffer = 1000, .wantPaid = 0,
         .wantLog = reward::MMOEventValue::Refused, .wantInterstitial = true},
        {.name = "no remote amount", .remote = "", .accept = true, .watched = true, .wantOffer = 0,
         .wantPaid = 0, .wantLog = reward::MMOEventValue::Watched},
        {.name = "a negative remote amount", .remote = "-500", .accept = true, .watched = true, .wantOffer = 0,
         .wantPaid = 0, .wantLog = reward::MMOEventValue::Watched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the pop-up opens, since the offer is already compared right after opening.
        agent->config[reward::MMOConstConfig::Instance()->BonusDiamondParam] = c.remote;
        agent->rvWatched = c.watched;
        agent->bonuses.clear();
        agent->events.clear();
        agent->rvShown.clear();
        agent->ivShown.clear();
        agent->diamond = 300;
        MMOUIBonusInstall& pop = Open<MMOUIBonusInstall>();
        EXPECT_EQ(pop.BonusCount(), c.wantOffer);
        EXPECT_EQ(pop.TitleText()->text, "Install bonus: " + std::to_string(c.wantOffer));
        EXPECT_EQ(pop.BonusText()->text, "+" + std::to_string(c.wantOffer));
        (c.accept ? pop.YesButton() : pop.NoButton())->Press();
        EXPECT_EQ(BonusPaid(), c.wantPaid);
        EXPECT_GE(agent->diamond, 300);  // never lower than before
        EXPECT_EQ(agent->rvShown.size(), c.accept ? 1u : 0u);
        EXPECT_EQ(agent->ivShown, c.wantInterstitial ? std::vector<std::string>{reward::kMMOPlaceInstallRefused}
                                                     : std::vector<std::string>{});
        // Other events are logged along the way, so just the install ones are picked out.
        // Comparing the whole list also catches a value logged twice.
        std::vector<std::string> logged;
        for (const auto& e : agent->events)
            if (e.event == reward::MMOEventID::InstallRV) logged.push_back(e.value);
        EXPECT_EQ(logged, c.wantLog ? std::vector<std::string>{c.wantLog} : std::vector<std::string>{});
        EXPECT_FALSE(pop.YesButton()->interactable);
        ui.StepSeconds(0.5);
        EXPECT_FALSE(pop.IsOpened());  // every answer closes the offer
        EXPECT_EQ(closes, 1);
    }
}

// ---- the bubble ----

TEST_F(BonusTest, TheBubbleRisesBetweenTwoDrawnPositionsAndATapOnlyCallsTheModule) {
    // One opening draws twice, first the starting x and then the final x, and the list holds
    // exactly those two answers: the extremes of the window.
    std::vector<int> draws{-370, 369};
    MMOUtils::SetIntDrawSource([&](int lo, int hi) {
        asked.emplace_back(lo, hi);
        const int v = draws.front();
        draws.erase(draws.begin());
        return v;
    });
    MMOUIBubble& bubble = Open<MMOUIBubble>();
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{-370, 369}, {-370, 369}}));
    EXPECT_EQ(bubble.BubbleRect()->anchoredPosition(), (engine::Vec2{-370, -1320}));
    ui.StepSeconds(MMOUIBubble::kRiseSeconds / 2);
    // Half way between -370 and 369 is -0.5, and y has climbed from -1320 to about 0. The
    // tolerances allow for the frame in which the half time falls.
    EXPECT_NEAR(bubble.BubbleRect()->anchoredPosition().x, -0.5f, 2.0f);  // linear: half way
    EXPECT_NEAR(bubble.BubbleRect()->anchoredPosition().y, 0.0f, 6.0f);
    // The rise runs out without a tap, and the bubble closes itself.
    ui.StepSeconds(MMOUIBubble::kRiseSeconds / 2 + 0.1);
    EXPECT_FALSE(bubble.IsOpened());
    EXPECT_EQ(closes, 1);

    DrawAlways(0);
    int taps = 0;
    // The reference from the first opening is used again below: opening the bubble a second time
    // shows the same object.
    Open<MMOUIBubble>([&](MMOUIBubble& b) { b.DelClickBubble = [&] { ++taps; }; });
    ui.StepSeconds(1);
    bubble.BubbleButton()->Press();
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(agent->bonuses.empty());  // the module's bubble bonus pays, not the bubble
    EXPECT_FALSE(bubble.IsOpened());
    EXPECT_EQ(closes, 1);
    // A whole rise time passes after the tap. Had the rise kept running in the background, its end
    // would close the bubble again and the count would be 2.
    ui.StepSeconds(MMOUIBubble::kRiseSeconds);  // the stopped rise closes nothing again
    EXPECT_EQ(closes, 1);
}

// ---- the skin card ----

TEST_F(BonusTest, TheSkinCardShowsTheAwardCountedAndItsDoubleAddsTheSameAgain) {
    const reward::MMODataSkin* skin = reward::MMOTableSkin::Instance().GetData(1);
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->TotalCount, 100);
    struct Case {
        const char* name;
        bool dbl = false;  // the double button (else claim)
        bool watched = false;
        int wantPieces = 0;
        std::string wantAward;
        const char* wantLog = nullptr;  // LogClaimSkin's value, or null
        bool wantClosed = false;
    };
    const Case cases[] = {
        {.name = "claimed", .dbl = false, .wantPieces = 10, .wantAward = "+10",
         .wantLog = reward::MMOEventValue::Claim, .wantClosed = true},
        {.name = "doubled", .dbl = true, .watched = true, .wantPieces = 20, .wantAward = "+20",
         .wantLog = reward::MMOEventValue::DoubleClaim, .wantClosed = true},
        {.name = "the advert failed", .dbl = true, .watched = false, .wantPieces = 10, .wantAward = "+10",
         .wantLog = nullptr, .wantClosed = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one data store, so the count is brought to 0 by adding its own negative;
        // otherwise the second case would start from the first one's pieces.
        Data().AddSkinPieceCount(1, -Data().GetSkinPieceCount(1));
        Data().AddSkinPieceCount(1, 10);  // the module adds the award before the card opens
        agent->rvWatched = c.watched;
        agent->events.clear();
        MMOUISkinPiece& card = Open<MMOUISkinPiece>([&](MMOUISkinPiece& s) { s.ConfigSkin(*skin, 10); });
        EXPECT_EQ(card.NameText()->text, skin->SkinName);
        EXPECT_EQ(card.AddCountText()->text, "+10");
        EXPECT_EQ(card.ProgressText()->text, "10 / 100");
        // Ten of the 100 pieces needed fill a tenth of the bar.
        EXPECT_FLOAT_EQ(card.ProgressFill()->fillAmount(), 0.1f);
        ASSERT_NE(card.Icon()->sprite, nullptr);
        // The flip is played by scaling X: the front starts at width 0, and afterwards the back is
        // at 0 and the front at 1.
        EXPECT_FLOAT_EQ(card.Front()->localScale().x, 0.0f);
        ui.StepSeconds(2 * MMOUISkinPiece::kFlipSeconds + 0.05);  // jumped and flipped
        EXPECT_NEAR(card.Card()->localPosition().y, MMOUISkinPiece::kLiftY, 0.5f);
        EXPECT_FLOAT_EQ(card.Back()->localScale().x, 0.0f);
        EXPECT_FLOAT_EQ(card.Front()->localScale().x, 1.0f);

        (c.dbl ? card.DoubleButton() : card.ClaimButton())->Press();
        EXPECT_EQ(Data().GetSkinPieceCount(1), c.wantPieces);
        EXPECT_EQ(card.AddCountText()->text, c.wantAward);
        EXPECT_EQ(card.ProgressText()->text, "10 / 100");  // the bar keeps the count it showed
        EXPECT_FLOAT_EQ(card.ProgressFill()->fillAmount(), 0.1f);
        std::vector<std::string> logged;
        for (const auto& e : agent->events)
            if (e.event == reward::MMOEventID::ClaimSkin) logged.push_back(e.value);
        EXPECT_EQ(logged, c.wantLog ? std::vector<std::string>{c.wantLog} : std::vector<std::string>{});
        // An accepted answer locks the buttons against a second tap; after the failed advert they
        // must stay usable.
        EXPECT_EQ(card.ClaimButton()->interactable, !c.wantClosed);

        // The closing runs in stages, shrink, fly, then vanish. The target appears once the shrink
        // is over, and the card counts as closed only after the other two. After a failed advert
        // none of this may begin.
        ui.StepSeconds(MMOUISkinPiece::kShrinkSeconds + 0.05);
        EXPECT_EQ(card.SkinTarget()->activeSelf(), c.wantClosed);  // the flight's target shows
        ui.StepSeconds(MMOUISkinPiece::kFlySeconds + MMOUISkinPiece::kVanishSeconds);
        EXPECT_EQ(card.IsOpened(), !c.wantClosed);
        EXPECT_EQ(closes, c.wantClosed ? 1 : 0);
        card.OnClickClaim();  // a second tap after the flight (or the failed advert's plain claim)
        EXPECT_EQ(Data().GetSkinPieceCount(1), c.wantPieces);
        // The failed-advert case has just been claimed and may still be closing, so the card is
        // closed here before the next case opens it.
        manager->CloseUI<MMOUISkinPiece>();
    }
}

}  // namespace
