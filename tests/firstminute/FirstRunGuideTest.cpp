// The first-run guide: it shows a new player when to press, and a player who presses at its
// signal catches the ladders; it leaves for good after three caught jumps.
#include <gtest/gtest.h>

#include "gameflow/IlkOyunRehberi.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

bool shown(GameRun& run, const char* name) {
    SceneObject* o = run.object(name);
    return o && o->activeInScene();
}

bool gameOver(GameRun& run) { return run.object("CanvasKaybettin")->activeSelf(); }

// Plays as a new player who does nothing but press the button the guide points at, `delay` frames
// after it starts pointing, until the guide is done. Returns the number of signals pressed.
int pressAtTheSignal(GameRun& run, int frames, int delay = 0) {
    int presses = 0;
    bool wasShown = false;
    int pendingIn = -1;
    const char* pending = nullptr;
    for (int i = 0; i < frames && !gameOver(run) && run.store().getInt("rehberTamam") == 0; ++i) {
        const bool right = shown(run, "RehberSagOk");
        const bool left = shown(run, "RehberSolOk");
        if ((right || left) && !wasShown) {
            pending = right ? "press SagButonu" : "press SolButonu";
            pendingIn = delay;
        }
        if (pending && pendingIn-- == 0) {
            run.command(pending);
            pending = nullptr;
            ++presses;
        }
        wasShown = right || left;
        run.frames(1);
    }
    return presses;
}

}  // namespace

TEST(FirstRunGuide, APlayerWhoPressesAtItsSignalCatchesTheFirstThreeLadders) {
    struct Case {
        double frameTime;
        std::uint64_t seed;
    };
    for (const Case c : {Case{0.02, 1}, Case{1.0 / 60.0, 1}, Case{1.0 / 60.0, 7}, Case{1.0 / 30.0, 3}}) {
        GameRun run({.frameTime = c.frameTime, .seed = c.seed});
        run.frames(2);
        EXPECT_TRUE(shown(run, "IlkOyunRehberi"));
        EXPECT_TRUE(shown(run, "RehberIpucu"));
        const int presses = pressAtTheSignal(run, static_cast<int>(30.0 / c.frameTime));
        EXPECT_FALSE(gameOver(run)) << "after " << presses << " presses, frame time " << c.frameTime;
        EXPECT_EQ(run.store().getInt("rehberTamam"), 1) << c.frameTime;
        // Every signal obeyed was a catch.
        EXPECT_EQ(presses, IlkOyunRehberi::kGerekenYakalama) << c.frameTime;
    }
}

TEST(FirstRunGuide, AHumanReactionAfterTheArrowStillCatches) {
    // The arrow stands for the whole moment a jump can carry the climber across, so a press half a
    // second late still catches (measured: up to 33 frames at 60 a second, 0.55 s; 36 is too late).
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        for (int delay : {6, 15, 30}) {
            GameRun run({.frameTime = 1.0 / 60.0, .seed = seed});
            run.frames(2);
            pressAtTheSignal(run, 60 * 30, delay);
            EXPECT_EQ(run.store().getInt("rehberTamam"), 1)
                << "seed " << seed << ", " << delay << " frames late";
        }
    }
}

TEST(FirstRunGuide, ItGuidesOnTheEarlierCourseToo) {
    GameRun run({.frameTime = 1.0 / 60.0, .course = "earlier"});
    run.frames(2);
    const int presses = pressAtTheSignal(run, 60 * 30);
    EXPECT_FALSE(gameOver(run)) << presses;
    EXPECT_EQ(run.store().getInt("rehberTamam"), 1);
}

TEST(FirstRunGuide, TheSignalPointsAcrossAndLightsTheLadderEndOnlyWhenAJumpWouldCatch) {
    GameRun run;
    run.frames(2);
    // At the start the climber is low on its ladder: no signal yet.
    EXPECT_FALSE(shown(run, "RehberSagOk"));
    EXPECT_FALSE(shown(run, "RehberSolOk"));
    EXPECT_FALSE(shown(run, "RehberMerdivenSonu"));
    int frame = 0;
    while (!shown(run, "RehberSagOk") && frame++ < 600) run.frames(1);
    ASSERT_TRUE(shown(run, "RehberSagOk")) << "the climber starts in the left column";
    EXPECT_FALSE(shown(run, "RehberSolOk"));
    EXPECT_TRUE(shown(run, "RehberMerdivenSonu"));
    // The light sits on the ladder's end, just above the climber.
    const float above = run.object("RehberMerdivenSonu")->position().y - run.object("Karakter")->position().y;
    EXPECT_GT(above, 0.0f);
    EXPECT_LT(above, 0.4f);
}

TEST(FirstRunGuide, ItNeverPausesOrStopsARunThatIgnoresIt) {
    GameRun run;
    run.frames(600);
    // The climber fell off its first ladder: the run ended the usual way, the guide still up.
    EXPECT_TRUE(gameOver(run));
    EXPECT_EQ(run.store().getInt("rehberTamam"), 0);
    run.command("press KaybettinYenidenButonu");
    run.frames(3);
    EXPECT_TRUE(shown(run, "IlkOyunRehberi"));
}

// The arrow comes at every end until both lessons are done (the meteor lesson's ends too), then
// never again until a wipe.
TEST(FirstRunGuide, OnceBothLessonsAreDoneItStaysAwayUntilTheStoredValuesAreWiped) {
    for (const int meteorLessonDone : {0, 1}) {
        GameRun run;
        run.store().setInt("rehberTamam", 1);
        run.store().setInt("rehberMeteorTamam", meteorLessonDone);
        run.frames(2);
        EXPECT_FALSE(shown(run, "IlkOyunRehberi")) << "no words between the lessons";
        bool arrow = false;
        for (int i = 0; i < 300; ++i) {
            run.frames(1);
            arrow = arrow || shown(run, "RehberSagOk") || shown(run, "RehberSolOk");
        }
        EXPECT_EQ(arrow, meteorLessonDone == 0);
    }
    GameRun run;
    run.store().setInt("rehberTamam", 1);
    run.store().setInt("rehberMeteorTamam", 1);
    run.frames(2);
    run.command("delete-all");
    run.frames(1);
    EXPECT_TRUE(shown(run, "IlkOyunRehberi"));
}

TEST(FirstRunGuide, CaughtJumpsCountOverTheRunsOfALaunch) {
    GameRun run;
    run.frames(2);
    // Two signals obeyed, then the run is restarted: the third catch of the launch completes it.
    int frame = 0;
    bool wasShown = false;
    while (IlkOyunRehberi::yakalananZiplama < 2 && frame < 1000) {
        const bool right = shown(run, "RehberSagOk"), left = shown(run, "RehberSolOk");
        if ((right || left) && !wasShown) run.command(right ? "press SagButonu" : "press SolButonu");
        wasShown = right || left;
        run.frames(1);
        ++frame;
    }
    ASSERT_EQ(IlkOyunRehberi::yakalananZiplama, 2);
    run.command("call OyunYoneticisi.YenidenBaslat");
    run.frames(2);
    EXPECT_EQ(run.store().getInt("rehberTamam"), 0);
    pressAtTheSignal(run, 60 * 10);
    EXPECT_EQ(run.store().getInt("rehberTamam"), 1);
}
