#pragma once
// What the renderer draws of an object: its picture. Data only; the window draws it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace roket {

// A picture in world units, centred on its object (times the object's scale).
class SpriteRenderer : public Component {
public:
    SpriteRenderer(std::string imageName, float width, float height)
        : image(std::move(imageName)), size{width, height} {}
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

}  // namespace roket
