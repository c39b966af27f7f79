#pragma once
// What the engine asks of the interface part (platform/interface), which implements it: the
// presses that become clicks, and which element a point is on.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace roket {

class Input;
class Scene;
class SceneObject;
class UiElement;
enum class AnimatedProperty;

class InterfaceIntake {
public:
    virtual ~InterfaceIntake() = default;
    // This frame's touches and mouse buttons: clicks the buttons and flips the toggles they complete.
    virtual void dispatch(const Scene& scene, Vec2 screen, const Input& input) = 0;
    // A new scene: presses begun in the old one complete nothing.
    virtual void clear() = 0;
    // Clicks the button of that name, as a press that ended on it would; nothing when the scene
    // has no such button in it.
    virtual void click(const Scene& scene, const std::string& buttonName) = 0;
    // The keyboard and gamepad focus: the focused control (nullptr when none), and whether its
    // ring is drawn (a key has been used since the last touch or click).
    virtual UiElement* focused(const Scene& scene) const = 0;
    virtual bool focusRingShown() const = 0;
};

// The interface part's own intake, one per engine.
std::unique_ptr<InterfaceIntake> makeInterfaceIntake();

// The topmost element that blocks the pointer at that screen point, or nullptr.
UiElement* interfaceElementUnder(const Scene& scene, Vec2 screen, Vec2 point);
// Whether a tap at the centre of the control's element lands on it (false when it has none).
bool tapLandsOn(const Scene& scene, Vec2 screen, const SceneObject& control);

// An animated value on the object's interface parts (the first image's and label's alpha, the
// first element's offset); other properties are left alone.
void animateInterface(SceneObject& target, AnimatedProperty property, float value);

}  // namespace roket
