#pragma once
// Lays short columns of coins ahead of the climber each time it rises above the coin marker.
#include "platform/core/Script.h"
#include "platform/core/Template.h"

namespace roket {

class SceneObject;

class Dogoin : public Script {
public:
    const char* className() const override { return "Dogoin"; }

    const Template* Coin = nullptr;
    SceneObject* Karakter = nullptr;
    SceneObject* coinOlusturmaNoktasi = nullptr;
    float coinArasiUzaklik = 0.1f;

    void perFrame() override;

    // A climber far above the spawn point (put there, or a very long frame) gets one group per frame
    // only for the last stretch: beyond this height below the climber the spawn point jumps up at
    // once, so that no input can make the course place coins without end. 20 groups.
    static constexpr float kMostCatchUp = 50.0f;

private:
    float pay = 5.0f;
};

}  // namespace roket
