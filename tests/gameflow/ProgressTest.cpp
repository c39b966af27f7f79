// The player's progress: badges earned once and shown once, statistics that only grow until a
// wipe, the best and last-run lines with the record effect as the best is passed, the game-over
// story, and the menu's panel. None of it pays a coin.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/PauseRun.h"
#include "common/Ilerleme.h"
#include "gameflow/IlerlemeTakibi.h"
#include "gameflow/RozetAfisi.h"
#include "gameflow/YuksekSkor.h"
#include "menus/KarakterSecim.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

constexpr float kStartY = 15.05f;  // the climber's start height

std::string label(GameRun& run, const char* name) { return run.object(name)->get<TextLabel>()->text; }
// The reference belongs to the scene now loaded, so fetch it again after a restart instead of
// keeping it.
IlerlemeTakibi& tracker(GameRun& run) { return *run.object("IlerlemeTakibi")->get<IlerlemeTakibi>(); }
// The component sits on RozetAfisiGosterici; RozetAfisi is the banner object whose visibility the
// tests check.
RozetAfisi& banner(GameRun& run) { return *run.object("RozetAfisiGosterici")->get<RozetAfisi>(); }

bool over(GameRun& run) { return run.object("CanvasKaybettin")->activeSelf(); }

// The height is measured from the start height, as the score is, so lift(run, 10.5f) passes 10 m
// but not 25 m. The x is kept, because a step to the side could leave the frame and end the run.
// The two frames let the move take effect and the progress code see it.
void lift(GameRun& run, float height) {
    const Vec3 p = run.object("Karakter")->position();
    run.command("set-position Karakter " + std::to_string(p.x) + " " + std::to_string(kStartY + height));
    run.frames(2);
}

// Drops the climber out of the camera's frame: the run ends at the next step.
void untilOver(GameRun& run) {
    const Vec3 p = run.object("Karakter")->position();
    // 3 below the camera's centre is well outside the frame, wherever the climber had got to.
    const float below = run.object("Kamera")->position().y - 3.0f;
    run.command("set-position Karakter " + std::to_string(p.x) + " " + std::to_string(below));
    // The bound makes a run that fails to end a failed test instead of an endless loop. A failed
    // ASSERT returns from this helper and not from the test that called it, so the caller carries
    // on.
    for (int i = 0; i < 60 && !over(run); ++i) run.frames(1);
    ASSERT_TRUE(over(run));
    // The screen comes in a beat after the run ends; its buttons answer from then on.
    ASSERT_GE(run.untilGameOverScreen(), 0);
}

int effectCount(GameRun& run, const std::string& clip) {
    int n = 0;
    const Json dump = run.dump();
    for (const auto& e : dump["effects"]) n += e["clip"].get<std::string>() == clip ? 1 : 0;
    return n;
}

// The coins stand in a column 0.1 apart, starting at y: three of them lie at y, y + 0.1 and y +
// 0.2, close enough together to make one group.
void placeCoinGroup(GameRun& run, float x, float y, int coins) {
    for (int i = 0; i < coins; ++i)
        run.scene().instantiate(*run.scene().findTemplate("Coin"), {x, y + 0.1f * static_cast<float>(i)});
}

}  // namespace

TEST(Progress, AHeightBadgeIsEarnedOnceShownOnceAndPaysNothing) {
    GameRun run;
    run.frames(2);
    // A known balance that is not zero, so a payment and a reset would both show at the end.
    run.store().setInt("coinDegeri", 7);
    lift(run, 10.5f);
    EXPECT_EQ(run.store().getInt("rozet10m"), 1);
    EXPECT_EQ(run.store().getInt("rozet25m"), 0);
    run.frames(2);
    EXPECT_TRUE(run.object("RozetAfisi")->activeInScene());
    EXPECT_EQ(label(run, "RozetAfisiYazi"), "ROZET: 10 m");
    lift(run, 10.8f);  // over the height again in the same run
    untilOver(run);
    EXPECT_EQ(banner(run).gosterilen(), 1);
    EXPECT_EQ(run.store().getInt("coinDegeri"), 7);
    EXPECT_EQ(label(run, "KaybettinRozetler"), "Rozet: 10 m");
    EXPECT_FALSE(run.object("RozetAfisi")->activeInScene()) << "no banner over the game-over screen";

    // The next run passes 10 m again (and stays under the best): nothing new.
    run.store().setFloat("yuksekSkor", 50.0f);
    run.command("press KaybettinYenidenButonu");
    run.frames(3);
    lift(run, 11.0f);
    // The count of banners shown starts again with the scene, while rozet10m stays in the store.
    // That stored flag is what keeps the second pass over 10 m from being news.
    EXPECT_EQ(banner(run).gosterilen(), 0);
    EXPECT_TRUE(tracker(run).kosununRozetleri().empty());
    untilOver(run);
    EXPECT_EQ(label(run, "KaybettinRozetler"), "Bu oyunda rozet yok");
}

TEST(Progress, BadgesEarnedTogetherShowOneAfterAnother) {
    GameRun run;  // 0.02 s a frame
    run.frames(2);
    // One lift passes 10 m and 25 m together, so both badges are stored at once while their
    // banners have to queue.
    lift(run, 25.5f);
    EXPECT_EQ(run.store().getInt("rozet10m"), 1);
    EXPECT_EQ(run.store().getInt("rozet25m"), 1);
    run.frames(1);
    EXPECT_EQ(label(run, "RozetAfisiYazi"), "ROZET: 10 m");
    // kSure is the time one banner stays, here turned into frames of 0.02 s. Five frames short of
    // it the first banner must still be up, and ten frames later the second must have replaced it.
    // The margin of five absorbs the frames already run and the rounding down.
    const int frames = static_cast<int>(RozetAfisi::kSure / 0.02f);
    run.frames(frames - 5);
    EXPECT_EQ(label(run, "RozetAfisiYazi"), "ROZET: 10 m");
    run.frames(10);
    EXPECT_EQ(label(run, "RozetAfisiYazi"), "ROZET: 25 m");
    EXPECT_TRUE(run.object("RozetAfisi")->activeInScene());
    run.frames(frames + 5);
    EXPECT_FALSE(run.object("RozetAfisi")->activeInScene());
    EXPECT_EQ(banner(run).gosterilen(), 2);
}

TEST(Progress, TheStoryNamesUpToThreeBadgesAndCountsTheRestInWords) {
    struct Case {
        const char* language;
        float height;
        const char* says;
    };
    // Three badges are all named. From four on, two are named and the rest counted: 100.5 m earns
    // four, so two are left over, and 200.5 m earns five, so three are.
    for (const Case c : {Case{"tr", 50.5f, "Rozet: 10 m, 25 m, 50 m"},
                         Case{"tr", 100.5f, "Rozet: 10 m, 25 m ve 2 rozet daha"},
                         Case{"en", 200.5f, "Badges: 10 m, 25 m and 3 more"}}) {
        GameRun run({.language = c.language});
        run.frames(2);
        lift(run, c.height);
        untilOver(run);
        EXPECT_EQ(label(run, "KaybettinRozetler"), c.says);
    }
}

TEST(Progress, PassingTheBestPlaysTheRecordEffectThenAndTheLinesStandAtTheStoredHeights) {
    GameRun run;
    // Both heights are stored before the first frame, so they are there when the scene sets up its
    // lines.
    run.store().setFloat("yuksekSkor", 4.0f);
    run.store().setFloat("SonOyundakiSkor", 2.5f);
    run.frames(2);
    SceneObject* best = run.object("EnYuksekCizgi");
    SceneObject* last = run.object("SonOyunCizgi");
    ASSERT_TRUE(best->activeInScene());
    ASSERT_TRUE(last->activeInScene());
    EXPECT_NEAR(best->position().y, kStartY + 4.0f, 1e-3f);
    EXPECT_NEAR(last->position().y, kStartY + 2.5f, 1e-3f);
    ASSERT_NE(tracker(run).rekorSesi, nullptr);
    EXPECT_EQ(effectCount(run, "sounds/record"), 0);
    // 3.5 stays under the best of 4.0 and must not set off the record; 4.2 then passes it.
    lift(run, 3.5f);
    EXPECT_FALSE(tracker(run).rekorGecildi());
    lift(run, 4.2f);
    EXPECT_TRUE(tracker(run).rekorGecildi());
    EXPECT_EQ(effectCount(run, "sounds/record"), 1) << "the fanfare plays as the line is passed";
    run.frames(2);
    EXPECT_EQ(label(run, "RozetAfisiYazi"), "YENİ REKOR!");
    untilOver(run);
    // rfind with position 0 tests for a prefix. Only the start of the figure, 4.2 - 4.0 = 0.2, is
    // compared, since the climber may move a little between the lift and the end.
    EXPECT_EQ(label(run, "KaybettinFark").rfind("Rekoru 0.2", 0), 0u) << label(run, "KaybettinFark");
    EXPECT_EQ(label(run, "KaybettinSebep"), "Düştün");
}

TEST(Progress, AFirstRunDrawsNoLinesAndASecondRunShowsHowFarItWasFromTheBest) {
    GameRun run({.language = "en"});
    run.frames(2);
    EXPECT_FALSE(run.object("EnYuksekCizgi")->activeInScene());
    EXPECT_FALSE(run.object("SonOyunCizgi")->activeInScene());
    untilOver(run);
    EXPECT_EQ(label(run, "KaybettinFark"), "Your first best!");
    // Overwrites the best that the first run has just left, so the second run ends far below it
    // and its line has something to stand at.
    run.store().setFloat("yuksekSkor", 30.0f);
    run.command("press KaybettinYenidenButonu");
    run.frames(3);
    EXPECT_TRUE(run.object("EnYuksekCizgi")->activeInScene());
    untilOver(run);
    const float reached = run.store().getFloat("SonOyundakiSkor");
    EXPECT_LT(reached, 30.0f);
    const std::string story = label(run, "KaybettinFark");
    const std::string tail = " m short of your best";
    ASSERT_GT(story.size(), tail.size());
    EXPECT_EQ(story.substr(story.size() - tail.size()), tail);
    // From where it ended, the score the screen shows.
    const float shortBy = std::stof(story.substr(0, story.size() - tail.size()));
    // The extra 0.01 allows for rounding to two decimals. The lower bound of 28 holds because this
    // run ends without having climbed.
    EXPECT_LE(shortBy, 30.0f - reached + 0.01f);
    EXPECT_GT(shortBy, 28.0f);
}

// The figure is worked out from the heights as the screen shows them (two decimals), so it agrees
// with them, and it never says 0.00 of a run that was short of the best or past it.
TEST(Progress, HowFarFromTheBestAgreesWithTheFiguresShown) {
    using Tur = ilerleme::RekoraFark::Tur;
    struct Case {
        float best, score, peak;
        Tur tur;
        long long hundredths;
    };
    // The peak decides whether the best was passed, and by how much; a run that stayed under it is
    // measured from its final score. So 4.0, 2.0, 4.2 is past by 20 hundredths, while 1.26, 0.10,
    // 1.258 is short by 126 - 10 = 116. With a peak of 1.264 both figures show 1.26, yet the run
    // is past, so the result is raised to 1.
    const Case cases[] = {
        {0.0f, 3.2f, 3.2f, Tur::IlkRekor, 0},     // no best before
        {1.26f, 0.10f, 1.258f, Tur::Kaldi, 116},  // fell back from just under the best
        {1.26f, 0.10f, 0.10f, Tur::Kaldi, 116},
        {1.264f, 0.104f, 0.2f, Tur::Kaldi, 116},   // the shown 1.26 and 0.10
        {1.125f, 0.375f, 0.5f, Tur::Kaldi, 75},    // halves away from zero, as shown: 1.13, 0.38
        {5.0f, 4.996f, 4.996f, Tur::Berabere, 0},  // both show 5.00
        {5.0f, 4.994f, 4.994f, Tur::Kaldi, 1},     // 5.00 and 4.99
        {1.26f, 0.10f, 1.264f, Tur::Gecti, 1},     // past by less than the figures show
        {4.0f, 2.0f, 4.2f, Tur::Gecti, 20},        // the new best is the peak's
        {4.0f, 4.2f, 4.2f, Tur::Gecti, 20},
        {2.5f, 2.5f, 2.5f, Tur::Berabere, 0},  // level is not past
        {100.0f, 0.0f, 0.0f, Tur::Kaldi, 10000},
    };
    for (const Case& c : cases) {
        const ilerleme::RekoraFark f = ilerleme::rekoraFark(c.best, c.score, c.peak);
        // The difference is a whole number of hundredths, which lets it be compared exactly.
        EXPECT_EQ(f.tur, c.tur) << c.best << " " << c.score << " " << c.peak;
        EXPECT_EQ(f.yuzdeBir, c.hundredths) << c.best << " " << c.score << " " << c.peak;
    }

    // On the screen: a run that climbed to just under the best, fell back and drifted out.
    GameRun run({.language = "en"});
    run.store().setFloat("yuksekSkor", 1.26f);
    run.frames(2);
    lift(run, 1.2f);
    const float peak = YuksekSkor::skor;
    // These two asserts check the staging: the peak has to end up just under the best, or the
    // story would be about a record.
    ASSERT_GT(peak, 1.2f);
    ASSERT_LT(peak, 1.26f);
    lift(run, 0.1f);
    const Vec3 p = run.object("Karakter")->position();
    // 3 to the side is far beyond the frame's 0.5 and ends the run at the height it had. untilOver
    // would drop the climber and change the score.
    run.command("set-position Karakter " + std::to_string(p.x + 3.0f) + " " + std::to_string(p.y));
    for (int i = 0; i < 60 && !over(run); ++i) run.frames(1);
    ASSERT_TRUE(over(run));
    ASSERT_GE(run.untilGameOverScreen(), 0);
    EXPECT_EQ(label(run, "KaybettinEnYuksek"), "1.26");
    const std::string score = label(run, "KaybettinSkor");
    char expected[64];
    // Worked out from the score as printed, not from the stored float, so the test fails if the
    // three figures on the screen do not add up.
    std::snprintf(expected, sizeof expected, "%.2f m short of your best", 1.26 - std::stod(score));
    EXPECT_EQ(label(run, "KaybettinFark"), expected) << "peak " << peak << ", score " << score;
}

TEST(Progress, AMeteorThatFallsPastIsDodgedAndOneThatHitsEndsTheStoryWithIt) {
    GameRun run;
    run.frames(2);
    const Vec3 p = run.object("Karakter")->position();
    // The meteor appears beside the climber and already below it, so it counts as having fallen
    // past without touching.
    run.scene().instantiate(*run.scene().findTemplate("meteor"), {p.x + 0.3f, p.y - 0.6f});
    run.frames(2);
    EXPECT_EQ(tracker(run).kacilanMeteor(), 1);
    EXPECT_EQ(run.store().getInt("istatistikMeteor"), 1);
    EXPECT_EQ(run.store().getInt("rozetIlkMeteor"), 1);
    run.frames(5);
    EXPECT_EQ(tracker(run).kacilanMeteor(), 1) << "one meteor is dodged once";

    const Vec3 q = run.object("Karakter")->position();
    // Placed right on the climber to hit it. The loop allows a few frames for the hit to be
    // noticed and for the run to end.
    run.scene().instantiate(*run.scene().findTemplate("meteor"), {q.x, q.y});
    for (int i = 0; i < 10 && !over(run); ++i) run.frames(1);
    ASSERT_TRUE(over(run));
    // Two more frames give a wrong late count of the meteor that hit a chance to show.
    run.frames(2);
    EXPECT_EQ(tracker(run).kacilanMeteor(), 1) << "the meteor that hit was not dodged";
    EXPECT_EQ(label(run, "KaybettinSebep"), "Meteor çarptı");
}

TEST(Progress, TenDodgesInOneRunEarnTheirBadge) {
    GameRun run;
    run.frames(2);
    for (int i = 0; i < 10; ++i) {
        // Checked before each meteor, that is after 0 to 9 dodges, so the badge cannot come early;
        // the tenth dodge earns it.
        EXPECT_EQ(run.store().getInt("rozetOnMeteor"), 0) << i;
        const Vec3 p = run.object("Karakter")->position();
        run.scene().instantiate(*run.scene().findTemplate("meteor"), {p.x + 0.3f, p.y - 0.6f});
        run.frames(1);
    }
    EXPECT_EQ(tracker(run).kacilanMeteor(), 10);
    EXPECT_EQ(run.store().getInt("rozetOnMeteor"), 1);
}

TEST(Progress, ARunThatTookFromEveryCoinGroupItPassedEarnsTheCoinBadge) {
    struct Case {
        const char* what;
        int groups;
        bool missOne;
        bool earned;
    };
    // The third case takes five of its six groups, as many as the first, and still earns nothing:
    // one miss outweighs the number taken.
    for (const Case c :
         {Case{"five groups, each taken", 5, false, true}, Case{"four groups are too few", 4, false, false},
          Case{"one group of six missed", 6, true, false}}) {
        GameRun run;
        // The course lays no coins of its own here.
        run.command("set-position coinOlusturmaNoktasi 0 90000");
        run.frames(2);
        // Each round lays a group, waits three frames for the coins to be taken and lifts the
        // climber 1 higher than the round before, so that the group falls behind. With missOne it
        // is the third group that lies 3 to the side, out of reach.
        for (int g = 0; g < c.groups; ++g) {
            const Vec3 p = run.object("Karakter")->position();
            const bool miss = c.missOne && g == 2;
            // A group far to the side is passed with none of its coins taken.
            placeCoinGroup(run, miss ? p.x + 3.0f : p.x, p.y, 3);
            run.frames(3);
            lift(run, 1.0f + static_cast<float>(g));
        }
        // One more lift to leave the last group well below; after five groups the climber goes
        // from 5 to 7. Without it that group might not count as passed yet.
        lift(run, static_cast<float>(c.groups) + 2.0f);
        EXPECT_EQ(tracker(run).gecilenGrup(), c.groups) << c.what;
        EXPECT_EQ(tracker(run).kacanGrup(), c.missOne ? 1 : 0) << c.what;
        untilOver(run);
        EXPECT_EQ(run.store().getInt("rozetTamCoin"), c.earned ? 1 : 0) << c.what;
    }
}

TEST(Progress, StatisticsGrowWithEachRunAndAWipeClearsThemWithTheBadges) {
    GameRun run;
    run.frames(2);
    const Vec3 p = run.object("Karakter")->position();
    placeCoinGroup(run, p.x, p.y, 2);
    run.frames(3);
    untilOver(run);
    const float first = run.store().getFloat("SonOyundakiSkor");
    EXPECT_EQ(run.store().getInt("istatistikOyun"), 1);
    EXPECT_EQ(run.store().getInt("istatistikCoin"), 2);
    EXPECT_FLOAT_EQ(run.store().getFloat("istatistikYukseklik"), first);
    // The run is over but the frames go on, which would expose a game over that is counted again
    // on each of them.
    run.frames(30);
    EXPECT_EQ(run.store().getInt("istatistikOyun"), 1) << "a game over is counted once";

    run.command("press KaybettinYenidenButonu");
    run.frames(3);
    lift(run, 10.5f);
    untilOver(run);
    const float second = run.store().getFloat("SonOyundakiSkor");
    const ilerleme::Istatistik s = ilerleme::istatistik(run.store());
    EXPECT_EQ(s.oyun, 2);
    // The total is the sum of both final scores and the average divides by the two runs played,
    // not by ten.
    EXPECT_FLOAT_EQ(s.toplamYukseklik, first + second);
    EXPECT_FLOAT_EQ(s.sonOnOrtalama, (first + second) / 2.0f);

    run.engine().store().deleteAll();
    // The statistics are returned by value, so the earlier copy keeps its old figures and the
    // store has to be read again after the wipe.
    const ilerleme::Istatistik wiped = ilerleme::istatistik(run.store());
    EXPECT_EQ(wiped.oyun, 0);
    EXPECT_EQ(wiped.coin, 0);
    EXPECT_EQ(wiped.toplamYukseklik, 0.0f);
    EXPECT_FALSE(ilerleme::kazanildi(run.store(), ilerleme::Rozet::Metre10));
}

TEST(Progress, ARunThatTheProgramEndsInCountsOnceAtItsHeight) {
    {
        GameRun run;
        run.frames(2);
        lift(run, 12.0f);
        countRunUnderWay(run.engine());
        // The second call must add nothing, so closing the program by two paths still counts one
        // run.
        countRunUnderWay(run.engine());
        EXPECT_EQ(run.store().getInt("istatistikOyun"), 1) << "the window closed mid-run";
        EXPECT_NEAR(run.store().getFloat("istatistikYukseklik"), YuksekSkor::skor, 1e-4f);
        // Makes sure that the height just compared is the lifted one, since two values near zero
        // would also have agreed.
        EXPECT_GT(YuksekSkor::skor, 11.0f);
    }
    {
        GameRun run;
        run.frames(2);
        untilOver(run);
        countRunUnderWay(run.engine());
        EXPECT_EQ(run.store().getInt("istatistikOyun"), 1) << "a run over already is not counted again";
    }
    {
        GameRun run({.scene = "Giris"});
        run.frames(2);
        countRunUnderWay(run.engine());
        EXPECT_EQ(run.store().getInt("istatistikOyun"), 0) << "nothing in the menu";
    }
}

TEST(Progress, TheAverageIsOfTheLastTenRunsAndTheCountersNeverWrap) {
    // A bare store is enough: these functions need no scene or running game.
    Store store;
    // Heights 1 to 12 add up to 78. The last ten, 3 to 12, add up to 75, so the average is 7.5;
    // over all twelve it would be 6.5.
    for (int i = 1; i <= 12; ++i) ilerleme::kosuBitti(store, static_cast<float>(i));
    ilerleme::Istatistik s = ilerleme::istatistik(store);
    EXPECT_EQ(s.oyun, 12);
    EXPECT_FLOAT_EQ(s.toplamYukseklik, 78.0f);
    EXPECT_FLOAT_EQ(s.sonOnOrtalama, 7.5f);  // 3 to 12

    // A damaged store: counters at their limit stay there, a height that is no number adds nothing.
    store.setInt("istatistikCoin", INT32_MAX);
    store.setInt("istatistikOyun", INT32_MAX);
    ilerleme::coinToplandi(store);
    // Neither a NaN nor a negative height may reach the total. One NaN added to a float sum would
    // make it NaN for good, and -3 would make a figure shrink that should only grow.
    ilerleme::kosuBitti(store, std::nanf(""));
    ilerleme::kosuBitti(store, -3.0f);
    s = ilerleme::istatistik(store);
    EXPECT_EQ(s.coin, INT32_MAX);
    EXPECT_EQ(s.oyun, INT32_MAX);
    EXPECT_FLOAT_EQ(s.toplamYukseklik, 78.0f);
}

TEST(Progress, TheMenuPanelShowsTheStatisticsAndLightsTheEarnedBadges) {
    GameRun run({.scene = "Giris"});
    run.store().setInt("istatistikOyun", 3);
    run.store().setFloat("istatistikYukseklik", 45.5f);
    run.store().setInt("istatistikCoin", 12);
    run.store().setInt("istatistikMeteor", 4);
    run.store().setFloat("yuksekSkor", 20.25f);
    // Three recent heights, 10, 11 and 12, to match the three runs stored above. Their average is
    // the 11.00 checked below, so empty places are not averaged in as zeros.
    for (int i = 0; i < 3; ++i) run.store().setFloat("istatistikSon" + std::to_string(i), 10.0f + i);
    run.store().setInt("rozet25m", 1);
    run.frames(3);
    EXPECT_FALSE(run.object("IlerlemeMenu")->activeSelf());
    run.command("press IlerlemeButonu");
    run.frames(3);
    ASSERT_TRUE(run.object("IlerlemeMenu")->activeInScene());
    EXPECT_EQ(label(run, "IstatistikDegeri1"), "3");
    EXPECT_EQ(label(run, "IstatistikDegeri2"), "45.50");
    EXPECT_EQ(label(run, "IstatistikDegeri3"), "12");
    EXPECT_EQ(label(run, "IstatistikDegeri4"), "4");
    EXPECT_EQ(label(run, "IstatistikDegeri5"), "20.25");
    EXPECT_EQ(label(run, "IstatistikDegeri6"), "11.00");
    // Rozet2 is the 25 m badge stored above and Rozet1 the 10 m one, not earned. The test asks
    // that their colours differ in green and leaves the shades themselves open.
    const Color earned = run.object("Rozet2")->get<UiImage>()->color;
    const Color pending = run.object("Rozet1")->get<UiImage>()->color;
    EXPECT_NE(earned.g, pending.g);
    EXPECT_EQ(banner(run).gosterilen(), 0) << "a badge held before the scene opened is old news";
    run.command("key escape");
    run.frames(2);
    EXPECT_FALSE(run.object("IlerlemeMenu")->activeSelf());
}

TEST(Progress, BuyingTheLastCharacterEarnsTheRosterBadgeWithABanner) {
    GameRun run({.scene = "Giris"});
    // Marks characters 2 to 14 as bought, which leaves 15 as the last. The first gets no mark, and
    // the badge comes without one.
    for (int k = 2; k <= 14; ++k) run.store().setInt("K" + std::to_string(k) + "SatinAlindi", 1);
    run.frames(3);
    EXPECT_EQ(run.store().getInt("rozetTumKarakterler"), 0);
    // Must cover the price of character 15, or the purchase would not go through.
    const std::int32_t coins = 1000000;
    run.store().setInt("coinDegeri", coins);
    run.command("press MagazaButonu");
    run.frames(3);
    run.command("press K15Butonu");
    run.frames(3);
    run.command("press K15SatinAlButonu");
    run.frames(3);
    ASSERT_EQ(run.store().getInt("K15SatinAlindi"), 1);
    EXPECT_EQ(run.store().getInt("rozetTumKarakterler"), 1);
    EXPECT_EQ(banner(run).gosterilen(), 1);
    EXPECT_EQ(label(run, "RozetAfisiYazi"), "ROZET: TÜM KARAKTERLER");
    // The balance falls by exactly the price, so the roster badge has paid nothing back.
    EXPECT_EQ(run.store().getInt("coinDegeri"), coins - KarakterSecim::priceOf(15));
}
