#pragma once
// The engine's clock: frame time and scaled time since start, both standing still at time scale 0.

namespace roket {

class Clock {
public:
    static constexpr float kPhysicsStep = 0.02f;         // seconds of scaled time per physics step
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;  // longest frame the loop accepts
    // Most physics steps one frame runs, whatever the time scale: 1 s of scaled time (a time scale of
    // 60 at 60 frames a second). Scaled frame time beyond it is dropped, so a huge scale slows the
    // game's clock instead of hanging the frame.
    static constexpr int kMaxPhysicsSteps = 50;
    static constexpr float kMaxScaledFrameTime = kMaxPhysicsSteps * kPhysicsStep;

    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }

    // Scaled time of the current frame; kPhysicsStep inside a physics step.
    float frameTime() const { return inPhysicsStep_ ? kPhysicsStep : frameTime_; }
    float unscaledFrameTime() const { return unscaledFrameTime_; }
    // Scaled time since the program started.
    double time() const { return time_; }
    long long frameCount() const { return frameCount_; }

    // Clamps a raw frame duration: NaN, negative and infinite become 0 or the maximum.
    static float clampFrameTime(double seconds);
    // The same, kept in double for the game clock's sum.
    static double clampFrameTimeExact(double seconds);

private:
    friend class Engine;
    float timeScale_ = 1.0f;
    float frameTime_ = 0.0f;
    float unscaledFrameTime_ = 0.0f;
    double time_ = 0.0;
    long long frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace roket
