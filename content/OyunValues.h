#pragma once
// The values a scene editor would set on the game scene, together in one place.
//
// World units: the course's columns stand at x = -0.325 and 0.7369, rockets every 1.35 in height.
// The camera's frame is 0.5 to each side of its centre, which eases to x = 0.2.

#include "climber/ClimberRules.h"

namespace roket::oyun {

// Camera.
// Half the view's height: a climber may sink 1.3 below the centre before the run ends, and it stays
// in view all that way; a 9:16 screen then shows 1.63 across.
constexpr float kCameraSize = 1.45f;
constexpr float kCameraZ = -10.0f;
constexpr float kCameraStartY = 15.9f;
constexpr float kStartLimmit = -3.6f;

// The meteor warning rides with the camera this far below the top of the view: under the score,
// the run's coins and the guide's hint on every screen shape from 3:4 to 9:19.5.
constexpr float kWarningBelowTop = 0.85f;

// Climber.
constexpr float kClimberScale = climber::kClimberScale;
constexpr float kClimberStartX = -0.12f;  // on the first rocket's ladder, against its hull
constexpr float kClimberStartY = 15.05f;
constexpr float kClimberSpriteSize = 2.4f;  // before the scale: about 0.17 world units

// Layers.
constexpr int kLayerDefault = 0;
constexpr int kLayerClimber = 8;
constexpr int kLayerLadder = 9;
constexpr int kLayerLadderEnd = 10;
constexpr int kLayerPickup = 11;

// Backgrounds.
constexpr float kBackgroundWidth = 1.6f;
constexpr float kBackgroundHeight = 2.9f;

}  // namespace roket::oyun
