// The built-in player: it climbs on the course as tuned, with a person's presses only.
#include <gtest/gtest.h>

#include "app/Bot.h"
#include "gameflow/YuksekSkor.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

TEST(Bot, ClimbsMoreThan150OnSeedOneWithOnePressPerJump) {
    GameRun run({.frameTime = 1.0 / 60.0, .seed = 1});
    installBot(run.app());
    long long frames = 0;
    while (YuksekSkor::skor < 150.0f && !run.app().botFinished && frames < 60 * 60 * 10) {
        run.frames(60);
        frames += 60;
    }
    EXPECT_GE(YuksekSkor::skor, 150.0f);
    EXPECT_FALSE(run.app().botFinished);
    const Json bot = run.dump()["bot"];
    // About one press per rocket: 150 units are 111 rockets.
    EXPECT_GE(bot["presses"].get<long long>(), 100);
    EXPECT_LE(bot["presses"].get<long long>(), 140);
    EXPECT_LE(bot["presses"].get<long long>(), run.engine().physicsSteps());
}

TEST(Bot, EndsTheRunAtGameOver) {
    GameRun run({.frameTime = 1.0 / 60.0, .seed = 1});
    installBot(run.app());
    run.frames(30);
    run.store().setInt("oyunBitti", 1);
    run.frames(3);
    EXPECT_TRUE(run.app().botFinished);
    EXPECT_EQ(run.dump()["bot"]["runsEnded"].get<int>(), 1);
}

}  // namespace
