// What the module places in the host's screens and over them: the entry
// buttons and the level bar (reward/widgets) and the intro movie overlay.
//
// The intro movie: the overlay template (kMMOMovieTemplatePath) is a canvas of its own above the module's
// screens, with MMOMovie at its root and the movie as MMOMovieShot children, drawn from the module's sprites
// (there is no video decoder). Timeline from Init, in seconds of scaled game time:
//   0 the skip button hidden, the first shot fades in; 3 the skip button shows; each shot shows from its mStart
//   for its mLength; 21 the movie ends.
// The end or a tap on skip, whichever comes first, runs Over: mDelOver once, then the overlay is destroyed (which
// drops every pending call and tween of it). Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "reward/widgets/mmo_btns.h"
#include "reward/widgets/mmo_level_bar.h"

namespace reward {

class MMOMovie : public engine::Behaviour {
public:
    static constexpr float kSkipShowSeconds = 3;  // from Init to the skip button showing
    static constexpr float kEndSeconds = 21;      // from Init to the end

    std::function<void()> mDelOver;  // called once, when the movie ends or is skipped

    // Starts the movie from its beginning: the skip button hidden, the pending skip-show, end and shot calls of
    // an earlier Init dropped, then the timeline above.
    void Init();
    void ShowSkip();
    // The end: mDelOver, then the overlay goes. A second call (a skip tap in the frame of the end) does nothing.
    void Over();
    bool Playing() const { return mPlaying; }
    engine::Button* SkipButton() const { return mBtnSkip.get(); }

    MMOMovie() { hooks = 0; }
    MMOMovie(const MMOMovie& o) : engine::Behaviour(o), mBtnSkip(o.mBtnSkip) { hooks = 0; }
    static void Describe(engine::TypeBuilder<MMOMovie>& t);

protected:
    void Awake() override;  // binds the skip button to Over

private:
    engine::Ref<engine::Button> mBtnSkip;
    bool mPlaying = false;
    bool mOver = false;
};

// One shot of the intro: hidden until mStart seconds after the movie's Init, then faded in, its motions played,
// and faded out and hidden again mLength seconds later. Its object needs a CanvasGroup for the fades.
class MMOMovieShot : public engine::Behaviour {
public:
    float mStart = 0;     // seconds from the movie's Init [>= 0]
    float mLength = 7;    // seconds shown [> 0]
    float mFade = 0.4f;   // seconds of each fade [>= 0]

    void Show();  // at mStart
    void Hide();  // at mStart + mLength

    MMOMovieShot() { hooks = 0; }
    MMOMovieShot(const MMOMovieShot& o)
        : engine::Behaviour(o), mStart(o.mStart), mLength(o.mLength), mFade(o.mFade) {
        hooks = 0;
    }
    static void Describe(engine::TypeBuilder<MMOMovieShot>& t);
};

// A moving part of a shot: at the shot's showing it comes from mFromOffset (canvas units from its template place)
// and mFromScale to its template place and scale, mDelay seconds in, over mDuration seconds (back-out); then, when
// set, it swings to mLoopOffset and mLoopScale and back, every mLoopPeriod seconds, until the shot hides.
class MMOMovieMotion : public engine::Behaviour {
public:
    engine::Vec2 mFromOffset{0, 0};
    float mFromScale = 1;
    float mDelay = 0;           // seconds after the shot shows [>= 0]
    float mDuration = 0.6f;     // seconds [> 0]
    engine::Vec2 mLoopOffset{0, 0};
    float mLoopScale = 1;       // 1 with a zero offset: no swing
    float mLoopPeriod = 1.2f;   // seconds for there and back [> 0]
    bool mAutoPlay = false;     // plays whenever its object shows (a hint's hand), not only in a shot

    void Play();  // from the start pose; kills an earlier play
    void Stop();  // back to the template pose

    MMOMovieMotion() { hooks = 0; }
    MMOMovieMotion(const MMOMovieMotion& o);
    static void Describe(engine::TypeBuilder<MMOMovieMotion>& t);

protected:
    void Awake() override;  // keeps the template pose
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Vec2 mRestPos{0, 0};
    engine::Vec3 mRestScale{1, 1, 1};
    bool mHasRest = false;
};

}  // namespace reward
