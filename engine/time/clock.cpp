/*
 * Turns a frame's real seconds into scaled and unscaled deltas, running totals and a count of
 * fixed steps due. BeginFrame replaces the deltas, so it has to run before they are read for that
 * frame. The static accessors look up the current world on each call and fall back to neutral
 * values when there is none.
 */
#include "engine/time/clock.h"

#include <cmath>

#include "engine/core/world.h"

namespace engine {

void Clock::SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }

void Clock::SetTimeScale(float s) { timeScale_ = (s > 0 && std::isfinite(s)) ? s : 0.0f; }

int Clock::BeginFrame(double unscaledDt) {
    // The negated comparison also catches NaN, so a bad delta still counts a frame but adds no
    // time to the totals.
    if (!(unscaledDt >= 0) || !std::isfinite(unscaledDt)) unscaledDt = 0;
    ++frameCount_;
    double scaled = unscaledDt * timeScale_;
    unscaledDeltaTime_ = static_cast<float>(unscaledDt);
    deltaTime_ = static_cast<float>(scaled);
    unscaledTime_ += unscaledDt;
    time_ += scaled;
    fixedAccumulator_ += scaled;
    // With 1/60 s frames and 0.02 s steps, the first frame yields 0 steps and the second 1,
    // carrying about 0.0133 s over.
    int steps = 0;
    // A small tolerance keeps 60 fps / 0.02 s steps from drifting a step late.
    while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime_ && steps < 8) {
        fixedAccumulator_ -= fixedDeltaTime_;
        ++steps;
    }
    if (steps == 8) fixedAccumulator_ = 0;  // a long stall drops the backlog
    return steps;
}

float Time::deltaTime() {
    World* w = World::CurrentOrNull();
    if (!w) return 0;
    // Code run inside a fixed step sees the step length here, not the frame's delta.
    return w->clock().inFixedStep() ? w->clock().fixedDeltaTime() : w->clock().deltaTime();
}
float Time::unscaledDeltaTime() {
    World* w = World::CurrentOrNull();
    return w ? w->clock().unscaledDeltaTime() : 0;
}
float Time::time() {
    World* w = World::CurrentOrNull();
    return w ? static_cast<float>(w->clock().time()) : 0;
}
float Time::unscaledTime() {
    World* w = World::CurrentOrNull();
    return w ? static_cast<float>(w->clock().unscaledTime()) : 0;
}
float Time::realtimeSinceStartup() { return unscaledTime(); }
float Time::timeScale() {
    World* w = World::CurrentOrNull();
    return w ? w->clock().timeScale() : 1;
}
void Time::SetTimeScale(float s) {
    if (World* w = World::CurrentOrNull()) w->clock().SetTimeScale(s);
}
int Time::frameCount() {
    World* w = World::CurrentOrNull();
    return w ? static_cast<int>(w->clock().frameCount()) : 0;
}
float Time::fixedDeltaTime() {
    World* w = World::CurrentOrNull();
    return w ? w->clock().fixedDeltaTime() : 0.02f;
}

}  // namespace engine
