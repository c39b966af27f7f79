// Replays: a finished run is kept as a record that plays the same run again, and a replay that
// goes another way says where.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/Application.h"
#include "app/Bot.h"
#include "app/Replay.h"
#include "common/StoreKeys.h"
#include "content/Scenes.h"
#include "gameflow/Hayalet.h"
#include "platform/core/Scene.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

namespace roket {
namespace {

// The built-in player's run from the menu: it plays for 50 s, then lets go and the run ends.
replay::Record recordedRun(std::uint64_t seed = 4, const std::string& course = "current") {
    // The hook and the loop below both work on this one game, and the loop stops on the frame the
    // first record appears, so the run returned is the first one finished.
    testing::GameRun run({.scene = "Giris", .frameTime = 1.0 / 60.0, .seed = seed, .course = course});
    auto bot = std::make_shared<Bot>();
    run.app().beforeFrame.push_back([bot](Application& app) {
        // Frames count from the menu, so the 3000 frames, 50 s at 60 a second, include the time
        // the bot takes to start the run.
        if (app.frameIndex() < 3000) bot->beforeFrame(app);
    });
    // A bound on the wait: 36000 frames are ten minutes of game time, after which a run that never
    // ended shows up as a missing record instead of a hang.
    for (int i = 0; i < 60 * 600 && !replay::kept(run.store(), "last"); ++i) run.frames(1);
    const auto bytes = replay::kept(run.store(), "last");
    EXPECT_TRUE(bytes) << "the finished run was not kept";
    replay::Record r;
    // The expectation above does not stop the function, and a fatal assertion cannot be used where
    // a value is returned, so a missing record must be stepped over here. The caller then gets an
    // empty record.
    if (bytes) {
        EXPECT_FALSE(replay::decode(bytes->data(), bytes->size(), r));
    }
    return r;
}

std::string writeFile(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is handed on. A file of the same name is overwritten, which lets the cases
    // of a test share one name.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

// Plays a record from a file without a window and returns the outcome: 2 when the application does
// not start, otherwise what the headless run returns, which the tests expect to be 0 for a match
// and 1 for a divergence. Keeping 2 apart stops a refused record from passing as a replay that
// diverged.
int verify(const replay::Record& r, const std::string& name) {
    // The recording game ran in this same process, so its class-wide values must be put back
    // before the replay's application is built.
    resetClassWideValues();
    Options o;
    o.replayFile = writeFile(replay::encode(r), name);
    o.verify = true;
    o.headless = true;
    o.store = "memory";
    Application app(o);
    if (!app.start()) return 2;
    return app.runHeadless();
}

TEST(Replay, APlayersRunFromTheMenuReplaysToItsScoreAndEveryCheckpoint) {
    for (const char* course : {"current", "earlier"}) {
        const replay::Record r = recordedRun(4, course);
        // These checks keep the replay below from succeeding on a run in which nothing happened.
        ASSERT_FALSE(r.presses.empty()) << course;
        ASSERT_GE(r.checkpoints.size(), 2u) << course;
        EXPECT_GT(r.score, 0.0f);
        EXPECT_EQ(r.earlierCourse, std::string(course) == "earlier");
        EXPECT_EQ(verify(r, "roket-replay-good.rkr"), 0) << course;
    }
}

// What a run's world holds as it ends, with the labels (the game-over screen's figures).
Json worldOf(Application& app) {
    // One dump serves both parts, so the run's world and the labels describe the same moment.
    const Json d = app.dump();
    Json w = runWorld(app.engine(), d);
    w["labels"] = d["labels"];
    return w;
}

// The built-in player from the menu plays `runs` runs, restarting each from the game-over screen;
// it plays each for `playFrames` frames, then lets go. Returns the last run's record and its world.
std::pair<replay::Record, Json> restartedRun(std::uint64_t seed, const std::string& course, int runs,
                                             int playFrames) {
    testing::GameRun run({.scene = "Giris", .frameTime = 1.0 / 60.0, .seed = seed, .course = course});
    auto bot = std::make_shared<Bot>(true);
    // Both start at -1, which no count of loads equals, so the hook's first call already sets the
    // start of a run.
    auto runStart = std::make_shared<long long>(-1);
    auto loads = std::make_shared<long long>(-1);
    int finished = 0;
    // The count of finished runs is captured by reference, so this hook may be called only while
    // this function is still running its frames.
    run.app().beforeFrame.push_back([bot, runStart, loads, &finished, runs, playFrames](Application& app) {
        // A restart loads the scene again, so a change in the load count marks a new start. With a
        // load seen at frame 1200 and 900 frames to play, the bot acts up to frame 2099 and lets
        // go at 2100.
        if (app.engine().sceneLoads() != *loads) {
            *loads = app.engine().sceneLoads();
            *runStart = app.frameIndex();
        }
        const SceneObject* over = app.engine().scene().find("CanvasKaybettin");
        const bool atGameOver = over && over->activeSelf();
        if (atGameOver && finished >= runs) return;
        // At the game-over screen the bot acts even when its playing frames are used up; otherwise
        // nobody would press restart and the next run would not begin.
        if (atGameOver || app.frameIndex() - *runStart < playFrames) bot->beforeFrame(app);
    });
    Json world;
    // The presence of a "last" record tells only of the first finish, since it stays there
    // afterwards. A change in this stored number marks each new record.
    std::int32_t kept = run.store().getInt(keys::kTekrarSonSira);
    for (int i = 0; i < 60 * 600 && finished < runs; ++i) {
        run.frames(1);
        if (run.store().getInt(keys::kTekrarSonSira) != kept) {
            kept = run.store().getInt(keys::kTekrarSonSira);
            ++finished;
            // Taken on the very frame the record appears, before the bot can restart and replace
            // the scene. Each finish overwrites the one before, so the last run's world remains.
            world = worldOf(run.app());
        }
    }
    EXPECT_EQ(finished, runs) << "the runs did not all end";
    replay::Record r;
    const auto bytes = replay::kept(run.store(), "last");
    EXPECT_TRUE(bytes);
    if (bytes) {
        EXPECT_FALSE(replay::decode(bytes->data(), bytes->size(), r));
    }
    return {r, world};
}

TEST(Replay, ARunAfterAnInGameRestartReplaysToTheSameWorld) {
    for (const char* course : {"current", "earlier"}) {
        // The first run ends early, the second later: the camera's lead speed, the animators and
        // the coin count the first left behind must not reach into the second's replay.
        auto [record, world] = restartedRun(3, course, 2, 900);
        resetClassWideValues();
        // Set up here and not through verify(), because the application must outlive its run for
        // its world to be compared.
        Options o;
        o.replayFile = writeFile(replay::encode(record), "roket-replay-restart.rkr");
        o.verify = true;
        o.headless = true;
        o.store = "memory";
        Application app(o);
        ASSERT_TRUE(app.start());
        EXPECT_EQ(app.runHeadless(), 0) << course;
        // Compares the whole world and its labels, so a difference that the replay's own
        // verification does not cover still fails.
        EXPECT_EQ(worldOf(app), world) << course;
    }
}

// Runs played by hand on the screen (explorer finds, cut down): each is kept as one record that
// replays to the same world.
TEST(Replay, RunsPlayedOnTheScreenReplayToTheSameWorld) {
    struct Case {
        const char* what;
        std::uint64_t seed;
        double frameTime;
        int width, height;
        // Each line of a scenario is a frame number and a command. Two lines may name the same
        // frame, as the arrows at 808 do, and then their order matters.
        const char* scenario;
    };
    const Case cases[] = {
        {"an on-screen arrow, then a pause and a resume", 1, 1.0 / 60.0, 450, 800,
         "274 press OynaButonu\n377 press SolButonu\n395 press DurdurButonu\n552 key escape\n"},
        {"both on-screen arrows in one frame: the later click is the request", 93, 1.0 / 144.0, 414, 896,
         "490 press OynaButonu\n808 press SagButonu\n808 press SolButonu\n"},
        {"a restart from the pause screen keeps no record of the run it left", 93, 1.0 / 144.0, 414, 896,
         "490 press OynaButonu\n725 press DurdurButonu\n796 press DurdurmaYenidenButonu\n"},
        {"a screen turned in the run", 6, 1.0 / 60.0, 450, 800, "89 press OynaButonu\n194 screen 1024 768\n"},
    };
    for (const Case& c : cases) {
        testing::GameRun run({.scene = "Giris",
                              .frameTime = c.frameTime,
                              .seed = c.seed,
                              .scenario = c.scenario,
                              .screenWidth = c.width,
                              .screenHeight = c.height});
        // The bound is in frames, so its length in time depends on the case: 24000 frames are 400
        // s at 60 a second but about 167 s at 144.
        for (int i = 0; i < 200 * 120 && !replay::kept(run.store(), "last"); ++i) run.frames(1);
        const auto bytes = replay::kept(run.store(), "last");
        ASSERT_TRUE(bytes) << c.what;
        // In the restart case the number would be 2 if the abandoned run had been recorded as
        // well.
        EXPECT_EQ(run.store().getInt(keys::kTekrarSonSira), 1) << c.what << ": one run, one record";
        replay::Record r;
        ASSERT_FALSE(replay::decode(bytes->data(), bytes->size(), r)) << c.what;
        EXPECT_FALSE(r.driven) << c.what;
        resetClassWideValues();
        Options o;
        // The stored bytes go to the file as they are, without being decoded and encoded again, so
        // the replay reads exactly what the game kept.
        o.replayFile = writeFile(*bytes, "roket-replay-screen.rkr");
        o.verify = true;
        o.headless = true;
        o.store = "memory";
        Application app(o);
        ASSERT_TRUE(app.start()) << c.what;
        EXPECT_EQ(app.runHeadless(), 0) << c.what;
        // The loop above stopped on the frame the record appeared, so the played game still stands
        // at the end of its run. Labels are not part of this comparison, unlike in worldOf().
        EXPECT_EQ(runWorld(app.engine(), app.dump()), runWorld(run.engine(), run.dump())) << c.what;
    }
}

TEST(Replay, ARunLeftByARestartOrForTheMenuIsKeptNowhere) {
    for (const char* leave : {"DurdurmaYenidenButonu", "DurdurmaMenuButonu"}) {
        testing::GameRun run;
        run.frames(5);
        run.command("press DurdurButonu");
        run.frames(3);
        run.command(std::string("press ") + leave);
        // A second of frames lets the scene change go through, so a record written late, while
        // leaving, would be caught too.
        run.frames(60);
        EXPECT_FALSE(replay::kept(run.store(), "last")) << leave;
        EXPECT_FALSE(replay::kept(run.store(), "best")) << leave;
    }
}

// A window's frames: a 60 Hz display's, measured a little early or late, one missed now and then.
double windowFrameTime(long long frame) {
    const double noise = 0.0002 * std::sin(static_cast<double>(frame) * 2.1);  // within 0.2 ms
    // Each frame adds its own noise and takes away the previous frame's, so the errors cancel in
    // the sum: after any number of frames the total is off by less than 0.4 ms. Frames 249, 499
    // and so on last two display frames.
    return (frame % 250 == 249 ? 2.0 : 1.0) / 60.0 + noise - 0.0002 * std::sin((frame - 1) * 2.1);
}

TEST(Replay, AWindowsUnevenFramesAreHeldInAFewBytesAndReplayExactly) {
    testing::GameRun run({.scene = "Giris", .frameTime = 1.0 / 60.0, .seed = 5});
    auto bot = std::make_shared<Bot>();
    replay::EvenFrameClock clock;
    double measured = 0.0, given = 0.0;
    for (long long i = 0; i < 60 * 600 && !replay::kept(run.store(), "last"); ++i) {
        // The frames are stepped by hand with uneven times, so the bot is called directly before
        // each step instead of through a hook.
        if (i < 2400) bot->beforeFrame(run.app());
        const double dt = windowFrameTime(i);
        const double t = clock.next(dt);
        measured += dt;
        given += t;
        run.app().step(t);
        // The running totals are compared, not single frames, so even a tiny error repeated in one
        // direction would add up and fail here.
        ASSERT_LT(std::abs(measured - given), 0.0006)
            << "the game's clock keeps to the wall clock, frame " << i;
    }
    const auto bytes = replay::kept(run.store(), "last");
    ASSERT_TRUE(bytes);
    replay::Record r;
    ASSERT_FALSE(replay::decode(bytes->data(), bytes->size(), r));
    ASSERT_FALSE(r.frameTimes.empty()) << "the missed frames are in the record";
    // The display's frames as one value, each missed frame as two runs.
    EXPECT_LE(r.frameTimes.size(), 2 * static_cast<std::size_t>(r.frames / 250) + 2);
    std::printf("a %lld-frame window run: %zu frame-time runs, %zu bytes\n", r.frames, r.frameTimes.size(),
                bytes->size());
    EXPECT_EQ(verify(r, "roket-replay-window.rkr"), 0);
    // Played at its first frame's time throughout, the same record parts from the run.
    replay::Record even = r;
    even.frameTimes.clear();
    // The expected result is 1, not 2: the changed record is still well formed and plays, but its
    // steps fall on other frames.
    EXPECT_EQ(verify(even, "roket-replay-window-even.rkr"), 1);
}

TEST(Replay, AReplayThatGoesAnotherWayFails) {
    const replay::Record good = recordedRun();
    struct Case {
        const char* what;
        // A plain function pointer is enough, since none of the changes captures anything. Each
        // works on its own copy of the good record.
        void (*change)(replay::Record&);
    };
    const Case cases[] = {
        {"a press a step later", [](replay::Record& r) { r.presses[r.presses.size() / 2].step += 1; }},
        {"a press fed later", [](replay::Record& r) { r.presses[r.presses.size() / 2].frame += 5; }},
        {"a press the other way", [](replay::Record& r) { r.presses.back().key = 1 - r.presses.back().key; }},
        {"a press left out", [](replay::Record& r) { r.presses.pop_back(); }},
        {"a checkpoint", [](replay::Record& r) { r.checkpoints[0] ^= 1; }},
        {"the final state", [](replay::Record& r) { r.checkpoints.back() ^= 1; }},
        {"the score", [](replay::Record& r) { r.score += 0.5f; }},
        {"another start", [](replay::Record& r) { r.randomState ^= 0x10; }},
    };
    for (const Case& c : cases) {
        replay::Record r = good;
        c.change(r);
        // Encoding the changed record anew gives a file that reads as valid, so the failure must
        // come from playing it and not from a damage check.
        EXPECT_EQ(verify(r, "roket-replay-bad.rkr"), 1) << c.what;
    }
}

TEST(Replay, DamagedTruncatedOrOlderRecordsAreRefusedWithAReason) {
    replay::Record r;
    r.steps = 600;
    r.frames = 720;
    r.score = 12.5f;
    // Two presses share step 70 and frame 84, so the round trip also covers several keys at one
    // moment.
    r.presses = {{10, 12, 1}, {70, 84, 0}, {70, 84, 4}, {400, 480, 3}};
    // Pairs of a frame count and a time in microseconds. The counts add up to the record's frames:
    // 700 + 1 + 19 = 720.
    r.frameTimes = {{700, 16667}, {1, 33333}, {19, 16667}};
    r.carried = {{0x12345678u, 0x3d4ccccdu}};
    r.checkpoints = {1, 2, 3};
    const std::vector<std::uint8_t> bytes = replay::encode(r);
    replay::Record back;
    ASSERT_FALSE(replay::decode(bytes.data(), bytes.size(), back));
    // Comparing the encoded bytes covers every field that is written, without a field-by-field
    // comparison.
    EXPECT_EQ(replay::encode(back), bytes);

    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_TRUE(replay::decode(bytes.data(), n, back)) << "cut to " << n << " bytes";
    // One bit is flipped in each byte in turn, so no position in the record may go unchecked.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::vector<std::uint8_t> damaged = bytes;
        damaged[i] ^= 0x20;
        EXPECT_TRUE(replay::decode(damaged.data(), damaged.size(), back)) << "byte " << i;
    }
    std::vector<std::uint8_t> older = bytes;
    // Byte 4 holds the format version. The reason must name that version, so that an older record
    // is not reported merely as damaged.
    older[4] = replay::kFormatVersion - 1;
    const auto why = replay::decode(older.data(), older.size(), back);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("format version " + std::to_string(replay::kFormatVersion - 1)), std::string::npos)
        << *why;
}

TEST(Replay, TheStoreKeepsTheBestAndTheLastTenAndAWipeTakesThem) {
    Store store;
    // Gives -1 both for a record that is absent and for one that does not decode; the scores used
    // are all positive, so the two cannot be confused with a real one.
    auto scoreOf = [&](const std::string& which) {
        const auto bytes = replay::kept(store, which);
        replay::Record r;
        if (!bytes || replay::decode(bytes->data(), bytes->size(), r)) return -1.0f;
        return r.score;
    };
    // Twelve scores for ten places: 5 and 40 drop out of the recent ones, leaving 7 as the tenth
    // last. The 40 must still be found as the best, so that record cannot depend on the recent
    // ones.
    const float scores[] = {5, 40, 7, 3, 9, 11, 2, 8, 6, 4, 10, 1};
    for (float s : scores) {
        replay::Record r;
        r.score = s;
        replay::keep(store, r);
    }
    EXPECT_EQ(scoreOf("best"), 40.0f);
    EXPECT_EQ(scoreOf("last"), 1.0f);
    EXPECT_EQ(scoreOf("last2"), 10.0f);
    EXPECT_EQ(scoreOf("last10"), 7.0f);  // the two oldest have gone
    EXPECT_EQ(scoreOf("last11"), -1.0f);
    store.deleteAll();
    EXPECT_EQ(scoreOf("best"), -1.0f);
    EXPECT_EQ(scoreOf("last"), -1.0f);
}

}  // namespace
}  // namespace roket
