#pragma once
// While the main menu panel is up, keeps the shop's browsed character equal to the chosen one,
// so that the shop opens on the chosen character.
#include <cstdint>

#include "platform/core/Script.h"

namespace roket {

class SceneObject;

class KarakterSecilenDeger : public Script {
public:
    const char* className() const override { return "KarakterSecilenDeger"; }

    SceneObject* anaMenu = nullptr;
    std::int32_t karakterNo = 0;

    void perFrame() override;
};

}  // namespace roket
