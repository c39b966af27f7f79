// The follow camera and the rigid follower, on a small scene of a camera and a target.
#include <gtest/gtest.h>

#include "camera/KameraTakipR.h"
#include "camera/YeniKameraTakip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/store/Store.h"

using namespace roket;

namespace {

// Steps a small scene through the real engine and checks where the camera ends up after each frame
// and how fast it leads its target. A test places the target, runs one or more frames, then
// compares the camera's position, the component's own timer and the speed. That speed belongs to
// the class, not to one camera, so it survives a scene load and has to be reset before each scene
// is built. The rigid follower gets its own engine and scene, where only the offset to its leader
// counts.
struct CameraFixture : ::testing::Test {
    // Order matters: the engine is built from the store and the log, and members are destroyed in
    // reverse, so both outlive it.
    Log log;
    Store store;
    Engine engine{store, log};
    SceneObject* camera = nullptr;
    SceneObject* target = nullptr;
    YeniKameraTakip* follow = nullptr;
    void SetUp() override {
        // Without this, the lead speed left by an earlier test would shift the first goal.
        YeniKameraTakip::classWide().reset();
        // The builder runs again on each load of scene 0, so after a reload the three pointers
        // refer to the new objects.
        engine.registerScene(0, "Oyun", [this](Scene& s) {
            target = &s.create("Karakter");
            camera = &s.create("Kamera");
            camera->setPosition({0.0f, 10.0f, -10.0f});
            follow = &camera->add<YeniKameraTakip>();
            follow->target = target;
        });
        engine.loadSceneNow(0);
    }
    void targetAt(float y) { target->setPosition({0.0f, y, 0.0f}); }
};

TEST_F(CameraFixture, FollowsUpwardAimingAboveTheTargetAndEasesXToPointTwo) {
    targetAt(12.0f);
    engine.frame(0.1);
    // speed was 0 before this step: goal 12.3; the camera closes a tenth of its gap.
    EXPECT_FLOAT_EQ(camera->position().y, 10.0f + (12.3f - 10.0f) * 0.1f);
    // x closes a tenth of its way to 0.2 in this step: 0 + 0.2 * 0.1 = 0.02.
    EXPECT_FLOAT_EQ(camera->position().x, 0.02f);
    EXPECT_FLOAT_EQ(camera->position().z, -10.0f);
    // The timer holds 0.1 s after this step, so the speed is 0.05 * (0.1 / 60 + 1), about 0.05008.
    EXPECT_FLOAT_EQ(YeniKameraTakip::speed, 0.05f * (0.1f / 60.0f + 1.0f));
}

TEST_F(CameraFixture, HoldsItsHeightWhenLevelOrWithinAHairOrAbove) {
    for (float dy : {0.05f, 0.0f, -1.0f}) {
        // Each round also puts x back to 0, so the check on x below shows this round's step.
        camera->setPosition({0.0f, 0.0f, -10.0f});  // at 0 the gap of 0.05 is exact in floats
        targetAt(dy);
        const float timer = follow->timer;
        engine.frame(0.1);
        EXPECT_EQ(camera->position().y, 0.0f) << dy;
        EXPECT_GT(camera->position().x, 0.0f) << dy;  // x still eases
        EXPECT_GT(follow->timer, timer) << dy;        // and the lead still grows
    }
}

TEST_F(CameraFixture, StandsStillBelowTheStartLimitButFollowsExactlyAtIt) {
    // Far below the target, so that any follow step would show as a rise.
    camera->setPosition({0.0f, -10.0f, -10.0f});
    targetAt(-3.6001f);
    engine.frame(0.1);
    EXPECT_EQ(camera->position().y, -10.0f);
    EXPECT_EQ(camera->position().x, 0.0f);
    EXPECT_EQ(follow->timer, 0.0f);
    EXPECT_EQ(YeniKameraTakip::speed, 0.0f);
    // The limit itself counts as started. The goal is now -3.6 + 0 + 0.3 = -3.3, well above the
    // camera.
    targetAt(-3.6f);
    engine.frame(0.1);
    EXPECT_GT(camera->position().y, -10.0f);
}

TEST_F(CameraFixture, StandsStillAtTimeScaleZero) {
    engine.setTimeScale(0.0f);
    targetAt(20.0f);
    for (int i = 0; i < 10; ++i) engine.frame(0.1);
    EXPECT_EQ(camera->position().y, 10.0f);
    EXPECT_EQ(follow->timer, 0.0f);
}

TEST_F(CameraFixture, TheLeadSpeedGrowsByItsMultiplierPerMinuteFollowed) {
    targetAt(10.0f);
    // 6000 frames of 0.02 s make two minutes: 0.05 * (120 / 60 + 1) = 0.15. The tolerance covers
    // the rounding of so many float additions.
    for (int i = 0; i < 120 * 50; ++i) engine.frame(0.02);
    EXPECT_NEAR(YeniKameraTakip::speed, 0.15f, 1e-4f);
}

TEST_F(CameraFixture, ARestartedCameraShowsTheOldSpeedUntilItsFirstFollowStep) {
    targetAt(10.0f);
    // Ten seconds of following bring the speed to about 0.0583, clearly above its starting 0.05.
    for (int i = 0; i < 50; ++i) engine.frame(0.2);
    engine.requestSceneLoad(0);
    engine.frame(0.02);  // the old camera still follows in this frame; the new scene loads at its end
    const float old = YeniKameraTakip::speed;
    ASSERT_GT(old, 0.05f);
    EXPECT_EQ(YeniKameraTakip::speed, old);
    engine.frame(0.02);
    // The new camera counts from its own timer at 0, so its first step overwrites the old speed
    // with a value for 0.02 s.
    EXPECT_FLOAT_EQ(YeniKameraTakip::speed, 0.05f * (0.02f / 60.0f + 1.0f));
}

TEST(RigidFollower, KeepsTheOffsetItHadBeforeTheFirstFrame) {
    Log log;
    Store store;
    Engine engine{store, log};
    SceneObject *cockpit = nullptr, *follower = nullptr;
    engine.registerScene(0, "T", [&](Scene& s) {
        cockpit = &s.create("Kokpit");
        cockpit->setPosition({1.0f, 2.0f, 3.0f});
        follower = &s.create("follower");
        // The offset to keep is follower minus cockpit: (0.5, -1, -3). Added to (5, 5, 5) it gives
        // the (5.5, 4, 2) expected at the end.
        follower->setPosition({1.5f, 1.0f, 0.0f});
        follower->add<KameraTakipR>().Kokpit = cockpit;
    });
    engine.loadSceneNow(0);
    engine.frame(0.02);
    cockpit->setPosition({5.0f, 5.0f, 5.0f});
    follower->setPosition({0.0f, 0.0f, 0.0f});  // undone in the next late frame
    engine.frame(0.02);
    EXPECT_EQ(follower->position(), (Vec3{5.5f, 4.0f, 2.0f}));
}

// The follow camera's goal is the target's height plus its lead speed plus 0.3.
TEST(FollowCamera, LeadsByItsSpeed) {
    Log log;
    Store store;
    Engine engine{store, log};
    SceneObject* camera = nullptr;
    SceneObject* target = nullptr;
    YeniKameraTakip::classWide().reset();
    engine.registerScene(0, "Oyun", [&](Scene& s) {
        target = &s.create("Karakter");
        camera = &s.create("Kamera");
        camera->setPosition({0.0f, 10.0f, -10.0f});
        camera->add<YeniKameraTakip>().target = target;
    });
    engine.loadSceneNow(0);
    target->setPosition({0.0f, 12.0f, 0.0f});
    engine.frame(0.1);  // speed is 0 until after the first step
    // Read before the next frame, because a step aims with the speed the step before it left, and
    // only then writes a new one.
    const float speed = YeniKameraTakip::speed;
    ASSERT_GT(speed, 0.0f);
    const float y = camera->position().y;
    engine.frame(0.1);
    EXPECT_FLOAT_EQ(camera->position().y, y + (12.0f + speed + 0.3f - y) * 0.1f);
    // The next goal becomes 12 + 2 + 0.3 = 14.3.
    YeniKameraTakip::speed = 2.0f;  // a lead long followed
    const float y2 = camera->position().y;
    engine.frame(0.1);
    EXPECT_FLOAT_EQ(camera->position().y, y2 + (12.0f + 2.0f + 0.3f - y2) * 0.1f);
}

}  // namespace
