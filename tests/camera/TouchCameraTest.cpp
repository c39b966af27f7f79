// The touch and mouse camera controller on a small scene: a camera, the controller and one
// interface panel, stepped through the real engine with fed touches, mouse presses and wheel steps.
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "camera/Kamera.h"
#include "content/Interface.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Camera.h"
#include "platform/store/Store.h"

using namespace roket;

namespace {

// Keeps the arguments of every gesture event in the order raised, so a test can check counts and
// values. The subscriptions refer to this object, so it has to stay in place while the controller
// can raise events.
struct Recorder {
    std::vector<Vec2> starts, ends, taps, swipes;
    std::vector<std::pair<float, float>> pinches;
    void start(Vec2 p) { starts.push_back(p); }
    void end(Vec2 p) { ends.push_back(p); }
    void tap(Vec2 p) { taps.push_back(p); }
    void swipe(Vec2 d) { swipes.push_back(d); }
    void pinch(float o, float n) { pinches.emplace_back(o, n); }
    void listenTo(Kamera& k) {
        k.onStartTouch.subscribe(GestureEvent<Vec2>::of<&Recorder::start>(*this));
        k.onEndTouch.subscribe(GestureEvent<Vec2>::of<&Recorder::end>(*this));
        k.onTap.subscribe(GestureEvent<Vec2>::of<&Recorder::tap>(*this));
        k.onSwipe.subscribe(GestureEvent<Vec2>::of<&Recorder::swipe>(*this));
        k.onPinch.subscribe(GestureEvent<float, float>::of<&Recorder::pinch>(*this));
    }
};

enum class Pointer { Touch, Mouse };
// Also used in the names of parameterized tests, where GoogleTest accepts only letters, digits and
// underscores.
const char* nameOf(Pointer p) { return p == Pointer::Touch ? "touch" : "mouse"; }

// On the default 450 x 800 screen an orthographic size of 5 makes one pixel 0.0125 world units.
constexpr float kUnitsPerPixel = 0.0125f;
// The panel covers x 175..275, y 380..420 of the screen.
const Vec2 kOverPanel{225.0f, 400.0f};
const Vec2 kAwayFromPanel{100.0f, 100.0f};

// The scene and the hands that work it.
struct CameraRig {
    // The log and the store come before the engine because members are built in order and the
    // engine is constructed from both.
    Log log;
    Store store;
    Engine engine{store, log};
    SceneObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    Kamera* kamera = nullptr;
    Recorder events;
    Pointer pointer = Pointer::Touch;
    // Identifies the finger that press, move and release feed; it changes after each release, so
    // the next press counts as a new touch.
    int touchId = 1;

    // Builds the scene and runs its first frame (the controller settles on mouse or touches there).
    void start(Pointer p = Pointer::Touch, bool cameraInField = true) {
        pointer = p;
        // The builder fills in the rig's pointers, which stay null until the scene is loaded
        // below.
        engine.registerScene(0, "Deneme", [&](Scene& s) {
            cameraObject = &s.create("ParkurKamera");
            cameraObject->setPosition({0.0f, 0.0f, -10.0f});
            camera = &cameraObject->add<Camera>();
            camera->orthographicSize = 5.0f;
            SceneObject& controller = s.create("Kontrol");
            kamera = &controller.add<Kamera>();
            // Left out when a test wants the controller to find the main camera by itself.
            if (cameraInField) kamera->cam = cameraObject;
            SceneObject& canvas = makeCanvas(s, "Arayuz", 0);
            // Centred on the 450 x 800 screen at 100 x 40, so it spans 225 plus or minus 50 and
            // 400 plus or minus 20.
            makePanel(s, &canvas, "Panel", {0.5f, 0.5f}, {}, {100.0f, 40.0f}, {});
        });
        engine.loadSceneNow(0);
        // Has to be set before the first frame, in which the controller picks its input.
        engine.input().setMousePresent(p == Pointer::Mouse);
        events.listenTo(*kamera);
        engine.frame(0.25);
    }

    // Like move, release and wheel, feeds one input and then runs one frame, so whatever the input
    // raises has been recorded by the time it returns.
    void press(Vec2 at, double frameTime = 0.25) {
        if (pointer == Pointer::Touch)
            engine.input().feedTouch(touchId, at, TouchPhase::Began);
        else
            engine.input().feedMouseButton(true, at);
        engine.frame(frameTime);
    }
    void move(Vec2 to, double frameTime = 0.25) {
        if (pointer == Pointer::Touch)
            engine.input().feedTouch(touchId, to, TouchPhase::Moved);
        else
            engine.input().feedMouseMotion(to);
        engine.frame(frameTime);
    }
    void release(Vec2 at, double frameTime = 0.25) {
        if (pointer == Pointer::Touch)
            engine.input().feedTouch(touchId, at, TouchPhase::Ended);
        else
            engine.input().feedMouseButton(false, at);
        engine.frame(frameTime);
        ++touchId;
    }
    // Holds still for `seconds` of game time, the release coming in the last of four frames.
    void holdThenRelease(double seconds, Vec2 at) {
        // Rounding the quarter to float makes four of them add up to exactly the float nearest
        // `seconds`: four times the float 0.1 is the float 0.4. The case that sits on the time
        // limit therefore does not hang on a rounding error.
        const double quarter = static_cast<float>(seconds / 4.0);
        for (int i = 0; i < 3; ++i) engine.frame(quarter);
        release(at, quarter);
    }
    void wheel(float amount) {
        engine.input().feedMouseWheel(amount);
        engine.frame(0.25);
    }
    // Uses the camera as it stands at the call, so tests take the point before a gesture and
    // compare it with the one found afterwards.
    Vec3 worldUnder(Vec2 screenPoint) const {
        return camera->screenToWorld(screenPoint, 0.0f, engine.screenSize());
    }
};

// Gives each test a fresh rig as its own members. Tests that need several runs in one body create
// CameraRig objects of their own instead.
struct TouchCamera : ::testing::Test, CameraRig {};

struct TapCase {
    Pointer pointer;
    double seconds;
    float distance;
    bool tap;
};
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << nameOf(c.pointer) << " held " << c.seconds << " s, moved " << c.distance << " px";
}

class TapLimits : public TouchCamera, public ::testing::WithParamInterface<TapCase> {};

// Both limits are inclusive: 0.4 s and 40 px still make a tap, while 0.41 s or 40.5 px do not. No
// move is fed in between, so the distance comes from the release position alone.
TEST_P(TapLimits, ATapIsAReleaseWithinTheTimeAndDistanceOfItsPress) {
    const TapCase c = GetParam();
    start(c.pointer);
    const Vec2 from{100.0f, 100.0f};
    const Vec2 to{100.0f + c.distance, 100.0f};
    press(from);
    holdThenRelease(c.seconds, to);
    ASSERT_EQ(events.starts.size(), 1u);
    ASSERT_EQ(events.ends.size(), 1u);
    EXPECT_EQ(events.ends[0], to);
    // The start and the end are raised in every case; only the tap depends on the limits.
    ASSERT_EQ(events.taps.size(), c.tap ? 1u : 0u);
    if (c.tap) {
        EXPECT_EQ(events.taps[0], to);
    }
    EXPECT_FALSE(kamera->isTouching());
}

INSTANTIATE_TEST_SUITE_P(
    TouchAndMouse, TapLimits,
    ::testing::Values(TapCase{Pointer::Touch, 0.4, 40.0f, true}, TapCase{Pointer::Touch, 0.41, 40.0f, false},
                      TapCase{Pointer::Touch, 0.4, 40.5f, false}, TapCase{Pointer::Touch, 0.1, 0.0f, true},
                      TapCase{Pointer::Mouse, 0.4, 40.0f, true}, TapCase{Pointer::Mouse, 0.41, 40.0f, false},
                      TapCase{Pointer::Mouse, 0.4, 40.5f, false}),
    [](const auto& testInfo) {
        const TapCase& c = testInfo.param;
        // Test names must be unique and free of dots, hence the small units: 40.5 px becomes 405
        // tenths, where whole pixels would give it the same name as the 40 px case.
        return std::string(nameOf(c.pointer)) + "_" + std::to_string(static_cast<int>(c.seconds * 100)) +
               "cs_" + std::to_string(static_cast<int>(c.distance * 10)) + "tenthsOfAPixel";
    });

// Frames of 1/60 s: summed in float, 24 of them make 0.40000002 s, and a start time kept in float
// is off by far more once the game has run for a while.
TEST(TouchCameraClock, AtSixtyFramesASecondAPressHeldTwentyFourFramesIsATapAndTwentyFiveIsNot) {
    for (const Pointer p : {Pointer::Touch, Pointer::Mouse}) {
        for (const int lateStart : {0, 1}) {
            CameraRig rig;
            rig.start(p);
            // About 1000 s of game time, where a float holds a time to some 60 microseconds.
            if (lateStart) {
                // 3000 frames of a third of a second make the 1000 s.
                for (int i = 0; i < 3000; ++i) rig.engine.frame(1.0 / 3.0);
                rig.engine.frame(0.1);  // a start time that float rounds down by 28 microseconds
            }
            for (const int frames : {24, 25}) {
                // Both frame counts run on the same rig, so only the taps added by this press are
                // compared.
                const std::size_t before = rig.events.taps.size();
                rig.press({100.0f, 100.0f}, 1.0 / 60.0);
                // Starts at 1 because release runs the last frame itself: 23 frames here and one
                // there make 24, or 0.4 s. With 25 the press lasts about 0.417 s, which is over
                // the limit.
                for (int i = 1; i < frames; ++i) rig.engine.frame(1.0 / 60.0);
                rig.release({100.0f, 100.0f}, 1.0 / 60.0);
                EXPECT_EQ(rig.events.taps.size() - before, frames == 24 ? 1u : 0u)
                    << nameOf(p) << ", " << frames << " frames, started late: " << lateStart;
            }
        }
    }
}

// The 100 frames would be 25 s at normal speed, far beyond the time limit, yet the first press is
// a tap. The second shows that the distance still counts: 40.5 px raises an end but no tap.
TEST_F(TouchCamera, AtTimeScaleZeroTheClockStandsSoAnyReleaseWithinFortyPixelsIsATap) {
    start();
    engine.setTimeScale(0.0f);
    press({100.0f, 100.0f});
    for (int i = 0; i < 100; ++i) engine.frame(0.25);
    release({140.0f, 100.0f});
    EXPECT_EQ(events.taps.size(), 1u);
    press({100.0f, 100.0f});
    for (int i = 0; i < 100; ++i) engine.frame(0.25);
    release({140.5f, 100.0f});
    EXPECT_EQ(events.taps.size(), 1u);
    EXPECT_EQ(events.ends.size(), 2u);
}

TEST_F(TouchCamera, ASwipePansAnOrthographicCameraSoTheWorldFollowsTheFinger) {
    start();
    press(kAwayFromPanel);
    // Taken after the press and before the move, while the camera is still where it started.
    const Vec3 under = worldUnder(kAwayFromPanel);
    move({140.0f, 20.0f});
    ASSERT_EQ(events.swipes.size(), 1u);
    EXPECT_EQ(events.swipes[0], (Vec2{40.0f, -80.0f}));
    // The camera goes against the finger: 40 px right and 80 px down the y axis move it by -0.5
    // and +1 world units, and its depth stays as it was.
    EXPECT_FLOAT_EQ(cameraObject->position().x, -40.0f * kUnitsPerPixel);
    EXPECT_FLOAT_EQ(cameraObject->position().y, 80.0f * kUnitsPerPixel);
    EXPECT_FLOAT_EQ(cameraObject->position().z, -10.0f);
    // The point that was under the finger is under it still.
    EXPECT_NEAR(worldUnder({140.0f, 20.0f}).x, under.x, 1e-5f);
    EXPECT_NEAR(worldUnder({140.0f, 20.0f}).y, under.y, 1e-5f);
    EXPECT_EQ(kamera->touchPosition(), (Vec2{140.0f, 20.0f}));
}

// The cursor was last fed at (10, 10), so the press at (100, 100) comes with a jump of 90 px on
// each axis. That jump must not pan the camera; the next swipe is measured from the press position
// and is 20 px.
TEST_F(TouchCamera, InTheFrameOfAMousePressTheDragSeesNoMovement) {
    start(Pointer::Mouse);
    engine.input().feedMouseMotion({10.0f, 10.0f});
    press({100.0f, 100.0f});
    EXPECT_TRUE(kamera->isTouching());
    EXPECT_TRUE(events.swipes.empty());
    EXPECT_EQ(cameraObject->position().x, 0.0f);
    move({120.0f, 100.0f});
    ASSERT_EQ(events.swipes.size(), 1u);
    EXPECT_EQ(events.swipes[0], (Vec2{20.0f, 0.0f}));
}

// One pointer and setting, with the number of events of each kind that the whole press, move and
// release should raise.
struct InterfaceCase {
    Pointer pointer;
    bool ignoreUI;
    std::size_t starts, swipes, taps, ends;
};
void PrintTo(const InterfaceCase& c, std::ostream* os) {
    *os << nameOf(c.pointer) << (c.ignoreUI ? " ignoring" : " heeding") << " the interface";
}

class PressOverInterface : public TouchCamera, public ::testing::WithParamInterface<InterfaceCase> {};

// The release comes 0.2 s and 10 px after the press, well within the tap limits, so a missing tap
// can only be due to the panel.
TEST_P(PressOverInterface, IsIgnoredUnlessTheInterfaceIsIgnored) {
    const InterfaceCase c = GetParam();
    start(c.pointer);
    kamera->ignoreUI = c.ignoreUI;
    press(kOverPanel);
    move({kOverPanel.x + 10.0f, kOverPanel.y}, 0.1);
    release({kOverPanel.x + 10.0f, kOverPanel.y}, 0.1);
    EXPECT_EQ(events.starts.size(), c.starts);
    EXPECT_EQ(events.swipes.size(), c.swipes);
    EXPECT_EQ(events.taps.size(), c.taps);
    EXPECT_EQ(events.ends.size(), c.ends);
    // A swipe of 10 px moves the camera by -0.125 units; without a swipe it must not have moved at
    // all.
    EXPECT_EQ(cameraObject->position().x, c.swipes ? -10.0f * kUnitsPerPixel : 0.0f);
}

// With the interface heeded, a touch's end is still raised; a mouse press that never started is not.
INSTANTIATE_TEST_SUITE_P(TouchAndMouse, PressOverInterface,
                         ::testing::Values(InterfaceCase{Pointer::Touch, false, 0, 0, 0, 1},
                                           InterfaceCase{Pointer::Mouse, false, 0, 0, 0, 0},
                                           InterfaceCase{Pointer::Touch, true, 1, 1, 1, 1},
                                           InterfaceCase{Pointer::Mouse, true, 1, 1, 1, 1}),
                         [](const auto& testInfo) {
                             return std::string(nameOf(testInfo.param.pointer)) +
                                    (testInfo.param.ignoreUI ? "_ignoringTheInterface"
                                                             : "_heedingTheInterface");
                         });

TEST_F(TouchCamera, ATapReleasedOverTheInterfaceEndsButIsNoTap) {
    for (Pointer p : {Pointer::Touch, Pointer::Mouse}) {
        CameraRig run;
        run.start(p);
        // Starts at y 370, 10 px outside the panel's edge at 380. The release is 30 px away and
        // 0.25 s later, within both tap limits, so the panel under the release is the only reason
        // for no tap.
        run.press({kOverPanel.x, kOverPanel.y - 30.0f});
        run.release(kOverPanel);
        EXPECT_EQ(run.events.ends.size(), 1u) << nameOf(p);
        EXPECT_TRUE(run.events.taps.empty()) << nameOf(p);
        EXPECT_TRUE(run.kamera->IsPointerOverUIObject()) << nameOf(p);
    }
}

// Both fingers move by (30, 50), so they stay 100 px apart. Neither a pinch nor a swipe comes of
// it, but the controller still counts as touched.
TEST_F(TouchCamera, TwoFingersKeepingTheirDistanceRaiseNoPinch) {
    start();
    engine.input().feedTouch(1, {100.0f, 100.0f}, TouchPhase::Began);
    engine.input().feedTouch(2, {200.0f, 100.0f}, TouchPhase::Began);
    engine.frame(0.25);
    engine.input().feedTouch(1, {130.0f, 150.0f}, TouchPhase::Moved);
    engine.input().feedTouch(2, {230.0f, 150.0f}, TouchPhase::Moved);
    engine.frame(0.25);
    EXPECT_TRUE(events.pinches.empty());
    EXPECT_TRUE(events.swipes.empty());
    EXPECT_TRUE(kamera->isTouching());
    EXPECT_EQ(camera->orthographicSize, 5.0f);
}

// The distance grows from 100 to 200 px, so the size becomes 5 * 100 / 200 = 2.5. The fingers move
// apart evenly, which keeps their centre at (150, 100).
TEST_F(TouchCamera, SpreadingTwoFingersZoomsInAboutTheirCentre) {
    start();
    engine.input().feedTouch(1, {100.0f, 100.0f}, TouchPhase::Began);
    engine.input().feedTouch(2, {200.0f, 100.0f}, TouchPhase::Began);
    engine.frame(0.25);
    const Vec2 centre{150.0f, 100.0f};
    const Vec3 under = worldUnder(centre);
    engine.input().feedTouch(1, {50.0f, 100.0f}, TouchPhase::Moved);
    engine.input().feedTouch(2, {250.0f, 100.0f}, TouchPhase::Moved);
    engine.frame(0.25);
    ASSERT_EQ(events.pinches.size(), 1u);
    EXPECT_EQ(events.pinches[0], (std::pair<float, float>{100.0f, 200.0f}));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 2.5f);
    // The centre lies 75 px and 300 px from the middle of the screen, so changing the size alone
    // would shift the world under it. The camera has to move by about -0.47 and -1.88 units as
    // well to hold the point.
    EXPECT_NEAR(worldUnder(centre).x, under.x, 1e-5f);
    EXPECT_NEAR(worldUnder(centre).y, under.y, 1e-5f);
}

// The short frames keep the whole gesture within the tap time: the first finger lifts 0.2 s after
// it landed, 10 px from where it began.
TEST_F(TouchCamera, WhenOneOfTwoFingersLiftsNothingIsRaisedAndTheOtherPansAndTaps) {
    start();
    engine.input().feedTouch(1, {100.0f, 100.0f}, TouchPhase::Began);
    engine.frame(0.05);  // the last accepted single-touch start
    engine.input().feedTouch(2, {200.0f, 100.0f}, TouchPhase::Began);
    engine.frame(0.05);
    engine.input().feedTouch(2, {260.0f, 100.0f}, TouchPhase::Ended);
    // The remaining finger moves in the very frame in which the other lifts; that movement raises
    // no swipe.
    engine.input().feedTouch(1, {90.0f, 100.0f}, TouchPhase::Moved);
    engine.frame(0.05);
    EXPECT_TRUE(events.pinches.empty());
    EXPECT_TRUE(events.ends.empty());
    EXPECT_TRUE(events.swipes.empty());
    engine.input().feedTouch(1, {110.0f, 100.0f}, TouchPhase::Moved);
    engine.frame(0.05);
    ASSERT_EQ(events.swipes.size(), 1u);
    // Measured from (90, 100), where the finger was in the frame of the lift, and not from its
    // press at (100, 100).
    EXPECT_EQ(events.swipes[0], (Vec2{20.0f, 0.0f}));
    engine.input().feedTouch(1, {110.0f, 100.0f}, TouchPhase::Ended);
    engine.frame(0.05);
    ASSERT_EQ(events.taps.size(), 1u);
    EXPECT_EQ(events.taps[0], (Vec2{110.0f, 100.0f}));
    // The second finger raised neither a start nor an end of its own.
    EXPECT_EQ(events.starts.size(), 1u);
    EXPECT_EQ(events.ends.size(), 1u);
}

// The amount scrolled does not matter: 0.01 halves the size just as 1 does, and -0.2 doubles it
// just as -3 does. The four steps go from 5 to 2.5, 1.25, 2.5 and back to 5.
TEST_F(TouchCamera, TheWheelHalvesOrDoublesTheSizeByItsSignAloneDownToATenth) {
    start(Pointer::Mouse);
    // Away from the middle of the screen, so that the checks below also prove the zoom holds the
    // world point under the cursor.
    const Vec2 cursor{300.0f, 600.0f};
    engine.input().feedMouseMotion(cursor);
    struct Step {
        float scroll;
        float size;
    };
    for (const Step s : {Step{1.0f, 2.5f}, Step{0.01f, 1.25f}, Step{-3.0f, 2.5f}, Step{-0.2f, 5.0f}}) {
        const Vec3 under = worldUnder(cursor);
        wheel(s.scroll);
        EXPECT_FLOAT_EQ(camera->orthographicSize, s.size) << s.scroll;
        EXPECT_NEAR(worldUnder(cursor).x, under.x, 1e-4f) << s.scroll;
        EXPECT_NEAR(worldUnder(cursor).y, under.y, 1e-4f) << s.scroll;
    }
    ASSERT_EQ(events.pinches.size(), 4u);
    // A wheel step is reported as a pinch from 1 to the factor: 2 for zooming in, 0.5 for zooming
    // out.
    EXPECT_EQ(events.pinches[0], (std::pair<float, float>{1.0f, 2.0f}));
    EXPECT_EQ(events.pinches[2], (std::pair<float, float>{1.0f, 0.5f}));
    // Half of 0.15 would be 0.075, below the smallest size, so the result stops at 0.1 and a
    // further step leaves it there.
    camera->orthographicSize = 0.15f;
    wheel(1.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 0.1f);
    wheel(1.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 0.1f);
}

// Each wheel step still raises its pinch event, but size and position keep their exact values.
TEST_F(TouchCamera, AWheelAtSpeedZeroAndAPinchToNothingLeaveTheCameraAlone) {
    start(Pointer::Mouse);
    kamera->mouseScrollSpeed = 0.0f;
    wheel(1.0f);
    wheel(-1.0f);
    EXPECT_EQ(events.pinches.size(), 2u);
    EXPECT_EQ(camera->orthographicSize, 5.0f);
    EXPECT_EQ(cameraObject->position(), (Vec3{0.0f, 0.0f, -10.0f}));
}

// With a factor of -2 the size ends at the 0.1 floor for both scroll directions, so it never turns
// negative.
TEST(TouchCameraWheel, ANegativeWheelFactorZoomsToTheSmallestSizeEitherWay) {
    for (const float scroll : {1.0f, -1.0f}) {
        CameraRig rig;
        rig.start(Pointer::Mouse);
        rig.kamera->mouseScrollSpeed = -2.0f;
        rig.wheel(scroll);
        EXPECT_FLOAT_EQ(rig.camera->orthographicSize, 0.1f) << scroll;
    }
}

TEST_F(TouchCamera, APerspectiveCameraZoomsItsFieldOfViewWithinLimitsAndDoesNotPan) {
    start(Pointer::Mouse);
    camera->orthographic = false;
    camera->fieldOfView = 60.0f;
    wheel(1.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30.0f);
    // More steps than needed: halving 30 passes below 0.1 at the ninth step, and doubling 0.1
    // passes 179.9 at the eleventh. The extra ones check that the limits hold.
    for (int i = 0; i < 12; ++i) wheel(1.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 0.1f);
    for (int i = 0; i < 14; ++i) wheel(-1.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 179.9f);
    press({100.0f, 100.0f});
    move({200.0f, 300.0f});
    // The drag is still reported, though a perspective camera does not follow it.
    EXPECT_EQ(events.swipes.size(), 1u);
    EXPECT_EQ(cameraObject->position(), (Vec3{0.0f, 0.0f, -10.0f}));
}

// A screen shape and the largest orthographic size that fits the bounds on it.
struct BoundsCase {
    Vec2 screen;
    float size;
};
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.screen.x << " x " << c.screen.y; }

class Bounds : public TouchCamera, public ::testing::WithParamInterface<BoundsCase> {};

// The rectangle runs from -150 to 150 on both axes. At 1920 x 1080 the half width reaches 150 at a
// size of 84.375, at 1080 x 1920 the half height does at 150; the expected sizes lie 0.001 below
// these.
TEST_P(Bounds, HoldTheViewInsideTheRectangle) {
    const BoundsCase c = GetParam();
    start();
    engine.setScreenSize(c.screen);
    kamera->useBounds = true;
    camera->orthographicSize = 500.0f;
    cameraObject->setPosition({1000.0f, -1000.0f, -10.0f});
    // No input is fed: a plain frame is enough to apply the bounds.
    engine.frame(0.25);
    EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4f);
    const Rect view = camera->viewRect(c.screen);
    EXPECT_GE(view.x, -150.0f);
    EXPECT_LE(view.x + view.width, 150.0f + 1e-3f);
    EXPECT_GE(view.y, -150.0f - 1e-3f);
    EXPECT_LE(view.y + view.height, 150.0f);
    EXPECT_EQ(cameraObject->position().z, -10.0f);
    // A view smaller than the rectangle is only moved back inside it.
    camera->orthographicSize = 10.0f;
    cameraObject->setPosition({-1000.0f, 1000.0f, -10.0f});
    engine.frame(0.25);
    EXPECT_EQ(camera->orthographicSize, 10.0f);
    // The size is half the view's height, so the half width is about 17.78 in landscape and 5.625
    // in portrait. The camera therefore stops at x -132.22 or -144.375, and at y 140 in both.
    const float halfWidth = 10.0f * c.screen.x / c.screen.y;
    EXPECT_NEAR(cameraObject->position().x, -150.0f + halfWidth, 1e-3f);
    EXPECT_NEAR(cameraObject->position().y, 150.0f - 10.0f, 1e-3f);
}

// Landscape: the width limits the size; portrait: the height does.
INSTANTIATE_TEST_SUITE_P(LandscapeAndPortrait, Bounds,
                         ::testing::Values(BoundsCase{{1920.0f, 1080.0f}, 84.374f},
                                           BoundsCase{{1080.0f, 1920.0f}, 149.999f}),
                         [](const auto& testInfo) {
                             return std::to_string(static_cast<int>(testInfo.param.screen.x)) + "x" +
                                    std::to_string(static_cast<int>(testInfo.param.screen.y));
                         });

// With no camera assigned, plain frames leave the object at 1000, outside the bounds, and camera()
// stays null.
TEST_F(TouchCamera, BoundsWaitForACameraThatAPanOrZoomFillsFromTheMainCamera) {
    start(Pointer::Touch, false);
    kamera->useBounds = true;
    cameraObject->setPosition({1000.0f, 0.0f, -10.0f});
    engine.frame(0.25);
    EXPECT_EQ(cameraObject->position().x, 1000.0f);
    EXPECT_EQ(kamera->camera(), nullptr);
    press(kAwayFromPanel);
    move({kAwayFromPanel.x + 4.0f, kAwayFromPanel.y});
    EXPECT_EQ(kamera->camera(), camera);
    // The 4 px drag moves the camera by only 0.05 units, so coming from 1000 to below 150 is the
    // work of the bounds, which apply as soon as the camera is known.
    EXPECT_LT(cameraObject->position().x, 150.0f);
}

TEST_F(TouchCamera, CancelledOrUncontrolledTheCameraStaysWhileEventsGoOn) {
    start();
    press(kAwayFromPanel);
    // Holds only for the touch in progress: the drag is reported without moving the camera, the
    // release enables control again, and the next drag pans by -0.5.
    kamera->CancelCamera();
    move({kAwayFromPanel.x + 40.0f, kAwayFromPanel.y});
    EXPECT_EQ(events.swipes.size(), 1u);
    EXPECT_EQ(cameraObject->position().x, 0.0f);
    release({kAwayFromPanel.x + 40.0f, kAwayFromPanel.y});
    EXPECT_TRUE(kamera->cameraControlEnabled);
    press(kAwayFromPanel);
    move({kAwayFromPanel.x + 40.0f, kAwayFromPanel.y});
    EXPECT_FLOAT_EQ(cameraObject->position().x, -40.0f * kUnitsPerPixel);
    release({kAwayFromPanel.x + 40.0f, kAwayFromPanel.y});

    // Unlike CancelCamera, this outlasts the release and also stops the bounds, so the camera
    // stays at 1000.
    kamera->controlCamera = false;
    kamera->useBounds = true;
    cameraObject->setPosition({1000.0f, 0.0f, -10.0f});
    press(kAwayFromPanel);
    move({kAwayFromPanel.x + 40.0f, kAwayFromPanel.y});
    // One swipe for each of the three drags, whether or not the camera followed.
    EXPECT_EQ(events.swipes.size(), 3u);
    EXPECT_EQ(cameraObject->position().x, 1000.0f);
}

TEST_F(TouchCamera, PhonesUseTheTouchesEvenWithAMousePresent) {
    for (DevicePlatform p : {DevicePlatform::Android, DevicePlatform::IOS, DevicePlatform::Desktop}) {
        CameraRig run;
        // Set before start(), whose first frame decides whether the mouse is used.
        run.engine.setPlatform(p);
        run.start(Pointer::Mouse);
        EXPECT_EQ(run.kamera->canUseMouse, p == DevicePlatform::Desktop);
        run.press(kAwayFromPanel);
        // On the phones the mouse press is not taken for a touch, so nothing starts.
        EXPECT_EQ(run.events.starts.size(), p == DevicePlatform::Desktop ? 1u : 0u);
    }
}

TEST_F(TouchCamera, ATouchThatEndsWithNoTouchesLeftEndsWhereItWasLastSeen) {
    start();
    press(kAwayFromPanel);
    move({120.0f, 130.0f});
    engine.input().feedTouch(touchId, {120.0f, 130.0f}, TouchPhase::Canceled);
    engine.frame(0.25);
    EXPECT_TRUE(events.ends.empty());  // a canceled touch is not ended by its own frame
    engine.frame(0.25);
    ASSERT_EQ(events.ends.size(), 1u);
    EXPECT_EQ(events.ends[0], (Vec2{120.0f, 130.0f}));
    EXPECT_FALSE(kamera->isTouching());
    // The end comes three quarter-second frames after the press, longer than a tap may last,
    // although the point is only about 36 px away.
    EXPECT_TRUE(events.taps.empty());
}

// Events, on their own.

struct Counter {
    int calls = 0;
    void hit(Vec2) { ++calls; }
};

TEST(GestureEvents, UnsubscribingRemovesTheLastSubscriptionOfThatCallbackOnly) {
    GestureEvent<Vec2> event;
    Counter a, b;
    // A callback is a member function together with its object, so the two counters give different
    // callbacks although they share hit().
    const auto ofA = GestureEvent<Vec2>::of<&Counter::hit>(a);
    const auto ofB = GestureEvent<Vec2>::of<&Counter::hit>(b);
    event.unsubscribe(ofA);  // none yet: nothing happens
    EXPECT_FALSE(event.hasSubscribers());
    event.subscribe(ofA);
    event.subscribe(ofB);
    event.subscribe(ofA);
    event.raise({});
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 1);
    // The list was A, B, A; one A goes and the other stays, so the next raise adds one call to
    // each counter.
    event.unsubscribe(ofA);
    event.raise({});
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(b.calls, 2);
    event.unsubscribe(ofA);
    // No A is left by now; this call must not take B away in its place.
    event.unsubscribe(ofA);
    event.unsubscribe(ofB);
    EXPECT_EQ(event.subscriberCount(), 0u);
}

// Adds another subscriber from inside its own callback, so the list changes while a raise is going
// through it.
struct Joiner {
    GestureEvent<Vec2>* event = nullptr;
    Counter late;
    int calls = 0;
    void hit(Vec2) {
        ++calls;
        event->subscribe(GestureEvent<Vec2>::of<&Counter::hit>(late));
    }
};

TEST(GestureEvents, ARaiseReachesTheListAsItStoodWhenItWasRaised) {
    GestureEvent<Vec2> event;
    Joiner joiner;
    joiner.event = &event;
    event.subscribe(GestureEvent<Vec2>::of<&Joiner::hit>(joiner));
    event.raise({});
    EXPECT_EQ(joiner.calls, 1);
    EXPECT_EQ(joiner.late.calls, 0);
    EXPECT_EQ(event.subscriberCount(), 2u);
    // Joiner adds `late` once more here, but this raise goes through the two entries present at
    // its start, so `late` is called once.
    event.raise({});
    EXPECT_EQ(joiner.late.calls, 1);
}

// Four threads add 300 callbacks each and then remove every second one, while another thread keeps
// raising the event. Of the 1200 subscriptions 600 must remain.
TEST(GestureEvents, SubscriptionsFromManyThreadsAreNeitherLostNorTorn) {
    GestureEvent<Vec2> event;
    constexpr int kThreads = 4;
    constexpr int kEach = 300;
    // Sized once before any thread starts, since the subscriptions refer to the elements and a
    // reallocation would move them.
    std::vector<Counter> counters(kThreads * kEach);
    std::atomic<bool> done{false};
    std::thread raiser([&] {
        while (!done.load()) event.raise({});
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                event.subscribe(GestureEvent<Vec2>::of<&Counter::hit>(counters[t * kEach + i]));
            for (int i = 0; i < kEach; i += 2)
                event.unsubscribe(GestureEvent<Vec2>::of<&Counter::hit>(counters[t * kEach + i]));
        });
    for (auto& th : threads) th.join();
    // Set only after the other threads have finished, so that raises overlap all their changes.
    done = true;
    raiser.join();
    EXPECT_EQ(event.subscriberCount(), static_cast<std::size_t>(kThreads * kEach / 2));
    // The counters are plain integers that the raiser was incrementing, so they may be reset only
    // after it has been joined.
    for (auto& c : counters) c.calls = 0;
    event.raise({});
    // Each thread's block starts at a multiple of 300, an even number, so even indexes were
    // removed in every block and odd ones must be called exactly once.
    for (int i = 0; i < kThreads * kEach; ++i) EXPECT_EQ(counters[i].calls, i % 2) << i;
}

}  // namespace
