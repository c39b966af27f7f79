/*
 * Converts between screen points and world positions, and gives the world rectangle a camera sees.
 * The conversions share halfExtent(), half the visible width and height at a given depth, and
 * measure from the camera's position alone; its rotation and scale play no part.
 */
#include "platform/draw/Camera.h"

#include <cmath>

#include "platform/core/DrawingPart.h"
#include "platform/core/SceneObject.h"

namespace roket {

namespace {
Vec2 halfExtent(const Camera& c, float depth, Vec2 screen) {
    // A screen without height counts as square, which avoids dividing by zero.
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
    float halfHeight;
    if (c.orthographic)
        halfHeight = c.orthographicSize;
    else
        halfHeight = depth * std::tan(c.fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    return {halfHeight * aspect, halfHeight};
}
}  // namespace

Vec3 Camera::screenToWorld(Vec2 screenPoint, float depth, Vec2 screen) const {
    const Vec3 p = object().position();
    const Vec2 e = halfExtent(*this, depth, screen);
    // Maps 0 to the screen width onto -1 to 1: on a screen 800 wide, x = 600 gives 0.5, halfway
    // from the centre to the right edge.
    const float u = screen.x > 0.0f ? screenPoint.x / screen.x * 2.0f - 1.0f : 0.0f;
    const float v = screen.y > 0.0f ? screenPoint.y / screen.y * 2.0f - 1.0f : 0.0f;
    return {p.x + u * e.x, p.y + v * e.y, p.z + depth};
}

Vec2 Camera::worldToScreen(Vec3 world, Vec2 screen) const {
    const Vec3 p = object().position();
    // The depth matters only in perspective, where the visible area grows with distance; the
    // orthographic branch ignores it.
    const Vec2 e = halfExtent(*this, orthographic ? 0.0f : world.z - p.z, screen);
    // A perspective camera sees no area at its own depth, so such a point is put at the screen's
    // centre instead of being divided by zero.
    if (e.x == 0.0f || e.y == 0.0f) return {screen.x * 0.5f, screen.y * 0.5f};
    return {((world.x - p.x) / e.x + 1.0f) * 0.5f * screen.x,
            ((world.y - p.y) / e.y + 1.0f) * 0.5f * screen.y};
}

Rect Camera::viewRect(Vec2 screen) const {
    const Vec3 p = object().position();
    // A perspective camera sees the world plane at z = 0.
    const Vec2 e = halfExtent(*this, std::fabs(p.z), screen);
    return {p.x - e.x, p.y - e.y, e.x * 2.0f, e.y * 2.0f};
}

Camera* asCamera(Component* c) { return dynamic_cast<Camera*>(c); }

bool isMainCamera(const Camera& camera) { return camera.isMain; }

Rect cameraView(const Camera& camera, Vec2 screen) { return camera.viewRect(screen); }

}  // namespace roket
