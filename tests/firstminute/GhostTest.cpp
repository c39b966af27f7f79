// The ghost: a run races the best kept run of its course, whose climber is drawn faint where it
// stood at the same moment. It is another engine's run played from the record, so it touches
// nothing of the player's (the state, the checksums, the dump but for its own picture); the
// settings' switch hides it; passing it plays a sound.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Bot.h"
#include "app/Ghost.h"
#include "app/Replay.h"
#include "common/StoreKeys.h"
#include "content/Scenes.h"
#include "gameflow/Hayalet.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Camera.h"
#include "platform/interface/Ui.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

// Most tests first obtain a replay record from a finished run, either the bot's or one pressed
// through the on-screen buttons. They then build a Ghost directly from it, or start a second
// headless Application that replays one record while racing another. Places are compared by
// physics step counted from the scene's start, or in screen pixels where the drawing matters. The
// pass sound is driven by a made-up path, and the settings switch by keys and commands, without a
// record. The stored switch is inverted: 0 means on and 1 means off.
struct Shape {
    const char* name;
    int width, height;
};

// Upright, sideways, a tablet both ways, and the browser's usual windows.
const Shape kShapes[] = {{"upright", 450, 800},       {"sideways", 800, 450},
                         {"tablet", 768, 1024},       {"tablet sideways", 1024, 768},
                         {"browser phone", 390, 844}, {"browser desktop", 1280, 720}};

// Where the climber stood after each frame of a run: the physics steps so far and its place.
struct Seen {
    // Counted from the scene's start rather than the engine's, so that it can be handed to
    // Ghost::placeAt as it is.
    long long steps;
    Vec2 place;
};

// The built-in player's run from the menu: it plays for `seconds`, then lets go and the run ends.
// Returns the kept record; `seen` gets where its climber stood.
replay::Record botRun(GameRun& run, int seconds, std::vector<Seen>* seen = nullptr) {
    // The callback stays in beforeFrame after this function returns, so it shares ownership of the
    // bot instead of referring to a local.
    auto bot = std::make_shared<Bot>();
    run.app().beforeFrame.push_back([bot, seconds](Application& app) {
        // Seconds become frames at 60 per second, counted from the application's first frame, menu
        // included: 20 seconds let the bot act in frames below 1200. After that it sends nothing,
        // and the run is left to end.
        if (app.frameIndex() < 60LL * seconds) bot->beforeFrame(app);
    });
    // The stop signal is the kept "last" record, so the store must not hold one beforehand. The
    // limit of 36000 frames is ten minutes at 60 per second and keeps a run that does not end from
    // hanging the test.
    for (int i = 0; i < 60 * 600 && !replay::kept(run.store(), "last"); ++i) {
        run.frames(1);
        Engine& e = run.engine();
        if (seen && e.scene().name() == "Oyun") {
            if (SceneObject* c = e.scene().find("Karakter"))
                seen->push_back({e.physicsSteps() - e.sceneStartStep(), {c->position().x, c->position().y}});
        }
    }
    // A missing record is a non-fatal failure, since the fatal assertions cannot be used in a
    // function that returns a value. The caller then gets a default record.
    const auto bytes = replay::kept(run.store(), "last");
    EXPECT_TRUE(bytes) << "the finished run was not kept";
    replay::Record r;
    if (bytes) {
        // decode reports a problem through its result, so a false result is the success case.
        EXPECT_FALSE(replay::decode(bytes->data(), bytes->size(), r));
    }
    return r;
}

// A file of the same name in the temporary directory is overwritten. The stream is a temporary
// that closes at the end of its statement, so the bytes are written out before the path is
// returned.
std::string writeFile(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

// The record's run played again (its presses, its screen) while it races `ghost`.
std::unique_ptr<Application> raceAgainst(const replay::Record& run, const replay::Record& ghost,
                                         const std::string& file, bool ghostOff = false) {
    // Class-wide values outlive the application that set them. Without this reset the replay would
    // start from what the previous run in this process left behind.
    resetClassWideValues();
    Options o;
    o.replayFile = writeFile(replay::encode(run), file);
    o.headless = true;
    o.store = "memory";
    auto app = std::make_unique<Application>(o);
    if (!app->start()) return nullptr;
    // The store can be reached once start has succeeded, and the switch has to be set before the
    // first step for the whole run to go without the ghost. 1 is off.
    if (ghostOff) app->engine().store().setInt(keys::kHayaletDurum, 1);
    app->raceNext(ghost);
    return app;
}

// The climber where the drawing puts it (between its last two physics states), on the screen.
Vec2 climberDrawn(Engine& e) {
    SceneObject* c = e.scene().find("Karakter");
    const Vec3 now = c->position();
    Vec2 at{now.x, now.y};
    if (const PhysicsBody* body = c->get<PhysicsBody>()) {
        // Drawing falls between two physics states, so the same blend is made here: with a
        // previous height of 10.0, a current one of 10.2 and a step fraction of 0.25, the climber
        // is drawn at 10.05. Without a body the position is taken as it is.
        const Vec2 before = body->previousPosition();
        at = before + (at - before) * static_cast<float>(e.stepFraction());
    }
    return e.mainCamera()->worldToScreen({at.x, at.y, 0.0f}, e.screenSize());
}

Vec2 ghostDrawn(Engine& e) {
    // The picture's position is used without blending, so comparing it with climberDrawn also
    // checks that the game has already placed the picture between steps.
    const Vec3 g = e.scene().find("HayaletResmi")->position();
    return e.mainCamera()->worldToScreen(g, e.screenSize());
}

int effectCount(Engine& e, const std::string& clip) {
    int n = 0;
    // This counts the plays in the engine's whole list, so a new play shows as a rise between two
    // calls.
    for (const PlayedEffect& p : e.effects()) n += p.clip == clip ? 1 : 0;
    return n;
}

}  // namespace

TEST(Ghost, ItsPlacesAreWhereTheRecordedRunsClimberStoodStepByStep) {
    for (const char* course : {"current", "earlier"}) {
        std::vector<Seen> seen;
        GameRun run({.scene = "Giris", .frameTime = 1.0 / 60.0, .seed = 7, .course = course});
        const replay::Record record = botRun(run, 20, &seen);
        ASSERT_FALSE(seen.empty());
        // The player's run goes on meanwhile with values of its own: the ghost must not take them.
        const std::vector<std::pair<std::string, ClassWideValue>> before = classWideValues();
        Ghost ghost(record);
        // Asking for ten steps past the record's end makes the ghost run out, which the next check
        // needs.
        ghost.playTo(record.steps + 10, 100000);
        EXPECT_TRUE(ghost.ended()) << course;
        EXPECT_EQ(classWideValues(), before) << course << ": the ghost's run changed the player's values";
        int checked = 0;
        for (const Seen& s : seen) {
            // The samples are in step order, so the first one past the record's last step ends the
            // comparison.
            if (s.steps > record.steps) break;
            const auto at = ghost.placeAt(static_cast<double>(s.steps));
            ASSERT_TRUE(at) << course << " at step " << s.steps;
            // Exact equality is intended: the ghost repeats the same simulation, and even a tiny
            // difference would mean that it had drifted from the recorded run.
            EXPECT_EQ(at->x, s.place.x) << course << " at step " << s.steps;
            EXPECT_EQ(at->y, s.place.y) << course << " at step " << s.steps;
            ++checked;
        }
        // Guards against a loop that ended early and compared next to nothing.
        EXPECT_GT(checked, 1000) << course;
        EXPECT_FALSE(ghost.placeAt(static_cast<double>(record.steps) + 1.0))
            << "it is gone once its run ended";
    }
}

TEST(Ghost, RacingItsOwnRunTheGhostIsDrawnOverTheClimberOnEveryShape) {
    for (const Shape& shape : kShapes) {
        GameRun run({.scene = "Giris",
                     .frameTime = 1.0 / 60.0,
                     .seed = 3,
                     .screenWidth = shape.width,
                     .screenHeight = shape.height});
        // The record carries its screen, so each shape needs a run of its own.
        const replay::Record record = botRun(run, 12);
        // One record serves as both run and ghost, so the two climbers should coincide and any
        // distance between them is an error in placing or drawing.
        auto app = raceAgainst(record, record, "roket-ghost-shape.rkr");
        ASSERT_TRUE(app) << shape.name;
        int drawn = 0;
        double worst = 0.0;
        for (long long f = 0; f < record.frames; ++f) {
            ASSERT_TRUE(app->step(record.frameTime));
            Engine& e = app->engine();
            // Once the game over screen is up there is no more racing to measure.
            if (e.scene().find("CanvasKaybettin")->activeSelf()) break;
            SceneObject* picture = e.scene().find("HayaletResmi");
            if (!picture->activeInScene()) continue;
            ++drawn;
            const Vec2 g = ghostDrawn(e), c = climberDrawn(e);
            worst = std::max(worst, static_cast<double>(std::hypot(g.x - c.x, g.y - c.y)));
        }
        // The worst distance starts at 0, so a ghost that was not drawn at all would pass the next
        // check. This count rules that out.
        EXPECT_GT(drawn, record.frames / 2) << shape.name << ": the ghost was seen in " << drawn << " frames";
        EXPECT_LT(worst, 0.5) << shape.name << ": the ghost stood " << worst << " px off the climber";
    }
}

TEST(Ghost, ARaceChangesNothingOfThePlayersRunButTheGhostsOwnPicture) {
    GameRun first({.scene = "Giris", .frameTime = 1.0 / 60.0, .seed = 5});
    const replay::Record best = botRun(first, 25);
    GameRun second({.scene = "Giris", .frameTime = 1.0 / 60.0, .seed = 9});
    const replay::Record run = botRun(second, 15);

    // Everything of the dump but the ghost's picture and sound.
    auto strip = [](Json d) {
        // Objects carrying the ghost's tag are dropped from both sections; the rest keep their
        // order, so the dumps can be compared whole.
        for (const char* section : {"objects", "world"}) {
            Json kept = Json::array();
            for (const auto& o : d[section])
                if (o["tag"] != Hayalet::kTag) kept.push_back(o);
            d[section] = kept;
        }
        d["audio"].erase("efekt_ghost_pass");
        Json effects = Json::array();
        // The entry is searched as text, so the clip name is found whichever field holds it.
        for (const auto& e : d["effects"])
            if (e.dump().find("ghost_pass") == std::string::npos) effects.push_back(e);
        d["effects"] = effects;
        // The switch is the one setting the two races differ in on purpose, so it must not count
        // as a difference.
        d["store"]["int"].erase(keys::kHayaletDurum);
        return d;
    };
    std::vector<Json> dumps[2];
    std::vector<std::uint32_t> checkpoints[2];
    int shown[2] = {0, 0};
    // Pass 0 races with the ghost shown, pass 1 with it switched off. Both replay the same run
    // against the same record.
    for (int off = 0; off < 2; ++off) {
        auto app = raceAgainst(run, best, "roket-ghost-race.rkr", off == 1);
        ASSERT_TRUE(app);
        // The replay records itself again, and the loop ends when that record is kept. The 200
        // extra frames leave room for the run to finish.
        for (long long f = 0; f < run.frames + 200 && !replay::kept(app->engine().store(), "last"); ++f) {
            ASSERT_TRUE(app->step(run.frameTime));
            // Sampling frames 0, 97, 194 and so on covers the run without dumping it all.
            if (f % 97 == 0) dumps[off].push_back(strip(app->dump()));
            shown[off] += app->engine().scene().find("HayaletResmi")->activeInScene() ? 1 : 0;
        }
        const auto bytes = replay::kept(app->engine().store(), "last");
        ASSERT_TRUE(bytes);
        replay::Record again;
        ASSERT_FALSE(replay::decode(bytes->data(), bytes->size(), again));
        checkpoints[off] = again.checkpoints;
        EXPECT_EQ(again.score, run.score);
    }
    // Without a ghost on screen in pass 0 the comparisons below would prove nothing.
    EXPECT_GT(shown[0], 100) << "the ghost was raced";
    EXPECT_EQ(shown[1], 0) << "the switch off hides it";
    EXPECT_EQ(checkpoints[0], run.checkpoints) << "racing a ghost changed the run's own state";
    EXPECT_EQ(checkpoints[1], run.checkpoints);
    // Must be fatal: the loop below indexes both lists by the first one's size.
    ASSERT_EQ(dumps[0].size(), dumps[1].size());
    for (std::size_t i = 0; i < dumps[0].size(); ++i) EXPECT_EQ(dumps[0][i], dumps[1][i]) << "dump " << i;
}

TEST(Ghost, PassingItPlaysItsSoundOnceUntilTheGhostIsAheadAgain) {
    // The ghost's height against the climber's, by physics step: ahead, passed, ahead again, a
    // hair behind and a hair ahead (within the margin: nothing), passed again, a hair ahead (not
    // enough to count as ahead) and clearly behind once more (no second pass for it).
    struct Leg {
        // The leg ends before this step: step 19 is still 0.3 ahead, while step 20 belongs to the
        // next leg.
        long long until;
        float ahead;
    };
    const std::vector<Leg> legs = {{20, 0.3f},   {40, -0.3f},  {60, 0.3f},   {80, -0.02f},
                                   {100, 0.02f}, {120, -0.3f}, {140, 0.03f}, {160, -0.08f}};
    struct Case {
        const char* what;
        // Stored values, where 0 is on and 1 is off.
        int soundSwitch, ghostSwitch;
        int sounds;
    };
    const Case cases[] = {{"both on", 0, 0, 2}, {"sounds off", 1, 0, 0}, {"ghost off", 0, 1, 0}};
    for (const Case& c : cases) {
        GameRun run;
        run.store().setInt(keys::kSesDurum, c.soundSwitch);
        run.store().setInt(keys::kHayaletDurum, c.ghostSwitch);
        Engine& e = run.engine();
        SceneObject* climber = run.object("Karakter");
        auto* race = run.object("Hayalet")->get<Hayalet>();
        race->yaris(
            [&](double step) -> std::optional<Vec2> {
                // The first leg whose end lies beyond the step applies. Step 25 skips the leg
                // ending at 20 and uses the one ending at 40, giving a ghost 0.3 below the
                // climber. The height is built on the climber's current one, so the gap stays as
                // listed however the climber moves.
                for (const Leg& l : legs)
                    if (step < static_cast<double>(l.until))
                        return Vec2{0.3f, climber->position().y + l.ahead};
                // From step 160 on there is no place, which stands for a ghost whose run has
                // ended.
                return std::nullopt;
            },
            2);
        std::vector<long long> at;
        // Long enough to go past step 160, so that the picture's disappearance can be checked
        // after the loop.
        for (int f = 0; f < 170; ++f) {
            const int before = effectCount(e, "sounds/ghost_pass");
            run.frames(1);
            if (effectCount(e, "sounds/ghost_pass") > before)
                at.push_back(e.physicsSteps() - e.sceneStartStep());
        }
        EXPECT_EQ(static_cast<int>(at.size()), c.sounds)
            << c.what << " (" << e.physicsSteps() - e.sceneStartStep() << " steps)";
        if (c.sounds == 2 && at.size() == 2) {
            // The passes fall where the legs turn to -0.3, at steps 20 and 100. The margin of two
            // steps allows for the sound being noticed after a whole frame.
            EXPECT_NEAR(static_cast<double>(at[0]), 21.0, 2.0);
            EXPECT_NEAR(static_cast<double>(at[1]), 101.0, 2.0);
        }
        EXPECT_EQ(run.object("HayaletResmi")->activeInScene(), false) << c.what << ": gone after its run";
    }
}

TEST(Ghost, TheSettingsSwitchIsReachedByKeysStoredLikeTheOthersAndWipedBackOn) {
    for (const char* language : {"tr", "en"}) {
        GameRun menu({.scene = "Giris", .language = language});
        menu.frames(2);
        menu.command("press AyarlarButonu");
        menu.frames(3);
        Toggle* ghost = menu.object("AnaMenuHayalet")->get<Toggle>();
        // The language is made a std::string because comparing two char pointers would compare
        // addresses, not text.
        EXPECT_EQ(ghost->caption, std::string(language) == "tr" ? "HAYALET" : "GHOST");
        EXPECT_TRUE(ghost->isOn()) << "on in a fresh store";
        // Down the column of switches with the keys, as with the others.
        auto focused = [&] {
            // Nothing may hold the focus, in which case the name is empty and the search goes on.
            const UiElement* e = menu.engine().keyFocus();
            return e ? e->object().name() : std::string();
        };
        // Twelve presses bound the search; the assertion after it reports a switch that was not
        // reached.
        for (int i = 0; i < 12 && focused() != "AnaMenuHayalet"; ++i) {
            menu.command("key down");
            menu.frames(3);
        }
        ASSERT_EQ(focused(), "AnaMenuHayalet") << language;
        menu.command("key return");
        menu.frames(3);
        EXPECT_FALSE(ghost->isOn());
        EXPECT_EQ(menu.store().getInt(keys::kHayaletDurum), 1);
        menu.command("key return");
        menu.frames(3);
        EXPECT_EQ(menu.store().getInt(keys::kHayaletDurum), 0);
        // Switched off once more so that the wipe below has something to undo.
        menu.command("press AnaMenuHayalet");
        menu.frames(3);
        EXPECT_EQ(menu.store().getInt(keys::kHayaletDurum), 1);
        menu.command("call AnaMenu.verileriSifirla");
        menu.frames(2);
        EXPECT_TRUE(ghost->isOn()) << "a wipe turns it back on";
        EXPECT_EQ(menu.store().getInt(keys::kHayaletDurum), 0);
    }
}

TEST(Ghost, ARunRacesOnlyARecordOfItsOwnCourseAndTheBestWhenNoneIsNamed) {
    GameRun earlier({.scene = "Giris", .frameTime = 1.0 / 60.0, .seed = 4, .course = "earlier"});
    // Both records use seed 4 and five seconds of the bot, so the course is what sets them apart.
    const replay::Record other = botRun(earlier, 5);
    GameRun current({.scene = "Giris", .frameTime = 1.0 / 60.0, .seed = 4});
    const replay::Record own = botRun(current, 5);
    struct Case {
        const char* what;
        // Null means that raceNext is not called and the run has to find its opponent in the
        // store.
        const replay::Record* named;
        bool bestKept;
        bool raced;
    };
    const Case cases[] = {{"the other course's record", &other, false, false},
                          {"its own course's record", &own, false, true},
                          {"none named, none kept", nullptr, false, false},
                          {"none named, the best kept", nullptr, true, true}};
    for (const Case& c : cases) {
        GameRun run;
        // The record is kept, or named, before the first frame is run, so that it is there when
        // the run looks for an opponent.
        if (c.bestKept) replay::keep(run.store(), own);
        if (c.named) run.app().raceNext(*c.named);
        run.frames(30);
        // Checked twice over: the application holds a ghost, and its picture is really on screen.
        EXPECT_EQ(run.app().ghost() != nullptr, c.raced) << c.what;
        EXPECT_EQ(run.object("HayaletResmi")->activeInScene(), c.raced) << c.what;
    }
}

TEST(Ghost, ARunPlayedOnTheScreensButtonsIsRacedWhereItWent) {
    // Presses where the first-run guide points, on the on-screen arrows (kept as their clicks).
    GameRun run({.frameTime = 1.0 / 60.0, .seed = 6});
    std::vector<Seen> seen;
    // Remembers whether an arrow was showing in the previous frame, so that an arrow staying up
    // for many frames gives one press and not one per frame.
    bool was = false;
    int presses = 0;
    for (int i = 0; i < 60 * 120 && !replay::kept(run.store(), "last"); ++i) {
        const bool right = run.object("RehberSagOk")->activeInScene(),
                   left = run.object("RehberSolOk")->activeInScene();
        if ((right || left) && !was) {
            run.command(right ? "press SagButonu" : "press SolButonu");
            ++presses;
        }
        was = right || left;
        run.frames(1);
        Engine& e = run.engine();
        if (SceneObject* c = e.scene().find("Karakter"))
            seen.push_back({e.physicsSteps() - e.sceneStartStep(), {c->position().x, c->position().y}});
    }
    // Without a press the record would hold no button clicks, and the comparison would not test
    // them.
    ASSERT_GT(presses, 0);
    const auto bytes = replay::kept(run.store(), "last");
    ASSERT_TRUE(bytes);
    replay::Record record;
    ASSERT_FALSE(replay::decode(bytes->data(), bytes->size(), record));
    Ghost ghost(record);
    // Played just to the record's last step, since this test compares places and does not ask
    // whether the ghost has ended.
    ghost.playTo(record.steps, 100000);
    for (const Seen& s : seen) {
        if (s.steps > record.steps) break;
        const auto at = ghost.placeAt(static_cast<double>(s.steps));
        // Fatal checks, so the first step that differs is reported rather than all those that
        // follow from it.
        ASSERT_TRUE(at) << "at step " << s.steps;
        ASSERT_EQ(at->y, s.place.y) << "at step " << s.steps;
        ASSERT_EQ(at->x, s.place.x) << "at step " << s.steps;
    }
}
