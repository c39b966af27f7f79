#pragma once
// Drops a meteor high above the climber at regular heights, with a warning marker at its x.
#include <cstdint>

#include "platform/core/ClassWide.h"
#include "platform/core/ObjectHandle.h"
#include "platform/core/Script.h"
#include "platform/core/Template.h"

namespace roket {

class SceneObject;

class Meteor : public Script {
public:
    const char* className() const override { return "Meteor"; }

    SceneObject* meteorOlusturmaNoktasi = nullptr;
    SceneObject* Karakter = nullptr;
    const Template* meteor = nullptr;
    static ObjectHandle meteorKlon;
    float dusmeHizi = 40.0f;
    float meteorUzaklik = 15.0f;
    static float meteorX;
    static std::int32_t meteorOlustuMu;
    SceneObject* MeteorUyariObje = nullptr;
    SceneObject* MeteorUyariTransform = nullptr;

    // Every class-wide value with its value at launch.
    static const ClassWideList& classWide();
    void perFrame() override;

    // A climber far above the spawn point gets meteors, one a frame, only for the last two rounds of
    // the spawn point (11.5 each): beyond that the spawn point jumps up to it at once, so that no
    // input can make the course drop meteors without end.
    static constexpr float kMostCatchUp = 23.0f;

    // 1 armed, 2 warning.
    std::int32_t state() const { return a; }

private:
    std::int32_t a = 1;
    std::int32_t b = 1;
};

}  // namespace roket
