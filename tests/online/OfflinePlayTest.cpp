// Without the internet the game plays on: only the adverts are missing. A run started offline is
// played to its game over under the band, the shop and the settings work, the coins earned stay,
// and the gift and the double-coins offer say that they need the internet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "climber/FizikAlgoritma3.h"
#include "content/Texts.h"
#include "gameflow/YuksekSkor.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

bool shown(GameRun& run, const char* name) {
    SceneObject* o = run.find(name);
    return o && o->activeInScene();
}

int requests(GameRun& run) {
    int n = 0;
    const Json dump = run.dump();
    for (const auto& line : dump["ads"]) n += line["event"] == "request";
    return n;
}

// Frames until the named scene is up (at most 10 s).
bool until(GameRun& run, const char* scene) {
    for (int i = 0; i < 600 && run.scene().name() != scene; ++i) run.frames(1);
    return run.scene().name() == scene;
}

TEST(OfflinePlay, ARunStartedWithoutTheInternetPlaysToItsGameOverAndKeepsItsCoins) {
    GameRun run({.scene = "Giris", .frameTime = 1.0 / 60.0});
    run.command("reachability none");
    run.command("set-int coinDegeri 100");
    run.frames(60);
    ASSERT_TRUE(shown(run, "logo"));  // the band is up
    run.command("press OynaButonu");
    ASSERT_TRUE(until(run, "Oyun"));
    run.frames(2);  // the scene's screens in their starting state
    // A coin on the climber's way up its ladder.
    run.command("set-position Coin -0.1 15.3");
    // The climber climbs its ladder under the band to the top and falls: the run is never paused
    // or frozen on the way, and it ends as it would online.
    int pausedFrames = 0, frames = 0;
    float climbed = 0.0f;
    for (; frames < 1200 && !shown(run, "CanvasKaybettin"); ++frames) {
        run.frames(1);
        climbed = std::max(climbed, YuksekSkor::skor);
        if (shown(run, "CanvasDurdurma") ||
            (run.engine().timeScale() != 1.0f && !shown(run, "CanvasKaybettin")))
            ++pausedFrames;
    }
    EXPECT_EQ(pausedFrames, 0);
    ASSERT_GE(run.untilGameOverScreen(), 0);
    EXPECT_TRUE(shown(run, "arkaFade"));
    EXPECT_GT(climbed, 1.0f);
    const int collected = FizikAlgoritma3::oyundaToplananCoinMiktari;
    EXPECT_GT(collected, 0);
    EXPECT_EQ(run.store().getInt("coinDegeri"), 100 + collected);
    // Back in the menu, the coins are still there, and Play starts the next run.
    run.command("press KaybettinMenuButonu");
    ASSERT_TRUE(until(run, "Giris"));
    run.frames(30);
    EXPECT_EQ(run.store().getInt("coinDegeri"), 100 + collected);
    run.command("press OynaButonu");
    EXPECT_TRUE(until(run, "Oyun"));
    std::printf("offline run: %.2f m climbed in %d frames, %d coins kept\n", climbed, frames, collected);
}

TEST(OfflinePlay, TheShopAndTheSettingsWorkAndTheGiftSaysItNeedsTheInternet) {
    GameRun run({.scene = "Giris"});
    run.command("reachability none");
    run.command("set-int coinDegeri 600");
    run.frames(40);
    run.command("press MagazaButonu");
    run.frames(20);
    ASSERT_TRUE(shown(run, "KarakterMenu"));
    run.command("press K2Butonu");
    run.frames(3);
    run.command("press K2SatinAlButonu");
    run.frames(3);
    EXPECT_EQ(run.store().getInt("K2SatinAlindi"), 1);
    EXPECT_EQ(run.store().getInt("coinDegeri"), 100);
    run.command("press MagazaGeriButonu");
    run.frames(20);
    run.command("press AyarlarButonu");
    run.frames(20);
    ASSERT_TRUE(shown(run, "AyarlarMenu"));
    run.command("press AnaMenuMuzik");
    run.frames(3);
    EXPECT_EQ(run.store().getInt("MuzikDurum"), 1);
    run.command("press AyarlarGeriButonu");
    run.frames(20);
    ASSERT_FALSE(shown(run, "AyarlarMenu"));

    run.command("press HediyeButonu");
    run.frames(3);
    EXPECT_EQ(requests(run), 0);
    EXPECT_TRUE(shown(run, "RetNedeni"));
    EXPECT_EQ(run.object("RetNedeniYazi")->get<TextLabel>()->text, text(Text::NeedsInternet));

    // The network back, the gift asks for its advert again.
    run.command("reachability lan");
    run.frames(60);
    run.command("press HediyeButonu");
    run.frames(3);
    EXPECT_EQ(requests(run), 1);
}

TEST(OfflinePlay, TheDoubleCoinsOfferSaysItNeedsTheInternetAndAsksForNoAdvert) {
    GameRun run({.scenario = "0 reachability none\n20 set-position Coin -0.1 15.3\n"
                             "24 set-position Coin -0.1 15.3\n40 set-position Karakter 3 2\n"});
    run.frames(41);
    ASSERT_GE(run.untilGameOverScreen(), 0);
    run.frames(30);
    ASSERT_TRUE(shown(run, "buton"));
    Button* offer = run.object("buton")->get<Button>();
    EXPECT_EQ(offer->caption, text(Text::NeedsInternet));
    run.command("press buton");
    run.frames(3);
    EXPECT_EQ(requests(run), 0);
    EXPECT_EQ(run.object("RetNedeniYazi")->get<TextLabel>()->text, text(Text::NeedsInternet));
    run.command("reachability lan");
    run.frames(2);
    EXPECT_EQ(offer->caption, text(Text::WatchAd));
    run.command("press buton");
    run.frames(3);
    EXPECT_EQ(requests(run), 1);
}

TEST(OfflinePlay, TheLogSaysAtTheDefaultLevelThatTheGameIsOfflineAndWhenItIsBack) {
    GameRun run({.scene = "Giris"});
    std::vector<std::string> lines;
    ASSERT_TRUE(Log().enabled(LogLevel::Warning));  // the level a player's log shows
    run.engine().log().setSink([&](LogLevel level, std::string_view line) {
        if (level <= LogLevel::Warning) lines.emplace_back(line);
    });
    run.frames(5);
    EXPECT_TRUE(lines.empty());
    run.command("reachability none");
    run.frames(30);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no internet: the game plays on"), std::string::npos) << lines[0];
    run.command("reachability lan");
    run.frames(30);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("the internet is back"), std::string::npos) << lines[1];
}

}  // namespace
