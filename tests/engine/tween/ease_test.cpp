// Easing curves against tweeny's formulas (an independent implementation)
// and against values worked out by hand.
#include <gtest/gtest.h>
#include <tweeny/easing.h>

#include <cmath>

#include "engine/tween/ease.h"

namespace engine {
namespace {

using Oracle = float (*)(float);

// A template because tweeny's easings are objects of different types. Fixing the range at 0 to 1
// makes the result directly comparable with Evaluate.
template <class E>
float Run(const E& e, float t) {
    return e.run(t, 0.0f, 1.0f);
}

// Pairs a curve with its reference. The reference is a plain function pointer, so the lambdas in
// the list below can convert to it only as long as they capture nothing.
struct OracleCase {
    Ease ease;
    Oracle oracle;
};

class EaseMatchesTweeny : public ::testing::TestWithParam<OracleCase> {};

TEST_P(EaseMatchesTweeny, AtManyTimes) {
    const auto& c = GetParam();
    // Covers 0.01 to 0.99. The two ends are left to the exact checks further down. Dividing the
    // counter each time avoids the rounding error that repeated addition of 0.01 would build up.
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        EXPECT_NEAR(Evaluate(c.ease, t), c.oracle(t), 2e-5f) << EaseName(c.ease) << " at t=" << t;
    }
}

// InExpo, InOutExpo and InOutElastic do not appear in this list; their midpoints are checked in
// the table of known values. A new curve has to be added here by hand to be compared.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseMatchesTweeny,
    ::testing::Values(OracleCase{Ease::Linear, [](float t) { return Run(tweeny::easing::linear, t); }},
                      OracleCase{Ease::InQuad, [](float t) { return Run(tweeny::easing::quadraticIn, t); }},
                      OracleCase{Ease::OutQuad, [](float t) { return Run(tweeny::easing::quadraticOut, t); }},
                      OracleCase{Ease::InOutQuad, [](float t) { return Run(tweeny::easing::quadraticInOut, t); }},
                      OracleCase{Ease::InCubic, [](float t) { return Run(tweeny::easing::cubicIn, t); }},
                      OracleCase{Ease::OutCubic, [](float t) { return Run(tweeny::easing::cubicOut, t); }},
                      OracleCase{Ease::InOutCubic, [](float t) { return Run(tweeny::easing::cubicInOut, t); }},
                      OracleCase{Ease::InQuart, [](float t) { return Run(tweeny::easing::quarticIn, t); }},
                      OracleCase{Ease::OutQuart, [](float t) { return Run(tweeny::easing::quarticOut, t); }},
                      OracleCase{Ease::InOutQuart, [](float t) { return Run(tweeny::easing::quarticInOut, t); }},
                      OracleCase{Ease::InQuint, [](float t) { return Run(tweeny::easing::quinticIn, t); }},
                      OracleCase{Ease::OutQuint, [](float t) { return Run(tweeny::easing::quinticOut, t); }},
                      OracleCase{Ease::InOutQuint, [](float t) { return Run(tweeny::easing::quinticInOut, t); }},
                      OracleCase{Ease::InSine, [](float t) { return Run(tweeny::easing::sinusoidalIn, t); }},
                      OracleCase{Ease::OutSine, [](float t) { return Run(tweeny::easing::sinusoidalOut, t); }},
                      OracleCase{Ease::InOutSine, [](float t) { return Run(tweeny::easing::sinusoidalInOut, t); }},
                      OracleCase{Ease::OutExpo, [](float t) { return Run(tweeny::easing::exponentialOut, t); }},
                      OracleCase{Ease::InCirc, [](float t) { return Run(tweeny::easing::circularIn, t); }},
                      OracleCase{Ease::OutCirc, [](float t) { return Run(tweeny::easing::circularOut, t); }},
                      OracleCase{Ease::InOutCirc, [](float t) { return Run(tweeny::easing::circularInOut, t); }},
                      OracleCase{Ease::InBack, [](float t) { return Run(tweeny::easing::backIn, t); }},
                      OracleCase{Ease::OutBack, [](float t) { return Run(tweeny::easing::backOut, t); }},
                      OracleCase{Ease::InOutBack, [](float t) { return Run(tweeny::easing::backInOut, t); }},
                      OracleCase{Ease::InBounce, [](float t) { return Run(tweeny::easing::bounceIn, t); }},
                      OracleCase{Ease::OutBounce, [](float t) { return Run(tweeny::easing::bounceOut, t); }},
                      OracleCase{Ease::InOutBounce, [](float t) { return Run(tweeny::easing::bounceInOut, t); }},
                      OracleCase{Ease::OutElastic,
                                 [](float t) { return t >= 0.999f ? 1.0f : Run(tweeny::easing::elasticOut, t); }}));

// Values by hand: back with s = 1.70158, bounce's parabola pieces.
struct Known {
    Ease ease;
    float t;
    float expected;
};

class EaseKnownValues : public ::testing::TestWithParam<Known> {};

// The tolerance absorbs float rounding only, since the expected values are evaluated in float as
// well.
TEST_P(EaseKnownValues, Match) {
    const auto& k = GetParam();
    EXPECT_NEAR(Evaluate(k.ease, k.t), k.expected, 1e-5f) << EaseName(k.ease) << " at " << k.t;
}

// InBack at 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.0877, and OutBack at 0.5 mirrors it at
// 1.0877. OutBounce at 0.5 lies on the second parabola: 7.5625 * 0.04545^2 + 0.75 = 0.765625. The
// In form of a bounce is 1 minus the Out form at 1 - t, so InBounce at 0.8 uses OutBounce at 0.2:
// 1 - 0.3025 = 0.6975.
INSTANTIATE_TEST_SUITE_P(
    ByHand, EaseKnownValues,
    ::testing::Values(
        // InBack(t) = t^2 (2.70158 t - 1.70158): dips below 0 first.
        Known{Ease::InBack, 0.25f, 0.0625f * (2.70158f * 0.25f - 1.70158f)},
        Known{Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        // OutBack: peaks near 1.1 (10% overshoot) at t = 0.7 or so.
        Known{Ease::OutBack, 0.5f, 1.0f + 0.25f * (-2.70158f * 0.5f + 1.70158f)},
        Known{Ease::OutBack, 0.75f, 1.0f + 0.0625f * (-2.70158f * 0.25f + 1.70158f)},
        Known{Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
        Known{Ease::OutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        Known{Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // first landing
        Known{Ease::InBounce, 0.5f, 1.0f - (7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f)},
        Known{Ease::InBounce, 0.8f, 1.0f - 7.5625f * 0.04f}, Known{Ease::OutQuad, 0.5f, 0.75f},
        Known{Ease::OutQuad, 0.25f, 0.4375f}, Known{Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        Known{Ease::InOutExpo, 0.5f, 0.5f}, Known{Ease::InOutElastic, 0.5f, 0.5f}));

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // Relies on the enumerators running without gaps from 0 and on InOutBounce being the last. A
    // curve added after it would be skipped both here and in the name check.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto e = static_cast<Ease>(i);
        // Exact comparison is intended: a finished tween must land on its end value and not a
        // rounding step beside it. Times outside 0 to 1 are clamped to the nearer end, and NaN
        // counts as the start.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, -3.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 7.0f), 1.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, NAN), 0.0f) << EaseName(e);
        // Continuous near the ends (no jump like tweeny's InExpo 2^-10 start).
        EXPECT_NEAR(Evaluate(e, 1e-4f), 0.0f, 2e-2f) << EaseName(e);
        // The tolerance is this wide because the circular curves are vertical at one end. InCirc
        // at 1 - 1e-4 is about 1 - sqrt(2e-4) = 0.986, which is 0.014 away from 1 although the
        // curve is continuous.
        EXPECT_NEAR(Evaluate(e, 1.0f - 1e-4f), 1.0f, 2e-2f) << EaseName(e);
    }
}

TEST(Ease, DefaultIsOutQuadAndNamesRoundTrip) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(ParseEase(EaseName(e)), e);
    }
    // Matching is by exact spelling, and an unknown name yields no value; it does not fall back to
    // the default curve.
    EXPECT_FALSE(ParseEase("outback").has_value());
}

TEST(Ease, OvershootParameterChangesBackOnly) {
    // InBack is t^2 * ((s + 1) * t - s), so with s = 0 it becomes t^3, and 0.5^3 = 0.125.
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);  // s = 0 is a cubic
    EXPECT_EQ(Evaluate(Ease::OutQuad, 0.5f, 0.0f), Evaluate(Ease::OutQuad, 0.5f));
}

}  // namespace
}  // namespace engine
