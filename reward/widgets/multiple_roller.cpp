/*
 * Moves a needle back and forth between two bounds and turns its position into a multiplier.
 * Update feeds Roll, which moves the needle before calling SetMultiple, so the listener gets the
 * current frame's result. Nothing here clears IsRolling; once outside code does, mMultiple keeps
 * the last rolled value.
 */
#include "reward/widgets/multiple_roller.h"

#include <cmath>

#include "engine/core/world.h"

namespace reward {

MultipleRoller::MultipleRoller(const MultipleRoller& o)
    : engine::Behaviour(o),
      IsRolling(o.IsRolling),
      mMultiple(o.mMultiple),
      mRctNeedle(o.mRctNeedle),
      mRollArea(o.mRollArea),
      m3XArea(o.m3XArea),
      m2XArea(o.m2XArea),
      m1_5XArea(o.m1_5XArea),
      mRollSpeed(o.mRollSpeed),
      mRollDir(o.mRollDir) {
    hooks = kUpdate;  // listeners are the original's owners' business, not the copy's
}

void MultipleRoller::Describe(engine::TypeBuilder<MultipleRoller>& t) {
    t.Field("mRctNeedle", &MultipleRoller::mRctNeedle)
        .Field("mRollArea", &MultipleRoller::mRollArea)
        .Field("m3XArea", &MultipleRoller::m3XArea)
        .Field("m2XArea", &MultipleRoller::m2XArea)
        .Field("m1_5XArea", &MultipleRoller::m1_5XArea)
        .Field("mRollSpeed", &MultipleRoller::mRollSpeed)
        .Field("IsRolling", &MultipleRoller::IsRolling);
}

// The numbers in band5, band4 and band3 are the multipliers MultipleAt returns, not those in the
// field names: band5 fills m3XArea.
void MultipleRoller::Configure(engine::RectTransform* needle, engine::Vec2 rollArea, engine::Vec2 band5,
                               engine::Vec2 band4, engine::Vec2 band3, float speed) {
    mRctNeedle = engine::Ref<engine::RectTransform>(needle);
    mRollArea = rollArea;
    m3XArea = band5;
    m2XArea = band4;
    m1_5XArea = band3;
    mRollSpeed = speed;
}

void MultipleRoller::Update() {
    if (!IsRolling) return;
    auto* w = gameObject().world();
    Roll(w ? w->clock().deltaTime() : 0.0f);
}

void MultipleRoller::Roll(float dt) {
    if (auto* needle = mRctNeedle.get()) {
        engine::Vec3 p = needle->transform().localPosition();
        // At speed 600 and dt 0.02 the step is 12: from 295 the needle would reach 307, so it
        // stops at 300 and turns, and the next frame puts it at 288.
        float x = p.x + static_cast<float>(mRollDir) * mRollSpeed * dt;
        // Right bound first: a long frame stops on the bound, never past it.
        if (x >= mRollArea.y) {
            mRollDir = -1;
            x = mRollArea.y;
        } else if (x <= mRollArea.x) {
            mRollDir = 1;
            x = mRollArea.x;
        }
        needle->transform().SetLocalPosition({x, p.y, p.z});
    }
    SetMultiple();
}

int32_t MultipleRoller::MultipleAt(float x) const {
    // Taking the distance mirrors the bands around the centre: with the defaults, 50 and -50 both
    // give 4.
    const float a = std::fabs(x);
    if (IsInArea(a, m3XArea)) return 5;
    if (IsInArea(a, m2XArea)) return 4;
    if (IsInArea(a, m1_5XArea)) return 3;
    return 2;
}

void MultipleRoller::SetMultiple() {
    auto* needle = mRctNeedle.get();
    mMultiple = MultipleAt(needle ? needle->transform().localPosition().x : 0.0f);
    if (DelRolling) DelRolling(static_cast<float>(mMultiple));
}

}  // namespace reward
