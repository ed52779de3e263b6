/*
 * Turns short requests such as a move, a turn or a fade into a getter, a setter and an end value,
 * and hands them to a TweenManager. Plain interpolations go through To; paths, jumps and punches
 * are built as tween objects, given a target and then passed to Add. Transform forms pick the
 * manager with ManagerOf and capture the transform by raw pointer, so the attached TweenTarget is
 * what ties a tween to the transform's life. Value forms use the current manager and the target
 * the caller passes.
 */
#include "engine/tween/shortcuts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace engine {
namespace {

// Creation and DOKill both resolve the manager here, so a kill looks in the manager that received
// the tween as long as the transform's world is unchanged. HasOwner is tested first because
// gameObject() is dereferenced right after it.
TweenManager& ManagerOf(const Transform& t) {
    if (t.HasOwner() && t.gameObject().world()) return TweenManager::Of(*t.gameObject().world());
    return TweenManager::Current();
}

// Takes the end value by reference but passes it straight to To, while the two closures are moved
// along. The target comes from the transform, so callers need not set one.
template <class T>
TweenPtr Value(Transform& t, std::function<T()> get, std::function<void(const T&)> set, const T& to, float duration) {
    return ManagerOf(t).To<T>(std::move(get), std::move(set), to, duration, TweenTarget::Of(t));
}

// One axis of a vector property; the other axes are read at each step. The
// getter returns the vector by value (world pose) or by reference (local pose).
template <class Getter>
TweenPtr Axis(Transform& t, Getter get, void (Transform::*set)(const Vec3&), int axis, float to, float duration) {
    // The closures outlive this call, so they hold the address of the transform, not the reference
    // parameter.
    Transform* p = &t;
    return Value<float>(
        t, [p, get, axis] { return (p->*get)()[axis]; },
        [p, get, set, axis](const float& v) {
            // Copies the whole vector afresh, changes one component and writes it back. With x
            // tweened to 5 while another tween moves y, each write keeps the other's latest value;
            // a vector saved at the start would undo it.
            Vec3 cur = (p->*get)();
            cur[axis] = v;
            (p->*set)(cur);
        },
        to, duration);
}

// Brings an angle difference into [-180, 180]. For example 350 becomes -10, -190 becomes 170 and
// 540 becomes 180; exactly 180 or -180 keeps its sign.
float WrapDelta(float d) {
    // fmod keeps the sign of its input and leaves a value strictly between -360 and 360, so one
    // correction by 360 below is enough.
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// Euler end chosen per axis as the nearest equivalent of the requested angle.
Vec3 ShortestEuler(const Vec3& start, const Vec3& end) {
    // The result may lie outside 0..360 on purpose: from 350 to 10 the difference -340 wraps to
    // 20, so the end is 370 and the tween passes through 360 instead of turning back 340 degrees.
    // A request for a full extra turn therefore gives no motion on that axis.
    return {start.x + WrapDelta(end.x - start.x), start.y + WrapDelta(end.y - start.y),
            start.z + WrapDelta(end.z - start.z)};
}

// Calls To directly instead of Value, because SetEndResolver is needed on the pointer To returns
// and Value hands back a plain TweenPtr.
TweenPtr Rotate(Transform& t, const Vec3& euler, float duration, bool local) {
    Transform* p = &t;
    auto tw =
        ManagerOf(t).To<Vec3>([p, local] { return local ? p->localEulerAngles() : p->eulerAngles(); },
                              [p, local](const Vec3& e) { local ? p->SetLocalEulerAngles(e) : p->SetEulerAngles(e); },
                              euler, duration, TweenTarget::Of(t));
    // The nearest end depends on the start angles, which are not known until the tween starts, so
    // the choice is left to a resolver instead of being made here.
    tw->SetEndResolver(ShortestEuler);
    return tw;
}

}  // namespace

TweenPtr DOMove(Transform& t, const Vec3& to, float duration) {
    Transform* p = &t;
    return Value<Vec3>(
        t, [p] { return p->position(); }, [p](const Vec3& v) { p->SetPosition(v); }, to, duration);
}
// Axis indices are 0, 1 and 2 for x, y and z. Single-axis moves can run together with different
// durations or eases, since each leaves the other components as it finds them.
TweenPtr DOMoveX(Transform& t, float to, float d) {
    return Axis(t, &Transform::position, &Transform::SetPosition, 0, to, d);
}
TweenPtr DOMoveY(Transform& t, float to, float d) {
    return Axis(t, &Transform::position, &Transform::SetPosition, 1, to, d);
}
TweenPtr DOMoveZ(Transform& t, float to, float d) {
    return Axis(t, &Transform::position, &Transform::SetPosition, 2, to, d);
}

TweenPtr DOLocalMove(Transform& t, const Vec3& to, float duration) {
    Transform* p = &t;
    return Value<Vec3>(
        t, [p] { return p->localPosition(); }, [p](const Vec3& v) { p->SetLocalPosition(v); }, to, duration);
}
TweenPtr DOLocalMoveX(Transform& t, float to, float d) {
    return Axis(t, &Transform::localPosition, &Transform::SetLocalPosition, 0, to, d);
}
TweenPtr DOLocalMoveY(Transform& t, float to, float d) {
    return Axis(t, &Transform::localPosition, &Transform::SetLocalPosition, 1, to, d);
}
TweenPtr DOLocalMoveZ(Transform& t, float to, float d) {
    return Axis(t, &Transform::localPosition, &Transform::SetLocalPosition, 2, to, d);
}

TweenPtr DORotate(Transform& t, const Vec3& e, float d) { return Rotate(t, e, d, false); }
TweenPtr DOLocalRotate(Transform& t, const Vec3& e, float d) { return Rotate(t, e, d, true); }

// Quaternion ends go in as given: no end resolver is set, so the per-axis Euler wrapping does not
// apply.
TweenPtr DORotateQuaternion(Transform& t, const Quat& to, float duration) {
    Transform* p = &t;
    return Value<Quat>(
        t, [p] { return p->rotation(); }, [p](const Quat& q) { p->SetRotation(q); }, to, duration);
}
TweenPtr DOLocalRotateQuaternion(Transform& t, const Quat& to, float duration) {
    Transform* p = &t;
    return Value<Quat>(
        t, [p] { return p->localRotation(); }, [p](const Quat& q) { p->SetLocalRotation(q); }, to, duration);
}

TweenPtr DOLookAt(Transform& t, const Vec3& towards, float duration, const Vec3& up) {
    Transform* p = &t;
    // The quaternion passed as the end is a placeholder; the resolver below ignores its second
    // argument and supplies the real end.
    auto tw = ManagerOf(t).To<Quat>([p] { return p->rotation(); }, [p](const Quat& q) { p->SetRotation(q); },
                                    Quat{1, 0, 0, 0}, duration, TweenTarget::Of(t));
    // Captures towards and up by value, since the references would dangle by the time a delayed
    // tween starts. The position is read through p at that moment, so movement during the delay is
    // taken into account.
    tw->SetEndResolver([p, towards, up](const Quat& start, const Quat&) {
        const Vec3 dir = towards - p->position();
        // Compares the squared length, so the limit is a distance of 1e-6. An offset of 1e-7
        // squares to 1e-14 and returns the start, which avoids asking LookRotation for a direction
        // that barely exists.
        if (glm::dot(dir, dir) < 1e-12f) return start;  // already there: keep the rotation
        return LookRotation(dir, up);
    });
    return tw;
}

TweenPtr DOScale(Transform& t, const Vec3& to, float duration) {
    Transform* p = &t;
    return Value<Vec3>(
        t, [p] { return p->localScale(); }, [p](const Vec3& v) { p->SetLocalScale(v); }, to, duration);
}
// Gives all three axes the same end, so a scale of (1, 3, 1) with uniform 2 ends at (2, 2, 2) and
// loses its proportions.
TweenPtr DOScale(Transform& t, float uniform, float d) { return DOScale(t, Vec3(uniform), d); }
TweenPtr DOScaleX(Transform& t, float to, float d) {
    return Axis(t, &Transform::localScale, &Transform::SetLocalScale, 0, to, d);
}
TweenPtr DOScaleY(Transform& t, float to, float d) {
    return Axis(t, &Transform::localScale, &Transform::SetLocalScale, 1, to, d);
}
TweenPtr DOScaleZ(Transform& t, float to, float d) {
    return Axis(t, &Transform::localScale, &Transform::SetLocalScale, 2, to, d);
}

TweenPtr DOPath(Transform& t, std::vector<Vec3> points, float duration) {
    Transform* p = &t;
    auto tw = std::make_shared<PathTween>([p] { return p->position(); }, [p](const Vec3& v) { p->SetPosition(v); },
                                          std::move(points), duration);
    // The target is set before Add, so the manager receives a tween that is already tied to its
    // transform. The other hand-built tweens here keep the same order.
    tw->SetTarget(TweenTarget::Of(t));
    return ManagerOf(t).Add(std::move(tw));
}
TweenPtr DOLocalPath(Transform& t, std::vector<Vec3> points, float duration) {
    Transform* p = &t;
    auto tw = std::make_shared<PathTween>([p] { return p->localPosition(); },
                                          [p](const Vec3& v) { p->SetLocalPosition(v); }, std::move(points), duration);
    tw->SetTarget(TweenTarget::Of(t));
    return ManagerOf(t).Add(std::move(tw));
}

// A numJumps below 1 counts as one. With two jumps and a linear ease, a quarter of the way gives u
// = 0.5 and a lift of 4 * 0.5 * 0.5 = 1 times power; the value is back on the straight line at
// half way.
TweenPtr DOJump(Transform& t, const Vec3& end, float power, int numJumps, float duration) {
    Transform* p = &t;
    auto tw = std::make_shared<JumpTween<Vec3>>(
        [p] { return p->position(); }, [p](const Vec3& v) { p->SetPosition(v); }, end, power, numJumps, duration);
    tw->SetTarget(TweenTarget::Of(t));
    return ManagerOf(t).Add(std::move(tw));
}
// The lift is added to the local y, so under a rotated parent the arcs follow the parent's up
// direction, not the world's.
TweenPtr DOLocalJump(Transform& t, const Vec3& end, float power, int numJumps, float duration) {
    Transform* p = &t;
    auto tw = std::make_shared<JumpTween<Vec3>>([p] { return p->localPosition(); },
                                                [p](const Vec3& v) { p->SetLocalPosition(v); }, end, power, numJumps,
                                                duration);
    tw->SetTarget(TweenTarget::Of(t));
    return ManagerOf(t).Add(std::move(tw));
}

// The swing count is vibrato times duration, cut to a whole number: 10 over 0.5 seconds gives 5.
// With a punch of length 1 and elasticity 1 the offsets have lengths 1, -0.8, 0.6, -0.4 and 0,
// ending at 1/15, 3/15, 6/15, 10/15 and all of the cycle.
TweenPtr DOPunchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    auto tw =
        std::make_shared<PunchTween<Vec3>>([p] { return p->localScale(); }, [p](const Vec3& v) { p->SetLocalScale(v); },
                                           punch, duration, vibrato, elasticity);
    tw->SetTarget(TweenTarget::Of(t));
    return ManagerOf(t).Add(std::move(tw));
}
// Elasticity scales just the backward swings: at 0.5 a swing of strength 0.8 goes back 0.4, and at
// 0 it returns to the start without crossing it.
TweenPtr DOPunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    auto tw = std::make_shared<PunchTween<Vec3>>([p] { return p->localPosition(); },
                                                 [p](const Vec3& v) { p->SetLocalPosition(v); }, punch, duration,
                                                 vibrato, elasticity);
    tw->SetTarget(TweenTarget::Of(t));
    return ManagerOf(t).Add(std::move(tw));
}

// The address of the transform is the key, so tweens made through the value forms are matched only
// if they were given a target with that same id.
int DOKill(Transform& t, bool complete) { return ManagerOf(t).Kill(&t, complete); }

SequencePtr DOSequence(TweenTarget target) { return TweenManager::Current().CreateSequence(std::move(target)); }

// No transform is at hand to name a world, so the manager is the one current at the time of the
// call.
TweenPtr DOTweenInt(std::function<int()> get, std::function<void(const int&)> set, int to, float duration,
                    TweenTarget target) {
    return TweenManager::Current().To<int>(std::move(get), std::move(set), to, duration, std::move(target));
}
TweenPtr DOTweenFloat(std::function<float()> get, std::function<void(const float&)> set, float to, float duration,
                      TweenTarget target) {
    return TweenManager::Current().To<float>(std::move(get), std::move(set), to, duration, std::move(target));
}
TweenPtr DOTweenVec2(std::function<Vec2()> get, std::function<void(const Vec2&)> set, const Vec2& to, float duration,
                     TweenTarget target) {
    return TweenManager::Current().To<Vec2>(std::move(get), std::move(set), to, duration, std::move(target));
}
TweenPtr DOTweenVec3(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to, float duration,
                     TweenTarget target) {
    return TweenManager::Current().To<Vec3>(std::move(get), std::move(set), to, duration, std::move(target));
}
TweenPtr DOColor(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to, float duration,
                 TweenTarget target) {
    return TweenManager::Current().To<Color>(std::move(get), std::move(set), to, duration, std::move(target));
}

TweenPtr DOFade(std::function<Color()> get, std::function<void(const Color&)> set, float alpha, float duration,
                TweenTarget target) {
    // get is copied into both closures, because the setter needs it too in order to fetch the
    // colour it modifies.
    auto getAlpha = [get] { return get().a; };
    auto setAlpha = [get, set](const float& a) {
        Color c = get();
        c.a = a;
        set(c);
    };
    return TweenManager::Current().To<float>(getAlpha, setAlpha, alpha, duration, std::move(target));
}

TweenPtr DOFadeAlpha(std::function<float()> get, std::function<void(const float&)> set, float alpha, float duration,
                     TweenTarget target) {
    return TweenManager::Current().To<float>(std::move(get), std::move(set), alpha, duration, std::move(target));
}

TweenPtr DOFillAmount(std::function<float()> get, std::function<void(const float&)> set, float to, float duration,
                      TweenTarget target) {
    // The finite test comes first because clamp would let NaN through. So 1.7 becomes 1 and -0.2
    // becomes 0, while NaN and either infinity become 0. The start value and the eased values in
    // between are not clamped here.
    const float clamped = std::isfinite(to) ? std::clamp(to, 0.0f, 1.0f) : 0.0f;
    return TweenManager::Current().To<float>(std::move(get), std::move(set), clamped, duration, std::move(target));
}

TweenPtr DOJump2D(std::function<Vec2()> get, std::function<void(const Vec2&)> set, const Vec2& end, float power,
                  int numJumps, float duration, TweenTarget target) {
    auto tw = std::make_shared<JumpTween<Vec2>>(std::move(get), std::move(set), end, power, numJumps, duration);
    tw->SetTarget(std::move(target));
    return TweenManager::Current().Add(std::move(tw));
}

TweenPtr DOPunch2D(std::function<Vec2()> get, std::function<void(const Vec2&)> set, const Vec2& punch, float duration,
                   int vibrato, float elasticity, TweenTarget target) {
    // The swing table is built in the constructor from the duration given here. A short punch
    // still goes out and back: 10 over 0.1 seconds gives 1, which is raised to 2 swings.
    auto tw = std::make_shared<PunchTween<Vec2>>(std::move(get), std::move(set), punch, duration, vibrato, elasticity);
    tw->SetTarget(std::move(target));
    return TweenManager::Current().Add(std::move(tw));
}

TweenPtr DOPunch3D(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& punch, float duration,
                   int vibrato, float elasticity, TweenTarget target) {
    auto tw = std::make_shared<PunchTween<Vec3>>(std::move(get), std::move(set), punch, duration, vibrato, elasticity);
    tw->SetTarget(std::move(target));
    return TweenManager::Current().Add(std::move(tw));
}

}  // namespace engine
