// What the module places in the host's screens and over them: the entry
// buttons, the level bar and the intro movie overlay. Their looks come with
// the widgets' own work; here is the contract the core drives.
#pragma once

#include <functional>

#include "engine/core/object.h"

namespace reward {

// The host's entry buttons: the hub, the skins, the invitation code.
class MMOBtns : public engine::Behaviour {
public:
    std::function<void()> DelClickMMO, DelClickSkin, DelClickInvitation;
    void Init() { ++mInits; }
    void ClickMMO() { if (DelClickMMO) DelClickMMO(); }
    void ClickSkin() { if (DelClickSkin) DelClickSkin(); }
    void ClickInvitation() { if (DelClickInvitation) DelClickInvitation(); }
    int Inits() const { return mInits; }
    MMOBtns() { hooks = 0; }

private:
    int mInits = 0;
};

// The host's level bar: segments of `span` levels with a milestone spot every
// `delta` levels. PassLevel reports true when the passed level is a milestone.
class MMOLevelBar : public engine::Behaviour {
public:
    void InitBar(int pLevel, int pSpan, int pDelta);
    void PassLevel(int pLevel, const std::function<void(bool)>& pDelReached);
    int Level() const { return mLevel; }
    int Span() const { return mSpan; }
    int Delta() const { return mDelta; }
    MMOLevelBar() { hooks = 0; }

private:
    int mLevel = 0;
    int mSpan = 20;  // levels per segment [Limit: >= 1]
    int mDelta = 5;  // levels between milestone spots [Limit: >= 1]
};

// The intro movie overlay. Init starts it; Finish (its end or its skip) runs
// mDelOver once and removes the overlay.
class MMOMovie : public engine::Behaviour {
public:
    std::function<void()> mDelOver;
    void Init() { mPlaying = true; }
    void Finish();
    bool Playing() const { return mPlaying; }
    MMOMovie() { hooks = 0; }

private:
    bool mPlaying = false;
};

}  // namespace reward
