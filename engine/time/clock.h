// The clock: one per World. Frames advance by a fixed frame delta
// (1 / targetFrameRate, 60 by default) so that runs are deterministic; the
// window build paces real time to it. Physics runs on its own accumulator in
// steps of fixedDeltaTime (0.02 s).
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    // Frame rate the game asks for; the frame delta is its inverse.
    void SetTargetFrameRate(int fps);
    int targetFrameRate() const { return targetFrameRate_; }
    double FrameDelta() const { return 1.0 / static_cast<double>(targetFrameRate_); }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s);  // negative or NaN reads as 0

    float deltaTime() const { return deltaTime_; }  // scaled, this frame
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }                  // scaled, since start
    double unscaledTime() const { return unscaledTime_; }  // real time, since start
    double realtimeSinceStartup() const { return unscaledTime_; }
    int64_t frameCount() const { return frameCount_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float dt) {
        if (dt > 0) fixedDeltaTime_ = dt;
    }
    bool inFixedStep() const { return inFixedStep_; }

    // Advances one frame by `unscaledDt` seconds of real time and returns how
    // many fixed steps are due. Called by World::Step.
    int BeginFrame(double unscaledDt);
    void SetInFixedStep(bool on) { inFixedStep_ = on; }

private:
    int targetFrameRate_ = 60;
    float timeScale_ = 1.0f;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    int64_t frameCount_ = 0;
    float fixedDeltaTime_ = 0.02f;
    double fixedAccumulator_ = 0;
    bool inFixedStep_ = false;
};

// Game-code shorthands for the current world's clock.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float s);
    static int frameCount();
    static float fixedDeltaTime();
};

}  // namespace engine
