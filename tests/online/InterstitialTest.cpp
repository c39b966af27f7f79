// The interstitial between runs, on the real game scene: requested at the fourth game over and
// only then, shown the moment it has loaded, by a handler registered after the load was asked for.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Scenario.h"
#include "online/GoogleAdsOlumArasi.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/LocalAdProvider.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

std::vector<std::string> adLog(GameRun& run) {
    std::vector<std::string> lines;
    const Json dump = run.dump();
    for (const auto& line : dump["ads"])
        lines.push_back(line["event"].get<std::string>() + " " +
                        std::to_string(line["ad"].get<std::uint64_t>()));
    return lines;
}

bool onScreen(GameRun& run) { return run.scene().find(LocalAdProvider::kCanvasName) != nullptr; }

void gameOver(GameRun& run) {
    run.store().setInt("oyunBitti", 1);
    run.frames(1);
}

void restart(GameRun& run) {
    run.command("call OyunYoneticisi.YenidenBaslat");
    run.frames(3);
}

TEST(Interstitial, TheFourthGameOverAndOnlyItBringsAnInterstitialShownOnceItHasLoaded) {
    setenv("ROKET_AD_UNIT_INTERSTITIAL", "ca-app-pub-test/between", 1);
    GameRun run;
    unsetenv("ROKET_AD_UNIT_INTERSTITIAL");
    run.frames(2);
    for (int n = 1; n <= 3; ++n) {
        gameOver(run);
        EXPECT_TRUE(adLog(run).empty()) << "game over " << n;
        restart(run);
    }
    gameOver(run);
    EXPECT_EQ(adLog(run), (std::vector<std::string>{"request 1"}));
    EXPECT_EQ(run.dump()["ads"][0]["unit"], "ca-app-pub-test/between");
    EXPECT_EQ(run.dump()["ads"][0]["format"], "interstitial");
    EXPECT_EQ(run.store().getInt("ReklamIcinOyunBitti"), 0);
    run.frames(30);
    EXPECT_FALSE(onScreen(run));  // headless loads wait for the scenario

    run.command("ad-load-ok");
    run.frames(1);
    EXPECT_TRUE(onScreen(run));
    EXPECT_EQ(adLog(run), (std::vector<std::string>{"request 1", "load 1", "show 1"}));
    run.command("ad-close");
    run.frames(1);
    EXPECT_FALSE(onScreen(run));
    EXPECT_EQ(run.dump()["classWide"]["GoogleAdsOlumArasi.olumArasi"], "interstitial 1");

    restart(run);
    gameOver(run);  // the fifth
    run.frames(10);
    EXPECT_EQ(adLog(run).size(), 4u);
}

TEST(Interstitial, ARequestWhileAnEarlierOneLoadsReplacesItAndTheEarlierLoadShowsTheNewerAdvert) {
    GameRun run;
    run.frames(2);
    run.command("call GoogleAdsOlumArasi.RequestInterstitial");
    run.frames(1);
    run.command("call GoogleAdsOlumArasi.RequestInterstitial");
    run.frames(1);
    ASSERT_TRUE(GoogleAdsOlumArasi::olumArasi);
    EXPECT_EQ(GoogleAdsOlumArasi::olumArasi->id(), 2u);
    run.command("ad-load-ok");
    run.frames(1);
    // The first advert's loaded event shows the advert in the field, the second, not yet loaded;
    // the second's own event shows it. The first is never shown.
    EXPECT_EQ(adLog(run), (std::vector<std::string>{"request 1", "request 2", "load 1", "show 2",
                                                    "show-failed 2", "load 2", "show 2"}));
    ASSERT_TRUE(onScreen(run));
    EXPECT_EQ(run.app().localAds().onScreen()->ad, 2u);
}

TEST(Interstitial, AFailedLoadLeavesTheFieldHoldingAnAdvertThatIsNeverShown) {
    GameRun run;
    run.frames(2);
    run.command("call GoogleAdsOlumArasi.RequestInterstitial");
    run.frames(1);
    run.command("ad-load-fail");
    run.frames(60);
    ASSERT_TRUE(GoogleAdsOlumArasi::olumArasi);
    EXPECT_EQ(GoogleAdsOlumArasi::olumArasi->state(), Advert::State::LoadFailed);
    EXPECT_FALSE(onScreen(run));
    EXPECT_EQ(adLog(run), (std::vector<std::string>{"request 1", "load-failed 1"}));
}

TEST(Interstitial, TheAdvertOutlivesTheSceneThatAskedForIt) {
    GameRun run;
    run.frames(2);
    run.command("call GoogleAdsOlumArasi.RequestInterstitial");
    restart(run);  // a new game scene before the load completes
    run.command("ad-load-ok");
    run.frames(1);
    EXPECT_TRUE(onScreen(run));
}

TEST(Interstitial, TheInstanceInTheSceneStartsTheAdvertisingService) {
    GameRun run;
    EXPECT_FALSE(run.app().localAds().initialized());
    run.frames(2);
    EXPECT_TRUE(run.app().localAds().initialized());
    EXPECT_NE(run.object("GoogleAdsOlumArasi"), nullptr);
}

// The fourth game over's score, on screen and readable: its screen in, the score inside the
// screen, and no advert over it.
bool scoreReadable(GameRun& run) {
    SceneObject* over = run.scene().find("CanvasKaybettin");
    SceneObject* score = run.scene().find("KaybettinSkor");
    if (!over || !score || !over->activeInScene() || !score->activeInScene() || !canvasOf(*over)->shown)
        return false;
    const Vec2 screen = run.engine().screenSize();
    const Rect r = score->get<UiElement>()->screenRect(screen);
    return r.x >= 0.0f && r.y >= 0.0f && r.x + r.width <= screen.x && r.y + r.height <= screen.y &&
           !onScreen(run);
}

// With the window's load delay the interstitial comes at a natural break: the run's score stays in
// sight at least 1.5 s, unless the player chooses Restart or Menu before that.
TEST(Interstitial, TheFourthGameOversScoreIsReadableForAtLeastASecondAndAHalfBeforeTheAdvert) {
    struct Case {
        const char* press;  // the player's choice 0.5 s into the game over, or none
        double atMost;      // seconds from the score in sight to the advert
    };
    for (const Case c :
         {Case{"", 2.6}, Case{"KaybettinYenidenButonu", 1.5}, Case{"KaybettinMenuButonu", 2.0}}) {
        GameRun run({.frameTime = 1.0 / 60.0});
        run.app().localAds().setLoadDelay(0.3);
        run.frames(2);
        run.store().setInt("ReklamIcinOyunBitti", 3);
        run.command("set-position Karakter 3 2");  // the fourth game over: the climber falls out
        int readableFrames = 0, frames = 0;
        bool pressed = false;
        for (; frames < 600 && !onScreen(run); ++frames) {
            run.frames(1);
            if (scoreReadable(run)) ++readableFrames;
            if (*c.press && !pressed && readableFrames == 30) {
                run.command(std::string("press ") + c.press);
                pressed = true;
            }
        }
        ASSERT_TRUE(onScreen(run)) << c.press;
        const double readable = readableFrames / 60.0;
        std::printf("interstitial after %.2f s of a readable score (%s)\n", readable,
                    *c.press ? c.press : "no tap");
        if (!*c.press) {
            EXPECT_GE(readable, 1.5);
        }
        EXPECT_LE(readable, c.atMost) << c.press;
        EXPECT_EQ(adLog(run).front(), "request 1") << c.press;
    }
}

TEST(ServiceScenarioCommands, RefuseBadArgumentsBeforeTheRun) {
    Scenario s;
    for (const char* line : {"0 reachability maybe\n", "0 reachability\n", "0 ad-finish now\n",
                             "0 ad-load-ok 1\n", "0 ad-close x\n", "0 ad-load-fail x\n"})
        EXPECT_TRUE(Scenario::parse(line, "t", s)) << line;
    for (const char* line : {"0 reachability none\n", "0 reachability carrier\n", "0 reachability lan\n",
                             "0 reachability auto\n", "0 ad-finish\n", "0 ad-load-ok\n"})
        EXPECT_FALSE(Scenario::parse(line, "t", s)) << line;
}

TEST(ServiceScenarioCommands, ReachabilityReadsBackInTheDump) {
    GameRun run({.scene = "Giris"});
    run.frames(1);
    EXPECT_EQ(run.dump()["reachability"], "lan");
    run.command("reachability carrier");
    EXPECT_EQ(run.dump()["reachability"], "carrier");
    run.command("reachability none");
    EXPECT_EQ(run.dump()["reachability"], "none");
}

}  // namespace
