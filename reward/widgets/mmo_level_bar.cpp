/*
 * Lays out one segment of levels as a fill and a row of spots, then moves both as levels are
 * passed. InitBar must come first: it fixes the bounds FillFor uses and sets mInited, which
 * ShowCurrent and PassLevel check through Shown. PassLevel leaves mCurrentLevel alone, so a later
 * ShowCurrent goes back to the level given to InitBar.
 */
#include "reward/widgets/mmo_level_bar.h"

#include "engine/core/world.h"
#include "engine/ui/tweens.h"
#include "reward/widgets/mmo_access.h"

namespace reward {

void MMOLevelSpot::Describe(engine::TypeBuilder<MMOLevelSpot>& t) {
    t.Field("mGobPassed", &MMOLevelSpot::mGobPassed).Field("mTxtLevel", &MMOLevelSpot::mTxtLevel);
}

void MMOLevelSpot::Configure(engine::GameObject* passedMark, engine::Text* label) {
    mGobPassed = engine::Ref<engine::GameObject>(passedMark);
    mTxtLevel = engine::Ref<engine::Text>(label);
}

void MMOLevelSpot::SetLevel(int level) {
    mSpotLevel = level;
    if (engine::Text* text = mTxtLevel.get()) text->text = kLevelPrefix + std::to_string(level);
}

bool MMOLevelSpot::SetPassed(int pCurrentLevel) {
    // A spot at 25 is marked for both 25 and 26, but answers true for 25 only.
    if (engine::GameObject* mark = mGobPassed.get()) mark->SetActive(pCurrentLevel >= mSpotLevel);
    return pCurrentLevel == mSpotLevel;
}

bool MMOLevelSpot::Passed() const {
    engine::GameObject* mark = mGobPassed.get();
    return mark && mark->activeSelf();
}

void MMOLevelBar::Describe(engine::TypeBuilder<MMOLevelBar>& t) {
    t.Field("mImgProgress", &MMOLevelBar::mImgProgress)
        .Field("mCtnSpot", &MMOLevelBar::mCtnSpot)
        .Field("mTplSpot", &MMOLevelBar::mTplSpot);
}

void MMOLevelBar::Configure(engine::Image* progress, engine::Transform* spotParent, MMOLevelSpot* spotTemplate) {
    mImgProgress = engine::Ref<engine::Image>(progress);
    mCtnSpot = engine::Ref<engine::Transform>(spotParent);
    mTplSpot = engine::Ref<MMOLevelSpot>(spotTemplate);
}

bool MMOLevelBar::Shown() const { return mInited && MMOIsAccessible() && MMOHasRegistered(); }

float MMOLevelBar::FillFor(int passedLevel) const {
    const int span = mSegmentEnd - mSegmentStart;
    if (span <= 0) return 0;
    // With bounds 20 and 40, passing level 25 gives 5 / 20 = 0.25. The casts keep the division
    // from truncating to 0.
    return static_cast<float>(passedLevel - mSegmentStart) / static_cast<float>(span);
}

void MMOLevelBar::InitBar(int pCurrentLevel, int pLevelSpan, int pLevelDelta) {
    const bool shown = MMOIsAccessible() && MMOHasRegistered();
    gameObject().SetActive(shown);
    if (!shown) return;
    const int span = pLevelSpan > 0 ? pLevelSpan : 0;
    // The minus one keeps a segment's last level inside it: with span 20, level 20 gives 19 / 20 =
    // 0 and level 21 gives 1.
    const int segment = span > 0 ? (pCurrentLevel - 1) / span : 0;
    mInited = true;
    mCurrentLevel = pCurrentLevel;
    mSegmentStart = span * segment;
    mSegmentEnd = span * (segment + 1);
    // Integer division: span 20 gives 45 units a level, while span 7 gives 128 and leaves 4 of the
    // 900 over.
    const int unit = span > 0 ? kBarWidth / span : 0;

    if (engine::Transform* parent = mCtnSpot.get())
        for (engine::Transform* child : std::vector<engine::Transform*>(parent->children()))
            engine::Destroy(child->gameObject());
    mSpots.clear();
    MMOLevelSpot* tpl = mTplSpot.get();
    engine::Transform* parent = mCtnSpot.get();
    // Only whole steps get a spot: span 20 with step 6 gives three, at 6, 12 and 18 in the first
    // segment.
    const int count = pLevelDelta > 0 ? span / pLevelDelta : 0;
    for (int i = 1; tpl && parent && i <= count; ++i) {
        MMOLevelSpot& spot = engine::World::Current().Instantiate(*tpl, parent);
        spot.gameObject().SetActive(true);
        spot.SetLevel(mSegmentStart + i * pLevelDelta);
        if (engine::RectTransform* r = spot.GetComponent<engine::RectTransform>())
            r->SetAnchoredPosition({static_cast<float>(unit * i * pLevelDelta) + kSpotLeft, 0});
        mSpots.emplace_back(&spot);
    }
    ShowCurrent();
}

void MMOLevelBar::ShowCurrent() {
    if (!Shown()) return;
    if (engine::Image* fill = mImgProgress.get()) fill->SetFillAmount(FillFor(mCurrentLevel - 1));
    for (auto& spot : mSpots)
        if (MMOLevelSpot* s = spot.get()) s->SetPassed(mCurrentLevel - 1);
}

void MMOLevelBar::PassLevel(int pPassedLevel, std::function<void(bool)> pDelReachSpot) {
    engine::Image* fill = mImgProgress.get();
    if (!Shown() || !fill) {
        if (pDelReachSpot) pDelReachSpot(false);
        return;
    }
    engine::DOKill(*fill);
    engine::Ref<MMOLevelBar> self(this);
    engine::DOFillAmount(*fill, FillFor(pPassedLevel), kPassSeconds)
        ->OnComplete([self, pPassedLevel, done = std::move(pDelReachSpot)] {
            bool reached = false;
            if (MMOLevelBar* bar = self.get())
                for (auto& spot : bar->mSpots)
                    if (MMOLevelSpot* s = spot.get()) reached = s->SetPassed(pPassedLevel) || reached;
            // Runs even if the bar is gone by now, then with false.
            if (done) done(reached);
        });
}

}  // namespace reward
