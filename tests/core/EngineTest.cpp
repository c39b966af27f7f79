// The engine's frame order, hooks, deferred structural changes and services, on small scenes
// built in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectHandle.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

using namespace roket;

namespace {

// One list for every Recorder, so the order between objects shows as well as the order within one.
// It outlives each test, and the fixture's SetUp empties it.
std::vector<std::string> journal;

// Writes "label:hook" to the journal for each hook the engine calls and counts the steps, frames
// and pokes. Labels need to differ within a test, or the entries cannot be told apart.
class Recorder : public Script {
public:
    explicit Recorder(std::string name) : label(std::move(name)) {}
    const char* className() const override { return "Recorder"; }
    void created() override { note("created"); }
    void beforeFirstFrame() override { note("start"); }
    void physicsStep() override {
        ++steps;
        note("step");
    }
    void perFrame() override {
        ++frames;
        note("frame");
        // Destroys its own object from inside a hook, while the engine is still going through the
        // scene's scripts.
        if (destroySelfInFrame) object().scene().destroy(&object());
    }
    void afterFrame() override { note("after"); }
    // Returns false for a name it does not know. callOperation's own false for "Nothing" depends
    // on that answer.
    bool invoke(std::string_view name) override {
        if (name != "Poke") return false;
        ++pokes;
        return true;
    }
    void note(const char* what) { journal.push_back(label + ":" + what); }
    std::string label;
    int steps = 0, frames = 0, pokes = 0;
    bool destroySelfInFrame = false;
};

// The engine is built from the store and the log, so both are declared before it. Members are
// destroyed in reverse order, so the engine goes while they still exist.
struct EngineFixture : ::testing::Test {
    Log log;
    Store store;
    Engine engine{store, log};
    std::vector<std::string> warnings;
    void SetUp() override {
        journal.clear();
        // The sink keeps warnings alone, so lines of other levels cannot upset a test that counts
        // them.
        log.setSink([this](LogLevel l, std::string_view line) {
            if (l == LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    // Registers the builder as scene 0 and runs it before returning, so pointers that the builder
    // hands out are ready for the next line. A failed ASSERT here leaves only this helper; the
    // test itself goes on.
    void load(std::function<void(Scene&)> build) {
        engine.registerScene(0, "Test", std::move(build));
        ASSERT_TRUE(engine.loadSceneNow(0));
    }
    // Picks the journal's entries by their ending, in order: ":after" keeps "o:after" and drops
    // "o:frame". The length is compared first, since a shorter entry would make the start position
    // wrap below zero.
    std::vector<std::string> entries(const std::string& suffix) {
        std::vector<std::string> out;
        for (auto& j : journal)
            if (j.size() >= suffix.size() && j.compare(j.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(j);
        return out;
    }
};

TEST_F(EngineFixture, RunsHooksInSceneOrderThenComponentOrder) {
    load([](Scene& s) {
        SceneObject& a = s.create("a");
        a.add<Recorder>("a1");
        a.add<Recorder>("a2");
        s.create("b").add<Recorder>("b1");
    });
    // All three are created during the load, before any frame has run.
    EXPECT_EQ(journal, (std::vector<std::string>{"a1:created", "a2:created", "b1:created"}));
    journal.clear();
    // At fifty steps a second, 0.02 s holds exactly one physics step, so each hook appears once
    // per script. Each kind of hook goes through the whole scene before the next kind begins: b1
    // starts before a1 takes its first step.
    engine.frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a1:start", "a2:start", "b1:start", "a1:step", "a2:step",
                                                 "b1:step", "a1:frame", "a2:frame", "b1:frame", "a1:after",
                                                 "a2:after", "b1:after"}));
}

TEST_F(EngineFixture, RunsFiftyPhysicsStepsPerSecondWhateverTheFrameRate) {
    Recorder* r = nullptr;
    load([&](Scene& s) { r = &s.create("a").add<Recorder>("a"); });
    // Sixty frames make one second: 50 steps, so some frames have none. The 240 shorter frames
    // make a second more, and the count, never reset, reaches 100. Time left over from a frame has
    // to be carried on for both to hold.
    for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60.0);
    EXPECT_EQ(r->steps, 50);
    EXPECT_EQ(r->frames, 60);
    for (int i = 0; i < 240; ++i) engine.frame(1.0 / 240.0);
    EXPECT_EQ(r->steps, 100);
}

TEST_F(EngineFixture, TimeScaleZeroStopsPhysicsAndFrameTimeButNotFrames) {
    Recorder* r = nullptr;
    load([&](Scene& s) { r = &s.create("a").add<Recorder>("a"); });
    engine.setTimeScale(0.0f);
    const double before = engine.clock().time();
    // These frames last 0.6 s in all, which would be 30 steps at scale 1.
    for (int i = 0; i < 30; ++i) engine.frame(0.02);
    EXPECT_EQ(r->steps, 0);
    EXPECT_EQ(r->frames, 30);
    EXPECT_EQ(engine.clock().time(), before);
    EXPECT_EQ(engine.clock().frameTime(), 0.0f);
}

TEST_F(EngineFixture, AHugeTimeScaleRunsAtMostFiftyPhysicsStepsAFrame) {
    Recorder* r = nullptr;
    load([&](Scene& s) { r = &s.create("a").add<Recorder>("a"); });
    // At scale 60 a frame of 1/60 s is one second of game time, which is exactly 50 steps. The
    // other two ask for vastly more and must stop at the same count; 3e38 is close to the largest
    // float.
    for (const float scale : {60.0f, 1e9f, 3e38f}) {
        engine.setTimeScale(scale);
        const int before = r->steps;
        engine.frame(1.0 / 60.0);
        EXPECT_EQ(r->steps - before, 50) << scale;
        EXPECT_LE(engine.clock().frameTime(), 1.0f) << scale;
        EXPECT_TRUE(std::isfinite(engine.clock().time())) << scale;
    }
    engine.setTimeScale(1.0f);
    // Three frames of 1/60 s are 0.05 s, or two and a half steps, so three at most. Time carried
    // over from the huge frames would push the count higher.
    const int before = r->steps;
    for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60.0);
    EXPECT_LE(r->steps - before, 3) << "nothing of the huge frames is left over for later frames";
}

TEST_F(EngineFixture, ClampsBrokenAndHoursLongFrameTimes) {
    Recorder* r = nullptr;
    load([&](Scene& s) { r = &s.create("a").add<Recorder>("a"); });
    // No time, time running backwards, not a number, infinity, and five hours, as after a long
    // sleep of the machine.
    const double cases[] = {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity(), 3600.0 * 5};
    for (double dt : cases) {
        const int before = r->steps;
        engine.frame(dt);
        // A third of a second is 16.7 steps at fifty a second; with a part step carried over from
        // before, 17 can fall into one frame.
        EXPECT_LE(r->steps - before, 17) << dt;  // at most a third of a second of steps
        // A clock that once takes in a NaN stays NaN through every later addition, so the bad
        // value has to be stopped before it is added.
        EXPECT_TRUE(std::isfinite(engine.clock().time())) << dt;
    }
    // A broken time changes how far the game moves on, not whether the frame runs.
    EXPECT_EQ(r->frames, 5);
}

TEST_F(EngineFixture, DestroyIsDeferredToTheEndOfTheFrameAndHarmlessTwice) {
    Recorder* victim = nullptr;
    SceneObject* victimObject = nullptr;
    load([&](Scene& s) {
        victimObject = &s.create("victim");
        victim = &victimObject->add<Recorder>("v");
        victim->destroySelfInFrame = true;
        s.create("other").add<Recorder>("o");
    });
    // The handle is taken before the frame, because the raw pointers to the victim must not be
    // used after it.
    ObjectHandle handle(victimObject);
    engine.frame(0.02);
    EXPECT_FALSE(handle);                     // gone for the game at once
    // The single entry is the other object's. The victim was destroyed in its perFrame, and its
    // afterFrame, due later in the same frame, was not called.
    EXPECT_EQ(entries(":after").size(), 1u);  // the destroyed object got no later hook
    EXPECT_EQ(engine.scene().find("victim"), nullptr);
    // A null pointer is accepted and removes nothing: the other object is still there after the
    // next frame.
    engine.scene().destroy(nullptr);
    engine.frame(0.02);
    EXPECT_EQ(engine.scene().objects().size(), 1u);
}

// Handles held in class-wide values outlive engines: each reads only its own engine's objects,
// and reads as empty once that engine is gone, whatever another engine has under the same id.
TEST(ObjectHandles, ReadOnlyTheirOwnEnginesObjectsAndEmptyOnceItIsGone) {
    Log log;
    Store store;
    // Held by pointer so that the test can end this engine while the second one lives on.
    auto first = std::make_unique<Engine>(store, log);
    SceneObject* mine = nullptr;
    first->registerScene(0, "First", [&](Scene& s) { mine = &s.create("mine"); });
    ASSERT_TRUE(first->loadSceneNow(0));
    const ObjectHandle handle(mine);
    Engine second(store, log);
    SceneObject* theirs = nullptr;
    second.registerScene(0, "Second", [&](Scene& s) { theirs = &s.create("theirs"); });
    ASSERT_TRUE(second.loadSceneNow(0));
    // The rest of the test needs this. A handle that looked up a bare id in whichever engine was
    // at hand would find "theirs" here.
    ASSERT_EQ(theirs->id(), mine->id());  // each engine counts its own ids
    EXPECT_EQ(handle.get(), mine);
    // From here on "mine" points at nothing and may not be followed; the handle has to notice this
    // by itself.
    first.reset();
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(ObjectHandle(theirs).get(), theirs);
}

TEST_F(EngineFixture, CreatedRunsOnFirstActivationAndStartBeforeTheFirstFrameHook) {
    SceneObject* late = nullptr;
    load([&](Scene& s) {
        late = &s.create("late");
        late->add<Recorder>("late");
        // Switched off while the scene is still being built, and created has not run by the end of
        // the load. So created waits until the build is over and then looks at whether the object
        // is active.
        late->setActive(false);
    });
    EXPECT_TRUE(journal.empty());
    engine.frame(0.02);
    EXPECT_TRUE(journal.empty());  // inactive objects receive nothing
    late->setActive(true);
    // Created runs inside setActive, with no frame needed. Start comes with the next frame, ahead
    // of the first step.
    EXPECT_EQ(journal, std::vector<std::string>{"late:created"});
    engine.frame(0.02);
    EXPECT_EQ(journal[1], "late:start");
    EXPECT_EQ(journal[2], "late:step");
}

TEST_F(EngineFixture, PlacedCopiesAreCreatedInsideThePlacingCallAndStartNextFrame) {
    Template t{"Copy", [](SceneObject& root) { root.add<Recorder>("copy"); }};
    load([&](Scene& s) { s.addTemplate(t); });
    // The placing call returns a copy that is already created and in its position, so the caller
    // can use it at once. Only its start is left for the next frame.
    SceneObject& copy = engine.scene().instantiate(*engine.scene().findTemplate("Copy"), {1.0f, 2.0f});
    EXPECT_EQ(journal, std::vector<std::string>{"copy:created"});
    EXPECT_EQ(copy.templateName(), "Copy");
    EXPECT_EQ(copy.position().x, 1.0f);
    EXPECT_EQ(copy.position().y, 2.0f);
    engine.frame(0.02);
    EXPECT_EQ(journal[1], "copy:start");
}

TEST_F(EngineFixture, SceneLoadsWaitForTheEndOfTheFrameAndUnknownIndexesLoadNothing) {
    engine.registerScene(0, "First", [](Scene& s) { s.create("one"); });
    engine.registerScene(1, "Second", [](Scene& s) { s.create("two"); });
    ASSERT_TRUE(engine.loadSceneNow(0));
    // No scene has index 7. The warning comes at the request itself, and the frame that follows
    // stays in the first scene.
    engine.requestSceneLoad(7);
    EXPECT_EQ(warnings.size(), 1u);
    engine.frame(0.02);
    EXPECT_EQ(engine.scene().name(), "First");
    engine.requestSceneLoad(1);
    // The request only notes the wish. Changing the scene here would destroy objects whose hooks
    // may still be running.
    EXPECT_EQ(engine.scene().name(), "First");
    engine.frame(0.02);
    EXPECT_EQ(engine.scene().name(), "Second");
    EXPECT_EQ(engine.scene().buildIndex(), 1);
}

// A page whose late files are not in holds a requested load, frame after frame, in the scene
// that asked; the load happens at the end of the first frame after the hold lets go.
TEST_F(EngineFixture, AHeldSceneLoadWaitsInTheSceneThatAskedUntilTheHoldLetsGo) {
    engine.registerScene(0, "First", [](Scene& s) { s.create("one"); });
    engine.registerScene(1, "Second", [](Scene& s) { s.create("two"); });
    ASSERT_TRUE(engine.loadSceneNow(0));
    bool holding = true;
    // The engine asks this again as frames go by, so changing the flag is enough to release the
    // load; nothing has to be requested a second time.
    engine.setSceneLoadHold([&] { return holding; });
    engine.requestSceneLoad(1);
    for (int i = 0; i < 5; ++i) engine.frame(0.02);
    EXPECT_EQ(engine.scene().name(), "First");
    // Five frames have ended without the load, yet the request is still kept.
    EXPECT_TRUE(engine.sceneLoadPending());
    holding = false;
    engine.frame(0.02);
    EXPECT_EQ(engine.scene().name(), "Second");
    EXPECT_FALSE(engine.sceneLoadPending());
}

TEST_F(EngineFixture, ActiveInSceneNeedsEveryAncestor) {
    SceneObject *parent = nullptr, *child = nullptr;
    load([&](Scene& s) {
        parent = &s.create("parent");
        child = &s.create("child", parent);
    });
    parent->setActive(false);
    // activeSelf tells of the object's own switch, which a parent's change leaves alone. So the
    // child comes back as it was once the parent is switched on again.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInScene());
}

TEST_F(EngineFixture, ChildrenArePlacedRelativeToTheirParent) {
    SceneObject *parent = nullptr, *child = nullptr;
    load([&](Scene& s) {
        parent = &s.create("parent");
        child = &s.create("child", parent);
    });
    parent->setPosition({1.0f, 2.0f, 0.0f});
    // The negative x scale mirrors the child about its parent. World x is 1 + (-2 x 0.5) = 0 and y
    // is 2 + (2 x 0.25) = 2.5.
    parent->setLocalScale({-2.0f, 2.0f, 1.0f});
    child->setLocalPosition({0.5f, 0.25f, 0.0f});
    EXPECT_FLOAT_EQ(child->position().x, 0.0f);
    EXPECT_FLOAT_EQ(child->position().y, 2.5f);
    // The way back undoes the parent's place and then its scale: x is (3 - 1) / -2 = -1 and y is
    // (3 - 2) / 2 = 0.5.
    child->setPosition({3.0f, 3.0f, 0.0f});
    EXPECT_FLOAT_EQ(child->localPosition().x, -1.0f);
    EXPECT_FLOAT_EQ(child->localPosition().y, 0.5f);
}

TEST_F(EngineFixture, CallsOperationsOnEveryInstanceActiveOrNot) {
    Recorder *a = nullptr, *b = nullptr;
    load([&](Scene& s) {
        a = &s.create("a").add<Recorder>("a");
        SceneObject& hidden = s.create("b");
        b = &hidden.add<Recorder>("b");
        hidden.setActive(false);
    });
    EXPECT_TRUE(engine.callOperation("Recorder", "Poke"));
    EXPECT_EQ(a->pokes, 1);
    // The inactive object gets the call too, although it receives no hooks.
    EXPECT_EQ(b->pokes, 1);
    // The class has instances, but each one's invoke turned the name down, so the call reports
    // that nothing took it.
    EXPECT_FALSE(engine.callOperation("Recorder", "Nothing"));
    int classWide = 0;
    // Registered under class and name joined by a dot, and called with the two apart. It needs no
    // instance in the scene.
    engine.registerClassOperation("Other.Thing", [&] { ++classWide; });
    EXPECT_TRUE(engine.callOperation("Other", "Thing"));
    EXPECT_EQ(classWide, 1);
}

TEST_F(EngineFixture, PostedWorkRunsAtTheStartOfTheNextFrameNeverInsideThePost) {
    load([](Scene& s) { s.create("a"); });
    bool ran = false;
    engine.post([&] { ran = true; });
    EXPECT_FALSE(ran);
    engine.frame(0.02);
    EXPECT_TRUE(ran);
}

TEST_F(EngineFixture, AButtonClicksWhenAPressBeginsAndEndsOnIt) {
    int clicks = 0;
    Toggle* toggle = nullptr;
    int toggled = 0;
    load([&](Scene& s) {
        SceneObject& canvas = s.create("canvas");
        canvas.add<Canvas>();
        auto& b = s.create("button", &canvas).add<Button>();
        // The anchor is a share of the screen, and the taps below fit one of 450 by 800: 0.25 x
        // 450 = 112.5 and 0.5 x 800 = 400. The toggle's 0.75 gives 337.5.
        b.anchor = {0.25f, 0.5f};
        b.size = {100.0f, 100.0f};
        b.onClick = [&] { ++clicks; };
        toggle = &s.create("toggle", &canvas).add<Toggle>();
        toggle->anchor = {0.75f, 0.5f};
        toggle->size = {100.0f, 100.0f};
        toggle->onChanged = [&] { ++toggled; };
    });
    // The press and the release go into separate frames, so the interface sees the press begin
    // before it sees it end.
    auto tap = [&](Vec2 down, Vec2 up) {
        engine.input().feedTouch(1, down, TouchPhase::Began);
        engine.frame(0.02);
        engine.input().feedTouch(1, up, TouchPhase::Ended);
        engine.frame(0.02);
    };
    tap({112.5f, 400.0f}, {112.5f, 400.0f});
    EXPECT_EQ(clicks, 1);
    tap({112.5f, 400.0f}, {337.5f, 400.0f});  // slid off the button
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(engine.pointerOverInterface({112.5f, 400.0f}));
    EXPECT_FALSE(engine.pointerOverInterface({10.0f, 10.0f}));
    tap({337.5f, 400.0f}, {337.5f, 400.0f});
    EXPECT_FALSE(toggle->isOn());
    // This count also covers the slide above, which was let go over the toggle: a press that began
    // elsewhere did not change it. One change has left it off, so it starts out on.
    EXPECT_EQ(toggled, 1);
    toggle->setOn(false);  // no change, no call
    EXPECT_EQ(toggled, 1);
    toggle->setOn(true);
    // Setting it from code calls onChanged as a tap does, but only when the value really changes.
    EXPECT_EQ(toggled, 2);
}

TEST(RandomTest, RangesStayInsideTheirBoundsAndRepeatForTheSameSeed) {
    Random a(7), b(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 10000; ++i) {
        // For whole numbers the upper bound is left out, so this gives 1 to 5. The two flags check
        // that both ends do turn up.
        const int v = a.range(1, 6);
        EXPECT_EQ(v, b.range(1, 6));
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 6);
        sawLow |= v == 1;
        sawHigh |= v == 5;
        const float f = a.range(-0.0683f, 0.455f);
        // The result is not needed, but the draw is: without it b would fall behind a and the next
        // whole numbers would differ.
        b.range(-0.0683f, 0.455f);
        ASSERT_GE(f, -0.0683f);
        ASSERT_LE(f, 0.455f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // Equal bounds leave no number in between, and the bound itself is returned.
    EXPECT_EQ(a.range(3, 3), 3);
}

TEST(StoreTest, AbsentKeysReadZeroAndTypesAreKeptApart) {
    Store s;
    EXPECT_EQ(s.getInt("coinDegeri"), 0);
    EXPECT_EQ(s.getFloat("yuksekSkor"), 0.0f);
    s.setInt("a", -5);
    s.setFloat("b", 2.5f);
    EXPECT_EQ(s.getInt("a"), -5);
    // "a" was stored as a whole number. Read as a float it counts as absent, and is not converted
    // to -5.0.
    EXPECT_EQ(s.getFloat("a"), 0.0f);
    EXPECT_EQ(s.getFloat("b"), 2.5f);
    s.deleteAll();
    EXPECT_EQ(s.getInt("a"), 0);
    EXPECT_TRUE(s.ints().empty());
}

// Adds the one hook that Recorder leaves out, so the other tests' journals stay free of it.
struct Watcher : Recorder {
    using Recorder::Recorder;
    void leftView() override { note("left"); }
};

TEST_F(EngineFixture, ASpriteLeavingEveryViewTellsItsScriptsOnceAndOnlyAfterItWasSeen) {
    SceneObject *inside = nullptr, *outside = nullptr;
    load([&](Scene& s) {
        SceneObject& cam = s.create("Camera");
        Camera& c = cam.add<Camera>();
        c.isMain = true;
        c.orthographicSize = 5.0f;
        inside = &s.create("Inside");
        inside->add<SpriteRenderer>("a", 1.0f, 1.0f);
        inside->add<Watcher>("inside");
        outside = &s.create("Outside");
        // Far outside the camera's view from the start. It never comes into view, so it must never
        // be told that it left.
        outside->setPosition({100.0f, 0.0f, 0.0f});
        outside->add<SpriteRenderer>("b", 1.0f, 1.0f);
        outside->add<Watcher>("outside");
    });
    EXPECT_EQ(engine.mainCamera(), engine.scene().find("Camera")->camera());
    engine.frame(1.0 / 60.0);
    EXPECT_TRUE(inside->sprite()->seenByCamera);
    EXPECT_FALSE(outside->sprite()->seenByCamera);
    inside->setPosition({100.0f, 0.0f, 0.0f});
    engine.frame(1.0 / 60.0);
    // A second frame out of view, to show that the hook comes at the moment of leaving and not in
    // every frame outside.
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(entries(":left"), std::vector<std::string>{"inside:left"});
    // Back in view and out again: told again.
    inside->setPosition({0.0f, 0.0f, 0.0f});
    // This frame has to run while the sprite is in view. Without it the engine would not have seen
    // it return, and the second leaving would go untold.
    engine.frame(1.0 / 60.0);
    inside->setPosition({0.0f, 100.0f, 0.0f});
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(entries(":left"), (std::vector<std::string>{"inside:left", "inside:left"}));
}

}  // namespace

// A long session's record of sounds, vibrations and shares keeps its newest entries and counts the
// rest, so that its memory stays flat however long the game runs.
TEST_F(EngineFixture, KeepsOnlyTheNewestSoundsVibrationsAndSharesOfALongSession) {
    const std::size_t kept = Engine::kRecordKept;
    // Enough to fill the record three times over, and 7 more so that the end does not fall on a
    // round multiple. Were 100 kept, 307 would be added, 207 dropped, and coin207 to coin306 would
    // remain.
    const long long added = static_cast<long long>(kept) * 3 + 7;
    for (long long i = 0; i < added; ++i) {
        engine.noteEffect("sounds/coin" + std::to_string(i));
        engine.vibrate("land", static_cast<int>(i % 100));
    }
    EXPECT_EQ(engine.effects().size(), kept);
    EXPECT_EQ(engine.effects().total(), added);
    EXPECT_EQ(engine.effects().dropped(), added - static_cast<long long>(kept));
    EXPECT_EQ(engine.effects().back().clip, "sounds/coin" + std::to_string(added - 1));
    // Index 0 is the oldest entry still kept and back() the newest, so the record reads in the
    // order things happened even after it has dropped many.
    EXPECT_EQ(engine.effects()[0].clip, "sounds/coin" + std::to_string(added - static_cast<long long>(kept)));
    EXPECT_EQ(engine.vibrations().size(), kept);
    EXPECT_EQ(engine.vibrations().dropped(), added - static_cast<long long>(kept));
}
