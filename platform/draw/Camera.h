#pragma once
// A camera: what part of the world the screen shows. Data only; the window draws it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace roket {

class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 1.0f;  // half the view's height in world units
    float fieldOfView = 60.0f;      // degrees, vertical, for perspective cameras
    bool isMain = false;
    Color background{0.0f, 0.0f, 0.0f, 1.0f};

    // Screen pixels (lower-left origin) to world, at a depth from the camera (z distance).
    Vec3 screenToWorld(Vec2 screen, float depth, Vec2 screenSize) const;
    Vec2 worldToScreen(Vec3 world, Vec2 screenSize) const;
    Rect viewRect(Vec2 screenSize) const;  // world rectangle seen by an orthographic camera
};

}  // namespace roket
