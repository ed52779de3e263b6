// Easing curves for tweens: the standard Penner set.
//
// Every curve maps a normalised time t in [0, 1] to an eased fraction with
// Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1 exactly, so a tween lands on its
// end value without rounding error. Back and elastic curves leave [0, 1] in
// between (overshoot), bounce stays inside it.
//
// The default ease of a tween is OutQuad (kDefaultEase), as in the common
// tweening library; sequences default to Linear over their own timeline.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Overshoot of the back curves (about 10% past the target for OutBack).
inline constexpr float kBackOvershoot = 1.70158f;

namespace detail {
// The curve inside (0, 1), without the clamping of Evaluate.
float Curve(Ease ease, float t, float overshoot);
inline float OutQuad(float t) { return t * (2.0f - t); }
}  // namespace detail

// Eased fraction at t (clamped to [0, 1]). `overshoot` is used by the back
// curves only; elastic curves use the classic period 0.3 (0.45 for in-out)
// and amplitude 1.
inline float Evaluate(Ease ease, float t, float overshoot = kBackOvershoot) {
    // Exact ends (and NaN to the start) so tweens land on their end values.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The default ease without a call: most tweens use it.
    if (ease == Ease::OutQuad) return detail::OutQuad(t);
    return detail::Curve(ease, t, overshoot);
}

// Names as written in content files ("Linear", "OutBack", ...).
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
