#pragma once
// How many pixels the world is drawn with: the pixel budget.
//
// The world (sprites, backgrounds, halos) is drawn into a target smaller than the screen and
// scaled up with filtering; the interface stays at the full density. The scale never exceeds the
// budget's ceiling (`kBudgetPixelsPerPoint` device pixels a point, or the full density where the
// screen has fewer), and within it follows the frame times: a run of late presents lowers it a
// step, a long calm raises it a step. A raise that is followed at once by late frames was a raise
// too far, and the next one waits twice as long, so the scale settles instead of flickering at
// the edge of what the device can fill. A setting can fix the scale instead.
#include <optional>

namespace roket {

class RenderScale {
public:
    // Device pixels a point the world gets at most (a phone's 2.625 is drawn at 1.5).
    static constexpr float kBudgetPixelsPerPoint = 1.5f;
    // The steps, as fractions of the ceiling; the last is the lowest the scale goes.
    static constexpr float kSteps[] = {1.0f, 0.85f, 0.72f, 0.61f, 0.52f};
    static constexpr int kStepCount = sizeof(kSteps) / sizeof(kSteps[0]);
    // Presented intervals judged together, and how many late ones among them lower the scale.
    static constexpr int kWindow = 30;
    static constexpr int kLateToLower = 5;
    // A present counts as late beyond this many display intervals.
    static constexpr double kLateIntervals = 1.5;
    // Calm windows (no late present at all) before a raise, at first and at most.
    static constexpr int kFirstCalmToRaise = 4;
    static constexpr int kMostCalmToRaise = 240;
    // A raise that holds this many windows was right: the wait before the next is the first again.
    static constexpr int kRaiseHeld = 8;
    // Intervals longer than this are the app being away or loading, not drawing: not counted.
    static constexpr double kIgnoreOver = 0.25;

    // The ceiling for a screen of `pixelsPerPoint` device pixels a point: at most 1.
    static float ceilingFor(float pixelsPerPoint);
    // Parses a setting: "auto" (empty too) or a fixed scale in [0.25, 1]. False for anything else.
    static bool parseSetting(const char* text, std::optional<float>& fixed);

    void setCeiling(float ceiling);
    // A fixed scale (clamped to 0.25..1, not limited by the budget), or none to follow frame times.
    void setFixed(std::optional<float> fixed) { fixed_ = fixed; }
    // One presented interval (seconds between two presents that were drawn) at a display interval.
    // True when the scale changed.
    bool observe(double interval, double displayInterval);

    float scale() const;
    int step() const { return step_; }
    int changes() const { return changes_; }

private:
    float ceiling_ = 1.0f;
    std::optional<float> fixed_;
    int step_ = 0;
    int seen_ = 0;
    int late_ = 0;
    int calmWindows_ = 0;
    int calmToRaise_ = kFirstCalmToRaise;
    int windowsSinceRaise_ = 0;
    bool raiseOnTrial_ = false;
    int changes_ = 0;
};

}  // namespace roket
