// The climb rule as a pure step, case by case: what it sets, what it leaves alone, and the order
// in which its parts win over each other.
#include <gtest/gtest.h>

#include <vector>

#include "climber/ClimbStep.h"
#include "climber/ClimberRules.h"

using namespace roket;
using namespace roket::climber;

namespace {

// Runs single climb steps from hand-built states and compares every output field with a table row,
// so no engine, body or scene takes part. These four numbers are the tuning shared by all rows:
// the middle line at 0.2, the run speed 0.7, the climb speed 0.45 and the jump force 200. The
// rows' positions are picked around that middle, 0.0 to its left and 0.4 to its right, so moving
// it changes which side a row tests.
constexpr ClimbTuning kTuning{0.2f, 0.7f, 0.45f, 200.0f};

TEST(ClimbStep, EachCaseSetsWhatTheRuleSaysAndLeavesTheRest) {
    struct Case {
        const char* what;
        ClimberState state;
        ClimbInputs in;
        Vec2 velocity;
        bool setsVelocity;
        // Kept apart from the velocity because a row that leaves the velocity alone expects the
        // same numbers it started with; only this flag tells "untouched" from "set to the same
        // value".
        float gravityScale;
        // The push of a jump is reported here and not added to the velocity: the press on a ladder
        // expects an upward speed of 0.45 beside a force of 200. Zero means no jump.
        float force;
        Facing facing;
        // 0 until a ladder is touched, 1 when a jump is allowed, 2 once it is spent. A ladder and
        // a jump in one step take it from 0 straight to 2.
        std::int32_t jumpCount;
        // True while a run's jump still waits for permission; the step that jumps clears it.
        bool ziplayabilmeDurumu;
        // A button's pending direction, 1 for right and 2 for left. It outlives a step that only
        // runs and falls to 0 with the jump.
        std::int32_t request;
    };
    // Both parts are nonzero so that a kept part shows: a run must keep the -1.0, a ladder the
    // 0.1.
    const Vec2 falling{0.1f, -1.0f};
    // Inputs are positional: right, left, ladder, ladder's end.
    const std::vector<Case> cases = {
        {"nothing: free fall, velocity untouched",
         {0.0f, falling, 0, false, 0},
         {},
         falling,
         false,
         kFreeGravityScale,
         0.0f,
         Facing::Unchanged,
         0,
         false,
         0},
        {"right on the left runs and arms a jump",
         {0.0f, falling, 0, false, 0},
         {true, false, false, false},
         {0.7f, -1.0f},
         true,
         kFreeGravityScale,
         0.0f,
         Facing::Right,
         0,
         true,
         0},
        {"right on the right does nothing",
         {0.4f, falling, 0, false, 0},
         {true, false, false, false},
         falling,
         false,
         kFreeGravityScale,
         0.0f,
         Facing::Unchanged,
         0,
         false,
         0},
        {"left on the middle does nothing",
         {0.2f, falling, 0, false, 0},
         {false, true, false, false},
         falling,
         false,
         kFreeGravityScale,
         0.0f,
         Facing::Unchanged,
         0,
         false,
         0},
        {"the left button's request on the right runs",
         {0.4f, falling, 0, false, 2},
         {},
         {-0.7f, -1.0f},
         true,
         kFreeGravityScale,
         0.0f,
         Facing::Left,
         0,
         true,
         2},
        {"a ladder climbs without gravity and allows the jump",
         {0.0f, falling, 0, false, 0},
         {false, false, true, false},
         {0.1f, 0.45f},
         true,
         0.0f,
         0.0f,
         Facing::Unchanged,
         1,
         false,
         0},
        {"a press on a ladder jumps in the same step and clears the request",
         {0.0f, falling, 0, false, 1},
         {false, false, true, false},
         {0.7f, 0.45f},
         true,
         0.0f,
         200.0f,
         Facing::Right,
         2,
         false,
         0},
        {"the ladder's end wins over the ladder and walks to the middle",
         {0.4f, falling, 0, false, 0},
         {false, false, true, true},
         {-kLadderEndWalkSpeed, 0.0f},
         true,
         0.0f,
         0.0f,
         Facing::Left,
         1,
         false,
         0},
        {"the end's walk wins over the run",
         {0.0f, falling, 1, false, 0},
         {true, false, false, true},
         {kLadderEndWalkSpeed, 0.0f},
         true,
         0.0f,
         200.0f,
         Facing::Right,
         2,
         false,
         0},
        {"on the middle the end only stops the rise",
         {0.2f, falling, 0, false, 0},
         {false, false, false, true},
         {0.1f, 0.0f},
         true,
         0.0f,
         0.0f,
         Facing::Unchanged,
         0,
         false,
         0},
        {"in the air after a jump no second jump",
         {0.0f, falling, 2, false, 0},
         {true, false, false, false},
         {0.7f, -1.0f},
         true,
         kFreeGravityScale,
         0.0f,
         Facing::Right,
         2,
         true,
         0},
        {"an armed jump waits in the air for a ladder",
         {0.0f, falling, 1, true, 0},
         {},
         falling,
         false,
         kFreeGravityScale,
         200.0f,
         Facing::Unchanged,
         2,
         false,
         0},
    };
    for (const Case& c : cases) {
        // Every row starts from its own state, so rows can be added or reordered freely.
        const ClimbResult r = climbStep(c.state, c.in, kTuning);
        // Exact comparison works because expected speeds are the tuning's or the state's own
        // values, not sums.
        EXPECT_EQ(r.next.velocity.x, c.velocity.x) << c.what;
        EXPECT_EQ(r.next.velocity.y, c.velocity.y) << c.what;
        EXPECT_EQ(r.setsVelocity, c.setsVelocity) << c.what;
        EXPECT_EQ(r.gravityScale, c.gravityScale) << c.what;
        // Derived from the force, which holds only while the tuning's jump force is not zero.
        EXPECT_EQ(r.jumps, c.force != 0.0f) << c.what;
        EXPECT_EQ(r.force, c.force) << c.what;
        EXPECT_EQ(r.facing, c.facing) << c.what;
        EXPECT_EQ(r.next.jumpCount, c.jumpCount) << c.what;
        EXPECT_EQ(r.next.ziplayabilmeDurumu, c.ziplayabilmeDurumu) << c.what;
        EXPECT_EQ(r.next.request, c.request) << c.what;
        EXPECT_EQ(r.next.x, c.state.x) << c.what;  // the physics moves the climber, not the rule
    }
}

}  // namespace
