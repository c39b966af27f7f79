// The game-over screen: the run's score, the best score, the run's coins, a new-best badge when
// the run beat the stored best, and the double-coins offer with its amount (or no gap without it).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "climber/FizikAlgoritma3.h"
#include "common/ScoreFormat.h"
#include "gameflow/OyunYoneticisi.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

struct Box {
    float x, y, w, h;
    float top() const { return y + h; }
};

std::map<std::string, Box> visibleUi(GameRun& run) {
    std::map<std::string, Box> out;
    const Json dump = run.dump();
    for (const auto& u : dump["ui"])
        out[u["name"].get<std::string>()] = {u["x"].get<float>(), u["y"].get<float>(), u["w"].get<float>(),
                                             u["h"].get<float>()};
    return out;
}

std::string label(GameRun& run, const char* name) { return run.object(name)->get<TextLabel>()->text; }

// Climbs a little, picks up `coins` coins on the way, then lets the climber fall out.
void playAndFall(GameRun& run, int coins) {
    run.frames(2);
    for (int i = 0; i < coins; ++i) {
        const Vec3 p = run.object("Karakter")->position();
        run.scene().instantiate(*run.scene().findTemplate("Coin"), {p.x, p.y});
        run.frames(3);
    }
    for (int i = 0; i < 900 && !run.object("CanvasKaybettin")->activeSelf(); ++i) run.frames(1);
    ASSERT_TRUE(run.object("CanvasKaybettin")->activeSelf());
    ASSERT_GE(run.untilGameOverScreen(), 0);  // after the beat
    run.frames(20);                           // the offer has slid in
}

}  // namespace

TEST(GameOverScreen, ShowsTheRunsScoreTheBestAndTheRunsCoinsWithABadgeForANewBest) {
    GameRun run;
    run.store().setFloat("yuksekSkor", 0.05f);
    playAndFall(run, 2);
    const float score = run.store().getFloat("SonOyundakiSkor");
    ASSERT_GT(score, 0.05f);
    EXPECT_EQ(label(run, "KaybettinSkor"), formatScore(score));
    EXPECT_EQ(label(run, "KaybettinEnYuksek"), formatScore(run.store().getFloat("yuksekSkor")));
    EXPECT_EQ(label(run, "KaybettinEnYuksekBaslik"), "EN YÜKSEK");
    EXPECT_EQ(label(run, "KaybettinCoin"), "2");
    EXPECT_TRUE(run.object("YeniRekor")->activeInScene());
    EXPECT_EQ(label(run, "YeniRekorYazi"), "YENİ REKOR");
}

TEST(GameOverScreen, ABestThatStandsShowsNoBadgeAndKeepsTheStoredBest) {
    GameRun run;
    run.store().setFloat("yuksekSkor", 100.0f);
    playAndFall(run, 0);
    EXPECT_FALSE(run.object("YeniRekor")->activeInScene());
    EXPECT_EQ(label(run, "KaybettinEnYuksek"), "100.00");
}

TEST(GameOverScreen, ARunThatClimbedPastTheBestAndFellBackStillSetANewOne) {
    GameRun run;
    run.store().setFloat("yuksekSkor", 0.5f);
    playAndFall(run, 0);
    // The score is the height at the end, below the old best; the best followed the climb.
    ASSERT_LT(run.store().getFloat("SonOyundakiSkor"), 0.5f);
    ASSERT_GT(run.store().getFloat("yuksekSkor"), 0.5f);
    EXPECT_TRUE(run.object("YeniRekor")->activeInScene());
}

TEST(GameOverScreen, TheOfferSaysWhatItWouldAddAndWithoutItTheButtonsMoveUp) {
    GameRun withCoins;
    playAndFall(withCoins, 3);
    ASSERT_TRUE(withCoins.object("menu")->activeInScene());
    EXPECT_EQ(FizikAlgoritma3::oyundaToplananCoinMiktari, 3);
    EXPECT_EQ(label(withCoins, "IkiKatBaslik"), "2X ALTIN +3");
    const auto offered = visibleUi(withCoins);

    GameRun without;
    playAndFall(without, 0);
    ASSERT_FALSE(without.object("menu")->activeInScene());
    const auto bare = visibleUi(without);

    // With the offer, the restart button sits under it; without, right under the run's figures.
    EXPECT_LT(offered.at("KaybettinYenidenButonu").top(), offered.at("menu").y);
    float lowestFigure = bare.at("KaybettinEnYuksek").y;
    if (bare.count("YeniRekor")) lowestFigure = std::min(lowestFigure, bare.at("YeniRekor").y);
    // The story of the run (what ended it, its badges, how far from the best) stands last.
    if (bare.count("KaybettinFark")) lowestFigure = std::min(lowestFigure, bare.at("KaybettinFark").y);
    const float gap = lowestFigure - bare.at("KaybettinYenidenButonu").top();
    EXPECT_GT(gap, 0.0f);
    EXPECT_LT(gap, 40.0f);
    // The panel still holds everything, and shrinks with the rows.
    for (const auto* ui : {&offered, &bare}) {
        const Box panel = ui->at("KaybettinPanel");
        for (const char* inside : {"KaybettinBaslik", "KaybettinYenidenButonu", "KaybettinMenuButonu",
                                   "OyunBittiMuzik", "OyunBittiSes"}) {
            const Box b = ui->at(inside);
            EXPECT_GE(b.y, panel.y) << inside;
            EXPECT_LE(b.top(), panel.top()) << inside;
        }
    }
    EXPECT_LT(bare.at("KaybettinPanel").h, offered.at("KaybettinPanel").h);
}

TEST(GameOverScreen, SpeaksEnglishToo) {
    GameRun run({.language = "en"});
    playAndFall(run, 1);
    EXPECT_EQ(label(run, "KaybettinEnYuksekBaslik"), "BEST");
    EXPECT_EQ(label(run, "KaybettinCoinBaslik"), "COINS");
    EXPECT_EQ(label(run, "YeniRekorYazi"), "NEW BEST");
    EXPECT_EQ(label(run, "IkiKatBaslik"), "2X COINS +1");
}

// The pause and game-over screens' buttons wear the colour of what they do, the same on both: a
// restart one colour, the way to the menu another, the way back into the run a third.
TEST(GameOverScreen, EachWayWearsTheColourOfWhatItDoesOnBothScreens) {
    GameRun run;
    run.frames(3);
    auto colour = [&](const char* name) { return run.object(name)->get<Button>()->color; };
    auto same = [](Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    const Color plain{1.0f, 1.0f, 1.0f, 1.0f};
    const Color go = colour("DevamButonu"), again = colour("DurdurmaYenidenButonu"),
                away = colour("DurdurmaMenuButonu");
    EXPECT_TRUE(same(colour("KaybettinYenidenButonu"), again));
    EXPECT_TRUE(same(colour("KaybettinMenuButonu"), away));
    for (const Color c : {go, again, away}) EXPECT_FALSE(same(c, plain));
    EXPECT_FALSE(same(go, again));
    EXPECT_FALSE(same(go, away));
    EXPECT_FALSE(same(again, away));
}
