#pragma once
// The score of a run (height climbed since the scene was created) and the best score.
#include "platform/core/ClassWide.h"
#include "platform/core/Math.h"
#include "platform/core/Script.h"

namespace roket {

class SceneObject;

class YuksekSkor : public Script {
public:
    const char* className() const override { return "YuksekSkor"; }

    SceneObject* Karakter = nullptr;
    static float skor;
    static float yuksekSkor;
    Vec2 baslangicPosition{};
    // Every class-wide value with its value at launch.
    static const ClassWideList& classWide();

    void created() override;
    void perFrame() override;
};

}  // namespace roket
