// Two inputs landing together, as a phone delivers them: two fingers in one frame, the back key
// under an advert or the offline overlay, presses under a falling curtain.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/ReturnFlag.h"
#include "menus/AnaMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/LocalAdProvider.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;
using roket::testing::GameRunOptions;

namespace {

bool shown(GameRun& run, const char* name) {
    SceneObject* o = run.find(name);
    return o && o->activeInScene();
}

bool advertUp(GameRun& run) { return run.scene().find(LocalAdProvider::kCanvasName) != nullptr; }

// Runs until the scene is `name`, at most `frames` frames.
bool reach(GameRun& run, const char* name, int frames) {
    for (int i = 0; i < frames && run.scene().name() != name; ++i) run.frames(1);
    return run.scene().name() == name;
}

// Drops the climber well below the camera: a run in play ends within a few frames.
void drop(GameRun& run) {
    SceneObject* camera = run.object("Kamera");
    run.object("Karakter")->setPosition(camera->position() + Vec3{0.0f, -3.0f, 10.0f});
}

TEST(TwoInputs, RestartAndMenuInOneFrameLetTheFirstWinAndNeverStartARunOnItsWayBack) {
    struct Case {
        const char* screen;  // "over" or "pause"
        bool restartFirst;
        const char* course;
    };
    const std::vector<Case> cases = {
        {"over", true, "current"},   {"over", false, "current"}, {"pause", true, "current"},
        {"pause", false, "current"}, {"over", true, "earlier"},  {"pause", false, "earlier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + (c.restartFirst ? " restart first " : " menu first ") +
                     c.course);
        GameRun run({.scene = "Oyun", .course = c.course});
        run.frames(5);
        const bool over = std::string(c.screen) == "over";
        run.command(over ? "set-int oyunBitti 1" : "press DurdurButonu");
        run.frames(2);
        if (over) {
            ASSERT_GE(run.untilGameOverScreen(), 0);  // it comes in a beat after the end
        }
        ASSERT_TRUE(shown(run, over ? "CanvasKaybettin" : "CanvasDurdurma"));
        const std::string restart = over ? "press KaybettinYenidenButonu" : "press DurdurmaYenidenButonu";
        const std::string menu = over ? "press KaybettinMenuButonu" : "press DurdurmaMenuButonu";
        run.command(c.restartFirst ? restart : menu);
        run.command(c.restartFirst ? menu : restart);
        // By id: a reloaded scene's manager may well sit at the old one's address.
        const std::uint64_t oldManager = run.object("OyunYoneticisi")->id();
        run.frames(3);
        if (c.restartFirst) {
            ASSERT_EQ(run.scene().name(), "Oyun");
            ASSERT_NE(run.object("OyunYoneticisi"), nullptr);
            EXPECT_NE(run.object("OyunYoneticisi")->id(), oldManager);
            EXPECT_EQ(ReturnFlag::AnaMenuyeDonBasildi, 0);
            // A fall ends the new run, and the best is only what the climber reached.
            drop(run);
            run.frames(5);
            EXPECT_TRUE(shown(run, "CanvasKaybettin"));
            EXPECT_LT(run.store().getFloat("yuksekSkor"), 5.0f);
        } else {
            ASSERT_NE(run.object("OyunYoneticisi"), nullptr);
            EXPECT_EQ(run.object("OyunYoneticisi")->id(), oldManager) << "the restart was not dropped";
            EXPECT_TRUE(reach(run, "Giris", 60));
        }
    }
}

TEST(TwoInputs, ANewRunNeverStartsWithTheReturnFlagUp) {
    GameRun run({.scene = "Oyun"});
    run.frames(3);
    ReturnFlag::AnaMenuyeDonBasildi = 1;  // left up by whatever path
    run.engine().requestSceneLoad(run.scene().buildIndex());
    run.frames(3);
    EXPECT_EQ(ReturnFlag::AnaMenuyeDonBasildi, 0);
}

TEST(TwoInputs, AFallUnderTheCurtainBackToTheMenuRaisesNoBest) {
    // Found by the explorer: Play, then the right arrow; the run ends as the climber leaves the
    // frame, and Menu lets it fall on under the curtain.
    for (const char* from : {"over", "pause"}) {
        SCOPED_TRACE(from);
        GameRun run({.scene = "Oyun"});
        run.frames(5);
        run.command(std::string(from) == "over" ? "set-int oyunBitti 1" : "press DurdurButonu");
        run.frames(2);
        if (std::string(from) == "over") {
            ASSERT_GE(run.untilGameOverScreen(), 0);
        }
        const float best = run.store().getFloat("yuksekSkor");
        run.command(std::string(from) == "over" ? "press KaybettinMenuButonu" : "press DurdurmaMenuButonu");
        run.frames(2);
        ASSERT_NE(ReturnFlag::AnaMenuyeDonBasildi, 0);
        drop(run);
        run.frames(5);
        EXPECT_FLOAT_EQ(run.store().getFloat("yuksekSkor"), best);
        EXPECT_TRUE(reach(run, "Giris", 60));
    }
}

// An interstitial over a run in play (its load completes after the player has restarted).
void interstitialOverPlay(GameRun& run) {
    run.frames(5);
    run.store().setInt("ReklamIcinOyunBitti", 4);
    run.frames(2);
    run.command("ad-load-ok");
    run.frames(3);
    ASSERT_TRUE(advertUp(run));
}

TEST(TwoInputs, TheBackKeyUnderAnInterstitialBelongsToTheAdvert) {
    GameRun run({.scene = "Oyun"});
    interstitialOverPlay(run);
    run.command("key escape");
    run.frames(2);
    EXPECT_FALSE(shown(run, "CanvasDurdurma"));
    run.command("ad-close");
    run.frames(5);
    EXPECT_FALSE(shown(run, "CanvasDurdurma"));
    EXPECT_EQ(run.engine().timeScale(), 1.0f);
    // The run is in play: the back key pauses it as ever.
    run.command("key escape");
    run.frames(2);
    EXPECT_TRUE(shown(run, "CanvasDurdurma"));
    EXPECT_EQ(run.engine().timeScale(), 0.0f);
}

TEST(TwoInputs, AMeteorUnderAnInterstitialAndTheBackKeyShowOnlyTheGameOverScreen) {
    GameRun run({.scene = "Oyun"});
    interstitialOverPlay(run);
    run.command("set-int oyunBitti 1");
    run.command("key escape");
    run.frames(2);
    run.command("ad-close");
    run.frames(5);
    EXPECT_TRUE(shown(run, "CanvasKaybettin"));
    EXPECT_FALSE(shown(run, "CanvasDurdurma"));
    EXPECT_EQ(run.engine().timeScale(), 0.0f);
    run.command("key escape");
    run.frames(3);
    EXPECT_TRUE(shown(run, "CanvasKaybettin"));
    EXPECT_FALSE(shown(run, "CanvasDurdurma"));
    EXPECT_EQ(run.engine().timeScale(), 0.0f);
}

TEST(TwoInputs, TheGameOverScreenTakesThePauseScreensPlace) {
    GameRun run({.scene = "Oyun"});
    run.frames(5);
    run.command("press DurdurButonu");
    run.frames(2);
    ASSERT_TRUE(shown(run, "CanvasDurdurma"));
    // Whatever let time run on under the pause screen, a meteor flag then ends the run.
    run.engine().setTimeScale(1.0f);
    run.command("set-int oyunBitti 1");
    run.frames(2);
    EXPECT_TRUE(shown(run, "CanvasKaybettin"));
    EXPECT_FALSE(shown(run, "CanvasDurdurma"));
}

// Offline until the band is fully up.
void goOffline(GameRun& run) {
    run.command("reachability none");
    for (int i = 0; i < 90 && !shown(run, "logo"); ++i) run.frames(1);
    ASSERT_TRUE(shown(run, "logo"));
}

TEST(TwoInputs, UnderTheOfflineBandTheRunGoesOnAndKeysDoWhatTheyDoOnline) {
    GameRun run({.scene = "Oyun"});
    run.frames(5);
    goOffline(run);
    run.frames(1);
    EXPECT_FALSE(shown(run, "CanvasDurdurma"));
    EXPECT_EQ(run.engine().timeScale(), 1.0f);
    run.command("key escape");
    run.frames(2);
    EXPECT_TRUE(shown(run, "CanvasDurdurma"));
    EXPECT_EQ(run.engine().timeScale(), 0.0f);
    run.command("key escape");
    run.frames(2);
    EXPECT_FALSE(shown(run, "CanvasDurdurma"));
    EXPECT_EQ(run.engine().timeScale(), 1.0f);
}

TEST(TwoInputs, AnArrowKeyUnderTheOfflineBandMovesTheClimberAsOnline) {
    // Two same games offline; one of them presses an arrow key.
    auto climberX = [](bool press) {
        GameRun run({.scene = "Oyun"});
        run.frames(5);
        goOffline(run);
        if (press) run.command("key right");
        run.frames(3);
        return run.object("Karakter")->position().x;
    };
    EXPECT_GT(climberX(true), climberX(false));
}

TEST(TwoInputs, TheBackKeyUnderTheOfflineBandClosesTheMenusPanelsAsOnline) {
    struct Panel {
        const char* button;
        const char* canvas;
    };
    for (const Panel p : {Panel{"AyarlarButonu", "AyarlarMenu"}, Panel{"IlerlemeButonu", "IlerlemeMenu"},
                          Panel{"MagazaButonu", "KarakterMenu"}}) {
        GameRun run({.scene = "Giris"});
        run.frames(5);
        run.command(std::string("press ") + p.button);
        run.frames(2);
        ASSERT_TRUE(shown(run, p.canvas)) << p.canvas;
        goOffline(run);
        run.command("key escape");
        run.frames(2);
        EXPECT_FALSE(shown(run, p.canvas)) << p.canvas;
    }
}

TEST(TwoInputs, TheBackKeyClosesTheCourseViewerAsItsButtonDoes) {
    GameRun run({.scene = "Giris"});
    run.frames(5);
    run.command("press AyarlarButonu");
    run.frames(2);
    run.command("press ParkurButonu");
    run.frames(2);
    ASSERT_TRUE(shown(run, "ParkurCanvas"));
    run.command("key escape");
    run.frames(2);
    EXPECT_FALSE(shown(run, "ParkurCanvas"));
    // One key, one step back: the settings it was opened from are on show again.
    EXPECT_TRUE(shown(run, "AyarlarMenu"));
    run.command("key escape");
    run.frames(2);
    EXPECT_FALSE(shown(run, "AyarlarMenu"));
}

TEST(TwoInputs, NothingUnderTheCurtainIntoARunAnswers) {
    for (const char* press : {"press MagazaButonu", "press AyarlarButonu", "press HediyeButonu"}) {
        SCOPED_TRACE(press);
        GameRun run({.scene = "Giris"});
        run.frames(40);
        run.command("press OynaButonu");
        run.frames(4);
        run.command(press);
        run.frames(2);
        EXPECT_FALSE(shown(run, "KarakterMenu"));
        EXPECT_FALSE(shown(run, "AyarlarMenu"));
        EXPECT_TRUE(run.dump()["ads"].empty()) << run.dump()["ads"].dump();
        ASSERT_TRUE(reach(run, "Oyun", 60));
    }
}

TEST(TwoInputs, AGiftAdvertOpeningOverTheCurtainIntoARunHoldsItThenTheRunArrives) {
    // Found by the explorer (seed 577): the gift asked for, then Play, and the advert loads as
    // the curtain falls.
    GameRun run({.scene = "Giris", .frameTime = 1.0 / 60.0, .screenWidth = 768, .screenHeight = 1024});
    run.frames(5);
    run.command("press HediyeButonu");
    run.frames(165);
    run.command("press OynaButonu");
    run.frames(18);
    run.command("ad-load-ok");
    run.frames(3);
    ASSERT_TRUE(advertUp(run));
    EXPECT_TRUE(shown(run, "GecisEngel"));
    EXPECT_EQ(run.engine().timeScale(), 0.0f);
    run.command("ad-close");
    EXPECT_TRUE(reach(run, "Oyun", 60)) << "within a second of the advert's close";
    run.frames(3);
    EXPECT_EQ(run.engine().timeScale(), 1.0f);
}

}  // namespace
