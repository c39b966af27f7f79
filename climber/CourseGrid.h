#pragma once
// The grid both courses stand on, in world units: row k has its left rocket at
// kFirstRowY + k kRowPitch and its right one, mirrored, half a pitch higher. The controllers, the
// earlier course's opening rockets and the course viewer all read it from here.

namespace roket::climber {

// The columns' x.
inline constexpr float kLeftColumnX = -0.325f;
inline constexpr float kRightColumnX = 0.7369f;
// The lowest left rocket's height, and the height from one left rocket to the next.
inline constexpr float kFirstRowY = 15.396f;
inline constexpr float kRowPitch = 2.7f;
// A right-column rocket is mirrored to this size.
inline constexpr float kRocketScale = 0.3798615f;
// A falling meteor's trigger radius at its launch size (a grown rock's is larger); the landing
// cue tells a grown rock by it.
inline constexpr float kMeteorRadius = 0.03f;

}  // namespace roket::climber
