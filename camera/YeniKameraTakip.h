#pragma once
// The game scene's follow camera: eases up after the climber, never down, and publishes the lead
// speed that also drives the climb on a ladder.
#include "platform/core/ClassWide.h"
#include "platform/core/Math.h"
#include "platform/core/Script.h"

namespace roket {

class OyunYoneticisi;
class SceneObject;

class YeniKameraTakip : public Script {
public:
    const char* className() const override { return "YeniKameraTakip"; }

    OyunYoneticisi* oyunYonet = nullptr;
    float speedMultiple = 0.05f;
    static float speed;
    Vec3 targetPosition{};
    float distance = 0.0f;
    SceneObject* target = nullptr;
    float startLimmit = -3.6f;
    float timer = 0.0f;
    // Every class-wide value with its value at launch.
    static const ClassWideList& classWide() {
        static const ClassWideList list = ClassWideList("YeniKameraTakip").value("speed", speed, 0.0f);
        return list;
    }

    void beforeFirstFrame() override { timer = 0.0f; }
    void afterFrame() override;
};

}  // namespace roket
