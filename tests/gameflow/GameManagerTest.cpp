// The game manager: the end of a run, pause, resume, restart, the score text, sound switches and
// the interstitial cadence, on the real game scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ReturnFlag.h"
#include "common/ScoreFormat.h"
#include "gameflow/OyunYoneticisi.h"
#include "gameflow/YuksekSkor.h"
#include "menus/AnaMenu.h"
#include "online/GoogleAdsOlumArasi.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/interface/Audio.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

// The interstitials asked of the advertising service so far.
std::size_t interstitialRequests(GameRun& run) {
    std::size_t n = 0;
    for (const AdRecord& r : run.engine().ads()->records())
        if (r.event == "request" && r.format == AdFormat::Interstitial) ++n;
    return n;
}

}  // namespace

namespace {

// gtest builds a new fixture for each TEST_F, so a test here starts with a GameRun of its own,
// already two frames in. The helpers look an object up by name at each call instead of keeping a
// pointer, because a restart replaces the scene's objects. They dereference the result unchecked,
// so the name has to exist in the scene.
struct ManagerFixture : ::testing::Test {
    GameRun run;
    void SetUp() override { run.frames(2); }
    SceneObject& climber() { return *run.object("Karakter"); }
    SceneObject& camera() { return *run.object("Kamera"); }
    bool gameOver() { return run.object("CanvasKaybettin")->activeSelf(); }
    // Puts the climber at an offset from the camera's centre, then runs one physics step.
    void placeAndStep(float dx, float dy) {
        // The offset is taken from where the camera stands at this call, and z is set to 0
        // whatever it was before. If the time scale is 0, the frame passes without a physics step
        // and nothing judges the new position.
        const Vec3 k = camera().position();
        climber().setPosition({k.x + dx, k.y + dy, 0.0f});
        run.frames(1);
    }
    std::string label(const char* name) { return run.object(name)->get<TextLabel>()->text; }
    AudioSource::State audio(const char* name) { return run.object(name)->get<AudioSource>()->state(); }
};

TEST_F(ManagerFixture, StartsARunWithOneBackgroundShownAndThePlayScreensUp) {
    // The background number counts from 1 while the names below are indexed from 0, so 3 means
    // names[2], dagArkaplan. Comparing i + 1 with it also proves that the other three are hidden.
    const int b = OyunYoneticisi::arkaPlanRandom;
    ASSERT_GE(b, 1);
    ASSERT_LE(b, 4);
    const char* names[] = {"colArkaplan", "geceArkaplan", "dagArkaplan", "yesilArkaplan"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(run.object(names[i])->activeSelf(), i + 1 == b) << names[i];
    EXPECT_TRUE(run.object("YonTuslari")->activeSelf());
    EXPECT_TRUE(run.object("CanvasOyunici")->activeSelf());
    EXPECT_FALSE(run.object("CanvasDurdurma")->activeSelf());
    EXPECT_FALSE(gameOver());
    EXPECT_FALSE(run.object("skorBaslik")->activeSelf());
    EXPECT_EQ(run.engine().timeScale(), 1.0f);
    // CanvasDurum is 0 while the run is being played; the pause and game-over tests below find it
    // at 1.
    EXPECT_EQ(OyunYoneticisi::CanvasDurum, 0);
}

// A plain TEST rather than the fixture, whose SetUp would already have run past the first step.
TEST(GameManager, TheFirstStepShowsAScoreOfZero) {
    GameRun run;
    run.frames(1);
    EXPECT_EQ(run.object("skorText")->get<TextLabel>()->text, "0.00");
}

TEST_F(ManagerFixture, TheFrameEdgesStillCountAsInsideAndAHairBeyondEndsTheRun) {
    struct Case {
        const char* what;
        float dx, dy;
        bool ends;
    };
    const std::vector<Case> cases = {
        {"exactly 1.3 below", 0.0f, -1.3f, false}, {"exactly 0.5 right", 0.5f, 0.0f, false},
        {"exactly 0.5 left", -0.5f, 0.0f, false},  {"a hair below", 0.0f, -1.3001f, true},
        {"a hair right", 0.5001f, 0.0f, true},     {"a hair left", -0.5001f, 0.0f, true},
    };
    // A GameRun for each case, because an ended run stays at time scale 0 and could not judge the
    // next position. The limits are 1.3 below and 0.5 to either side: a dx of 0.5 goes on, 0.5001
    // ends the run.
    for (const Case& c : cases) {
        GameRun fresh;
        fresh.frames(2);
        SceneObject& k = *fresh.object("Kamera");
        const Vec3 kp = k.position();
        fresh.object("Karakter")->setPosition({kp.x + c.dx, kp.y + c.dy, 0.0f});
        fresh.frames(1);
        EXPECT_EQ(fresh.object("CanvasKaybettin")->activeSelf(), c.ends) << c.what;
        // The time scale is checked beside the screen, so a game over that shows its canvas but
        // lets the game run on fails too.
        EXPECT_EQ(fresh.engine().timeScale(), c.ends ? 0.0f : 1.0f) << c.what;
    }
}

TEST_F(ManagerFixture, GameOverShowsTheScreenStoresTheScoreCountsAndFreezes) {
    // Gains height first, so that the stored score is compared with that of a run which has
    // climbed.
    climber().setPosition(climber().position() + Vec3{0.0f, 0.7f, 0.0f});
    run.frames(1);  // the score takes the new height at the next physics step
    // 2.0 below the camera's centre is past the limit of 1.3, so this one step ends the run.
    placeAndStep(0.0f, -2.0f);
    ASSERT_TRUE(gameOver());
    EXPECT_EQ(OyunYoneticisi::CanvasDurum, 1);
    EXPECT_FALSE(run.object("YonTuslari")->activeSelf());
    EXPECT_FALSE(run.object("MeteorUyari")->activeSelf());
    EXPECT_FALSE(run.object("MenuLogo")->activeSelf());
    EXPECT_TRUE(run.object("skorBaslik")->activeSelf());
    EXPECT_EQ(run.store().getInt("ReklamIcinOyunBitti"), 1);
    EXPECT_FLOAT_EQ(run.store().getFloat("SonOyundakiSkor"),
                    run.object("OyunYoneticisi")->get<OyunYoneticisi>()->guncelSkor);
    EXPECT_EQ(run.engine().timeScale(), 0.0f);
    // At time scale 0 the 30 frames run no physics step, which is why the position can be compared
    // exactly.
    const Vec3 frozen = climber().position();
    run.frames(30);
    EXPECT_EQ(climber().position(), frozen);
    EXPECT_EQ(run.store().getInt("ReklamIcinOyunBitti"), 1);  // no further steps, no further game overs
}

TEST_F(ManagerFixture, AStoredMeteorFlagEndsTheRunAtTheNextStepAndIsCleared) {
    // The flag in the store is how a meteor's hit reaches the manager, so writing it here saves
    // staging a collision. The step that acts on it also sets it back to 0; left at 1, it would
    // end the next run at its first step.
    run.store().setInt("oyunBitti", 1);
    run.frames(1);
    EXPECT_TRUE(gameOver());
    EXPECT_EQ(run.store().getInt("oyunBitti"), 0);
}

TEST(GameManager, AMeteorFlagLeftFromAnEarlierLaunchEndsTheFirstStep) {
    // The scenario line puts the flag in the store ahead of the first step, where the fixture
    // could raise it only after two frames.
    GameRun run({.scenario = "0 set-int oyunBitti 1\n"});
    run.frames(1);
    EXPECT_TRUE(run.object("CanvasKaybettin")->activeSelf());
    EXPECT_EQ(run.store().getInt("oyunBitti"), 0);
}

TEST_F(ManagerFixture, PauseFreezesTheRunAndLeavingTheFrameThenEndsNothing) {
    run.command("press DurdurButonu");
    run.frames(2);
    EXPECT_TRUE(run.object("CanvasDurdurma")->activeSelf());
    EXPECT_EQ(run.engine().timeScale(), 0.0f);
    EXPECT_EQ(OyunYoneticisi::CanvasDurum, 1);
    EXPECT_FALSE(run.object("YonTuslari")->activeSelf());
    // Paused, not stopped: the sound keeps its place.
    EXPECT_EQ(audio("tirmanmaSesi"), AudioSource::State::Paused);
    placeAndStep(0.0f, -3.0f);
    run.frames(5);
    EXPECT_FALSE(gameOver());
    run.command("press DevamButonu");
    // Two frames and no more. The press lands after the second frame's physics step, so no step
    // has yet judged the climber, which was left 3 below the camera's centre. Another frame could
    // end the run and upset the checks below.
    run.frames(2);
    EXPECT_FALSE(run.object("CanvasDurdurma")->activeSelf());
    EXPECT_TRUE(run.object("YonTuslari")->activeSelf());
    // The score heading is hidden when a run starts but shown after a resume, so resuming does not
    // bring back exactly the opening state.
    EXPECT_TRUE(run.object("skorBaslik")->activeSelf());
    EXPECT_EQ(run.engine().timeScale(), 1.0f);
    EXPECT_EQ(OyunYoneticisi::CanvasDurum, 0);
}

TEST_F(ManagerFixture, WhilePausedTheFrameTestIsSkippedEvenIfStepsRun) {
    // The pause screen's own flag guards the frame test; a meteor flag still ends the run.
    run.object("CanvasDurdurma")->setActive(true);
    // The time scale is still 1 here, so this frame does run a step. In a pause by the button no
    // step runs, and the guard itself would go untested.
    placeAndStep(0.0f, -3.0f);
    EXPECT_FALSE(gameOver());
    run.store().setInt("oyunBitti", 1);
    run.frames(1);
    EXPECT_TRUE(gameOver());
}

TEST_F(ManagerFixture, RestartLoadsTheGameSceneAfresh) {
    run.store().setInt("oyunBitti", 1);
    run.frames(1);
    ASSERT_TRUE(gameOver());
    // Kept as an address to compare. The reload replaces the object, so it must not be
    // dereferenced once the new scene is in.
    SceneObject* oldManager = run.object("OyunYoneticisi");
    run.command("call OyunYoneticisi.YenidenBaslat");
    // Checked before any frame runs: the call restores the time scale by itself, without waiting
    // for the load.
    EXPECT_EQ(run.engine().timeScale(), 1.0f);
    EXPECT_EQ(run.scene().name(), "Oyun");
    run.frames(2);  // the load happens at the end of the first frame
    EXPECT_NE(run.object("OyunYoneticisi"), oldManager);
    EXPECT_FALSE(gameOver());
    EXPECT_EQ(OyunYoneticisi::CanvasDurum, 0);
    EXPECT_EQ(run.store().getInt("oyunBitti"), 0);
}

TEST(GameManager, TheFourthGameOverRequestsOneInterstitialAndResetsTheCounter) {
    GameRun run;
    run.frames(2);
    std::vector<int> counters;
    for (int i = 0; i < 5; ++i) {
        run.store().setInt("oyunBitti", 1);
        run.frames(1);
        // Read after the step that ended the run, so the fourth entry is 0: the count reached 4,
        // asked for the interstitial and was reset within that step.
        counters.push_back(run.store().getInt("ReklamIcinOyunBitti"));
        run.command("call OyunYoneticisi.YenidenBaslat");
        run.frames(2);
    }
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 0, 1}));
    EXPECT_EQ(interstitialRequests(run), 1u);
}

// A run ends once, however many of its causes come together: a fall out of the frame and a
// meteor's flag in the same step, or a flag raised while the run goes on under the curtain back
// to the menu after its game over. Counted twice, 3 would jump to 5 and skip the interstitial.
TEST(GameManager, OneRunEndingIsCountedOnceWhateverEndsIt) {
    struct Case {
        const char* what;
        bool fallWithTheFlag;
        bool flagOnTheWayBack;
    };
    for (const Case c : {Case{"a fall and a meteor in one step", true, false},
                         Case{"a meteor under the curtain after the game over", false, true}}) {
        // From 3, a single count reaches 4, requests one interstitial and resets to 0. A second
        // count would break one of the two final checks: a jump to 5 requests nothing, and a count
        // after the reset leaves 1.
        GameRun run({.scenario = "0 set-int ReklamIcinOyunBitti 3\n"});
        run.frames(2);
        if (c.fallWithTheFlag) {
            const Vec3 k = run.object("Kamera")->position();
            run.object("Karakter")->setPosition({k.x, k.y - 3.0f, 0.0f});
        }
        run.store().setInt("oyunBitti", 1);
        run.frames(1);
        ASSERT_TRUE(run.object("CanvasKaybettin")->activeSelf()) << c.what;
        if (c.flagOnTheWayBack) {
            run.command("call AnaMenu.S2denS1GecisAnimasyonunuOynat");
            run.frames(2);
            // The flag is raised again after the first game over has been counted and the way back
            // has begun, so this ending must add nothing.
            run.store().setInt("oyunBitti", 1);
            run.frames(2);
        }
        EXPECT_EQ(interstitialRequests(run), 1u) << c.what;
        EXPECT_EQ(run.store().getInt("ReklamIcinOyunBitti"), 0) << c.what;
    }
}

TEST(GameManager, ACounterOtherThanExactlyFourNeverRequests) {
    // One game over turns these into 4, 6 and 0, and 4 alone requests. The 5 shows that the test
    // is for equality and not for four or more.
    for (int stored : {3, 5, -1}) {
        GameRun run({.scenario = "0 set-int ReklamIcinOyunBitti " + std::to_string(stored) + "\n"});
        // Three frames without a game over show that a stored counter requests nothing by itself,
        // whatever its value.
        run.frames(3);
        const bool requested = interstitialRequests(run) > 0;
        EXPECT_FALSE(requested) << stored;
        run.store().setInt("oyunBitti", 1);
        run.frames(1);
        EXPECT_EQ(interstitialRequests(run) > 0, stored == 3) << stored;
    }
}

// 2147483647 is the largest 32-bit signed value, and adding 1 to it would be signed overflow,
// undefined in C++. The stored counter and the manager's own copy must both stay put.
TEST(GameManager, AGameOverAtTheLargestCounterLeavesItThereInsteadOfWrapping) {
    GameRun run({.scenario = "0 set-int ReklamIcinOyunBitti 2147483647\n"});
    run.frames(2);
    run.store().setInt("oyunBitti", 1);
    run.frames(1);
    EXPECT_EQ(run.store().getInt("ReklamIcinOyunBitti"), 2147483647);
    EXPECT_EQ(run.object("OyunYoneticisi")->get<OyunYoneticisi>()->oyunBittiSayac, 2147483647);
}

TEST_F(ManagerFixture, TheScoreTextHasTwoDecimals) {
    struct Case {
        float value;
        const char* text;
    };
    // The text is rounded, not cut off: 12.345678 gives 12.35 where cutting would give 12.34, and
    // 0.004 goes down to 0.00.
    for (const Case& c : {Case{0.0f, "0.00"}, Case{7.5f, "7.50"}, Case{0.004f, "0.00"},
                          Case{12.345678f, "12.35"}, Case{123.0f, "123.00"}})
        EXPECT_EQ(formatScore(c.value), c.text) << c.value;
}

TEST_F(ManagerFixture, WhileReturningToTheMenuTheScoreHoldsAndTheFrameNoLongerEndsTheRun) {
    climber().setPosition(climber().position() + Vec3{0.0f, 0.5f, 0.0f});
    run.frames(2);
    const std::string shown = label("skorText");
    // Setting the flag directly gives the state of a return to the menu without playing the
    // curtain.
    ReturnFlag::AnaMenuyeDonBasildi = 1;
    // Another 0.5 of height, enough to change the two-decimal text if the score still followed the
    // climber.
    climber().setPosition(climber().position() + Vec3{0.0f, 0.5f, 0.0f});
    run.frames(2);
    EXPECT_EQ(label("skorText"), shown);
    placeAndStep(0.0f, -3.0f);
    EXPECT_FALSE(gameOver());
    run.store().setInt("oyunBitti", 1);
    run.frames(1);
    EXPECT_TRUE(gameOver());
    // The score stored at the game over is the held one, not one worked out from where the climber
    // has been moved since. It goes through formatScore because the label is text.
    EXPECT_EQ(formatScore(run.store().getFloat("SonOyundakiSkor")), shown);
}

TEST(GameManager, SoundFollowsTheStoredSwitches) {
    {
        GameRun run;
        run.frames(1);  // effects on: the first step starts both effect sounds whatever the ladder says
        EXPECT_EQ(run.object("roketSesi")->get<AudioSource>()->state(), AudioSource::State::Playing);
        EXPECT_EQ(run.object("tirmanmaSesi")->get<AudioSource>()->state(), AudioSource::State::Playing);
        EXPECT_EQ(run.object("oyunMuzigi")->get<AudioSource>()->state(), AudioSource::State::Playing);
    }
    {
        // In both switches 1 stands for off and 0 for on.
        GameRun run({.scenario = "0 set-int MuzikDurum 1\n0 set-int SesDurum 1\n"});
        run.frames(20);
        EXPECT_EQ(run.object("oyunMuzigi")->get<AudioSource>()->state(), AudioSource::State::Paused);
        EXPECT_EQ(run.object("roketSesi")->get<AudioSource>()->state(), AudioSource::State::Paused);
        // Music switched on during a pause starts at the first step after resuming.
        run.command("call OyunYoneticisi.OyunDurdurma");
        run.store().setInt("MuzikDurum", 0);
        run.frames(3);
        EXPECT_EQ(run.object("oyunMuzigi")->get<AudioSource>()->state(), AudioSource::State::Paused);
        run.command("call OyunYoneticisi.OyunDevam");
        // One frame is enough here because the call acts at once. The button press in the next
        // test needs a frame more before a step runs.
        run.frames(1);
        EXPECT_EQ(run.object("oyunMuzigi")->get<AudioSource>()->state(), AudioSource::State::Playing);
    }
}

TEST(GameManager, MusicSwitchedOffAndOnAgainDuringARunPlaysAgain) {
    GameRun run;
    auto music = [&] { return run.object("oyunMuzigi")->get<AudioSource>()->state(); };
    run.frames(10);
    ASSERT_EQ(music(), AudioSource::State::Playing);
    run.store().setInt("MuzikDurum", 1);
    run.frames(2);
    EXPECT_EQ(music(), AudioSource::State::Paused);
    // Switched on again at the pause screen: it starts at the first step after resuming.
    run.command("press DurdurButonu");
    run.frames(2);
    // The button flips the stored switch from 1 back to 0. The assert below confirms that first,
    // so a music check that fails later points at the resume and not at the button.
    run.command("press OyunDurdurmaMuzik");
    run.frames(3);
    ASSERT_EQ(run.store().getInt("MuzikDurum"), 0);
    EXPECT_EQ(music(), AudioSource::State::Paused);
    run.command("press DevamButonu");
    run.frames(2);  // the press lands after the second frame's physics step
    EXPECT_EQ(run.engine().timeScale(), 1.0f);
    EXPECT_EQ(music(), AudioSource::State::Paused);
    run.frames(1);
    EXPECT_EQ(music(), AudioSource::State::Playing);
}

TEST(GameManager, WritesTheCounterToTheDebugLogOnEveryStep) {
    GameRun run({.scenario = "0 set-int ReklamIcinOyunBitti 2\n"});
    std::vector<std::string> lines;
    run.app().log().setLevel(LogLevel::Debug);
    run.app().log().setSink([&](LogLevel, std::string_view line) {
        // Keeps the manager's own lines, so that whatever else logs at this level does not disturb
        // the count of one line per step.
        if (line.find("OyunYoneticisi") != std::string_view::npos) lines.emplace_back(line);
    });
    run.frames(3);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "debug: OyunYoneticisi: 2");
}

TEST(GameManager, EachBackgroundIsChosenAboutEquallyOften) {
    // Slot 0 stays empty because backgrounds are numbered from 1; the check after the loop catches
    // a 0 being drawn.
    int counts[5] = {};
    GameRun run;
    for (int i = 0; i < 400; ++i) {
        run.command("call OyunYoneticisi.YenidenBaslat");
        run.frames(1);
        ++counts[OyunYoneticisi::arkaPlanRandom];
    }
    EXPECT_EQ(counts[0], 0);
    // 400 draws over four backgrounds give 100 each on average with a standard deviation of about
    // 8.7, so 35 is about four deviations: wide enough for chance, narrow enough to catch a
    // background that is clearly favoured.
    for (int b = 1; b <= 4; ++b) EXPECT_NEAR(counts[b], 100, 35) << b;
}

}  // namespace
