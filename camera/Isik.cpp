#include "Isik.h"

#include "gameflow/OyunYoneticisi.h"
#include "platform/core/SceneObject.h"

namespace roket {

namespace {
constexpr float kStepHeight = 0.7f;
constexpr float kStepPointX = 0.2f;
constexpr float kAtmosphereChange = 0.1f;
constexpr float kRocketChange = 0.1f;
}  // namespace

std::array<Light*, 10> Isik::roketIsiklari() const {
    return {roketIsigi1, roketIsigi2, roketIsigi3, roketIsigi4, roketIsigi5,
            roketIsigi6, roketIsigi7, roketIsigi8, roketIsigi9, roketIsigi10};
}

// Independent of frame time on purpose: the lights keep their step while the game is paused.
void Isik::isikAdimi() {
    arkaPlanTest = OyunYoneticisi::arkaPlanRandom;
    const auto roket = roketIsiklari();
    const bool fades = arkaPlanTest == 1 || arkaPlanTest == 3 || arkaPlanTest == 4;
    if (fades && Karakter->position().y > isikAzaltma->position().y) {
        atmosferIsigi->intensity -= kAtmosphereChange;
        isikAzaltma->setPosition({kStepPointX, isikAzaltma->position().y + kStepHeight, 0.0f});
        bool allAbove = true;
        for (Light* l : roket) {
            l->intensity += kRocketChange;
            allAbove = allAbove && l->intensity > Light::kPointTop;
        }
        // Held together, and only once the dimmest has passed the top, so their differences last until then.
        if (allAbove)
            for (Light* l : roket) l->intensity = Light::kPointTop;
        if (atmosferIsigi->intensity < 0.0f) atmosferIsigi->intensity = 0.0f;
    }
    if (arkaPlanTest == 2) {
        for (Light* l : roket) l->intensity = Light::kPointTop;
        atmosferIsigi->intensity = 0.0f;
    }
}

}  // namespace roket
