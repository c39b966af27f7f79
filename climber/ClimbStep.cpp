/*
 * Turns one step's climber state, inputs and tuning into a new state plus orders for the body,
 * without touching the scene; applyClimb then carries those orders out. The rules work in a fixed
 * order on one copy of the state: press, ladder, ladder end, jump. A later rule overwrites the
 * velocity an earlier one set, and the jump reads the arm flag and count they left.
 */
#include "ClimbStep.h"

#include "climber/ClimberRules.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"

namespace roket::climber {

ClimbResult climbStep(const ClimberState& state, const ClimbInputs& in, const ClimbTuning& tuning) {
    ClimbResult r;
    r.next = state;
    ClimberState& c = r.next;
    const float x = state.x;
    r.gravityScale = kFreeGravityScale;

    // A press counts only towards the other side, and exactly on the middle neither direction
    // does. A button's request stays pending until a jump clears it.
    if ((in.right || c.request == 1) && x < tuning.middle) {
        c.velocity = {tuning.runSpeed, c.velocity.y};
        r.setsVelocity = true;
        r.facing = Facing::Right;
        c.ziplayabilmeDurumu = true;
    }
    if ((in.left || c.request == 2) && x > tuning.middle) {
        c.velocity = {-tuning.runSpeed, c.velocity.y};
        r.setsVelocity = true;
        r.facing = Facing::Left;
        c.ziplayabilmeDurumu = true;
    }

    if (in.onLadder) {
        r.gravityScale = 0.0f;
        c.velocity = {c.velocity.x, tuning.climbSpeed};
        r.setsVelocity = true;
        c.jumpCount = 1;
    }

    // The ladder's end wins over the ladder when the climber is at both.
    if (in.atLadderEnd) {
        r.gravityScale = 0.0f;
        c.velocity = {c.velocity.x, 0.0f};
        r.setsVelocity = true;
        if (x > tuning.middle) {
            c.velocity = {-kLadderEndWalkSpeed, 0.0f};
            r.facing = Facing::Left;
        }
        if (x < tuning.middle) {
            c.velocity = {kLadderEndWalkSpeed, 0.0f};
            r.facing = Facing::Right;
        }
    }

    // A ladder step sets the count to 1 and a jump raises it to 2, so the next jump needs both
    // another ladder step and a new press.
    if (c.ziplayabilmeDurumu && c.jumpCount == 1) {
        r.jumps = true;
        r.force = tuning.jumpForce;
        c.ziplayabilmeDurumu = false;
        c.request = 0;
        c.jumpCount = c.jumpCount + 1;
    }
    return r;
}

void applyClimb(const ClimbResult& step, PhysicsBody& body, SceneObject& figure) {
    if (step.setsVelocity) body.setVelocity(step.next.velocity);
    body.setGravityScale(step.gravityScale);
    if (step.jumps) body.addForce({0.0f, step.force});
    if (step.facing == Facing::Right) figure.setLocalScale({kClimberScale, kClimberScale, kClimberScale});
    if (step.facing == Facing::Left) figure.setLocalScale({-kClimberScale, kClimberScale, kClimberScale});
}

}  // namespace roket::climber
