/*
 * Collects raw key, touch, mouse, stick and pad events between frames and turns them into one
 * steady state per frame. The feed calls write only raw and pending values, apart from the mouse
 * position, which changes at once; beginFrame then publishes what the frame sees and resets the
 * pending part. Pad buttons and the stick go through feedKey, so they follow the same rules as
 * real keys. Key presses for physics last longer than a frame, until physicsStepsRan clears them.
 */
#include "platform/core/Input.h"

#include <algorithm>

namespace roket {

void Input::feedKey(Key k, bool down) {
    const int i = static_cast<int>(k);
    // Only the change from up to down counts, so a repeated down event for a held key is no new
    // press. The mark survives a release before the next frame, so a quick tap is not lost.
    if (down && !rawHeld_[i]) pendingDown_[i] = true;
    rawHeld_[i] = down;
}

void Input::feedTouch(int id, Vec2 position, TouchPhase phase) {
    rawTouches_.push_back({id, position, phase});
}

void Input::feedMouseButton(bool down, Vec2 position) {
    mousePosition_ = position;
    if (down && !rawMouseHeld_) pendingMouseDown_ = true;
    if (!down && rawMouseHeld_) pendingMouseUp_ = true;
    rawMouseHeld_ = down;
}

void Input::feedMouseMotion(Vec2 position) { mousePosition_ = position; }

void Input::feedMouseWheel(float amount) { pendingScroll_ += amount; }

Key keyForPadButton(PadButton b) {
    switch (b) {
        case PadButton::South:
            return Key::Return;
        case PadButton::East:
        case PadButton::Back:
        case PadButton::Start:
            return Key::Escape;
        case PadButton::LeftShoulder:
        case PadButton::DpadLeft:
            return Key::Left;
        case PadButton::RightShoulder:
        case PadButton::DpadRight:
            return Key::Right;
        case PadButton::DpadUp:
            return Key::Up;
        case PadButton::DpadDown:
            return Key::Down;
        default:
            return Key::Count;
    }
}

void Input::feedPadButton(PadButton b, bool down) {
    // Key::Count is one past the last key, so passing it on would index beyond the key arrays.
    if (const Key k = keyForPadButton(b); k != Key::Count) feedKey(k, down);
}

void Input::feedStick(float x, float y) {
    constexpr float kPress = 0.5f, kRelease = 0.33f;
    auto axis = [&](int index, float value, Key k) {
        const bool held = stickHeld_[static_cast<std::size_t>(index)];
        // With these two limits, 0.6 presses the key, a drop to 0.4 keeps it held and 0.3 releases
        // it; a later 0.4 does not press it again.
        const bool now = held ? value > kRelease : value > kPress;
        if (now == held) return;
        stickHeld_[static_cast<std::size_t>(index)] = now;
        feedKey(k, now);
    };
    if (!(x == x)) x = 0.0f;  // NaN: at rest
    if (!(y == y)) y = 0.0f;
    axis(0, -x, Key::Left);
    axis(1, x, Key::Right);
    axis(2, -y, Key::Down);
    axis(3, y, Key::Up);
}

void Input::beginFrame(float timeScale) {
    for (int i = 0; i < kKeys; ++i) {
        down_[i] = pendingDown_[i];
        // A key tapped and released between frames still reads as held for this one frame.
        held_[i] = rawHeld_[i] || pendingDown_[i];
        pendingDown_[i] = false;
        // A press stays visible to physics steps until one has run; none are kept at time scale 0.
        physicsDown_[i] = timeScale > 0.0f && (physicsDown_[i] || down_[i]);
    }

    // Touches: drop those that ended last frame, then apply this frame's events.
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](const LiveTouch& t) { return t.ended; }),
                live_.end());
    for (LiveTouch& t : live_) {
        t.lastPosition = t.position;
        t.phase = TouchPhase::Stationary;
    }
    // A touch that began and ended between two frames is seen beginning now and ending next frame.
    std::vector<RawTouch> deferred;
    for (const RawTouch& r : rawTouches_) {
        auto it = std::find_if(live_.begin(), live_.end(), [&](const LiveTouch& t) { return t.id == r.id; });
        // An event for an unknown id starts a touch whatever its phase, and a repeated Began
        // replaces the live touch of that id.
        if (r.phase == TouchPhase::Began || it == live_.end()) {
            if (it != live_.end()) live_.erase(it);
            live_.push_back({r.id, r.position, r.position, TouchPhase::Began, false});
            if (r.phase == TouchPhase::Ended || r.phase == TouchPhase::Canceled) deferred.push_back(r);
            continue;
        }
        if (it->phase == TouchPhase::Began &&
            (r.phase == TouchPhase::Ended || r.phase == TouchPhase::Canceled)) {
            deferred.push_back(r);
            continue;
        }
        it->position = r.position;
        if (r.phase == TouchPhase::Moved) {
            // A touch that begins and moves within one frame stays Began, at its newest position
            // and with a zero delta.
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        } else if (r.phase == TouchPhase::Ended || r.phase == TouchPhase::Canceled) {
            it->phase = r.phase;
        }
    }
    // Deferred endings go in ahead of whatever is fed next, so they are applied first in the next
    // frame.
    rawTouches_ = std::move(deferred);
    touches_.clear();
    for (LiveTouch& t : live_) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) t.ended = true;
        touches_.push_back(
            {t.id, t.position, t.phase == TouchPhase::Began ? Vec2{} : t.position - t.lastPosition, t.phase});
    }
    // On a touch screen the pointer stands for the first touch.
    if (!touches_.empty() && !mousePresent_) mousePosition_ = touches_.front().position;

    mouseDown_ = pendingMouseDown_;
    mouseUp_ = pendingMouseUp_;
    // Unlike a touch, a click made between two frames shows down, held and up all in the same
    // frame.
    mouseHeld_ = rawMouseHeld_ || pendingMouseDown_;
    pendingMouseDown_ = pendingMouseUp_ = false;
    scroll_ = pendingScroll_;
    pendingScroll_ = 0.0f;
}

void Input::physicsStepsRan(int steps, float timeScale) {
    // A frame that ran no step at a positive time scale keeps its presses for a later step.
    if (steps > 0 || timeScale <= 0.0f) physicsDown_.fill(false);
}

}  // namespace roket
