#pragma once
// Input as the game sees it: keys that went down, touches, the mouse. Positions are screen
// pixels with the origin at the lower-left corner, y up.
//
// A gamepad reaches the game as the keys it stands for (see keyForPadButton): the D-pad, the
// left stick and, for the direction controls of a run, the shoulder buttons are the arrows; the
// south button is Return, the east button, Back and Start are Escape.
//
// The window (or a scenario) feeds raw events in with the feed* calls; the engine turns them
// into one frame's state at step 1 of the frame.
#include <array>
#include <vector>

#include "platform/core/Math.h"

namespace roket {

enum class Key { Left = 0, Right, Space, Escape, Up, Down, Return, Tab, Count };

// A game controller's buttons by their place on the pad (SDL's game controller layout).
enum class PadButton {
    South,
    East,
    West,
    North,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// The key a pad button stands for; Key::Count for a button that stands for none (West, North).
Key keyForPadButton(PadButton b);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    Vec2 position;
    Vec2 deltaPosition;  // movement this frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // What the frame sees.
    bool keyWentDown(Key k) const { return down_[static_cast<int>(k)]; }
    bool keyHeld(Key k) const { return held_[static_cast<int>(k)]; }
    // Inside a physics step: the key went down in this frame, or in an earlier frame that ran no
    // physics step while the time scale was above 0.
    bool keyWentDownForPhysics(Key k) const { return physicsDown_[static_cast<int>(k)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool mousePresent() const { return mousePresent_; }
    Vec2 mousePosition() const { return mousePosition_; }
    bool mouseButtonWentDown() const { return mouseDown_; }
    bool mouseButtonHeld() const { return mouseHeld_; }
    bool mouseButtonWentUp() const { return mouseUp_; }
    float mouseScroll() const { return scroll_; }
    // The pointer as the interface sees it: the mouse, or the last touch on a touch screen.
    Vec2 pointerPosition() const { return mousePosition_; }

    // Raw events, between frames.
    void feedKey(Key k, bool down);
    void feedTouch(int id, Vec2 position, TouchPhase phase);  // Began, Moved, Ended or Canceled
    void feedMouseButton(bool down, Vec2 position);
    void feedMouseMotion(Vec2 position);
    void feedMouseWheel(float amount);
    void feedPadButton(PadButton b, bool down);
    // The left stick, each axis -1..1 (y up): past half way it is an arrow held down, back under
    // a third it lets go, so a stick resting near a threshold does not flicker.
    void feedStick(float x, float y);
    void setMousePresent(bool present) { mousePresent_ = present; }

    // Engine side.
    void beginFrame(float timeScale);
    void physicsStepsRan(int steps, float timeScale);

private:
    static constexpr int kKeys = static_cast<int>(Key::Count);
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> physicsDown_{};
    std::array<bool, kKeys> pendingDown_{};
    std::array<bool, kKeys> rawHeld_{};
    std::array<bool, 4> stickHeld_{};  // left, right, down, up

    struct RawTouch {
        int id;
        Vec2 position;
        TouchPhase phase;
    };
    std::vector<RawTouch> rawTouches_;
    struct LiveTouch {
        int id;
        Vec2 position;
        Vec2 lastPosition;
        TouchPhase phase;
        bool ended;
    };
    std::vector<LiveTouch> live_;
    std::vector<Touch> touches_;

    bool mousePresent_ = false;
    Vec2 mousePosition_;
    bool pendingMouseDown_ = false;
    bool pendingMouseUp_ = false;
    bool rawMouseHeld_ = false;
    bool mouseDown_ = false;
    bool mouseHeld_ = false;
    bool mouseUp_ = false;
    float pendingScroll_ = 0.0f;
    float scroll_ = 0.0f;
};

}  // namespace roket
