#pragma once
// Fingers and the mouse on the interface: which element a point is on, and the presses that
// become clicks. A press that begins on a button or toggle and ends on the same one activates it.
#include <cstddef>
#include <cstdint>
#include <map>

#include "platform/core/InterfacePart.h"
#include "platform/core/Math.h"
#include "platform/interface/Focus.h"

namespace roket {

class Input;
class Scene;
class UiElement;

// The topmost element under a point (screen pixels): of the highest canvas sorting order, and
// the latest in scene order among those. Only elements that block the pointer count.
struct InterfaceHit {
    UiElement* element = nullptr;
    int canvasOrder = 0;
    std::size_t index = 0;
};
InterfaceHit interfaceHitAt(const Scene& scene, Vec2 screen, Vec2 point);

class InterfacePresses : public InterfaceIntake {
public:
    // This frame's touches and mouse buttons: clicks the buttons and flips the toggles they complete.
    void dispatch(const Scene& scene, Vec2 screen, const Input& input) override;
    // A new scene: presses begun in the old one complete nothing.
    void clear() override {
        presses_.clear();
        focus_.clear();
    }
    void click(const Scene& scene, const std::string& buttonName) override;
    UiElement* focused(const Scene& scene) const override { return focus_.focused(scene); }
    bool focusRingShown() const override { return focus_.ringShown(); }

private:
    KeyFocus focus_;
    struct PressState {
        bool active = false;
        std::uint64_t target = 0;
    };
    std::map<int, PressState> presses_;  // by touch id; -1 the mouse
};

}  // namespace roket
