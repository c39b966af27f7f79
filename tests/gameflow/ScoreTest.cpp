// The score of a run and the stored best score.
#include <gtest/gtest.h>

#include "gameflow/OyunYoneticisi.h"
#include "gameflow/YuksekSkor.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

// Time scale 0 keeps physics still, so the climber stays exactly where the test puts it.
struct ScoreFixture : ::testing::Test {
    GameRun run;
    float startY = 0.0f;
    void SetUp() override {
        run.frames(1);
        run.engine().setTimeScale(0.0f);
        startY = run.object("Skor")->get<YuksekSkor>()->baslangicPosition.y;
    }
    void climberAt(float dy) {
        SceneObject& c = *run.object("Karakter");
        c.setPosition({c.position().x, startY + dy, 0.0f});
        run.frames(1);
    }
};

TEST_F(ScoreFixture, TheScoreIsTheDistanceFromTheStartHeightEitherWay) {
    climberAt(3.25f);
    EXPECT_FLOAT_EQ(YuksekSkor::skor, 3.25f);
    climberAt(-2.0f);
    EXPECT_FLOAT_EQ(YuksekSkor::skor, 2.0f);
    EXPECT_FLOAT_EQ(YuksekSkor::yuksekSkor, 3.25f);
}

TEST_F(ScoreFixture, TheStoredBestNeverDecreases) {
    run.store().setFloat("yuksekSkor", 50.0f);
    climberAt(3.0f);
    EXPECT_EQ(run.store().getFloat("yuksekSkor"), 50.0f);
    run.store().setFloat("yuksekSkor", 1.0f);
    climberAt(2.0f);
    EXPECT_FLOAT_EQ(run.store().getFloat("yuksekSkor"), 3.0f);  // the launch's best
}

TEST_F(ScoreFixture, DeleteAllLosesTheStoredBestOnlyUntilTheNextFrameOfTheSameLaunch) {
    climberAt(4.0f);
    run.store().deleteAll();
    EXPECT_EQ(run.store().getFloat("yuksekSkor"), 0.0f);
    run.frames(1);
    EXPECT_FLOAT_EQ(run.store().getFloat("yuksekSkor"), 4.0f);
}

TEST(Score, AFreshLaunchStartsItsBestAtZero) {
    {
        GameRun first;
        first.frames(1);
        SceneObject& c = *first.object("Karakter");
        c.setPosition(c.position() + Vec3{0.0f, 5.0f, 0.0f});
        first.frames(1);
        ASSERT_GE(YuksekSkor::yuksekSkor, 5.0f);
    }
    // A fresh launch after a wipe knows nothing of the first launch's best.
    GameRun second({.scenario = "0 delete-all\n"});
    second.frames(2);
    EXPECT_LT(YuksekSkor::yuksekSkor, 1.0f);
    EXPECT_EQ(second.store().getFloat("yuksekSkor"), YuksekSkor::yuksekSkor);
}

TEST(Score, TheShownScoreChangesOnlyAtTheManagersPhysicsSteps) {
    // 120 frames a second: two of every five frames run no physics step.
    GameRun run({.frameTime = 1.0 / 120.0});
    run.frames(3);
    auto* manager = run.object("OyunYoneticisi")->get<OyunYoneticisi>();
    const long long steps = run.engine().physicsSteps();
    SceneObject& c = *run.object("Karakter");
    c.setPosition(c.position() + Vec3{0.0f, 1.0f, 0.0f});
    const float shown = manager->guncelSkor;
    for (int i = 0; i < 10 && run.engine().physicsSteps() == steps; ++i) {
        run.frames(1);
        if (run.engine().physicsSteps() == steps) {
            EXPECT_EQ(manager->guncelSkor, shown);
        }
    }
}

}  // namespace
