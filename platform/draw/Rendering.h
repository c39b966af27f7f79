#pragma once
// What the renderer draws: sprites, cameras and lights. Data only; the window draws them.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace roket {

// A picture in world units, centred on its object (times the object's scale).
class SpriteRenderer : public Component {
public:
    SpriteRenderer(std::string image, float width, float height)
        : image(std::move(image)), size{width, height} {}
    std::string image;  // asset name, e.g. "karakter/K1"
    Vec2 size;          // world units before the object's scale
    Vec2 offset{};      // from the object's position, before scale
    Color color{};
    int sortingOrder = 0;       // higher draws later
    bool visible = true;        // hidden renderers are not drawn but still take the view test
    bool tiled = false;         // repeats the texture across the sprite (background)
    Vec2 tileSize{1.0f, 1.0f};  // world units of one repetition when tiled
    Vec2 textureOffset{};       // the material's texture offset, in texture units
    bool lit = true;            // darkened by the atmosphere light
    // View test bookkeeping (engine side).
    bool seenByCamera = false;
    Rect worldBounds() const;
};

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

class Light : public Component {
public:
    enum class Kind { Atmosphere, Point };
    explicit Light(Kind kind = Kind::Point) : kind(kind) {}
    Kind kind;
    float intensity = 1.0f;
    float radius = 0.5f;  // world units, point lights
    Color color{1.0f, 0.9f, 0.6f, 1.0f};
};

}  // namespace roket
