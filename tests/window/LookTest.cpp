// The game scene's looks as built: the climbing bob and camera shake start with the climb, the
// scenery trembles with the shake, and moving bodies are drawn between their physics states.
#include <gtest/gtest.h>

#include "platform/core/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Light.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/physics/Physics.h"
#include "tests/support/GameRun.h"
#include "tests/support/SceneOf.h"

using namespace roket;
using roket::testing::GameRun;
using roket::testing::SceneOf;

TEST(GameSceneLook, ClimbingTheFirstLadderStartsTheBobAndTheShake) {
    GameRun run;
    run.frames(30);  // the climber starts on the first rocket's ladder
    Animator* climber = run.object("Karakter")->get<Animator>();
    Animator* shake = run.object("KameraShakeIcin")->get<Animator>();
    ASSERT_NE(climber, nullptr);
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(climber->currentClip(), "TirmanmaK1");
    EXPECT_EQ(shake->currentClip(), "KameraSallanma");
    // The bob moves the picture, never the body that physics moves.
    const float bob = run.object("Karakter")->get<SpriteRenderer>()->offset.y;
    EXPECT_GE(bob, 0.0f);
    EXPECT_LE(bob, 0.08f);
}

TEST(GameSceneLook, TheSceneryHangsFromTheShakeAndTheCameraIsLeftWhereItsScriptPutsIt) {
    GameRun run;
    SceneObject* shake = run.object("KameraShakeIcin");
    for (const char* name : {"colArkaplan", "geceArkaplan", "dagArkaplan", "yesilArkaplan"})
        EXPECT_EQ(run.object(name)->parent(), shake) << name;
    run.frames(60);
    EXPECT_NEAR(run.object("Kamera")->position().x, 0.2f, 1e-4f);
}

TEST(GameSceneLook, TheTenRocketLightsRideWithTheCameraAtTheWorldPlane) {
    GameRun run;
    SceneObject* camera = run.object("Kamera");
    for (int i = 1; i <= 10; ++i) {
        SceneObject* l = run.object("roketIsigi" + std::to_string(i));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->parent(), camera);
        EXPECT_NEAR(l->position().z, 0.0f, 1e-5f);
        ASSERT_NE(l->get<Light>(), nullptr);
        EXPECT_EQ(l->get<Light>()->kind, Light::Kind::Point);
    }
}

TEST(Interpolation, AFallingBodyIsDrawnBetweenItsLastTwoPhysicsStates) {
    SceneObject* ball = nullptr;
    SceneObject* badge = nullptr;
    SceneObject* post = nullptr;
    SceneOf s([&](Scene& scene) {
        ball = &scene.create("Top");
        ball->setPosition({0.0f, 10.0f, 0.0f});
        ball->add<PhysicsBody>(PhysicsBody::Type::Dynamic);
        badge = &scene.create("Rozet", ball);  // rides on the body
        post = &scene.create("Direk");
        post->setPosition({1.0f, 0.0f, 0.0f});
    });
    s.frames(10);  // falling
    const float before = ball->get<PhysicsBody>()->previousPosition().y;
    const float now = ball->position().y;
    ASSERT_LT(now, before);
    EXPECT_NEAR(Renderer::interpolationOffset(*ball, 0.0f).y, before - now, 1e-6f);
    EXPECT_NEAR(Renderer::interpolationOffset(*ball, 0.5f).y, (before - now) * 0.5f, 1e-6f);
    EXPECT_NEAR(Renderer::interpolationOffset(*ball, 1.0f).y, 0.0f, 1e-6f);
    EXPECT_NEAR(Renderer::interpolationOffset(*badge, 0.0f).y, before - now, 1e-6f);
    EXPECT_EQ(Renderer::interpolationOffset(*post, 0.0f), (Vec2{}));
    // A move made by code is a jump, not motion to smooth over.
    ball->setPosition({3.0f, 4.0f, 0.0f});
    EXPECT_EQ(Renderer::interpolationOffset(*ball, 0.0f), (Vec2{}));
}
