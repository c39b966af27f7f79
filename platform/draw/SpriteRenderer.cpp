#include "platform/draw/SpriteRenderer.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace roket {

Rect SpriteRenderer::worldBounds() const {
    const Vec3 p = object().position();
    const Vec3 s = object().worldScale();
    const float w = std::fabs(size.x * s.x);
    const float h = std::fabs(size.y * s.y);
    const float cx = p.x + offset.x * s.x;
    const float cy = p.y + offset.y * s.y;
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

}  // namespace roket
