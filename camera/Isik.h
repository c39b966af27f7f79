#pragma once
// The game scene's lighting by altitude: in height steps the atmosphere light fades out and the
// rocket lights grow brighter; the night background is dark with fully lit rockets throughout.
#include <array>
#include <cstdint>

#include "platform/core/Script.h"
#include "platform/draw/Light.h"

namespace roket {

class SceneObject;

class Isik : public Script {
public:
    const char* className() const override { return "Isik"; }

    Light* atmosferIsigi = nullptr;
    SceneObject* Karakter = nullptr;
    SceneObject* isikAzaltma = nullptr;  // the light step point; this script moves it up
    Light* roketIsigi1 = nullptr;
    Light* roketIsigi2 = nullptr;
    Light* roketIsigi3 = nullptr;
    Light* roketIsigi4 = nullptr;
    Light* roketIsigi5 = nullptr;
    Light* roketIsigi6 = nullptr;
    Light* roketIsigi7 = nullptr;
    Light* roketIsigi8 = nullptr;
    Light* roketIsigi9 = nullptr;
    Light* roketIsigi10 = nullptr;

    void beforeFirstFrame() override { isikAdimi(); }
    void perFrame() override { isikAdimi(); }

    // The ten rocket lights in number order.
    std::array<Light*, 10> roketIsiklari() const;

private:
    void isikAdimi();
    std::int32_t arkaPlanTest = 0;
};

}  // namespace roket
