// Rewarded adverts on the real scenes: the gift of 45 coins in the menu and the double-coins offer
// on the game-over screen, driven through the buttons and the scenario's advert commands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "climber/FizikAlgoritma3.h"
#include "online/GoogleADs.h"
#include "online/GoogleAdsMenuOdullu.h"
#include "platform/core/Scene.h"
#include "platform/device/LocalAdProvider.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

// "event ad" for every line of the dump's "ads".
std::vector<std::string> adLog(GameRun& run) {
    std::vector<std::string> lines;
    const Json dump = run.dump();
    for (const auto& line : dump["ads"])
        lines.push_back(line["event"].get<std::string>() + " " +
                        std::to_string(line["ad"].get<std::uint64_t>()));
    return lines;
}

bool onScreen(GameRun& run) { return run.scene().find(LocalAdProvider::kCanvasName) != nullptr; }

struct MenuGift : ::testing::Test {
    GameRun run{{.scene = "Giris"}};
    void SetUp() override { run.frames(2); }
    int coins() { return run.store().getInt("coinDegeri"); }
    // A command, then a frame for it to take effect (a press needs two: down and up).
    void step(const std::string& command, int frames = 2) {
        // The game-over screen takes presses once it has come in, a beat after the run ended.
        SceneObject* over = run.find("CanvasKaybettin");
        if (command.rfind("press ", 0) == 0 && over && over->activeSelf()) {
            ASSERT_GE(run.untilGameOverScreen(), 0);
        }
        run.command(command);
        run.frames(frames);
    }
};

TEST_F(MenuGift, AWatchedAdvertAddsExactly45WhateverTheServiceReports) {
    struct Case {
        const char* what;
        AdReward reported;
        int before;  // -1: the key is absent
    };
    const std::vector<Case> cases = {
        {"ten coins", {"coins", 10.0}, -1},
        {"a thousand gems", {"gems", 1000.0}, 100},
        {"nothing", {"", 0.0}, 7},
        {"a negative amount", {"coins", -50.0}, 0},
    };
    for (const Case& c : cases) {
        GameRun fresh({.scene = "Giris"});
        fresh.app().localAds().setReward(c.reported);
        fresh.frames(2);
        if (c.before >= 0) fresh.store().setInt("coinDegeri", c.before);
        fresh.command("press HediyeButonu");
        fresh.frames(2);
        fresh.command("ad-load-ok");
        fresh.frames(2);
        ASSERT_TRUE(onScreen(fresh)) << c.what;
        fresh.command("ad-finish");
        fresh.frames(2);
        EXPECT_EQ(fresh.store().getInt("coinDegeri"), (c.before < 0 ? 0 : c.before) + 45) << c.what;
        EXPECT_FALSE(onScreen(fresh)) << c.what;
    }
}

TEST_F(MenuGift, AGiftOnATotalNearTheTopOfTheRangeStopsThereRatherThanTurningNegative) {
    const int nearTop = std::numeric_limits<std::int32_t>::max() - 10;
    run.store().setInt("coinDegeri", nearTop);
    step("press HediyeButonu");
    step("ad-load-ok");
    step("ad-finish");
    EXPECT_EQ(coins(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(MenuGift, TheAdvertIsRequestedForTheMenuUnitOnlyWhenThePlayerAsks) {
    setenv("ROKET_AD_UNIT_REWARDED_MENU", "ca-app-pub-test/menu", 1);
    GameRun withUnit({.scene = "Giris"});
    unsetenv("ROKET_AD_UNIT_REWARDED_MENU");
    withUnit.frames(30);
    EXPECT_TRUE(withUnit.dump()["ads"].empty());
    withUnit.command("press HediyeButonu");
    withUnit.frames(2);
    const auto ads = withUnit.dump()["ads"];
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0]["event"], "request");
    EXPECT_EQ(ads[0]["format"], "rewarded");
    EXPECT_EQ(ads[0]["unit"], "ca-app-pub-test/menu");
    EXPECT_TRUE(withUnit.app().localAds().initialized());
}

TEST_F(MenuGift, AnAdvertClosedEarlyOrFailingToLoadPaysNothingAndTheButtonWorksAgain) {
    step("press HediyeButonu");
    step("ad-load-ok");
    ASSERT_TRUE(onScreen(run));
    step("ad-close");
    EXPECT_EQ(coins(), 0);
    EXPECT_FALSE(onScreen(run));

    step("press HediyeButonu");
    step("ad-load-fail");
    EXPECT_EQ(coins(), 0);
    EXPECT_FALSE(onScreen(run));

    step("press HediyeButonu");
    step("ad-load-ok");
    ASSERT_TRUE(onScreen(run));
    step("ad-finish");
    EXPECT_EQ(coins(), 45);
    EXPECT_EQ(adLog(run), (std::vector<std::string>{"request 1", "load 1", "show 1", "close 1", "request 2",
                                                    "load-failed 2", "request 3", "load 3", "show 3",
                                                    "reward 3", "close 3"}));
}

TEST_F(MenuGift, TwoPressesBeforeTheFirstAdvertLoadedShowTheNewerOneOnceAndPayOnce) {
    step("press HediyeButonu");
    step("press HediyeButonu");
    step("ad-load-ok");
    // The older advert's loaded event shows the advert the field holds, the newer one, which has
    // not loaded yet; the newer one's own loaded event then shows it.
    EXPECT_EQ(adLog(run), (std::vector<std::string>{"request 1", "request 2", "load 1", "show 2",
                                                    "show-failed 2", "load 2", "show 2"}));
    ASSERT_TRUE(onScreen(run));
    EXPECT_EQ(run.app().localAds().onScreen()->ad, 2u);
    step("ad-finish");
    EXPECT_EQ(coins(), 45);
}

TEST_F(MenuGift, ARewardFromAnAdvertReplacedSinceIsStillPaid) {
    step("press HediyeButonu");
    step("ad-load-ok");
    ASSERT_TRUE(onScreen(run));
    step("call GoogleAdsMenuOdullu.CreateAndLoadRewardedAd");  // a second request under the advert
    EXPECT_EQ(run.object("GoogleAdsMenuOdullu")->get<GoogleAdsMenuOdullu>()->anaMenuOdullu->id(), 2u);
    step("ad-finish");
    EXPECT_EQ(coins(), 45);
}

TEST_F(MenuGift, ThePressesUnderTheAdvertGoNowhere) {
    step("press HediyeButonu");
    step("ad-load-ok");
    ASSERT_TRUE(onScreen(run));
    step("press HediyeButonu");
    step("press OynaButonu");
    EXPECT_EQ(adLog(run).size(), 3u);
    EXPECT_EQ(run.scene().name(), "Giris");
}

// The game scene, with a run that ends at once having collected `coins`.
struct DoubleCoins : ::testing::Test {
    GameRun run;
    SceneObject* offer() { return run.object("menu"); }
    SceneObject* button() { return run.object("buton"); }
    int coins() { return run.store().getInt("coinDegeri"); }
    void step(const std::string& command, int frames = 2) {
        // The game-over screen takes presses once it has come in, a beat after the run ended.
        SceneObject* over = run.find("CanvasKaybettin");
        if (command.rfind("press ", 0) == 0 && over && over->activeSelf()) {
            ASSERT_GE(run.untilGameOverScreen(), 0);
        }
        run.command(command);
        run.frames(frames);
    }
    void gameOverWith(int collected, int total) {
        run.frames(2);
        FizikAlgoritma3::oyundaToplananCoinMiktari = collected;
        run.store().setInt("coinDegeri", total);
        run.store().setInt("oyunBitti", 1);
        run.frames(1);
        ASSERT_TRUE(run.object("CanvasKaybettin")->activeSelf());
    }
};

TEST_F(DoubleCoins, ARunWithoutCoinsKeepsTheOfferHidden) {
    gameOverWith(0, 12);
    for (int i = 0; i < 30; ++i) {
        run.frames(1);
        EXPECT_FALSE(offer()->activeSelf());
        EXPECT_FALSE(button()->activeSelf());
    }
}

TEST_F(DoubleCoins, ARunWithCoinsShowsTheOfferSlidingInFromOutOfSight) {
    gameOverWith(7, 12);
    // The game-over frame itself: the script has not looked yet, the panel is still off screen.
    EXPECT_GE(offer()->get<UiImage>()->offset.x, 450.0f);
    run.frames(30);
    EXPECT_TRUE(offer()->activeSelf());
    EXPECT_TRUE(button()->activeSelf());
    EXPECT_EQ(offer()->get<UiImage>()->offset.x, 0.0f);
}

TEST_F(DoubleCoins, ASingleCoinIsEnoughForTheOfferAndItsRewardAddsThatCoin) {
    gameOverWith(1, 12);
    run.frames(20);
    EXPECT_TRUE(offer()->activeSelf());
    EXPECT_TRUE(button()->activeSelf());
    step("press buton");
    step("ad-load-ok");
    ASSERT_TRUE(onScreen(run));
    run.command("ad-finish");
    run.frames(1);
    EXPECT_EQ(coins(), 13);
}

TEST_F(DoubleCoins, AWatchedAdvertAddsTheRunsCoinsOnceAndClosesTheOfferForGood) {
    gameOverWith(7, 12);
    run.frames(20);
    step("press buton");
    step("ad-load-ok");
    ASSERT_TRUE(onScreen(run));
    EXPECT_EQ(adLog(run).front(), "request 1");
    run.command("ad-finish");
    run.frames(1);  // the reward reaches the game at the start of the frame, the offer rule later in it
    EXPECT_EQ(coins(), 19);
    EXPECT_EQ(run.store().getInt("reklamBittiMenuyuKapat"), 0);
    EXPECT_FALSE(offer()->activeSelf());
    EXPECT_FALSE(button()->activeSelf());
    run.frames(200);
    EXPECT_FALSE(offer()->activeSelf());
    EXPECT_EQ(coins(), 19);
}

TEST_F(DoubleCoins, TheRewardHandlerAddsTheRunsCoinsAndRaisesTheClosingFlagIgnoringTheReportedAmount) {
    run.frames(2);
    FizikAlgoritma3::oyundaToplananCoinMiktari = 9;
    run.store().setInt("coinDegeri", 100);
    auto sender = run.app().localAds().createRewarded("");
    GoogleADs::coinIkiKatiReklam_OnUserEarnedReward(run.engine(), *sender, AdReward{"gems", 5000.0});
    EXPECT_EQ(coins(), 109);
    EXPECT_EQ(run.store().getInt("reklamBittiMenuyuKapat"), 1);
}

TEST_F(DoubleCoins, EveryCreditedRewardAddsTheRunsCoinsOnceMore) {
    gameOverWith(5, 0);
    run.frames(20);
    for (int reward = 1; reward <= 3; ++reward) {
        step("call GoogleADs.CreateAndLoadRewardedAd");  // also once the offer has closed
        step("ad-load-ok");
        step("ad-finish");
        EXPECT_EQ(coins(), 5 * reward);
    }
}

TEST_F(DoubleCoins, AnAdvertClosedEarlyOrFailingToLoadLeavesTheOfferAsItWasAndPaysNothing) {
    gameOverWith(4, 10);
    run.frames(20);
    step("press buton");
    step("ad-load-ok");
    step("ad-close");
    EXPECT_EQ(coins(), 10);
    EXPECT_TRUE(offer()->activeSelf());
    step("press buton");
    step("ad-load-fail");
    EXPECT_EQ(coins(), 10);
    EXPECT_TRUE(offer()->activeSelf());
    EXPECT_FALSE(onScreen(run));
    step("press buton");
    step("ad-load-ok");
    step("ad-finish");
    EXPECT_EQ(coins(), 14);
}

TEST_F(DoubleCoins, AClosingFlagLeftFromAnEarlierSceneClosesTheOfferAtItsFirstLook) {
    run.store().setInt("reklamBittiMenuyuKapat", 1);
    gameOverWith(6, 0);
    run.frames(3);
    EXPECT_FALSE(offer()->activeSelf());
    EXPECT_EQ(run.store().getInt("reklamBittiMenuyuKapat"), 0);
}

TEST_F(DoubleCoins, TheAdvertHoldsTheGameStillAndGivesTheTimeScaleBackWhenItCloses) {
    gameOverWith(3, 0);
    run.frames(20);
    step("press buton");
    step("ad-load-ok");
    EXPECT_EQ(run.engine().timeScale(), 0.0f);
    step("ad-finish");
    EXPECT_EQ(run.engine().timeScale(), 0.0f);  // the game-over screen's own
    run.frames(20);  // the rows moved up into the offer's place take presses a moment later
    step("press KaybettinYenidenButonu", 3);
    EXPECT_EQ(run.engine().timeScale(), 1.0f);
    EXPECT_FALSE(run.object("CanvasKaybettin")->activeSelf());
}

}  // namespace
