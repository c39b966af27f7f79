#pragma once
// The retained interface toolkit: elements laid out against the screen edges, labels, buttons,
// toggles and images.
//
// Layout is in reference pixels of a 450 x 800 portrait screen, scaled by the smaller of
// width / 450 and height / 800: an element sits at `anchor` (fractions of the screen, 0..1 from
// the lower-left corner) plus `offset`, centred there, `size` large. A sideways screen (wider than
// tall) turns the reference with it, 800 x 450, so a control keeps the size it has upright on the
// same device instead of shrinking to fit the short side; what stands where sideways is the
// content's (see `sideways`). A child element's anchor
// and offset are relative to its parent element's rectangle when the parent has one.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace roket {

class SceneObject;

class UiElement : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{};
    Vec2 size{100.0f, 40.0f};
    bool blocksPointer = true;  // counts for the "pointer over the interface" test
    int order = 0;              // drawing order inside the canvas, higher on top
    // The keyboard and gamepad focus (buttons and toggles; see Focus.h): whether the focus may rest
    // on this control; the control the focus goes to when its screen comes up; the control the
    // back key presses; a control of play (while one is on screen the arrows belong to the game).
    bool focusable = true;
    bool mainAction = false;
    bool backAction = false;
    bool playControl = false;

    static constexpr float kReferenceWidth = 450.0f;
    static constexpr float kReferenceHeight = 800.0f;
    static float scaleFor(Vec2 screen);
    // The screen's shape picks the arrangement: upright (the 450 x 800 reference) or sideways.
    static bool sideways(Vec2 screen) { return screen.x > screen.y; }
    Rect screenRect(Vec2 screen) const;
};

// A panel or picture. An empty image draws a plain rectangle of `color`.
class UiImage : public UiElement {
public:
    std::string image;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

class TextLabel : public UiElement {
public:
    enum class Align { Left, Centre, Right };
    std::string text;
    float fontSize = 28.0f;  // reference pixels
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Align align = Align::Centre;
    TextLabel() { blocksPointer = false; }
};

// Calls its bound operation when a press that began on it ends on it.
class Button : public UiElement {
public:
    std::string binding;  // "Class.Operation", for the dump and bug reports
    std::function<void()> onClick;
    std::string image;
    std::string caption;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool interactable = true;
    // A press on the button while it is not interactable: the place to say why nothing happens.
    std::function<void()> onRefused;
    void click() {
        if (!interactable) {
            if (onRefused) onRefused();
            return;
        }
        if (onClick) onClick();
    }
};

// Calls its bound operation only when its state changes, by a tap or from code.
class Toggle : public UiElement {
public:
    // The switch and its caption are drawn at most this tall (reference pixels), however tall the
    // target is made for the finger.
    static constexpr float kLookHeight = 40.0f;
    std::string binding;
    std::function<void()> onChanged;
    std::string caption;
    bool isOn() const { return on_; }
    void setOn(bool on) {
        if (on == on_) return;
        on_ = on;
        if (onChanged) onChanged();
    }
    void flip() { setOn(!on_); }
    // Sets the state without calling the operation (content set-up only).
    void initialise(bool on) { on_ = on; }

private:
    bool on_ = true;
};

// The canvas: a scene object carrying it draws its UI children in screen space.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    // A canvas that is not shown draws nothing and takes no presses while its objects stay active:
    // a screen that has been put up and waits a moment before it comes in.
    bool shown = true;
};

// The nearest canvas above the object (itself included), or nullptr.
const Canvas* canvasOf(const SceneObject& object);

}  // namespace roket
