#pragma once
// The keyboard and gamepad focus: the control that the arrow keys (the D-pad, the stick) move
// between and that Return or Space (the south button) presses, as a tap would.
//
// The focus rests only on a button or toggle that a tap would reach now (on show, topmost at its
// centre), never on a hidden or covered one. When a screen comes up with a main action (Play,
// Restart, Resume) the focus goes there; when the focused control goes, it moves to the main
// action on screen, or else to the first control in reading order. The back key presses the
// control marked as the way back, where a screen has one that no script of its own answers.
// While a control of play is on screen (the direction buttons of a run) the keys belong to the
// game and the focus rests.
//
// The ring is drawn from the first key (in a run too) and goes at the next touch or click: a
// finger player never sees it, a keyboard or pad player always does. A move while it is hidden
// only shows it where the focus is.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace roket {

class Input;
class Scene;
class UiElement;

class KeyFocus {
public:
    // This frame's keys, after the pointer's presses; `pointerPressed`: a touch or click began.
    void update(const Scene& scene, Vec2 screen, const Input& input, bool pointerPressed);
    // The focused control if it is still on the scene, or nullptr.
    UiElement* focused(const Scene& scene) const;
    bool ringShown() const { return ring_; }
    // A new scene: the focus starts again on its main action.
    void clear();

private:
    std::uint64_t focused_ = 0;
    bool ring_ = false;
    std::vector<std::uint64_t> mainsBefore_;  // the main actions on screen last frame
};

}  // namespace roket
