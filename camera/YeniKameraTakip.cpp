/*
 * Eases the object towards a point above `target` after each frame, then updates the class-wide
 * `speed`, so a goal height uses the lead computed on an earlier frame.
 */
#include "YeniKameraTakip.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace roket {

float YeniKameraTakip::speed = 0.0f;

void YeniKameraTakip::afterFrame() {
    const float ty = target->position().y;
    const Vec3 own = object().position();
    distance = ty - own.y;
    if (ty < startLimmit) return;
    // At 0.05 or less below the target, the goal height is the camera's own, so only x still
    // eases.
    const float goalHeight = distance > 0.05f ? ty + speed + 0.3f : own.y;
    targetPosition = {0.2f, goalHeight, own.z};
    const float dt = engine().clock().frameTime();
    const float f = std::clamp(dt, 0.0f, 1.0f);
    object().setPosition(own + (targetPosition - own) * f);
    timer += dt;
    speed = speedMultiple * (timer / 60.0f + 1.0f);
}

}  // namespace roket
