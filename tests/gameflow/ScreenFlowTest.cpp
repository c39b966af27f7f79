// The game scene's screens as a player moves between them: the pause button belongs to play, the
// back key pauses and resumes but never restarts, and the way back to the menu always arrives.
#include <gtest/gtest.h>

#include <string>

#include "menus/AnaMenu.h"
#include "platform/core/Animator.h"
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

struct Screens {
    GameRun run{{.scene = "Oyun"}};
    Screens() { run.frames(5); }
    bool shown(const char* name) { return run.object(name)->activeInScene(); }
    bool paused() { return shown("CanvasDurdurma"); }
    bool gameOver() { return shown("CanvasKaybettin"); }
    void press(const char* name) {
        run.command(std::string("press ") + name);
        run.frames(2);
    }
    void backKey() {
        run.command("key escape");
        run.frames(1);
    }
    void endTheRun() {
        run.command("set-int oyunBitti 1");
        run.frames(1);
        ASSERT_TRUE(gameOver());
        ASSERT_GE(run.untilGameOverScreen(), 0);  // it comes in after a beat
    }
};

TEST(ScreenFlow, ThePauseButtonIsOnScreenOnlyWhileTheDirectionButtonsAre) {
    Screens s;
    EXPECT_TRUE(s.shown("DurdurButonu"));
    s.press("DurdurButonu");
    ASSERT_TRUE(s.paused());
    EXPECT_FALSE(s.shown("DurdurButonu"));
    s.press("DevamButonu");
    EXPECT_TRUE(s.shown("DurdurButonu"));
    s.endTheRun();
    s.run.frames(1);
    EXPECT_FALSE(s.shown("YonTuslari"));
    EXPECT_FALSE(s.shown("DurdurButonu"));
}

TEST(ScreenFlow, APauseOnTheGameOverScreenOpensNothing) {
    Screens s;
    s.endTheRun();
    s.press("DurdurButonu");  // where the button was
    s.run.command("call DurdurmaKontrol.Durdur");
    s.run.frames(1);
    EXPECT_FALSE(s.paused());
    EXPECT_TRUE(s.gameOver());
}

TEST(ScreenFlow, APressOnThePauseButtonLandingInTheFrameTheRunEndsOpensNoPauseScreen) {
    Screens s;
    s.run.command("press DurdurButonu");  // lands in the next frame, after its physics step
    s.run.frames(1);
    s.run.command("set-int oyunBitti 1");
    s.run.frames(2);
    EXPECT_TRUE(s.gameOver());
    EXPECT_FALSE(s.paused());
    // The restart still answers, once the screen has come in.
    ASSERT_GE(s.run.untilGameOverScreen(), 0);
    s.press("KaybettinYenidenButonu");
    s.run.frames(3);
    EXPECT_FALSE(s.gameOver());
    EXPECT_EQ(s.run.engine().timeScale(), 1.0f);
}

TEST(ScreenFlow, TheBackKeyPausesAPlayingRunAndResumesItFromThePauseScreen) {
    Screens s;
    s.backKey();
    ASSERT_TRUE(s.paused());
    EXPECT_EQ(s.run.engine().timeScale(), 0.0f);
    s.backKey();
    EXPECT_FALSE(s.paused());
    EXPECT_TRUE(s.shown("YonTuslari"));
    EXPECT_TRUE(s.shown("skorBaslik"));
    EXPECT_EQ(s.run.engine().timeScale(), 1.0f);
    s.backKey();
    EXPECT_TRUE(s.paused());
}

// The back key on the game-over screen is its Menu button: back to the menu, never a restart.
TEST(ScreenFlow, TheBackKeyOnTheGameOverScreenGoesBackToTheMenuAndNeverRestarts) {
    Screens s;
    s.endTheRun();
    const auto before = s.run.store().getInt("ReklamIcinOyunBitti");
    for (int i = 0; i < 3; ++i) s.backKey();
    EXPECT_FALSE(s.paused());
    for (int i = 0; i < 300 && s.run.scene().name() == "Oyun"; ++i) s.run.frames(1);
    EXPECT_EQ(s.run.scene().name(), "Giris");
    EXPECT_EQ(s.run.store().getInt("ReklamIcinOyunBitti"), before);
}

// A meteor's flag still ends a run while the curtain falls (and counts it): the curtain goes on.
TEST(ScreenFlow, TheWayBackToTheMenuArrivesWhenARunEndsUnderTheCurtain) {
    for (const char* from : {"pause", "game over"}) {
        for (const int late : {1, 5, 12, 20}) {
            Screens s;
            const std::string where = std::string(from) + ", ended " + std::to_string(late) + " frames in";
            if (std::string(from) == "pause") {
                s.press("DurdurButonu");
                s.press("DurdurmaMenuButonu");
            } else {
                s.endTheRun();
                s.press("KaybettinMenuButonu");
            }
            const auto counted = s.run.store().getInt("ReklamIcinOyunBitti");
            ASSERT_EQ(s.run.engine().timeScale(), 1.0f) << where;
            s.run.frames(late - 1);
            s.run.command("set-int oyunBitti 1");
            s.run.frames(1);
            // A run paused and left ends under the curtain; one already over is not counted again.
            EXPECT_EQ(s.run.store().getInt("ReklamIcinOyunBitti"),
                      counted + (std::string(from) == "pause" ? 1 : 0))
                << where;
            EXPECT_EQ(s.run.engine().timeScale(), 0.0f) << where;
            for (int i = 0; i < 60 && s.run.scene().name() != "Giris"; ++i) s.run.frames(1);
            EXPECT_EQ(s.run.scene().name(), "Giris") << where;
        }
    }
}

// Found by the explorer: a restart pressed just after the menu button reloaded the game with the
// return flag still up, and neither a fall nor the pause button could end that run.
TEST(ScreenFlow, TheFallingCurtainTakesThePressesSoTheWayBackCannotTurnIntoARestart) {
    for (const char* from : {"pause", "game over"}) {
        Screens s;
        if (std::string(from) == "pause") {
            s.press("DurdurButonu");
            s.press("DurdurmaMenuButonu");
            s.press("DurdurmaYenidenButonu");
            s.press("DevamButonu");
        } else {
            s.endTheRun();
            s.press("KaybettinMenuButonu");
            s.press("KaybettinYenidenButonu");
        }
        s.backKey();  // neither resumes nor pauses a run that is being left
        EXPECT_EQ(s.paused(), std::string(from) == "pause") << from;
        EXPECT_FALSE(s.shown("YonTuslari")) << from;
        for (int i = 0; i < 60 && s.run.scene().name() != "Giris"; ++i) s.run.frames(1);
        EXPECT_EQ(s.run.scene().name(), "Giris") << from;
    }
}

// Found by the explorer: Play pressed while the menu's arrival curtain was about to lift (or
// lifting) was cut short by the lift, and its parameter, left standing at 1, never started the
// game again: the menu answered no further Play.
TEST(ScreenFlow, PlayPressedAsTheMenuArrivesFromTheGameStillStartsTheGame) {
    for (int late = 0; late <= 30; late += 3) {
        GameRun run({.scene = "Giris", .frameTime = 1.0 / 60.0});
        auto untilScene = [&](const char* name) {
            for (int i = 0; i < 120 && run.scene().name() != name; ++i) run.frames(1);
            return run.scene().name() == name;
        };
        run.frames(5);
        run.command("press OynaButonu");
        ASSERT_TRUE(untilScene("Oyun"));
        run.frames(10);
        run.command("set-int oyunBitti 1");
        run.frames(2);
        ASSERT_GE(run.untilGameOverScreen(), 0);
        run.command("press KaybettinMenuButonu");
        ASSERT_TRUE(untilScene("Giris")) << late;
        run.frames(late);
        run.command("press OynaButonu");
        EXPECT_TRUE(untilScene("Oyun")) << "Play pressed " << late << " frames after the menu came";
    }
}

// The same in the game: on a 120 Hz screen the pause and the menu button can both land before
// the game's first physics step, whose arrival lift would otherwise cut the way back short.
TEST(ScreenFlow, TheWayBackPressedBeforeTheGamesArrivalStillReachesTheMenu) {
    GameRun run({.scene = "Giris", .frameTime = 1.0 / 120.0});
    run.frames(5);
    run.command("press OynaButonu");
    for (int i = 0; i < 240 && run.scene().name() != "Oyun"; ++i) run.frames(1);
    ASSERT_EQ(run.scene().name(), "Oyun");
    run.command("press DurdurButonu");
    // The pause screen's panel drops into place in 0.2 s; the menu button is pressed once it has.
    run.frames(25);
    run.command("press DurdurmaMenuButonu");
    for (int i = 0; i < 240 && run.scene().name() != "Giris"; ++i) run.frames(1);
    EXPECT_EQ(run.scene().name(), "Giris");
}

// Found by the explorer at 60 frames a second: the back key as the game arrives pauses it before
// its first physics step, and the way back from that pause screen must still arrive.
TEST(ScreenFlow, TheBackKeyAsTheGameArrivesThenTheWayBackReachesTheMenu) {
    GameRun run({.scene = "Giris",
                 .frameTime = 1.0 / 60.0,
                 .scenario = "90 press OynaButonu\n119 key escape\n200 press DurdurmaMenuButonu\n"});
    run.frames(150);
    ASSERT_EQ(run.scene().name(), "Oyun");
    ASSERT_TRUE(run.object("CanvasDurdurma")->activeSelf());
    run.frames(100);
    EXPECT_EQ(run.scene().name(), "Giris");
}

// Found by the explorer: the interstitial after the fourth game over, shown while the curtain
// fell to the menu over a run a meteor had ended again, and closed in the menu's first frame,
// gave the menu the game-over screen's time scale 0: its transitions stood still for good.
TEST(ScreenFlow, AnAdvertClosedAsTheMenuArrivesLeavesTheMenuRunning) {
    Screens s;
    s.run.command("set-int ReklamIcinOyunBitti 3");
    s.endTheRun();  // the fourth: the interstitial is asked for
    s.press("KaybettinMenuButonu");
    s.run.command("set-int oyunBitti 1");  // a meteor ends the run again under the curtain
    s.run.frames(1);
    ASSERT_EQ(s.run.engine().timeScale(), 0.0f);
    s.run.command("ad-load-ok");
    s.run.frames(1);
    ASSERT_TRUE(s.run.app().localAds().onScreen());
    for (int i = 0; i < 60 && s.run.scene().name() != "Giris"; ++i) s.run.frames(1);
    ASSERT_EQ(s.run.scene().name(), "Giris");
    s.run.command("ad-close");
    s.run.frames(1);
    EXPECT_EQ(s.run.engine().timeScale(), 1.0f);
    s.run.frames(60);
    s.press("OynaButonu");
    for (int i = 0; i < 60 && s.run.scene().name() != "Oyun"; ++i) s.run.frames(1);
    EXPECT_EQ(s.run.scene().name(), "Oyun");
}

}  // namespace
