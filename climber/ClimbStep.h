#pragma once
// The climb rule, as one pure step: the run across on a press, the climb up a ladder, the walk
// along a ladder's end towards the middle, and the one jump a press arms. The climber's body
// (ClimberBody, under both controllers) applies it each physics step, and the built-in player runs
// it in its predictions, so the two cannot drift apart.
#include <cstdint>

#include "platform/core/Math.h"

namespace roket {
class PhysicsBody;
class SceneObject;
}  // namespace roket

namespace roket::climber {

// What the rule reads of the climber. The controllers keep it in their own fields (ClimberBody):
// jumpCount is "ziplamaSayaci", request "b" (1 right, 2 left, 0 none: the arrow buttons' pending
// direction); the jump a sideways move asks for, "ziplayabilmeDurumu", has its name here too.
struct ClimberState {
    float x = 0.0f;
    Vec2 velocity;
    std::int32_t jumpCount = 0;
    bool ziplayabilmeDurumu = false;
    std::int32_t request = 0;
};

// This step's inputs: an arrow pressed (and reaching its button), and what the climber's upward
// rays found where it stands.
struct ClimbInputs {
    bool right = false;
    bool left = false;
    bool onLadder = false;
    bool atLadderEnd = false;
};

// The controller's tuning: the x that splits the course's two sides, the run's speed, the
// climb's speed (the camera's speed plus the controller's own) and the jump's upward force.
struct ClimbTuning {
    float middle = 0.0f;
    float runSpeed = 0.0f;
    float climbSpeed = 0.0f;
    float jumpForce = 0.0f;
};

// Facing after the step: unchanged, or turned to a side.
enum class Facing : std::int8_t { Unchanged = 0, Right = 1, Left = -1 };

struct ClimbResult {
    ClimberState next;          // the state after the step (x is not moved: the physics does that)
    bool setsVelocity = false;  // the rule set the body's velocity (to `next.velocity`)
    float gravityScale = 0.0f;
    bool jumps = false;  // a jump's force is added this step
    float force = 0.0f;  // the upward force added (0 without a jump)
    Facing facing = Facing::Unchanged;
};

ClimbResult climbStep(const ClimberState& state, const ClimbInputs& in, const ClimbTuning& tuning);

// Applies a step to the climber's body and drawn figure: its velocity (where the rule set it),
// gravity scale, jump force and facing.
void applyClimb(const ClimbResult& step, PhysicsBody& body, SceneObject& figure);

}  // namespace roket::climber
