/*
 * Walks a value along a polyline at eased distance and emits the shared jump and punch templates.
 * Startup builds a distance table that Apply then searches, so it must run first.
 */
#include "engine/tween/special.h"

#include <algorithm>

namespace engine {

PathTween::PathTween(Getter get, Setter set, std::vector<Vec3> points, float duration)
    : Tween(duration), get_(std::move(get)), set_(std::move(set)), points_(std::move(points)) {}

void PathTween::Startup() {
    const Vec3 start = get_ ? get_() : Vec3(0);
    if (relative())
        for (auto& p : points_) p += start;
    // Points and distances stay parallel, with the start at index 0. This changes points_, so a
    // second run would add the start twice.
    points_.insert(points_.begin(), start);
    cumulative_.assign(1, 0.0f);
    for (size_t i = 1; i < points_.size(); ++i)
        cumulative_.push_back(cumulative_.back() + glm::length(points_[i] - points_[i - 1]));
}

void PathTween::Apply(float t, bool) {
    if (!set_ || points_.empty()) return;
    const float e = std::clamp(EaseAt(t), 0.0f, 1.0f);
    const float total = cumulative_.back();
    if (e >= 1.0f || total <= 0.0f) return set_(e >= 1.0f ? points_.back() : points_.front());
    const float d = e * total;
    // First point whose distance is past d; the segment ends there.
    const size_t k = std::upper_bound(cumulative_.begin(), cumulative_.end(), d) - cumulative_.begin();
    if (k >= points_.size()) return set_(points_.back());
    const float segment = cumulative_[k] - cumulative_[k - 1];
    const float u = segment > 0 ? (d - cumulative_[k - 1]) / segment : 1.0f;
    set_(points_[k - 1] + (points_[k] - points_[k - 1]) * u);
}

void PathTween::ReleaseClosures() {
    Tween::ReleaseClosures();
    get_ = nullptr;
    set_ = nullptr;
}

template class JumpTween<Vec2>;
template class JumpTween<Vec3>;
template class PunchTween<Vec2>;
template class PunchTween<Vec3>;

}  // namespace engine
