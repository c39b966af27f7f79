// The built-in player: it climbs on the course as tuned, with a person's presses only.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/Bot.h"
#include "climber/CrossingForecast.h"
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

// On seed 9 of the earlier course the player that looked one jump ahead and planned its run-offs'
// press in the air anew each step died at about 404 s. Looking two jumps ahead, or keeping a
// run-off's press to its plan, each alone carries it past there.
TEST(Bot, LivesPastWhereItOnceDiedOnSeedNineOfTheEarlierCourse) {
    GameRun run({.seed = 9, .course = "earlier"});
    installBot(run.app());
    for (int second = 0; second < 430 && !run.app().botFinished; ++second) run.frames(50);
    EXPECT_FALSE(run.app().botFinished) << "died at " << run.engine().clock().time() << " s";
    std::printf("seed 9, earlier course: height %.1f after %.0f s\n", static_cast<double>(YuksekSkor::skor),
                run.engine().clock().time());
}

// Two jumps ahead, on the forecast itself: a jump across that lands clear counts only when the
// end after it leaves a jump back that lands clear too. A rock parked where every jump back from
// that end crosses the middle blocks it; the same jump with no rock about is clear twice.
TEST(Bot, AJumpThatLandsClearBeforeABlockedEndIsNotClearTwice) {
    using Forecast = climber::CrossingForecast;
    GameRun run;
    Forecast f;
    for (int i = 0; i < 600; ++i) {
        run.frames(1);
        ASSERT_TRUE(f.read(run.scene()));
        if (f.now().atEnd && f.now().jumpCount == 1 && f.world().meteors.empty()) break;
    }
    ASSERT_TRUE(f.now().atEnd);
    const int dir = f.direction();
    const int far = 2 * Forecast::kJumpHorizon + Forecast::kToNextEnd + Forecast::kEndMoments + 4;
    f.foreseeMeteors(far);
    ASSERT_TRUE(f.simulate(f.now(), 0, {0}, dir).lands);
    EXPECT_TRUE(f.leavesNextEnd(f.now(), 0, {0}, dir, 0.04f));

    // Across and up to the next end, then the way a jump back from its first moment crosses the middle.
    Forecast::Climber c = f.now();
    const Forecast::World& w = f.world();
    int i = 0;
    for (bool left = c.x < w.tuning.middle, landed = false; i < far; ++i) {
        Forecast::step(w, c, i == 0 ? dir : 0);
        landed = landed || (c.onLadder && (left ? c.x > w.tuning.middle : c.x < w.tuning.middle));
        if (landed && c.atEnd) break;
    }
    ASSERT_TRUE(c.atEnd);
    Forecast::Climber back = c;
    for (int j = 0; j < Forecast::kJumpHorizon && (back.x - w.tuning.middle) * dir > 0; ++j)
        Forecast::step(w, back, j == 0 ? -dir : 0);
    // A column of rocks, for the later moments drop off the end and cross lower; clear of the
    // climb up to that end.
    for (float below : {0.0f, 0.3f, 0.6f, 0.9f})
        f.world().meteors.push_back({{w.tuning.middle - 0.05f * static_cast<float>(dir), back.y - below},
                                     {},
                                     {},
                                     0.0f,
                                     1.0f,
                                     {},
                                     0.2f});
    f.foreseeMeteors(far);
    const Forecast::Outcome across = f.simulate(f.now(), 0, {0}, dir);
    std::printf(
        "next end at %.2f (now %.2f), the jump back crosses the middle at %.2f; clearance across %.3f\n",
        static_cast<double>(c.y), static_cast<double>(f.now().y), static_cast<double>(back.y),
        static_cast<double>(across.clearance));
    ASSERT_TRUE(across.lands);
    ASSERT_GE(across.clearance, 0.04f);
    Forecast::Climber up = f.now();  // the way up to that end stays clear: it is the end that is blocked
    for (int j = 0; j <= i; ++j) {
        Forecast::step(w, up, j == 0 ? dir : 0);
        ASSERT_GE(f.meteorClearance(up, j + 1), 0.04f) << j;
    }
    EXPECT_FALSE(f.leavesNextEnd(f.now(), 0, {0}, dir, 0.04f));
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
