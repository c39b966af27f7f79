#pragma once
// Lights: the atmosphere light that darkens lit sprites and point lights that brighten them.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace roket {

class Light : public Component {
public:
    enum class Kind { Atmosphere, Point };
    explicit Light(Kind lightKind = Kind::Point) : kind(lightKind) {}
    Kind kind;
    float intensity = 1.0f;
    float radius = 0.5f;  // world units, point lights
    Color color{1.0f, 0.9f, 0.6f, 1.0f};

    // A point light at this intensity lights and glows fully (the renderer's scale); the game's
    // rocket lights climb to it and are held there.
    static constexpr float kPointTop = 1.3f;
};

}  // namespace roket
