/*
 * Shows a currency amount and animates its changes. ResBar turns a balance change into a number of
 * coins and passes it to its ResShower, which launches the coins, pops the change label and
 * schedules the count-up as three independent animations started by one call. They share no
 * completion signal and line up only through the timing constants. Every new shown value goes
 * through ResShower::RefreshRes, which updates the text and then notifies the listener that ResBar
 * relays. Init has to come before the first flight, because it supplies the cameras and the
 * label's home.
 */
#include "reward/widgets/res_shower.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/schedule/schedule.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/tweens.h"

namespace reward {

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kNotEnoughColor{1, 0, 0, 1};

// One magnitude of the short form: the whole and the fraction text.
struct ShortForm {
    const char* wholeFormat;  // %d: the integer part
    const char* fractionFormat;  // %s: the value with up to two decimals
};
constexpr ShortForm kThousands{"%dK", "%sK"};
constexpr ShortForm kMillions{"%dM", "%sM"};
constexpr ShortForm kBillions{"%dB", "%sB"};

// x cut (not rounded) to two decimals, trailing zeros dropped: 999.999 reads 999.99, never 1000.00.
std::string CutDecimals(float x) {
    const long long hundredths = static_cast<long long>(std::floor(static_cast<double>(x) * 100.0 + 1e-6));
    char buf[48];
    // Whole hundredths keep the two parts exact: 12.5 becomes 1250, prints as 12.50 and is then
    // shortened to 12.5.
    std::snprintf(buf, sizeof buf, "%lld.%02lld", hundredths / 100, hundredths % 100);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    // The point stops the loop above, so zeros of the whole part survive: 10.00 shrinks to "10."
    // and then to "10".
    if (s.back() == '.') s.pop_back();
    return s;
}

engine::Vec2 ScreenPointOf(const engine::Vec3& world, engine::Camera* cam) {
    if (!cam) return {world.x, world.y};
    const engine::Vec3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace

// The cameras are not in this list, so a copy needs its own Init before coins can start from a
// camera-projected position.
ResShower::ResShower(const ResShower& o)
    : engine::Behaviour(o),
      mTplCurrency(o.mTplCurrency),
      mRctBg(o.mRctBg),
      mRctCurrencyIcon(o.mRctCurrencyIcon),
      mTxtCurrency(o.mTxtCurrency),
      mTxtCurrencyChange(o.mTxtCurrencyChange),
      mAddColor(o.mAddColor),
      mReduceColor(o.mReduceColor),
      mFixLength(o.mFixLength),
      mUseShort(o.mUseShort),
      mCount(o.mCount),
      mFinalCount(o.mFinalCount),
      mChangeHome(o.mChangeHome) {
    hooks = 0;  // running sequences and listeners stay with the original
}

void ResShower::Describe(engine::TypeBuilder<ResShower>& t) {
    t.Field("mTplCurrency", &ResShower::mTplCurrency)
        .Field("mRctBg", &ResShower::mRctBg)
        .Field("mRctCurrencyIcon", &ResShower::mRctCurrencyIcon)
        .Field("mTxtCurrency", &ResShower::mTxtCurrency)
        .Field("mTxtCurrencyChange", &ResShower::mTxtCurrencyChange)
        .Field("mAddColor", &ResShower::mAddColor)
        .Field("mReduceColor", &ResShower::mReduceColor)
        .Field("mFixLength", &ResShower::mFixLength)
        .Field("mUseShort", &ResShower::mUseShort);
}

void ResShower::Configure(const Parts& parts, bool fixLength, bool useShort) {
    mTplCurrency = engine::Ref<engine::GameObject>(parts.coinTemplate);
    mRctBg = engine::Ref<engine::RectTransform>(parts.background);
    mRctCurrencyIcon = engine::Ref<engine::RectTransform>(parts.icon);
    mTxtCurrency = engine::Ref<engine::Text>(parts.value);
    mTxtCurrencyChange = engine::Ref<engine::Text>(parts.change);
    mFixLength = fixLength;
    mUseShort = useShort;
}

// Call this while the change label is at rest: its current position becomes mChangeHome, and a
// call during the drop would make a halfway point the start of every later pop.
void ResShower::Init(engine::Camera* pMainCam, engine::Camera* pUICam) {
    mMainCam = engine::Ref<engine::Camera>(pMainCam);
    mUICam = engine::Ref<engine::Camera>(pUICam);
    if (engine::Text* change = mTxtCurrencyChange.get())
        if (engine::RectTransform* r = change->rectTransform()) mChangeHome = r->anchoredPosition();
}

void ResShower::RefreshRes(int pCount) {
    mCount = pCount;
    if (engine::Text* value = mTxtCurrency.get()) {
        // The text has to be set before the background is sized, since preferredWidth is measured
        // from the new text.
        value->text = mUseShort ? NumForShort(pCount) : std::to_string(pCount);
        if (!mFixLength)
            if (engine::RectTransform* bg = mRctBg.get()) bg->sizeDelta.x = value->preferredWidth() + kBgPadding;
    }
    // Notified last, so a listener that reads Count() or the text already finds the new value.
    if (DelResRefresh) DelResRefresh();
}

// Picks a unit, scales the number and shows decimals only from a fraction of 0.1 up. 12345 becomes
// 12.345 and reads "12.34K", while 12050 becomes 12.05 and reads "12K". Negative numbers take the
// plain branch whatever their size, because they are below 10000.
std::string ResShower::NumForShort(int pNum) {
    float x = 0;
    const ShortForm* form = nullptr;
    if (pNum >= 1000000000) {
        x = static_cast<float>(pNum) / 1e9f;
        form = &kBillions;
    } else if (pNum >= 1000000) {
        x = static_cast<float>(pNum) / 1e6f;
        form = &kMillions;
    } else if (pNum < 10000) {
        return std::to_string(pNum);
    } else {
        x = static_cast<float>(pNum) / 1e3f;
        form = &kThousands;
    }
    const int whole = static_cast<int>(x);
    char buf[64];
    if (x - static_cast<float>(whole) >= 0.1f)
        std::snprintf(buf, sizeof buf, form->fractionFormat, CutDecimals(x).c_str());
    else
        std::snprintf(buf, sizeof buf, form->wholeFormat, whole);
    return buf;
}

void ResShower::AddCoins(int pAddCount) {
    // Counts on from the value now shown, not from mFinalCount, so successive count-up steps
    // accumulate.
    mCount += pAddCount;
    RefreshRes(mCount);
}

void ResShower::PopResChange(int pChangedNum) {
    engine::Text* label = mTxtCurrencyChange.get();
    if (!label) return;
    label->text = pChangedNum < 0 ? std::to_string(pChangedNum) : kMMORewardPrefix + std::to_string(pChangedNum);
    label->color = pChangedNum > 0 ? mAddColor : mReduceColor;
    // Cleared after the colour is assigned, which would otherwise bring its own alpha back; the
    // fade below starts from this 0.
    label->color.a = 0;

    // Sequences of an earlier pop must end first, or two of them would drive the same label at
    // once.
    if (mChangeMoveSeq) mChangeMoveSeq->Kill();
    if (mChangeFadeSeq) mChangeFadeSeq->Kill();
    engine::RectTransform* rect = label->rectTransform();
    if (rect) {
        // A killed move leaves the label wherever it was, so every pop starts again from the home
        // position.
        rect->SetAnchoredPosition(mChangeHome);
        engine::DOKill(*rect);
        mChangeMoveSeq = engine::DOSequence(engine::TweenTarget::Of(*rect));
        mChangeMoveSeq->Append(
            engine::DOAnchorPosY(*rect, kChangeDropY, kChangeMoveSeconds)->SetEase(engine::Ease::OutBounce).Ptr());
        mChangeMoveSeq->AppendInterval(kChangeHoldSeconds);
        mChangeMoveSeq->Append(
            engine::DOAnchorPosY(*rect, 0, kChangeMoveSeconds)->SetEase(engine::Ease::InBounce).Ptr());
    }
    engine::DOKill(*label);
    // The fade runs beside the move with the same lengths, 0.3 + 0.8 + 0.3 = 1.4 s, so the label
    // is fully visible during the hold. It does not depend on the rect and runs even without one.
    mChangeFadeSeq = engine::DOSequence(engine::TweenTarget::Of(*label));
    mChangeFadeSeq->Append(engine::DOFade(*label, 1, kChangeMoveSeconds));
    mChangeFadeSeq->AppendInterval(kChangeHoldSeconds);
    mChangeFadeSeq->Append(engine::DOFade(*label, 0, kChangeMoveSeconds));
}

void ResShower::FlyRes(const engine::Vec3& pWorldPos, int pFlyCount, int pCoinCount, int pFinalCount) {
    // Stored before anything is scheduled: the last count-up step reads this field when it runs,
    // not a captured copy.
    mFinalCount = pFinalCount;
    for (int i = 0; i < pFlyCount; ++i) FlyOneCoin(pWorldPos, static_cast<float>(i) * kFlyDelta);
    PopResChange(pCoinCount);
    SeperatlyAddCoin(kFlyDelta, pFlyCount, pCoinCount);
}

void ResShower::FlyOneCoin(const engine::Vec3& pWorldPos, float pDelay) {
    engine::RectTransform* icon = mRctCurrencyIcon.get();
    engine::GameObject* tpl = mTplCurrency.get();
    // Only the coin is skipped when the icon or template is missing; FlyRes still pops the label
    // and counts up.
    if (!icon || !tpl) return;
    engine::World& world = engine::World::Current();
    engine::Vec2 p{0, 0};
    // The coin becomes a child of the icon, so its start is worked out in the icon's local space
    // and its flight can simply end at (0, 0).
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*icon, ScreenPointOf(pWorldPos, mMainCam.get()),
                                                                    mUICam.get(), &p);
    engine::GameObject& coin = world.Instantiate(*tpl, &icon->transform(), false);
    coin.SetActive(true);
    coin.transform().SetLocalScale({1, 1, 1});
    engine::RectTransform* rect = coin.GetComponent<engine::RectTransform>();
    if (!rect) return;
    rect->SetAnchoredPosition(p);

    engine::Random& random = world.random();
    const engine::Vec2 landing = p + engine::Vec2{random.Range(-kJumpSpread, kJumpSpread),
                                                  random.Range(-kJumpSpread, kJumpSpread)};
    // The integer range leaves out its upper end; the + 1 keeps kJumpHeightMax reachable.
    const float height = static_cast<float>(random.Range(kJumpHeightMin, kJumpHeightMax + 1));
    // The tween callbacks hold a checked reference rather than a raw pointer, because the coin may
    // be gone before they run.
    engine::Ref<engine::RectTransform> r(rect);
    auto get = [r] { return r.get() ? r.get()->anchoredPosition() : engine::Vec2{0, 0}; };
    auto set = [r](const engine::Vec2& v) {
        if (engine::RectTransform* t = r.get()) t->SetAnchoredPosition(v);
    };
    engine::DOJump2D(get, set, landing, height, 1, kJumpSeconds, engine::TweenTarget::Of(*rect));
    engine::Ref<engine::GameObject> coinRef(&coin);
    // Jump and flight both drive the anchored position, so the flight's delay includes the jump.
    // Coin 5 has pDelay 0.1: it lands at 0.3 s, waits, leaves at 0.4 s and arrives at 0.9 s.
    engine::DOAnchorPos(*rect, {0, 0}, kFlySeconds)
        ->SetEase(engine::Ease::Linear)
        .SetDelay(pDelay + kJumpSeconds)
        .OnComplete([coinRef] {
            if (engine::GameObject* c = coinRef.get()) engine::Destroy(*c);
        });
}

void ResShower::SeperatlyAddCoin(float pFlyDelta, int pFlyCount, int pCoinCount) {
    if (pFlyCount <= 0) {
        // Nothing to step through: the final value still arrives when the steps would have begun.
        engine::DelayDoSecond(this, kCountUpWait, [this] { RefreshRes(mFinalCount); });
        return;
    }
    // The early return above keeps the divisor positive. With 20 coins worth 55 the step is 2:
    // nineteen steps add 38, and the last one sets mFinalCount, which absorbs the remainder. With
    // 20 coins worth 5 the step is 1.
    const int step = pFlyCount < pCoinCount ? pCoinCount / pFlyCount : 1;
    // Every step is placed on the timeline from now, so a frame longer than pFlyDelta delays no later step.
    for (int k = 0; k < pFlyCount; ++k) {
        const bool last = k == pFlyCount - 1;
        engine::DelayDoSecond(this, kCountUpWait + static_cast<float>(k) * pFlyDelta, [this, last, step] {
            if (last)
                RefreshRes(mFinalCount);
            else
                AddCoins(step);
        });
    }
}

void ResShower::PunchIcon(engine::RectTransform& pRect) {
    engine::Transform& t = pRect.transform();
    // An interrupted punch can leave the scale off 1; resetting it keeps quick repeats from
    // building on each other.
    t.SetLocalScale({1, 1, 1});
    engine::DOKill(t);
    engine::DOPunchScale(t, {1.2f, 1.2f, 1.2f}, 0.3f, 10, 1);
}

void ResShower::ShowNotEnoughCoin() {
    engine::Text* value = mTxtCurrency.get();
    if (!value) return;
    engine::RectTransform* rect = value->rectTransform();
    if (!rect) return;
    rect->SetAnchoredPosition(kValueHome);
    value->color = kNotEnoughColor;
    engine::DOKill(*rect);
    // The text may be destroyed during the shake, so the completion looks it up again. It ends
    // white whatever colour it had before.
    engine::Ref<engine::Text> v(value);
    engine::DOPunchAnchorPos(*rect, {0, 15}, 0.5f, 10, 1)->OnComplete([v] {
        if (engine::Text* t = v.get()) {
            t->color = kWhite;
            if (engine::RectTransform* r = t->rectTransform()) r->SetAnchoredPosition(kValueHome);
        }
    });
}

// ---- ResBar ----

ResBar::ResBar(const ResBar& o)
    : engine::Behaviour(o),
      mResShower(o.mResShower),
      mImgResIcon(o.mImgResIcon),
      mSprNormal(o.mSprNormal),
      mSprRobux(o.mSprRobux),
      mFlyDelta(o.mFlyDelta),
      mFlyMin(o.mFlyMin),
      mFlyMax(o.mFlyMax) {
    // DelResRefresh is not copied, so a copied bar starts without a listener.
    hooks = 0;
}

void ResBar::Describe(engine::TypeBuilder<ResBar>& t) {
    t.Field("mResShower", &ResBar::mResShower)
        .Field("mImgResIcon", &ResBar::mImgResIcon)
        .Field("mSprNormal", &ResBar::mSprNormal)
        .Field("mSprRobux", &ResBar::mSprRobux)
        .Field("mFlyDelta", &ResBar::mFlyDelta)
        .Field("mFlyMin", &ResBar::mFlyMin)
        .Field("mFlyMax", &ResBar::mFlyMax);
}

void ResBar::Configure(ResShower* shower, engine::Image* icon, std::shared_ptr<engine::Sprite> normal,
                       std::shared_ptr<engine::Sprite> robux) {
    mResShower = engine::Ref<ResShower>(shower);
    mImgResIcon = engine::Ref<engine::Image>(icon);
    mSprNormal = std::move(normal);
    mSprRobux = std::move(robux);
}

void ResBar::InitBar(int pRes, bool pShowRobux, engine::Camera* pMainCam, engine::Camera* pUICam) {
    if (ResShower* shower = mResShower.get()) {
        engine::Ref<ResBar> self(this);
        // This replaces any listener set directly on the shower. The bar's own listener is looked
        // up at call time, so it may be set after InitBar, though it then misses the first refresh
        // below.
        shower->DelResRefresh = [self] {
            if (ResBar* bar = self.get())
                if (bar->DelResRefresh) bar->DelResRefresh();
        };
        shower->Init(pMainCam, pUICam);
        shower->RefreshRes(pRes);
    }
    if (engine::Image* icon = mImgResIcon.get()) {
        icon->sprite = pShowRobux ? mSprRobux : mSprNormal;
        // Must follow the sprite assignment, since the size is taken from the sprite.
        icon->SetNativeSize();
    }
}

void ResBar::RefreshRes(int pDiamond) {
    if (ResShower* shower = mResShower.get()) shower->RefreshRes(pDiamond);
}

void ResBar::FlyRes(const engine::Vec3& pPos, int pAdd, int pFinal) {
    ResShower* shower = mResShower.get();
    if (!shower) return;
    const int flyMin = std::max(1, mFlyMin);
    // std::clamp needs a lower bound no greater than the upper, hence the inner max: limits 5 and
    // 3 act as 5 and 5. With the defaults, pAdd 55 sends 20 coins and pAdd 0 still sends one.
    const int flyCount = std::clamp(pAdd, flyMin, std::max(flyMin, mFlyMax));
    // A mFlyDelta of 0 counts as 1, which avoids a division by zero. The quotient is also what the
    // change label shows.
    shower->FlyRes(pPos, flyCount, pAdd / std::max(1, mFlyDelta), pFinal);
}

// pDelta is signed and feeds only the label, so spending 30 is passed as -30; the shown balance
// comes from pFinalDiamond alone.
void ResBar::PopRes(int pDelta, int pFinalDiamond) {
    if (ResShower* shower = mResShower.get()) {
        shower->PopResChange(pDelta);
        shower->RefreshRes(pFinalDiamond);
    }
}

}  // namespace reward
