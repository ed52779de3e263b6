// Shortcuts: tweens of transforms and of values behind getters and setters.
//
// Transform shortcuts run on the manager of the transform's World (the
// current World for a transform of no World), target the transform (so
// TweenManager::Kill(&transform) or DOKill(transform) stops them) and stop
// without callbacks once its object is destroyed. They read their start
// values when they start (after any delay). Positions are world positions
// unless the name says Local; rotations are Euler angles in degrees.
//
// The value shortcuts (DOTweenInt, DOColor, DOFade, DOFillAmount, ...) are
// the building blocks for UI components: e.g.
//     TweenPtr DOFade(Image& img, float a, float d) {
//         return DOFade([&img] { return img.color; }, [&img](const Color& c) { img.color = c; }, a, d,
//                       TweenTarget::Of(img));
//     }
// They run on the current World's manager. Pass a target whenever the
// getter or setter captures an object that can be destroyed.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/manager.h"
#include "engine/tween/special.h"
#include "engine/tween/tween.h"

namespace engine {

// ---- transforms ----
TweenPtr DOMove(Transform& t, const Vec3& to, float duration);
TweenPtr DOMoveX(Transform& t, float to, float duration);
TweenPtr DOMoveY(Transform& t, float to, float duration);
TweenPtr DOMoveZ(Transform& t, float to, float duration);
TweenPtr DOLocalMove(Transform& t, const Vec3& to, float duration);
TweenPtr DOLocalMoveX(Transform& t, float to, float duration);
TweenPtr DOLocalMoveY(Transform& t, float to, float duration);
TweenPtr DOLocalMoveZ(Transform& t, float to, float duration);

// Euler angles, each axis the short way round (at most 180 degrees); relative: plain offsets.
TweenPtr DORotate(Transform& t, const Vec3& eulerDegrees, float duration);
TweenPtr DOLocalRotate(Transform& t, const Vec3& eulerDegrees, float duration);
TweenPtr DORotateQuaternion(Transform& t, const Quat& to, float duration);
TweenPtr DOLocalRotateQuaternion(Transform& t, const Quat& to, float duration);
// Turns +Z toward the world point `towards` (direction taken at start), along the shortest arc.
TweenPtr DOLookAt(Transform& t, const Vec3& towards, float duration, const Vec3& up = kUp);

TweenPtr DOScale(Transform& t, const Vec3& to, float duration);  // local scale
TweenPtr DOScale(Transform& t, float uniform, float duration);
TweenPtr DOScaleX(Transform& t, float to, float duration);
TweenPtr DOScaleY(Transform& t, float to, float duration);
TweenPtr DOScaleZ(Transform& t, float to, float duration);

// Straight segments from the current position through `points`, constant speed.
TweenPtr DOPath(Transform& t, std::vector<Vec3> points, float duration);
TweenPtr DOLocalPath(Transform& t, std::vector<Vec3> points, float duration);
TweenPtr DOJump(Transform& t, const Vec3& end, float power, int numJumps, float duration);
TweenPtr DOLocalJump(Transform& t, const Vec3& end, float power, int numJumps, float duration);
TweenPtr DOPunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
TweenPtr DOPunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato = 10,
                         float elasticity = 1);  // local position

// Kills the tweens of this transform (and the sequences holding them).
int DOKill(Transform& t, bool complete = false);

// A new empty sequence on the current World's manager.
SequencePtr DOSequence(TweenTarget target = {});

// ---- values behind getters and setters (current World's manager) ----
TweenPtr DOTweenInt(std::function<int()> get, std::function<void(const int&)> set, int to, float duration,
                    TweenTarget target = {});
TweenPtr DOTweenFloat(std::function<float()> get, std::function<void(const float&)> set, float to, float duration,
                      TweenTarget target = {});
TweenPtr DOTweenVec2(std::function<Vec2()> get, std::function<void(const Vec2&)> set, const Vec2& to, float duration,
                     TweenTarget target = {});
TweenPtr DOTweenVec3(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to, float duration,
                     TweenTarget target = {});
TweenPtr DOColor(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to, float duration,
                 TweenTarget target = {});
// The alpha of a colour; r, g, b are read back at each step so a colour tween can run alongside.
TweenPtr DOFade(std::function<Color()> get, std::function<void(const Color&)> set, float alpha, float duration,
                TweenTarget target = {});
// A plain alpha (a canvas group).
TweenPtr DOFadeAlpha(std::function<float()> get, std::function<void(const float&)> set, float alpha, float duration,
                     TweenTarget target = {});
// A fill amount; the end value is clamped to [0, 1].
TweenPtr DOFillAmount(std::function<float()> get, std::function<void(const float&)> set, float to, float duration,
                      TweenTarget target = {});
// 2D jump (anchored positions): arcs along +Y.
TweenPtr DOJump2D(std::function<Vec2()> get, std::function<void(const Vec2&)> set, const Vec2& end, float power,
                  int numJumps, float duration, TweenTarget target = {});
TweenPtr DOPunch2D(std::function<Vec2()> get, std::function<void(const Vec2&)> set, const Vec2& punch, float duration,
                   int vibrato = 10, float elasticity = 1, TweenTarget target = {});
TweenPtr DOPunch3D(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& punch, float duration,
                   int vibrato = 10, float elasticity = 1, TweenTarget target = {});

}  // namespace engine
