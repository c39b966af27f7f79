// Key presses reach the physics steps even in frames that run none.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
#include "platform/store/Store.h"

using namespace roket;

namespace {

// Drives the engine and its input by hand and checks what scripts read back from fed keys,
// touches, a stick and pad buttons. A script in a small scene counts the physics steps it gets and
// those in which the right arrow reads as newly pressed. The fixture's tests vary frame length and
// time scale between feeding and stepping, then compare these counts. The stick and pad tests need
// no engine.
class KeyWatcher : public Script {
public:
    const char* className() const override { return "KeyWatcher"; }
    void physicsStep() override {
        ++steps;
        if (engine().input().keyWentDownForPhysics(Key::Right)) ++seen;
    }
    // `seen` counts steps, not presses: one press reported in two steps would make it 2.
    int steps = 0, seen = 0;
};

struct InputFixture : ::testing::Test {
    // Members are built in declaration order, so log and store exist before the engine is
    // constructed from them, and outlive it.
    Log log;
    Store store;
    Engine engine{store, log};
    // Set by the scene's builder, so it stays null until loadSceneNow has run.
    KeyWatcher* watcher = nullptr;
    void SetUp() override {
        engine.registerScene(0, "Test", [this](Scene& s) { watcher = &s.create("w").add<KeyWatcher>(); });
        engine.loadSceneNow(0);
        engine.frame(0.02);  // before-first-frame and one step
    }
    // Down and up come with no frame between, so the key is already released when a step runs;
    // only a remembered press can be seen.
    void press() {
        engine.input().feedKey(Key::Right, true);
        engine.input().feedKey(Key::Right, false);
    }
};

TEST_F(InputFixture, APressInAFrameWithoutAPhysicsStepIsKeptForTheNextStep) {
    const int before = watcher->steps;
    press();
    engine.frame(0.005);  // too short for a step
    EXPECT_EQ(watcher->steps, before);
    engine.frame(0.005);
    // 0.005 + 0.005 + 0.01 adds up to 0.02, the length that gave one step in SetUp.
    engine.frame(0.01);  // the step comes
    EXPECT_EQ(watcher->steps, before + 1);
    EXPECT_EQ(watcher->seen, 1);
    engine.frame(0.02);
    EXPECT_EQ(watcher->seen, 1);  // and only once
}

TEST_F(InputFixture, APressMadeAtTimeScaleZeroIsNotKept) {
    engine.setTimeScale(0.0f);
    // Unlike the short frame above, a frame at scale zero uses the press up, so the later step at
    // scale 1 finds nothing.
    press();
    engine.frame(0.02);
    engine.setTimeScale(1.0f);
    engine.frame(0.02);
    EXPECT_EQ(watcher->seen, 0);
}

TEST_F(InputFixture, TouchesGoThroughTheirPhasesWithTheirMovement) {
    Input& in = engine.input();
    in.feedTouch(3, {10.0f, 20.0f}, TouchPhase::Began);
    engine.frame(0.02);
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    engine.frame(0.02);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    // The movement is the new position less the old: 15 - 10 = 5 and 18 - 20 = -2.
    in.feedTouch(3, {15.0f, 18.0f}, TouchPhase::Moved);
    engine.frame(0.02);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches()[0].deltaPosition, (Vec2{5.0f, -2.0f}));
    // An ended touch stays listed for one frame, then goes.
    in.feedTouch(3, {15.0f, 18.0f}, TouchPhase::Ended);
    engine.frame(0.02);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    engine.frame(0.02);
    EXPECT_TRUE(in.touches().empty());
}

// The stick is an arrow held past half way and let go under a third: resting near either threshold
// it neither flickers nor repeats.
TEST(Stick, PressesAnArrowPastHalfWayAndLetsGoUnderAThird) {
    struct Step {
        float x, y;
        bool rightDown;  // the right arrow went down in this frame
        bool rightHeld;
        bool upHeld;
    };
    const Step steps[] = {{0.45f, 0.0f, false, false, false}, {0.55f, 0.0f, true, true, false},
                          {0.40f, 0.0f, false, true, false},  {0.60f, 0.1f, false, true, false},
                          {0.30f, 0.0f, false, false, false}, {0.52f, 0.7f, true, true, true},
                          {0.0f, 0.0f, false, false, false}};
    // One Input serves all rows, since each row's result depends on the one before: 0.40 still
    // holds the arrow only because 0.55 pressed it.
    Input in;
    int i = 0;
    for (const Step& s : steps) {
        in.feedStick(s.x, s.y);
        in.beginFrame(1.0f);
        EXPECT_EQ(in.keyWentDown(Key::Right), s.rightDown) << "step " << i;
        EXPECT_EQ(in.keyHeld(Key::Right), s.rightHeld) << "step " << i;
        EXPECT_EQ(in.keyHeld(Key::Up), s.upHeld) << "step " << i;
        EXPECT_FALSE(in.keyHeld(Key::Left)) << "step " << i;
        ++i;
    }
}

TEST(PadButtons, StandForTheKeysOfTheirPlaces) {
    const std::pair<PadButton, Key> map[] = {
        {PadButton::South, Key::Return},        {PadButton::East, Key::Escape},
        {PadButton::Start, Key::Escape},        {PadButton::LeftShoulder, Key::Left},
        {PadButton::RightShoulder, Key::Right}, {PadButton::DpadUp, Key::Up},
        {PadButton::DpadDown, Key::Down},       {PadButton::DpadLeft, Key::Left},
        {PadButton::DpadRight, Key::Right},     {PadButton::West, Key::Count}};
    for (const auto& [button, key] : map) EXPECT_EQ(keyForPadButton(button), key) << static_cast<int>(button);
}

}  // namespace
