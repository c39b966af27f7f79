// The course's margins, worked out from its values (content/CourseMargins.h): each must leave room,
// and the jump they reckon with is the one the controller flies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "camera/YeniKameraTakip.h"
#include "content/CourseMargins.h"
#include "platform/core/Input.h"
#include "tests/climber/ClimbRig.h"

using namespace roket;
namespace m = roket::oyun::margins;

namespace {

TEST(CourseMargins, EveryMarginTheCourseHangsOnLeavesRoom) {
    struct Case {
        const char* what;
        float margin;
    };
    // The end holds the climb 25 minutes into a run: the camera's lead (its multiple for every
    // minute and one) plus the controller's own climb, both as the scene leaves them.
    const YeniKameraTakip camera;
    const roket::testing::ClimbRig rig;
    const float climbAfter25Minutes =
        camera.speedMultiple * (25.0f + 1.0f) + rig.controller->merdivenTirmanmaHizi;
    const Case cases[] = {
        {"a jump from the tallest end passes under the ladder above", m::kApexUnderLadderAbove},
        {"a jump leaves the end's band in its first step", m::kFirstStepClearOfEnd},
        {"the end holds the climb 25 minutes in", m::kFastestHeldClimb - climbAfter25Minutes},
    };
    std::printf("jump: %.3f a second up, rises %.3f under %.3f a second squared; first step %.3f\n",
                m::kJumpSpeed, m::kJumpRise, m::kFreeFall, m::kJumpFirstStep);
    std::printf("end's reach %.4f; fastest climb it holds %.2f a second, %.2f 25 minutes in\n", m::kEndReach,
                m::kFastestHeldClimb, climbAfter25Minutes);
    for (const Case& c : cases) {
        std::printf("%s: margin %.3f\n", c.what, c.margin);
        EXPECT_GT(c.margin, 0.0f) << c.what;
    }
}

TEST(CourseMargins, TheLaddersStandWhereTheCourseSaysInsideTheCamerasFrame) {
    EXPECT_NEAR(m::kRocketHeight, 2.7f, 1e-3f);
    EXPECT_NEAR(m::kRocketWidth, 0.9f, 1e-3f);
    EXPECT_NEAR(m::kLeftLadderInner, 0.071f, 1e-3f);
    EXPECT_NEAR(m::kRightLadderInner, 0.341f, 1e-3f);
    // Neighbouring ladders overlap in height: the lower one's end above the upper one's foot.
    EXPECT_GT(m::kShortestLadderTop, climber::kRowPitch / 2.0f + m::kLadderFoot);
}

// The reckoned jump is the one the controller flies: from the highest place the tallest ladder's
// end holds the climber, its first step and its rise, on the controller's own physics and rays,
// and it passes under the foot of the ladder of the same column above (here as wide as the course)
// and falls on.
TEST(CourseMargins, TheReckonedJumpIsTheOneTheControllerFliesUnderTheLadderAbove) {
    roket::testing::ClimbRig rig;
    rig.step();
    rig.controller->ziplamaGucu = oyun::kJumpForce;
    rig.controller->distance = oyun::kRayLength;
    const float x = rig.middle() - 0.4f;
    const float end = 0.5f;
    rig.ladderAt(x, end - 0.5f);
    rig.box(roket::testing::kLadderEndLayer, x, end, 0.2f, 2.0f * m::kEndBandHalf);
    const float above = end - m::kTallestLadderTop + climber::kRowPitch + m::kLadderFoot;
    rig.box(roket::testing::kLadderLayer, x, above + 0.5f, 4.0f, 1.0f);
    // As high as the end holds a climber that has climbed into it at the fastest climb it holds.
    rig.place(x, end + m::kEndBandHalf - 0.001f);
    rig.controller->ziplamaSayaci = 1;  // it came up the ladder
    rig.step();
    ASSERT_FLOAT_EQ(rig.body->velocity().y, 0.0f) << "held on the end";
    const float start = rig.climber->position().y;
    rig.pressKey(Key::Right);
    EXPECT_NEAR(rig.climber->position().y - start, m::kJumpFirstStep, 1e-4f);
    float highest = rig.climber->position().y;
    for (int i = 0; i < 60; ++i) {
        rig.step();
        highest = std::max(highest, rig.climber->position().y);
    }
    std::printf("flown rise %.4f, reckoned %.4f; %.3f under the ladder above, rays included\n",
                highest - start, m::kJumpRise, above - highest - oyun::kRayLength);
    EXPECT_NEAR(highest - start, m::kJumpRise, 2e-3f);
    EXPECT_LT(rig.body->velocity().y, 0.0f) << "the ladder above caught the jump";
    EXPECT_LT(rig.climber->position().y, start) << "the ladder above caught the jump";
}

// The end's reach is what the controller's rays meet: a climb a little slower than the fastest
// the ends hold stops at the end from every phase of its steps; a little faster slips past it
// from some.
TEST(CourseMargins, TheFastestClimbTheEndsHoldIsTheControllersOwn) {
    struct Case {
        float share;  // of the fastest held climb
        bool slipsFromSome;
    };
    for (const Case c : {Case{0.95f, false}, Case{1.3f, true}}) {
        int slips = 0;
        for (int phase = 0; phase < 10; ++phase) {
            roket::testing::ClimbRig rig;
            rig.step();
            YeniKameraTakip::speed = 0.0f;
            rig.controller->merdivenTirmanmaHizi = c.share * m::kFastestHeldClimb;
            rig.controller->distance = oyun::kRayLength;
            const float end = 0.5f;
            const float x = rig.middle() - 0.4f;
            rig.ladderAt(x, end - 0.5f);
            rig.box(roket::testing::kLadderEndLayer, x, end, 0.2f, 2.0f * m::kEndBandHalf);
            rig.place(x, end - 0.3f + phase * m::kStep * rig.controller->merdivenTirmanmaHizi / 10.0f);
            bool past = false;
            for (int i = 0; i < 60; ++i) {
                rig.step();
                past = past || rig.climber->position().y > end + m::kEndBandHalf;
            }
            slips += past ? 1 : 0;
        }
        std::printf("climb at %.2f of the fastest held: slips past the end from %d of 10 phases\n", c.share,
                    slips);
        if (c.slipsFromSome)
            EXPECT_GT(slips, 0) << c.share;
        else
            EXPECT_EQ(slips, 0) << c.share;
    }
}

}  // namespace
