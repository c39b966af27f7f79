#pragma once
// What the course's values add up to, worked out from them here rather than written down again:
// a jump force, a gravity or a ladder changed in content/CourseValues.h moves these figures, and
// tests/climber/CourseMarginsTest.cpp fails when one of them breaks what the course promises.
// World units and seconds. The physics steps every Clock::kPhysicsStep and changes a body's
// velocity before it moves it, so a jump's path is summed step by step, as the game flies it.

#include "climber/ClimberRules.h"
#include "climber/CourseGrid.h"
#include "content/CourseValues.h"
#include "platform/core/Clock.h"

namespace roket::oyun::margins {

constexpr float kStep = Clock::kPhysicsStep;

// The jump: its force acts over one step on the climber's mass, without gravity (the ladder's end
// holds it at 0 in that step); then the climber flies under its free gravity.
constexpr float kJumpSpeed = kJumpForce / kClimberMass * kStep;
constexpr float kFreeFall = -kWorldGravity * climber::kFreeGravityScale;

// How far a jump that leaves at `speed` rises: the jump's own step, then each step's fall taken
// off before the climber moves, until it stops rising.
constexpr float jumpRise(float speed) {
    float rise = speed * kStep;
    for (float v = speed - kFreeFall * kStep; v > 0.0f; v -= kFreeFall * kStep) rise += v * kStep;
    return rise;
}
constexpr float kJumpRise = jumpRise(kJumpSpeed);
// The first step of a jump from a ladder's end.
constexpr float kJumpFirstStep = kJumpSpeed * kStep;

// A rocket in world units, and its ladder measured from the rocket's centre.
constexpr float kRocketHeight = kRocketImageHeight * kRocketScale;
constexpr float kRocketWidth = kRocketImageWidth * kRocketScale;
constexpr float kLadderFoot = kLadderBottom * kRocketHeight;
constexpr float tallestLadderTop() {
    float most = kLadderTops[0];
    for (float top : kLadderTops) most = top > most ? top : most;
    return most * kRocketHeight;
}
constexpr float shortestLadderTop() {
    float least = kLadderTops[0];
    for (float top : kLadderTops) least = top < least ? top : least;
    return least * kRocketHeight;
}
constexpr float kTallestLadderTop = tallestLadderTop();
constexpr float kShortestLadderTop = shortestLadderTop();
// The ladders' inner rails: the left column's on its right, the right column's (mirrored) on
// its left.
constexpr float kLeftLadderInner = climber::kLeftColumnX + kLadderRight * kRocketWidth;
constexpr float kRightLadderInner = climber::kRightColumnX - kLadderRight * kRocketWidth;

// The end's band and the climber's upward rays: a climber is held on the end while its rays
// reach the band, from the ray's length below the band up to the band's top.
constexpr float kEndBandHalf = kLadderEndHalf * kRocketHeight;
constexpr float kEndReach = 2.0f * kEndBandHalf + kRayLength;

// The margins (each must stay above 0):
// - a jump from the highest place on the tallest ladder's end passes under the foot of the ladder
//   of the same column above, its rays included, or that ladder catches it and the climber
//   skips the ladder across;
constexpr float kApexUnderLadderAbove =
    (climber::kRowPitch + kLadderFoot) - (kTallestLadderTop + kEndBandHalf + kJumpRise + kRayLength);
// - a jump from the lowest place the end holds the climber leaves the band's reach in its first
//   step, or the end stops it again;
constexpr float kFirstStepClearOfEnd = kJumpFirstStep - kEndReach;
// - one step of climbing stays within the end's reach, or the climber slips past the end: the
//   fastest climb the ends hold.
constexpr float kFastestHeldClimb = kEndReach / kStep;

}  // namespace roket::oyun::margins
