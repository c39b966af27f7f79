/*
 * Computes an element's screen rectangle from that of its nearest ancestor element, or from the
 * whole screen if it has none.
 */
#include "Ui.h"

#include <algorithm>

#include "SceneObject.h"

namespace roket {

// The smaller ratio is taken, so the reference area fits the screen on both axes.
float UiElement::scaleFor(Vec2 screen) {
    return std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
}

Rect UiElement::screenRect(Vec2 screen) const {
    const float scale = scaleFor(screen);
    Rect area{0.0f, 0.0f, screen.x, screen.y};
    for (SceneObject* p = object().parent(); p; p = p->parent()) {
        if (auto* parentElement = p->get<UiElement>()) {
            area = parentElement->screenRect(screen);
            break;
        }
    }
    const float w = size.x * scale;
    const float h = size.y * scale;
    // Anchor plus offset gives the centre: anchor 0.5 in an area 200 wide starting at 100, with no
    // offset, gives 200.
    const float cx = area.x + anchor.x * area.width + offset.x * scale;
    const float cy = area.y + anchor.y * area.height + offset.y * scale;
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

}  // namespace roket
