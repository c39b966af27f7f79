#pragma once
// The scenes' looks: lights, drift, shake and bob, the interface's colours, as a scene editor
// would set them.

#include "content/CourseValues.h"
#include "platform/core/Math.h"

namespace roket::look {

// Lights. The atmosphere starts in full daylight; the rocket lights start faint and reach 1.3
// after about ten steps (7 units of climb) above the first step point.
constexpr float kAtmosphereStart = 1.0f;
constexpr float kRocketLightStart = 0.3f;
constexpr float kRocketLightRadius = 0.5f;
// The first light step point: a little above the climber's start, so the dusk begins soon.
constexpr float kLightStepStartY = 15.6f;
constexpr float kLightStepX = 0.2f;
// The rocket lights ride with the camera, five along each column of rockets (camera-local x;
// the camera's centre eases to x = 0.2, the columns stand at -0.325 and 0.7369).
constexpr float kLeftColumnX = -0.47f;
constexpr float kRightColumnX = 0.48f;
constexpr float kLightRowsY[5] = {-1.16f, -0.58f, 0.0f, 0.58f, 1.16f};

// The background texture drifts slowly along its diagonal (texture units per second).
constexpr float kDriftSpeed = 0.01f;
// Backgrounds are drawn wider than a phone's view, so a wide or resized window is covered too.
constexpr float kBackgroundDrawWidth = 8.0f;
constexpr float kBackgroundDrawHeight = 3.4f;

// Camera shake while climbing: the scenery behind the rockets trembles (world units), a few
// times a second. The camera itself is left alone: the game's out-of-frame test reads it.
constexpr float kShakeX = 0.007f;
constexpr float kShakeY = 0.005f;
constexpr float kShakePeriod = 0.16f;

// The climbing bob: the climber's picture (not its body) bobs up and down, in sprite units.
constexpr float kBobHeight = 0.07f;
constexpr float kBobPeriod = 0.34f;

// The meteor's picture: in the image the rock's white-hot core has a radius of 0.22 of the image's
// width and its dark rim, an outline round it, reaches 0.34. The picture is scaled so the core's
// edge lies just outside the trigger (kMeteorCoreMargin of its radius, a pixel or two on a phone)
// at every size the rock grows to: a core drawn touching the climber is a hit, one drawn clear of
// it a miss. The trigger shape is the course's; the rock is kept where the trigger is.
constexpr float kMeteorCoreRadius = 0.22f;
constexpr float kMeteorRimRadius = 0.34f;
constexpr float kMeteorCoreMargin = 1.15f;
constexpr float kMeteorPictureScale =
    oyun::kMeteorRadius * kMeteorCoreMargin / (kMeteorCoreRadius * oyun::kMeteorImageWidth);
// The glow round the rock (world units, grown with the rock), drawn behind the climber: a light
// that passes behind a climber it does not touch.
constexpr float kMeteorGlowSize = 0.2f;

// The neutral button art takes the colour of what the button does: on into the run, once more,
// away to the menu (the pause and game-over screens).
constexpr Color kGoButton{0.33f, 0.80f, 0.45f, 1.0f};
constexpr Color kAgainButton{1.0f, 0.60f, 0.20f, 1.0f};
constexpr Color kAwayButton{0.38f, 0.60f, 1.0f, 1.0f};

// The interface's gold, both scenes: coins, prices the purse covers, the figures worth reading
// first, a reason a press was refused, the guide's hint. A deeper gold marks a prize: a badge's
// chip once earned, the new-best badge, the run's peak beside it.
constexpr Color kGold{1.0f, 0.86f, 0.3f, 1.0f};
constexpr Color kPrizeGold{1.0f, 0.78f, 0.16f, 1.0f};

}  // namespace roket::look
