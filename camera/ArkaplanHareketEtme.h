#pragma once
// Drifts a background's texture diagonally, in proportion to the (scaled) frame time.
#include "platform/core/Script.h"

namespace roket {

class SpriteRenderer;

class ArkaplanHareketEtme : public Script {
public:
    const char* className() const override { return "ArkaplanHareketEtme"; }

    float suruklenmeHizi = 0.0f;  // texture units per second on each axis
    SpriteRenderer* rend = nullptr;

    void perFrame() override;
};

}  // namespace roket
