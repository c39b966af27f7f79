// Altitude lighting: the atmosphere light fades and the rocket lights brighten in height steps,
// and the night background is dark with lit rockets from the start.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "camera/Isik.h"
#include "gameflow/OyunYoneticisi.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Light.h"
#include "tests/support/GameRun.h"
#include "tests/support/SceneOf.h"

using namespace roket;
using roket::testing::GameRun;
using roket::testing::SceneOf;

namespace {

// Checks how the lights change with the climber's height, first on a small scene built by hand and
// then on the whole game scene. The static background number picks the behaviour: 1, 3 and 4 take
// steps, 2 is dark at once, and 0 and 5 change nothing. A step happens when the climber is above
// the step point; it dims the atmosphere, brightens the rockets and lifts the point. lightScene
// fills a LightRig with pointers into the scene it builds, and the tests read the lights through
// them after running frames. The rig must therefore exist before the scene, and its pointers are
// good only while that scene lives.
struct LightRig {
    Isik* isik = nullptr;
    SceneObject* climber = nullptr;
    SceneObject* stepPoint = nullptr;
    Light* atmosphere = nullptr;
    std::array<Light*, 10> rockets{};
};

// A climber, a step point, the atmosphere light and ten rocket lights; nothing else.
SceneOf lightScene(LightRig& rig, float climberY, float stepY, float atmosphere,
                   std::array<float, 10> rockets) {
    // The rig is captured by reference so the pointers reach the caller, while the numbers are
    // copied into the builder.
    return SceneOf([&rig, climberY, stepY, atmosphere, rockets](Scene& scene) {
        rig.climber = &scene.create("Karakter");
        rig.climber->setPosition({0.0f, climberY, 0.0f});
        rig.stepPoint = &scene.create("isikAzaltma");
        // x 1.5 and z 3 differ from the 0.2 and 0 that a step writes, so a point that was never
        // moved can be told from one that was.
        rig.stepPoint->setPosition({1.5f, stepY, 3.0f});
        SceneObject& a = scene.create("atmosferIsigi");
        rig.atmosphere = &a.add<Light>(Light::Kind::Atmosphere);
        rig.atmosphere->intensity = atmosphere;
        SceneObject& o = scene.create("Isik");
        rig.isik = &o.add<Isik>();
        rig.isik->Karakter = rig.climber;
        rig.isik->isikAzaltma = rig.stepPoint;
        rig.isik->atmosferIsigi = rig.atmosphere;
        // Addresses of the ten separate fields in order, so the loop can fill them by index: entry
        // 0 receives the light named roketIsigi1.
        Light** fields[10] = {&rig.isik->roketIsigi1, &rig.isik->roketIsigi2, &rig.isik->roketIsigi3,
                              &rig.isik->roketIsigi4, &rig.isik->roketIsigi5, &rig.isik->roketIsigi6,
                              &rig.isik->roketIsigi7, &rig.isik->roketIsigi8, &rig.isik->roketIsigi9,
                              &rig.isik->roketIsigi10};
        for (int i = 0; i < 10; ++i) {
            SceneObject& l = scene.create("roketIsigi" + std::to_string(i + 1));
            rig.rockets[i] = &l.add<Light>(Light::Kind::Point);
            rig.rockets[i]->intensity = rockets[i];
            *fields[i] = rig.rockets[i];
        }
    });
}

// The same starting intensity for each of the ten rocket lights.
std::array<float, 10> all(float v) {
    std::array<float, 10> a;
    a.fill(v);
    return a;
}

struct LightingTest : ::testing::Test {
    // The background number is static and would carry over from one test to the next, so it is
    // cleared on both sides of each test.
    void SetUp() override { OyunYoneticisi::classWide().reset(); }
    void TearDown() override { OyunYoneticisi::classWide().reset(); }
};

}  // namespace

struct NoStepCase {
    const char* what;
    int background;
    float climberY;
    float stepY;
};

class LightingWithoutAStep : public LightingTest, public ::testing::WithParamInterface<NoStepCase> {};

TEST_P(LightingWithoutAStep, LeavesEveryLightAndTheStepPointAlone) {
    const NoStepCase c = GetParam();
    OyunYoneticisi::arkaPlanRandom = c.background;
    LightRig rig;
    SceneOf s = lightScene(rig, c.climberY, c.stepY, 1.0f, all(0.3f));
    // Several frames, so that a step that came late would be seen too.
    s.frames(5);
    EXPECT_FLOAT_EQ(rig.atmosphere->intensity, 1.0f);
    for (Light* l : rig.rockets) EXPECT_FLOAT_EQ(l->intensity, 0.3f);
    EXPECT_EQ(rig.stepPoint->position(), (Vec3{1.5f, c.stepY, 3.0f}));
}

// The first case fixes the comparison as strict: at 16 against 16 nothing happens. The last two
// put the climber 14 above the point, so only the background number can be what holds the step
// back.
INSTANTIATE_TEST_SUITE_P(Cases, LightingWithoutAStep,
                         ::testing::Values(NoStepCase{"climber exactly level with the step point", 1, 16.0f,
                                                      16.0f},
                                           NoStepCase{"climber below the step point", 3, 15.0f, 16.0f},
                                           NoStepCase{"climber below, green background", 4, 10.0f, 16.0f},
                                           NoStepCase{"no game scene yet (background 0)", 0, 30.0f, 16.0f},
                                           NoStepCase{"an unknown background", 5, 30.0f, 16.0f}),
                         [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });

TEST_F(LightingTest, AClimberAboveTheStepPointTakesOneStepAndMovesThePointUp) {
    OyunYoneticisi::arkaPlanRandom = 1;
    LightRig rig;
    // One step gives 1.0 - 0.1 = 0.9 for the atmosphere, 0.3 + 0.1 = 0.4 for the rockets and 16 +
    // 0.7 = 16.7 for the point, which is now above the climber at 16.5.
    SceneOf s = lightScene(rig, 16.5f, 16.0f, 1.0f, all(0.3f));
    s.frames(1);  // the step before the first frame and the frame's own: the second finds the climber below
    EXPECT_FLOAT_EQ(rig.atmosphere->intensity, 0.9f);
    for (Light* l : rig.rockets) EXPECT_FLOAT_EQ(l->intensity, 0.4f);
    EXPECT_EQ(rig.stepPoint->position(), (Vec3{0.2f, 16.7f, 0.0f}));
}

TEST_F(LightingTest, AClimberFarAboveIsCaughtUpWithOneStepPerFrame) {
    OyunYoneticisi::arkaPlanRandom = 3;
    LightRig rig;
    SceneOf s = lightScene(rig, 100.0f, 0.0f, 1.0f, all(0.0f));
    s.frames(1);
    EXPECT_NEAR(rig.stepPoint->position().y, 1.4f, 1e-5f);  // before the first frame, then the frame
    // Three more frames make five steps in all: 5 * 0.7 = 3.5 for the point and 5 * 0.1 = 0.5 for
    // the rocket lights.
    s.frames(3);
    EXPECT_NEAR(rig.stepPoint->position().y, 3.5f, 1e-5f);
    EXPECT_NEAR(rig.rockets[0]->intensity, 0.5f, 1e-5f);
}

TEST_F(LightingTest, TheAtmosphereNeverStaysBelowZeroAfterAStep) {
    OyunYoneticisi::arkaPlanRandom = 4;
    LightRig rig;
    // The first step would take 0.05 to -0.05, so the floor at 0 is needed from the very first
    // frame.
    SceneOf s = lightScene(rig, 100.0f, 0.0f, 0.05f, all(0.3f));
    for (int i = 0; i < 6; ++i) {
        s.frames(1);
        EXPECT_GE(rig.atmosphere->intensity, 0.0f) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(rig.atmosphere->intensity, 0.0f);
}

TEST_F(LightingTest, RocketLightsAreHeldAtTheTopOnlyOnceEveryOneIsAboveIt) {
    OyunYoneticisi::arkaPlanRandom = 1;
    LightRig rig;
    std::array<float, 10> start = all(1.25f);
    // After two steps this light stands at 1.25, still under 1.3, so the other nine are left at
    // 1.45 although they are over the limit.
    start[9] = 1.05f;  // the dimmest keeps the others from being held
    SceneOf s = lightScene(rig, 100.0f, 0.0f, 1.0f, start);
    s.frames(1);  // two steps: 1.45 for nine, 1.25 for the last
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(rig.rockets[i]->intensity, 1.45f, 1e-5f);
    EXPECT_NEAR(rig.rockets[9]->intensity, 1.25f, 1e-5f);
    // The third step takes the last light to 1.35. Now all ten are above 1.3 and are set back to
    // it together.
    s.frames(1);  // the last passes 1.3: all ten are held there
    for (Light* l : rig.rockets) EXPECT_FLOAT_EQ(l->intensity, 1.3f);
    s.frames(5);  // from then on each step brings them to 1.4 and back
    for (Light* l : rig.rockets) EXPECT_FLOAT_EQ(l->intensity, 1.3f);
}

TEST_F(LightingTest, TheNightBackgroundIsDarkWithLitRocketsAtAnyHeightAndNeverMovesThePoint) {
    OyunYoneticisi::arkaPlanRandom = 2;
    // Below, level with and far above the step point at 16. Each height gets a new rig and scene,
    // since the lights of the last round are already changed.
    for (float climberY : {0.0f, 16.0f, 100.0f}) {
        LightRig rig;
        SceneOf s = lightScene(rig, climberY, 16.0f, 1.0f, all(0.3f));
        s.frames(1);
        EXPECT_FLOAT_EQ(rig.atmosphere->intensity, 0.0f) << climberY;
        for (Light* l : rig.rockets) EXPECT_FLOAT_EQ(l->intensity, 1.3f) << climberY;
        EXPECT_EQ(rig.stepPoint->position(), (Vec3{1.5f, 16.0f, 3.0f})) << climberY;
    }
}

TEST_F(LightingTest, StepsGoOnWhileTheGameIsPaused) {
    OyunYoneticisi::arkaPlanRandom = 1;
    LightRig rig;
    SceneOf s = lightScene(rig, 100.0f, 0.0f, 1.0f, all(0.3f));
    // Steps are counted in frames, not in game time: one before the first frame and three after it
    // give 1.0 - 4 * 0.1 = 0.6.
    s.engine.setTimeScale(0.0f);
    s.frames(3);
    EXPECT_NEAR(rig.atmosphere->intensity, 0.6f, 1e-5f);
}

// The game scene as built: a day background darkens as the climber rises past the step point.
TEST(GameSceneLighting, ADayBackgroundFallsIntoDuskAsTheStepPointIsPassed) {
    GameRun run;
    OyunYoneticisi::arkaPlanRandom = 1;  // as if the desert had been drawn
    const float climberY = run.object("Karakter")->position().y;
    // The point starts 2 below the climber, so three steps of 0.7 (2.1 in all) lift it past the
    // climber's starting height.
    run.command("set-position isikAzaltma 0.2 " + std::to_string(climberY - 2.0f));
    // Six frames leave room for the three steps that are needed.
    run.frames(6);
    const Json d = run.dump();
    EXPECT_LT(d["lights"]["atmosferIsigi"].get<float>(), 0.75f);
    EXPECT_GT(d["lights"]["roketIsigi1"].get<float>(), 0.5f);
    EXPECT_GT(run.object("isikAzaltma")->position().y, climberY);
}

TEST(GameSceneLighting, TheNightBackgroundStartsDarkWithTheRocketLightsFull) {
    GameRun run;
    OyunYoneticisi::arkaPlanRandom = 2;
    // One frame is enough, as the night values do not build up in steps.
    run.frames(1);
    const Json d = run.dump();
    EXPECT_EQ(d["lights"]["atmosferIsigi"].get<float>(), 0.0f);
    // Compared exactly: the number in the dump has to read back as the same float.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(d["lights"]["roketIsigi" + std::to_string(i)].get<float>(), 1.3f);
}
