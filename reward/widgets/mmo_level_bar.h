// MMOLevelBar: the host's progress bar through a segment of levels, with a milestone spot every few levels.
// MMOLevelSpot: one milestone: its level as text and a mark once that level is passed.
//
// A segment holds `span` levels: the bar for level L covers levels start+1 .. end with
// start = span x ((L - 1) / span) and end = start + span, and shows (L - 1 - start) / span of fill, the
// levels already passed. With the module's (20, 5) the bar for level 21 covers 21..40 with spots for 25, 30,
// 35 and 40 at x = -255, -30, 195, 420.
//
// The bar shows only while the module is accessible and the player has registered a name (mmo_access.h);
// otherwise InitBar hides it and PassLevel answers false at once. PassLevel moves the fill and the marks but
// never starts a new segment: a level past the segment's end fills the bar (fills are clamped to 0..1).
// A span or a spot step of 0 or less gives an empty bar without spots, not a division by zero.
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace reward {

class MMOLevelSpot : public engine::Behaviour {
public:
    static constexpr const char* kLevelPrefix = "Lv.";

    MMOLevelSpot() { hooks = 0; }

    void SetLevel(int level);  // the text reads the prefix and the level
    // Shows the passed mark exactly when pCurrentLevel >= the spot's level; true when it equals it.
    bool SetPassed(int pCurrentLevel);
    int Level() const { return mSpotLevel; }
    bool Passed() const;
    engine::Text* LevelText() const { return mTxtLevel.get(); }

    void Configure(engine::GameObject* passedMark, engine::Text* label);
    static void Describe(engine::TypeBuilder<MMOLevelSpot>& t);

private:
    engine::Ref<engine::GameObject> mGobPassed;
    engine::Ref<engine::Text> mTxtLevel;
    int mSpotLevel = 0;
};

class MMOLevelBar : public engine::Behaviour {
public:
    static constexpr int kBarWidth = 900;      // canvas units the spots spread over
    static constexpr float kSpotLeft = -480;   // canvas units: x of level `start` (the bar's left end)
    static constexpr float kPassSeconds = 0.3f;  // fill tween of PassLevel

    MMOLevelBar() { hooks = 0; }

    // New segment for pCurrentLevel (levels from 1), pLevelSpan levels long, a spot every pLevelDelta levels.
    void InitBar(int pCurrentLevel, int pLevelSpan, int pLevelDelta);
    // Fills to the passed level over 0.3 s, marks the spots, then pDelReachSpot(a spot's level is pPassedLevel).
    void PassLevel(int pPassedLevel, std::function<void(bool)> pDelReachSpot);
    void ShowCurrent();  // fill and marks for the current level, at once

    int SegmentStart() const { return mSegmentStart; }
    int SegmentEnd() const { return mSegmentEnd; }
    const std::vector<engine::Ref<MMOLevelSpot>>& Spots() const { return mSpots; }
    float Fill() const { return mImgProgress ? mImgProgress->fillAmount() : 0; }

    void Configure(engine::Image* progress, engine::Transform* spotParent, MMOLevelSpot* spotTemplate);
    static void Describe(engine::TypeBuilder<MMOLevelBar>& t);

private:
    bool Shown() const;  // inited, accessible and registered
    float FillFor(int passedLevel) const;  // 0 for an empty segment

    engine::Ref<engine::Image> mImgProgress;
    engine::Ref<engine::Transform> mCtnSpot;
    engine::Ref<MMOLevelSpot> mTplSpot;
    std::vector<engine::Ref<MMOLevelSpot>> mSpots;
    int mCurrentLevel = 0;
    int mSegmentStart = 0;  // the last level before the segment
    int mSegmentEnd = 0;    // the segment's last level
    bool mInited = false;
};

}  // namespace reward
