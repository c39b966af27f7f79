/*
 * Works out a sprite's rectangle in the world, tests it against the camera views and writes
 * animated values into it. The view test keeps its last answer in the sprite's seenByCamera, so it
 * can report the moment of leaving.
 */
#include "platform/draw/SpriteRenderer.h"

#include <cmath>

#include "platform/core/Animator.h"
#include "platform/core/DrawingPart.h"
#include "platform/core/SceneObject.h"

namespace roket {

Rect SpriteRenderer::worldBounds() const {
    const Vec3 p = object().position();
    const Vec3 s = object().worldScale();
    // A negative scale mirrors the object: the size stays positive, while the offset below keeps
    // the sign and moves to the other side.
    const float w = std::fabs(size.x * s.x);
    const float h = std::fabs(size.y * s.y);
    const float cx = p.x + offset.x * s.x;
    const float cy = p.y + offset.y * s.y;
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

SpriteRenderer* asSpriteRenderer(Component* c) { return dynamic_cast<SpriteRenderer*>(c); }

bool updateSeenByCamera(SpriteRenderer& sprite, const std::vector<Rect>& views) {
    const Rect b = sprite.worldBounds();
    bool seen = false;
    for (const Rect& v : views) seen = seen || v.overlaps(b);
    const bool wasSeen = sprite.seenByCamera;
    sprite.seenByCamera = seen;
    // True only on the call where the sprite drops out of the last view; one not seen before gives
    // false.
    return wasSeen && !seen;
}

void animateSprite(SceneObject& target, AnimatedProperty property, float value) {
    SpriteRenderer* r = target.get<SpriteRenderer>();
    if (!r) return;
    switch (property) {
        case AnimatedProperty::Alpha:
            r->color.a = value;
            break;
        case AnimatedProperty::SpriteOffsetX:
            r->offset.x = value;
            break;
        case AnimatedProperty::SpriteOffsetY:
            r->offset.y = value;
            break;
        default:
            break;
    }
}

}  // namespace roket
