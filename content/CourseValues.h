#pragma once
// The values a scene editor would set on the course: the climber's controller, the rockets'
// colliders, coins and meteors. Tuned together, so they live together.
//
// How the numbers fit (world units; rockets every 1.35 in height, alternating columns):
// - A rocket is 0.9 wide and 2.7 tall. Its ladder runs from 0.81 below to 0.945 above its centre
//   on the side toward the middle, so the ladders of two neighbouring rockets overlap by 0.4 in
//   height and stand 0.27 apart across the middle (x -0.163..0.071 and 0.341..0.575): both inside
//   the camera's frame of x -0.3..0.7.
// - The hull is solid, so a climber that lands on a ladder is stopped against it and stays on
//   the ladder; meteors fall at x 0..0.4 and pass a climber standing there.
// - At a ladder's end the climber walks toward the middle at 0.5 a second (0.35 s over the end),
//   then drops. A jump from anywhere on the end, or in the first 0.3 s of the drop, lands on the
//   next ladder; from the end it passes under the ladder of the same column above, and leaves the
//   end's band in its first step, or the band stops it again.
// - The climb quickens by 0.05 a second every minute. The ladder-end band and the rays together
//   must outreach one step of climbing, or the climber slips past the end.
// What these add up to (the jump's speed and rise, each margin) is worked out from the values
// below in content/CourseMargins.h, and a test fails when one no longer holds.

#include "climber/CourseGrid.h"

namespace roket::oyun {

// Physics of the game scene.
constexpr float kWorldGravity = -9.81f;

// Climber controller (FizikAlgoritma3).
constexpr float kRunSpeed = 0.7f;     // speed
constexpr float kJumpForce = 175.0f;  // ziplamaGucu: acts over one physics step on kClimberMass
constexpr float kRayLength = 0.025f;  // distance
constexpr float kClimberMass = 1.0f;
// The climber's colliders in the character image's units (the image is 2.4 square before the
// climber's scale of 0.0706): the body that meets the hulls and the trigger for pickups.
constexpr float kClimberBodyWidth = 1.2f;
constexpr float kClimberBodyHeight = 1.6f;
constexpr float kClimberTriggerWidth = 1.2f;
constexpr float kClimberTriggerHeight = 1.9f;

// Rockets R1..R5: the image is 1:3; the template's own scale equals the right column's size.
constexpr float kRocketScale = climber::kRocketScale;
constexpr float kRocketImageWidth = 2.3693f;  // 0.9 world units after the scale
constexpr float kRocketImageHeight = 3.0f * kRocketImageWidth;
// Colliders as fractions of the image measured from its centre, y up (the drawn ladder's rails
// span x 0.22..0.44; its brackets reach the hull at 0.18).
constexpr float kLadderLeft = 0.18f;
constexpr float kLadderRight = 0.44f;
constexpr float kLadderBottom = -0.30f;
// The five rockets' ladders end at different heights (R1 the tallest, R3 the shortest, 0.22 world
// units apart), and each rocket's template is drawn at random: the ends come at another rhythm on
// every course, and the meteors, which fall at fixed heights, meet the ends at other moments. A
// lower end also leaves less of the drop off it in which a jump still catches the next ladder
// (its foot stands 0.54 above this rocket's centre): from 0.3 s at R1's end to about 0.15 s at R3's.
inline constexpr float kLadderTops[5] = {0.35f, 0.31f, 0.27f, 0.33f, 0.29f};
// The end's band, 0.011 thick, about the ladder's top.
constexpr float kLadderEndHalf = 0.002f;
constexpr float kHullLeft = -0.38f;
constexpr float kHullRight = 0.18f;
constexpr float kHullBottom = -0.313f;
constexpr float kHullTop = 0.433f;
constexpr int kRocketSortingOrder = 0;

// The spawn line's x (its height is set by the controller).
constexpr float kSpawnLineX = 0.2f;

// Coins (Dogoin): a 0.08 coin, spaced 0.1 in a column.
constexpr float kCoinSize = 0.08f;
constexpr float kCoinRadius = 0.03f;
constexpr float kCoinMarkerBelowStart = 1.0f;  // the first group comes at once

// Meteors (Meteor): dropped 6 above the climber, well over the top of the view, and pushed down once
// (40 over one step), they fall at 0.8 a second (40 x 0.02 / kMeteorMass) without gravity, so one
// comes level with the climber some 4.8 s after the warning appears (3.4 s ten minutes in): longer
// than from one end's press to the next end's last moment, so every rock is known one press before
// it matters and the cue of when a tap lives (AtlamaAni) can steer clear of an end where none
// would. A person sees the rock itself for about a second before it crosses (0.7 to 1.4 s over
// the first meteors of seeds 1 to 3; 0.5 s when they fell at 2.7 a second from 8 above). The rock
// hitbox stays well inside the drawn rock (0.03 against about 0.1).
constexpr float kMeteorDistance = 6.0f;  // meteorUzaklik
constexpr float kMeteorPush = 40.0f;     // dusmeHizi: over one step, 0.8 / kMeteorMass a second
constexpr float kMeteorMass = 1.0f;
constexpr float kMeteorGravityScale = 0.0f;
constexpr float kMeteorImageWidth = 0.2f;  // the image is 1:2, the rock in its lower half
constexpr float kMeteorImageHeight = 0.4f;
// The trigger (climber/CourseGrid.h); the rock is drawn to it (look::kMeteorPictureScale).
constexpr float kMeteorRadius = climber::kMeteorRadius;
constexpr float kMeteorRockOffset = -0.1f;
// The least dodge window the meteors leave a person: for each early meteor, the span of press
// moments that send the climber across before it comes level and survive (measured on the
// headless game by make fairness and tests/climber/DodgeWindowTest.cpp). A rock that is hard to
// dodge leaves 0.1 s or less.
constexpr double kLeastDodgeWindow = 0.25;
// The first meteor falls as the climber passes 6.5 above its start (about 17 s in) and crosses its
// height while it climbs between two ends on every seed and course but a few: 95 to 100% of the
// first run's arrow followers (200 to 400 ms) come through it (78 to 80% at 400 ms from 3.5, 83 to
// 87% from 5).
constexpr float kMeteorMarkerAboveStart = 6.5f;
// The curve (MeteorBoyutu): the first minute's rocks (dropped while the climber is up to 20 above
// its start: the first two) keep their size; each unit of height above that makes a rock larger by
// kMeteorGrowth of it, up to kMeteorMostScale times, picture and hitbox alike.
constexpr float kMeteorGrowAbove = 20.0f;
constexpr float kMeteorGrowth = 0.01f;
constexpr float kMeteorMostScale = 2.25f;

}  // namespace roket::oyun
