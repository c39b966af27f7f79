#include "platform/interface/Ui.h"

#include <algorithm>

#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/InterfacePart.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket {

float UiElement::scaleFor(Vec2 screen) {
    if (sideways(screen)) return std::min(screen.x / kReferenceHeight, screen.y / kReferenceWidth);
    return std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
}

Rect UiElement::screenRect(Vec2 screen) const {
    const float scale = scaleFor(screen);
    // Elements of a canvas stand inside the safe area, so no control or score sits under a notch
    // or the home indicator; full-screen panels are drawn larger than any screen and still cover it.
    // The scale stays that of the whole screen: the interface keeps its size on every phone.
    const SafeInsets safe = object().scene().engine().safeInsets();
    const float left = std::min(safe.left, screen.x), bottom = std::min(safe.bottom, screen.y);
    Rect area{left, bottom, std::max(0.0f, screen.x - left - safe.right),
              std::max(0.0f, screen.y - bottom - safe.top)};
    for (SceneObject* p = object().parent(); p; p = p->parent()) {
        if (auto* parentElement = p->get<UiElement>()) {
            area = parentElement->screenRect(screen);
            break;
        }
    }
    const float w = size.x * scale;
    const float h = size.y * scale;
    const float cx = area.x + anchor.x * area.width + offset.x * scale;
    const float cy = area.y + anchor.y * area.height + offset.y * scale;
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

const Canvas* canvasOf(const SceneObject& object) {
    for (const SceneObject* p = &object; p; p = p->parent())
        if (const Canvas* c = p->get<Canvas>()) return c;
    return nullptr;
}

void animateInterface(SceneObject& target, AnimatedProperty property, float value) {
    switch (property) {
        case AnimatedProperty::Alpha:
            if (auto* i = target.get<UiImage>()) i->color.a = value;
            if (auto* l = target.get<TextLabel>()) l->color.a = value;
            break;
        case AnimatedProperty::UiOffsetX:
            if (auto* e = target.get<UiElement>()) e->offset.x = value;
            break;
        case AnimatedProperty::UiOffsetY:
            if (auto* e = target.get<UiElement>()) e->offset.y = value;
            break;
        default:
            break;
    }
}

}  // namespace roket
