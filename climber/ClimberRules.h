#pragma once
// The rules both climber controllers share, and that the built-in player plans with: a tuning
// change made here reaches the current controller, the earlier one and the bot together.
#include <cstdint>

#include "climber/CourseGrid.h"

namespace roket::climber {

// The climber's drawn size; its sign on x is the way it faces.
inline constexpr float kClimberScale = 0.07059001f;
// Gravity on the climber while it is off a ladder (a ladder holds it at 0).
inline constexpr float kFreeGravityScale = 0.8f;
// The walk along a ladder's end towards the middle of the course.
inline constexpr float kLadderEndWalkSpeed = 0.5f;
// Characters 0 to 15 have a climbing animation; 0 and 1 share the first.
inline constexpr std::int32_t kLastCharacter = 15;

// The animator parameter that plays character n's climb ("K1" to "K15"), or null for a number
// with no climb of its own.
inline const char* climbParameter(std::int32_t n) {
    static const char* const names[] = {"K1", "K1", "K2",  "K3",  "K4",  "K5",  "K6",  "K7",
                                        "K8", "K9", "K10", "K11", "K12", "K13", "K14", "K15"};
    return (n >= 0 && n <= kLastCharacter) ? names[n] : nullptr;
}

}  // namespace roket::climber
