/*
 * Runs the intro movie as delayed calls and tweens instead of one update loop. Init schedules the
 * skip button, the end and a Show and Hide for each shot, all with the movie as owner, so one
 * cancel clears the whole timeline. Show activates a shot, fades it in and plays its motions; Hide
 * fades it out, stops them and deactivates it. A motion animates between offsets and the rest pose
 * it recorded, so that pose must be taken before anything moves it.
 */
#include "reward/ui/mmo_host_widgets.h"

#include <algorithm>
#include <utility>

#include "engine/core/world.h"
#include "engine/schedule/schedule.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/tweens.h"

namespace reward {

// ---- the movie ----

void MMOMovie::Describe(engine::TypeBuilder<MMOMovie>& t) {
    t.Field("mBtnSkip", &MMOMovie::mBtnSkip);
    t.Method("ShowSkip", &MMOMovie::ShowSkip).Method("Over", &MMOMovie::Over);
}

void MMOMovie::Awake() {
    engine::Ref<MMOMovie> self(this);
    if (engine::Button* skip = mBtnSkip.get())
        skip->onClick.AddListener([self] {
            if (MMOMovie* m = self.get()) m->Over();
        });
}

void MMOMovie::Init() {
    mPlaying = true;
    if (engine::Button* skip = mBtnSkip.get()) skip->gameObject().SetActive(false);
    // Must come before the calls below: they have the same owner and would be dropped with the old
    // ones.
    engine::World::Current().schedule().CancelAll(this);
    engine::Ref<MMOMovie> self(this);
    engine::DelayDoSecond(this, kSkipShowSeconds, [self] {
        if (MMOMovie* m = self.get()) m->ShowSkip();
    });
    engine::DelayDoSecond(this, kEndSeconds, [self] {
        if (MMOMovie* m = self.get()) m->Over();
    });
    // The search includes inactive objects, since shots may already be hidden by the template, an
    // earlier Init or their own Hide.
    for (MMOMovieShot* shot : gameObject().GetComponentsInChildren<MMOMovieShot>(true)) {
        shot->gameObject().SetActive(false);
        engine::Ref<MMOMovieShot> s(shot);
        engine::DelayDoSecond(this, std::max(shot->mStart, 0.0f), [s] {
            if (MMOMovieShot* sh = s.get()) sh->Show();
        });
        // Hide only starts the fade-out. With mStart 7, mLength 7 and mFade 0.4 the shot shows at
        // 7, begins fading at 14 and is deactivated at 14.4, so a shot starting at 14 overlaps it
        // briefly.
        engine::DelayDoSecond(this, std::max(shot->mStart, 0.0f) + std::max(shot->mLength, 0.0f), [s] {
            if (MMOMovieShot* sh = s.get()) sh->Hide();
        });
    }
}

void MMOMovie::ShowSkip() {
    if (engine::Button* skip = mBtnSkip.get()) skip->gameObject().SetActive(true);
}

void MMOMovie::Over() {
    if (mOver) return;
    mOver = true;
    mPlaying = false;
    // The callback is moved out of the member first, so it runs from a local copy and cannot be
    // called again from here. The overlay is destroyed only after it returns.
    if (auto over = std::exchange(mDelOver, nullptr)) over();
    engine::Destroy(gameObject());
}

// ---- shots ----

void MMOMovieShot::Describe(engine::TypeBuilder<MMOMovieShot>& t) {
    t.Field("mStart", &MMOMovieShot::mStart).Field("mLength", &MMOMovieShot::mLength).Field("mFade", &MMOMovieShot::mFade);
}

void MMOMovieShot::Show() {
    // Activation comes first because the motion search below skips inactive objects.
    gameObject().SetActive(true);
    if (engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>()) {
        // A fade still running from an earlier Show or Hide would fight the new one over alpha.
        engine::DOKill(*group);
        group->alpha = 0;
        engine::DOFade(*group, 1, mFade);
    }
    for (MMOMovieMotion* m : gameObject().GetComponentsInChildren<MMOMovieMotion>(false)) m->Play();
}

void MMOMovieShot::Hide() {
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    engine::Ref<MMOMovieShot> self(this);
    // Shared ending for the faded and the immediate path. The motions are stopped while the shot
    // is still active, as the search would not find them afterwards.
    auto done = [self] {
        MMOMovieShot* s = self.get();
        if (!s) return;
        for (MMOMovieMotion* m : s->gameObject().GetComponentsInChildren<MMOMovieMotion>(false)) m->Stop();
        s->gameObject().SetActive(false);
    };
    if (!group || mFade <= 0) {
        done();
        return;
    }
    engine::DOKill(*group);
    engine::DOFade(*group, 0, mFade)->OnComplete(done);
}

// ---- motions ----

MMOMovieMotion::MMOMovieMotion(const MMOMovieMotion& o)
    : engine::Behaviour(o), mFromOffset(o.mFromOffset), mFromScale(o.mFromScale), mDelay(o.mDelay),
      mDuration(o.mDuration), mLoopOffset(o.mLoopOffset), mLoopScale(o.mLoopScale), mLoopPeriod(o.mLoopPeriod),
      mAutoPlay(o.mAutoPlay) {
    // The rest pose is left out of the copy: mHasRest starts false, so the copy records its own
    // place and scale.
    hooks = 0;
}

void MMOMovieMotion::Describe(engine::TypeBuilder<MMOMovieMotion>& t) {
    t.Field("mFromOffset", &MMOMovieMotion::mFromOffset)
        .Field("mFromScale", &MMOMovieMotion::mFromScale)
        .Field("mDelay", &MMOMovieMotion::mDelay)
        .Field("mDuration", &MMOMovieMotion::mDuration)
        .Field("mLoopOffset", &MMOMovieMotion::mLoopOffset)
        .Field("mLoopScale", &MMOMovieMotion::mLoopScale)
        .Field("mLoopPeriod", &MMOMovieMotion::mLoopPeriod)
        .Field("mAutoPlay", &MMOMovieMotion::mAutoPlay);
}

void MMOMovieMotion::OnEnable() {
    if (mAutoPlay) Play();
}

void MMOMovieMotion::OnDisable() {
    if (mAutoPlay) Stop();
}

void MMOMovieMotion::Awake() {
    // Play may call this before the engine does. Without the guard the later call would record a
    // pose already displaced by the animation as the rest pose.
    if (mHasRest) return;
    if (engine::RectTransform* r = GetComponent<engine::RectTransform>()) mRestPos = r->anchoredPosition();
    mRestScale = transform().localScale();
    mHasRest = true;
}

void MMOMovieMotion::Stop() {
    engine::RectTransform* r = GetComponent<engine::RectTransform>();
    // Without a recorded pose the defaults would move the object to (0, 0) at scale 1.
    if (!r || !mHasRest) return;
    // Position tweens are keyed to the RectTransform and scale tweens to the transform, so both
    // are killed, and before the pose is written, or they would overwrite it.
    engine::DOKill(*r);
    engine::DOKill(transform());
    r->SetAnchoredPosition(mRestPos);
    transform().SetLocalScale(mRestScale);
}

void MMOMovieMotion::Play() {
    engine::RectTransform* r = GetComponent<engine::RectTransform>();
    if (!r) return;
    Awake();  // the template pose, when its object was shown before its creation hook ran
    Stop();
    // With a rest position of (0, 100) and mFromOffset (0, -200) the part starts at (0, -100) and
    // travels to (0, 100), passing it slightly before settling because of OutBack.
    r->SetAnchoredPosition(mRestPos + mFromOffset);
    transform().SetLocalScale(mRestScale * mFromScale);
    const float duration = std::max(mDuration, 0.01f);
    const float delay = std::max(mDelay, 0.0f);
    engine::DOAnchorPos(*r, mRestPos, duration)->SetDelay(delay).SetEase(engine::Ease::OutBack);
    engine::DOScale(transform(), mRestScale, duration)->SetDelay(delay).SetEase(engine::Ease::OutBack);
    // One leg of the swing is half the period: 1.2 gives 0.6 seconds out and 0.6 back.
    const float half = std::max(mLoopPeriod, 0.02f) / 2;
    // The swing waits for the entrance to finish, since both drive the same position: mDelay 0.2
    // and mDuration 0.6 start it at 0.8. It loops without end, so Stop has to kill it.
    if (mLoopOffset != engine::Vec2{0, 0})
        engine::DOAnchorPos(*r, mRestPos + mLoopOffset, half)
            ->SetDelay(delay + duration)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::InOutSine);
    if (mLoopScale != 1)
        engine::DOScale(transform(), mRestScale * mLoopScale, half)
            ->SetDelay(delay + duration)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::InOutSine);
}

}  // namespace reward
