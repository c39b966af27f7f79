#include "platform/core/Clock.h"

#include <cmath>

namespace roket {

float Clock::clampFrameTime(double seconds) { return static_cast<float>(clampFrameTimeExact(seconds)); }

double Clock::clampFrameTimeExact(double seconds) {
    // A machine waking from sleep reports hours; a broken timer reports NaN or a negative time.
    if (std::isnan(seconds) || seconds <= 0.0) return 0.0;
    if (seconds > kMaxFrameTime) return kMaxFrameTime;
    return seconds;
}

}  // namespace roket
