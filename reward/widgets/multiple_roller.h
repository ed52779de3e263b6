// MultipleRoller: the needle gauge of the result screen. While IsRolling,
// the needle slides along its track at mRollSpeed local units per second,
// bouncing at the travel bounds, and mMultiple follows the band under it:
// m3XArea -> 5, m2XArea -> 4, m1_5XArea -> 3, anywhere else 2 (the first
// matching band wins). Bands are distances from the track's centre,
// [x, y); bounds apply to the signed local x. mMultiple never changes
// while IsRolling is false; it reads 1 until the first rolled frame.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace reward {

class MultipleRoller : public engine::Behaviour {
public:
    std::function<void(float)> DelRolling;  // optional, called on every rolled frame
    bool IsRolling = false;
    int32_t mMultiple = 1;

    MultipleRoller() { hooks = kUpdate; }
    MultipleRoller(const MultipleRoller& o);

    // One rolled step of `dt` seconds (the frame hook passes the scaled frame time).
    void Roll(float dt);
    int32_t RollDir() const { return mRollDir; }
    // Multiplier for a needle at local x `x` (the band rule alone).
    int32_t MultipleAt(float x) const;

    // What the template sets (tests and code-built gauges).
    void Configure(engine::RectTransform* needle, engine::Vec2 rollArea, engine::Vec2 band5, engine::Vec2 band4,
                   engine::Vec2 band3, float speed = 600);

    static void Describe(engine::TypeBuilder<MultipleRoller>& t);

protected:
    void Update() override;

private:
    static bool IsInArea(float value, const engine::Vec2& band) { return band.x <= value && value < band.y; }
    void SetMultiple();

    engine::Ref<engine::RectTransform> mRctNeedle;
    engine::Vec2 mRollArea{-300, 300};
    engine::Vec2 m3XArea{0, 40};
    engine::Vec2 m2XArea{40, 120};
    engine::Vec2 m1_5XArea{120, 220};
    float mRollSpeed = 600;
    int32_t mRollDir = 1;
};

}  // namespace reward
