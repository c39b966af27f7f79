/*
 * Turns measured present intervals into a step below the ceiling, unless a fixed scale is set.
 * observe() judges whole windows and moves the step by at most one each time; scale() combines
 * step and ceiling when asked. Changing the ceiling therefore keeps the step already reached.
 */
#include "platform/draw/RenderScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace roket {

float RenderScale::ceilingFor(float pixelsPerPoint) {
    if (!(pixelsPerPoint > kBudgetPixelsPerPoint)) return 1.0f;
    return kBudgetPixelsPerPoint / pixelsPerPoint;
}

bool RenderScale::parseSetting(const char* text, std::optional<float>& fixed) {
    const std::string s = text ? text : "";
    if (s.empty() || s == "auto") {
        fixed.reset();
        return true;
    }
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // The number must use up the whole text, so "0.5x" is refused, and a refusal leaves `fixed` as
    // it was.
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v) || v < 0.25f || v > 1.0f) return false;
    fixed = v;
    return true;
}

void RenderScale::setCeiling(float ceiling) {
    ceiling_ = std::isfinite(ceiling) ? std::clamp(ceiling, 0.25f, 1.0f) : 1.0f;
}

float RenderScale::scale() const {
    if (fixed_) return std::clamp(*fixed_, 0.25f, 1.0f);
    // A ceiling of 0.4 at the last step gives 0.208, which is held at 0.25.
    return std::max(0.25f, ceiling_ * kSteps[step_]);
}

bool RenderScale::observe(double interval, double displayInterval) {
    if (fixed_ || !(interval > 0.0) || interval > kIgnoreOver || !(displayInterval > 0.0)) return false;
    ++seen_;
    if (interval > kLateIntervals * displayInterval) ++late_;
    if (seen_ < kWindow) return false;
    const int late = late_;
    seen_ = 0;
    late_ = 0;
    ++windowsSinceRaise_;
    if (raiseOnTrial_ && windowsSinceRaise_ >= kRaiseHeld) {
        raiseOnTrial_ = false;
        calmToRaise_ = kFirstCalmToRaise;
    }
    // At 60 Hz a present is late beyond 25 ms; five such in thirty lower the step.
    if (late >= kLateToLower) {
        calmWindows_ = 0;
        // Late right after a raise: that step is too much for now, so wait longer before the next.
        if (raiseOnTrial_ && windowsSinceRaise_ <= 2)
            calmToRaise_ = std::min(calmToRaise_ * 2, kMostCalmToRaise);
        raiseOnTrial_ = false;
        if (step_ + 1 < kStepCount) {
            ++step_;
            ++changes_;
            return true;
        }
        return false;
    }
    // One to four late presents keep the step but restart the calm count.
    if (late > 0) {
        calmWindows_ = 0;
        return false;
    }
    if (++calmWindows_ < calmToRaise_ || step_ == 0) return false;
    calmWindows_ = 0;
    windowsSinceRaise_ = 0;
    raiseOnTrial_ = true;
    --step_;
    ++changes_;
    return true;
}

}  // namespace roket
