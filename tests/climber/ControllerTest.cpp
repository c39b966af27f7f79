// The climber's controllers, rule by rule, on a small scene of their own: the climb rule's cases
// run as one table against both the current controller and the earlier one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "climber/OyununFizigi.h"
#include "platform/core/Input.h"
#include "tests/climber/ClimbRig.h"

using namespace roket;
using roket::testing::ClimberRig;
using roket::testing::ClimbRig;
using roket::testing::kScale;

namespace {

constexpr float kFreeFall = -9.81f * 0.8f * 0.02f;  // one step of free fall from rest

struct Controller : ::testing::Test, ClimbRig {
    void SetUp() override { step(); }  // before the first frame: spawn line, body, the first six rockets
};

// A rig of its own for each case of a table, past its first frame.
template <class C>
struct FreshRig : ClimberRig<C> {
    FreshRig() { this->step(); }
};

// Both controllers apply the same climb rule to their bodies: every case below runs on each.
template <class C>
struct BothControllers : ::testing::Test, ClimberRig<C> {
    void SetUp() override { this->step(); }
};
using Controllers = ::testing::Types<FizikAlgoritma3, OyununFizigi>;
TYPED_TEST_SUITE(BothControllers, Controllers);

TEST_F(Controller, BeforeTheFirstFrameItPlacesTheLineTakesTheBodyAndClearsTheRunsCoins) {
    ClimbRig fresh;
    fresh.controller->olusturmaCizgi->setPosition({3.0f, -1.0f, 0.0f});
    FizikAlgoritma3::oyundaToplananCoinMiktari = 7;
    fresh.step();
    EXPECT_EQ(fresh.controller->rb, fresh.body);
    EXPECT_FLOAT_EQ(fresh.line->position().x, 3.0f);
    EXPECT_FLOAT_EQ(fresh.line->position().y, 19.446f);
    EXPECT_EQ(FizikAlgoritma3::oyundaToplananCoinMiktari, 0);
    EXPECT_FLOAT_EQ(fresh.body->gravityScale(), 0.8f);
}

TEST_F(Controller, TheDefaultsComeFromTheCourseGeometry) {
    EXPECT_FLOAT_EQ(controller->ortaNokta, 0.20595f);
    EXPECT_FLOAT_EQ(controller->sagdakiYNoktasi, 16.746f);
    EXPECT_FLOAT_EQ(controller->olusturmaCizgiY, 19.446f);
    EXPECT_FLOAT_EQ(controller->merdivenTirmanmaHizi, 0.4f);
    EXPECT_FLOAT_EQ(controller->roketBoyutu, 0.3798615f);
    EXPECT_EQ(controller->roketArasiUzaklikSabiti, 3);
}

TYPED_TEST(BothControllers, DirectionRequestsActOnlyOnTheirSideOfTheMiddleLine) {
    struct Case {
        const char* what;
        float dx;  // from the middle line
        Key key;
        int button;  // 0 none, 1 SagaGitme, 2 SolaGitme
        bool acts;
        float vx;
    };
    const std::vector<Case> cases = {
        {"right key on the left", -0.3f, Key::Right, 0, true, 0.7f},
        {"right key on the right", 0.3f, Key::Right, 0, false, 0.0f},
        {"left key on the right", 0.3f, Key::Left, 0, true, -0.7f},
        {"left key on the left", -0.3f, Key::Left, 0, false, 0.0f},
        {"right key on the line", 0.0f, Key::Right, 0, false, 0.0f},
        {"left key on the line", 0.0f, Key::Left, 0, false, 0.0f},
        {"right button on the left", -0.3f, Key::Count, 1, true, 0.7f},
        {"left button on the right", 0.3f, Key::Count, 2, true, -0.7f},
    };
    for (const Case& c : cases) {
        FreshRig<TypeParam> rig;
        rig.place(rig.middle() + c.dx, 0.0f);
        rig.climber->setLocalScale({c.vx > 0 ? -kScale : kScale, kScale, kScale});
        const float facingBefore = rig.facing();
        if (c.button == 1) rig.controller->invoke("SagaGitme");
        if (c.button == 2) rig.controller->invoke("SolaGitme");
        if (c.key != Key::Count)
            rig.pressKey(c.key);
        else
            rig.step();
        EXPECT_FLOAT_EQ(rig.body->velocity().x, c.vx) << c.what;
        EXPECT_EQ(rig.controller->ziplayabilmeDurumu, c.acts) << c.what;
        if (c.acts)
            EXPECT_FLOAT_EQ(rig.facing(), c.vx > 0 ? kScale : -kScale) << c.what;
        else
            EXPECT_FLOAT_EQ(rig.facing(), facingBefore) << c.what;
    }
}

TYPED_TEST(BothControllers, AKeyActsOnlyInTheStepOfItsPressButTheButtonStaysUntilAJump) {
    this->place(this->middle() - 0.5f, 0.0f);
    this->pressKey(Key::Right);
    this->body->setVelocity({0.0f, 0.0f});
    this->step();
    EXPECT_FLOAT_EQ(this->body->velocity().x, 0.0f);    // the key is gone
    EXPECT_TRUE(this->controller->ziplayabilmeDurumu);  // but the jump it asked for waits

    this->controller->invoke("SagaGitme");
    for (int i = 0; i < 3; ++i) {
        this->body->setVelocity({0.0f, 0.0f});
        this->step();
        EXPECT_FLOAT_EQ(this->body->velocity().x, 0.7f) << i;  // drives every step while pending
        EXPECT_EQ(this->controller->b, 1) << i;
    }
}

TYPED_TEST(BothControllers, APressInAFrameWithoutAPhysicsStepIsKeptForTheNextStep) {
    this->place(this->middle() - 0.5f, 0.0f);
    this->engine.input().feedKey(Key::Right, true);
    this->engine.frame(0.01);  // half a step: no physics step in this frame
    this->engine.input().feedKey(Key::Right, false);
    EXPECT_FLOAT_EQ(this->body->velocity().x, 0.0f);
    this->engine.frame(0.01);  // the step runs now and still sees the press
    EXPECT_FLOAT_EQ(this->body->velocity().x, 0.7f);
    EXPECT_TRUE(this->controller->ziplayabilmeDurumu);
}

TYPED_TEST(BothControllers, APendingRequestOnTheWrongSideWaitsUntilTheClimberCrossesThenRunsAndJumps) {
    this->place(this->middle() + 0.2f, 0.0f);
    this->controller->invoke("SagaGitme");
    this->step(5);
    EXPECT_EQ(this->controller->b, 1);
    EXPECT_FALSE(this->controller->ziplayabilmeDurumu);
    EXPECT_FLOAT_EQ(this->body->velocity().x, 0.0f);

    // Now left of the line and on a ladder: sideways at once, and the jump in the same step.
    const float x = this->middle() - 0.4f;
    this->ladderAt(x, 0.0f);
    this->place(x, 0.0f);
    this->step();
    EXPECT_FLOAT_EQ(this->body->velocity().x, 0.7f);
    EXPECT_EQ(this->controller->ziplamaSayaci, 2);
    EXPECT_EQ(this->controller->b, 0);
    EXPECT_FALSE(this->controller->ziplayabilmeDurumu);
}

TYPED_TEST(BothControllers, NoJumpBeforeTheFirstLadderThenTheFirstLadderStepJumps) {
    EXPECT_EQ(this->controller->ziplamaSayaci, 0);
    this->place(this->middle() - 0.5f, 0.0f);
    this->pressKey(Key::Right);
    EXPECT_FLOAT_EQ(this->body->velocity().x, 0.7f);
    EXPECT_NEAR(this->body->velocity().y, kFreeFall, 1e-5f);  // gravity only: no jump
    EXPECT_EQ(this->controller->ziplamaSayaci, 0);
    EXPECT_TRUE(this->controller->ziplayabilmeDurumu);

    // The pending jump fires in the first step with ladder contact: climb speed plus the push.
    this->ladderAt(this->climber->position().x, this->climber->position().y);
    this->step();
    const float climb = YeniKameraTakip::speed + 0.4f;
    EXPECT_NEAR(this->body->velocity().y, climb + 200.0f * 0.02f, 1e-4f);
    EXPECT_EQ(this->controller->ziplamaSayaci, 2);
}

TYPED_TEST(BothControllers, AJumpPushesForOneStepAndTheNextNeedsALadderFirst) {
    this->place(this->middle() - 0.5f, 0.0f, {0.0f, 0.0f});
    this->controller->ziplamaSayaci = 1;  // a ladder was touched
    this->pressKey(Key::Right);
    EXPECT_NEAR(this->body->velocity().y, kFreeFall + 200.0f * 0.02f, 1e-4f);
    EXPECT_EQ(this->controller->ziplamaSayaci, 2);
    const float vy = this->body->velocity().y;
    this->step();
    EXPECT_NEAR(this->body->velocity().y, vy + kFreeFall, 1e-4f);  // a force, not a lasting push
    this->pressKey(Key::Right);
    EXPECT_NEAR(this->body->velocity().y, vy + 2.0f * kFreeFall, 1e-4f);  // no second jump in the air
    EXPECT_EQ(this->controller->ziplamaSayaci, 2);
    EXPECT_TRUE(this->controller->ziplayabilmeDurumu);  // it waits for the next ladder
}

TYPED_TEST(BothControllers, OnALadderItClimbsAtTheCameraLeadPlusItsOwnSpeedWithoutGravity) {
    for (const float lead : {0.05f, 0.15f}) {
        FreshRig<TypeParam> rig;
        YeniKameraTakip::speed = lead;
        rig.ladderAt(-1.0f, 0.0f);
        rig.place(-1.0f, 0.0f, {0.3f, -2.0f});
        rig.step();
        EXPECT_FLOAT_EQ(rig.body->gravityScale(), 0.0f) << lead;
        EXPECT_FLOAT_EQ(rig.body->velocity().x, 0.3f) << lead;  // sideways motion is kept
        EXPECT_FLOAT_EQ(rig.body->velocity().y, lead + 0.4f) << lead;
        EXPECT_EQ(rig.controller->ziplamaSayaci, 1) << lead;
        EXPECT_EQ(OyunYoneticisi::sesVerisi, 0) << lead;
        EXPECT_FLOAT_EQ(rig.shake->getFloat("KameraShake"), 1.0f) << lead;
        EXPECT_TRUE(rig.climbing->enabled()) << lead;
    }
}

TYPED_TEST(BothControllers, ALadderJustAboveWithinTheRayCounts) {
    this->ladderAt(-1.0f, 0.0f);  // bottom at -0.5
    struct Case {
        float below;
        bool climbs;
    };
    for (Case c : {Case{0.02f, true}, Case{0.029f, true}, Case{0.04f, false}}) {
        this->place(-1.0f, -0.5f - c.below);
        this->step();
        EXPECT_EQ(this->body->gravityScale() == 0.0f, c.climbs) << c.below;
    }
}

TYPED_TEST(BothControllers, OffTheLaddersGravityReturnsAndTheClimbingFlagsFall) {
    this->ladderAt(-1.0f, 0.0f);
    this->place(-1.0f, 0.0f);
    this->step();
    this->place(-2.0f, 0.0f, {0.0f, 0.0f});
    this->step();
    EXPECT_FLOAT_EQ(this->body->gravityScale(), 0.8f);
    EXPECT_NEAR(this->body->velocity().y, kFreeFall, 1e-5f);
    EXPECT_EQ(OyunYoneticisi::sesVerisi, 1);
    EXPECT_FLOAT_EQ(this->shake->getFloat("KameraShake"), 0.0f);
    EXPECT_EQ(this->controller->ziplamaSayaci, 1);  // the permission stays until a jump
}

TYPED_TEST(BothControllers, WhileAScreenIsUpALadderLeavesTheClimbingSoundFlagSet) {
    OyunYoneticisi::CanvasDurum = 1;
    this->ladderAt(-1.0f, 0.0f);
    this->place(-1.0f, 0.0f);
    this->step();
    EXPECT_EQ(OyunYoneticisi::sesVerisi, 1);
    EXPECT_FLOAT_EQ(this->body->gravityScale(), 0.0f);
}

TYPED_TEST(BothControllers, AtALadderEndItStopsRisingAndWalksTowardTheMiddle) {
    struct Case {
        const char* what;
        float dx;
        float vx;
        float facing;
    };
    const std::vector<Case> cases = {
        {"left of the middle", -0.3f, 0.5f, kScale},
        {"right of the middle", 0.3f, -0.5f, -kScale},
        {"exactly on the middle", 0.0f, 0.25f, -kScale},  // sideways motion and facing untouched
    };
    for (const Case& c : cases) {
        FreshRig<TypeParam> rig;
        const float x = rig.middle() + c.dx;
        rig.ladderAt(x, 0.0f);  // both rays hit: the end wins
        rig.ladderEndAt(x, 0.5f);
        rig.climber->setLocalScale({-kScale, kScale, kScale});
        rig.place(x, 0.49f, {0.25f, 1.0f});
        rig.step();
        EXPECT_FLOAT_EQ(rig.body->velocity().x, c.vx) << c.what;
        EXPECT_FLOAT_EQ(rig.body->velocity().y, 0.0f) << c.what;
        EXPECT_FLOAT_EQ(rig.body->gravityScale(), 0.0f) << c.what;
        EXPECT_FLOAT_EQ(rig.facing(), c.facing) << c.what;
        EXPECT_EQ(rig.controller->ziplamaSayaci, 1) << c.what;
    }
}

TYPED_TEST(BothControllers, AJumpFromALadderEndThatClearsTheBandFliesOn) {
    const float x = this->middle() - 0.4f;
    this->ladderAt(x, 0.0f);
    this->ladderEndAt(x, 0.5f);
    this->place(x, 0.5f - 0.005f - 0.03f);  // the end band just within the ray
    this->step();
    ASSERT_FLOAT_EQ(this->body->velocity().y, 0.0f);
    this->pressKey(Key::Right);
    EXPECT_FLOAT_EQ(this->body->velocity().x, 0.5f);  // the end's walk wins over the run
    EXPECT_NEAR(this->body->velocity().y, 4.0f, 1e-4f);
    this->step();
    EXPECT_FLOAT_EQ(this->body->gravityScale(), 0.8f);  // above the band: free flight
    EXPECT_NEAR(this->body->velocity().y, 4.0f + kFreeFall, 1e-4f);
}

TYPED_TEST(BothControllers, TheChosenCharacterNamesTheClimbingParameter) {
    struct Case {
        int stored;
        const char* raised;  // nullptr: none
    };
    const std::vector<Case> cases = {{0, "K1"},   {1, "K1"},     {2, "K2"},    {9, "K9"},
                                     {15, "K15"}, {16, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        FreshRig<TypeParam> rig;
        rig.store.setInt("secilenKarakterNo", c.stored);
        rig.ladderAt(-1.0f, 0.0f);
        rig.place(-1.0f, 0.0f);
        rig.step();
        for (int n = 1; n <= 15; ++n) {
            const std::string name = "K" + std::to_string(n);
            const bool expected = c.raised && name == c.raised;
            EXPECT_FLOAT_EQ(rig.climbing->getFloat(name), expected ? 1.0f : 0.0f) << c.stored << " " << name;
        }
    }
}

TYPED_TEST(BothControllers, TheClimbingParameterIsNeverLoweredAgain) {
    this->ladderAt(-1.0f, 0.0f);
    this->place(-1.0f, 0.0f);
    this->step();
    this->place(-2.0f, 0.0f);
    this->step(3);
    EXPECT_FLOAT_EQ(this->climbing->getFloat("K1"), 1.0f);
}

TYPED_TEST(BothControllers, EveryStepSetsTheClimberUprightAndSwitchesItsAnimatorOn) {
    this->climber->setRotation(30.0f);
    this->climbing->setEnabled(false);
    this->step();
    EXPECT_FLOAT_EQ(this->climber->rotation(), 0.0f);
    EXPECT_TRUE(this->climbing->enabled());
}

}  // namespace
