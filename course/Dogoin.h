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

private:
    float pay = 5.0f;
};

}  // namespace roket
