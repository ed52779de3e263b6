// Tweens with their own shape: a path of points, a jump, a punch.
// The shortcuts (shortcuts.h) make these for transforms; UI code can make
// them for any 2D or 3D value through the getter/setter forms.
#pragma once

#include <vector>

#include "engine/tween/tween.h"

namespace engine {

// Moves along straight segments through `points` (the current value is the
// first point, read at start) at constant speed; the ease maps the distance
// travelled (clamped to the path, so overshooting eases stop at the ends).
// Relative: the points are offsets from the start.
class PathTween : public Tween {
public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(const Vec3&)>;
    PathTween(Getter get, Setter set, std::vector<Vec3> points, float duration);

    const std::vector<Vec3>& points() const { return points_; }  // start included once started
    float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }

protected:
    void Startup() override;
    void Apply(float t, bool silent) override;
    void ReleaseClosures() override;

private:
    Getter get_;
    Setter set_;
    std::vector<Vec3> points_;
    std::vector<float> cumulative_;  // distance from the start to each point
};

// Jumps from the start to `end` (absolute, or an offset when relative):
// the ease moves along the line, and `numJumps` arcs of height `power` go up
// along +Y on top of it (each a parabola over an equal share of the eased way).
template <class T>
class JumpTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    JumpTween(Getter get, Setter set, const T& end, float power, int numJumps, float duration)
        : Tween(duration),
          get_(std::move(get)),
          set_(std::move(set)),
          end_(end),
          start_(end),
          power_(power),
          jumps_(numJumps < 1 ? 1 : numJumps) {}

protected:
    void Startup() override {
        if (!get_) return;
        start_ = get_();
        if (relative()) end_ = start_ + end_;
    }
    void Apply(float t, bool) override {
        if (!set_) return;
        const float e = EaseAt(t);
        T v = TweenLerp(start_, end_, e);
        if (e > 0.0f && e < 1.0f) {
            const float f = e * static_cast<float>(jumps_);
            const float u = f - std::floor(f);
            v.y += power_ * 4.0f * u * (1.0f - u);
        }
        set_(v);
    }
    void ReleaseClosures() override {
        Tween::ReleaseClosures();
        get_ = nullptr;
        set_ = nullptr;
    }

private:
    Getter get_;
    Setter set_;
    T end_;
    T start_;
    float power_;
    int jumps_;
};

// Shakes the value by `punch` around its start and comes back to it:
// about vibrato x duration swings (at least 2) of decreasing strength, the
// backward swings scaled by elasticity (0..1), each swing eased by the
// tween's ease, longer swings towards the end. Ends exactly on the start.
template <class T>
class PunchTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    PunchTween(Getter get, Setter set, const T& punch, float duration, int vibrato, float elasticity)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), start_{} {
        Build(punch, vibrato, elasticity);
    }

    const std::vector<T>& offsets() const { return offsets_; }
    const std::vector<float>& ends() const { return ends_; }  // cycle fraction at the end of each swing

protected:
    void Startup() override {
        if (get_) start_ = get_();
    }
    void Apply(float t, bool) override {
        if (!set_) return;
        if (t >= 1.0f) return set_(start_);
        size_t k = 0;
        while (k + 1 < ends_.size() && t >= ends_[k]) ++k;
        const float begin = k == 0 ? 0.0f : ends_[k - 1];
        const float span = ends_[k] - begin;
        const float local = span > 0 ? (t - begin) / span : 1.0f;
        const T from = k == 0 ? T{} : offsets_[k - 1];
        set_(start_ + TweenLerp(from, offsets_[k], EaseAt(local)));
    }
    void ReleaseClosures() override {
        Tween::ReleaseClosures();
        get_ = nullptr;
        set_ = nullptr;
    }

private:
    static T ClampLength(const T& v, float maxLength) {
        const float len = glm::length(v);
        return len > maxLength && len > 0 ? v * (maxLength / len) : v;
    }
    void Build(const T& punch, int vibrato, float elasticity) {
        elasticity = elasticity < 0 ? 0.0f : (elasticity > 1 ? 1.0f : elasticity);
        float strength = glm::length(punch);
        int swings = static_cast<int>(static_cast<float>(vibrato) * duration_);
        if (swings < 2) swings = 2;
        const float decay = strength / static_cast<float>(swings);
        // Swing i lasts in proportion to i + 1.
        const float total = static_cast<float>(swings) * static_cast<float>(swings + 1) / 2.0f;
        float acc = 0;
        for (int i = 0; i < swings; ++i) {
            acc += static_cast<float>(i + 1);
            ends_.push_back(i + 1 == swings ? 1.0f : acc / total);
            if (i + 1 == swings) {
                offsets_.push_back(T{});
            } else if (i == 0) {
                offsets_.push_back(punch);
            } else if (i % 2 == 1) {
                offsets_.push_back(-ClampLength(punch, strength * elasticity));
            } else {
                offsets_.push_back(ClampLength(punch, strength));
            }
            if (i + 1 < swings) strength -= decay;
        }
    }

    Getter get_;
    Setter set_;
    T start_;
    std::vector<T> offsets_;
    std::vector<float> ends_;
};

extern template class JumpTween<Vec2>;
extern template class JumpTween<Vec3>;
extern template class PunchTween<Vec2>;
extern template class PunchTween<Vec3>;

}  // namespace engine
