// The drifting background: the texture offset slides along its diagonal with the frame time.
#include <gtest/gtest.h>

#include "camera/ArkaplanHareketEtme.h"
#include "gameflow/OyunYoneticisi.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/SpriteRenderer.h"
#include "tests/support/GameRun.h"
#include "tests/support/SceneOf.h"

using namespace roket;
using roket::testing::GameRun;
using roket::testing::SceneOf;

namespace {

struct Drift {
    SpriteRenderer* renderer = nullptr;
    ArkaplanHareketEtme* script = nullptr;
};

// The builder captures `d` by reference and fills it while the scene is built, so the Drift has to
// outlive the SceneOf; the test below declares it first for that reason. Both pointers belong to
// the scene and are of no use after it.
SceneOf driftScene(Drift& d, float speed, Vec2 startOffset = {}) {
    return SceneOf([&d, speed, startOffset](Scene& scene) {
        SceneObject& bg = scene.create("colArkaplan");
        d.renderer = &bg.add<SpriteRenderer>("backgrounds/col", 1.6f, 2.9f);
        d.renderer->tiled = true;
        d.renderer->textureOffset = startOffset;
        d.script = &bg.add<ArkaplanHareketEtme>();
        d.script->suruklenmeHizi = speed;
        d.script->rend = d.renderer;
    });
}

}  // namespace

struct DriftCase {
    const char* what;
    float speed;
    float timeScale;
    Vec2 start;
    Vec2 after;  // after ten frames of 0.1 s
};

class BackgroundDrift : public ::testing::TestWithParam<DriftCase> {};

// Ten frames of 0.1 s make one second, so each axis should move by speed times time scale. With
// speed 0.05 at scale 0.5, the offset {1, 2} ends at {1.025, 2.025}.
TEST_P(BackgroundDrift, MovesTheTextureOffsetBySpeedTimesFrameTimeOnBothAxes) {
    const DriftCase c = GetParam();
    Drift d;
    SceneOf s = driftScene(d, c.speed, c.start);
    s.engine.setTimeScale(c.timeScale);
    s.frames(10, 0.1);
    EXPECT_NEAR(d.renderer->textureOffset.x, c.after.x, 1e-5f) << c.what;
    EXPECT_NEAR(d.renderer->textureOffset.y, c.after.y, 1e-5f) << c.what;
}

// The cases are named by index, as a test name may not hold the spaces found in `what`; the text
// is printed on a failure instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackgroundDrift,
    ::testing::Values(DriftCase{"a positive speed drifts up the diagonal", 0.05f, 1.0f, {}, {0.05f, 0.05f}},
                      DriftCase{"speed 0 stands still", 0.0f, 1.0f, {0.3f, 0.7f}, {0.3f, 0.7f}},
                      DriftCase{"time scale 0 stands still", 0.05f, 0.0f, {0.3f, 0.7f}, {0.3f, 0.7f}},
                      DriftCase{"a negative speed drifts the other way", -0.05f, 1.0f, {}, {-0.05f, -0.05f}},
                      DriftCase{
                          "half time scale drifts half as far", 0.05f, 0.5f, {1.0f, 2.0f}, {1.025f, 2.025f}},
                      DriftCase{"the offset is never wrapped", 1.0f, 1.0f, {0.5f, 0.5f}, {1.5f, 1.5f}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(GameSceneBackground, TheShownBackgroundDriftsDuringPlayAndStopsWhilePaused) {
    GameRun run;
    run.frames(2);
    const char* names[] = {"colArkaplan", "geceArkaplan", "dagArkaplan", "yesilArkaplan"};
    // arkaPlanRandom counts from 1, so 2 picks geceArkaplan; the index is valid for 1 to 4 only.
    SceneObject* shown = run.object(names[OyunYoneticisi::arkaPlanRandom - 1]);
    ASSERT_NE(shown, nullptr);
    auto* r = shown->get<SpriteRenderer>();
    ASSERT_TRUE(r->tiled);
    const Vec2 before = r->textureOffset;
    run.frames(50);  // one second
    const Vec2 moved = r->textureOffset;
    EXPECT_GT(moved.x, before.x);
    // The speed of the scene's own script is not assumed here: the drift only has to be positive
    // and equal on both axes.
    EXPECT_FLOAT_EQ(moved.x - before.x, moved.y - before.y);
    run.command("call OyunYoneticisi.OyunDurdurma");
    run.frames(20);
    // Compared exactly, since even a tiny step in one of the 20 paused frames would be wrong.
    EXPECT_EQ(r->textureOffset, moved);
}
