#pragma once
// Keeps its object at the offset from `Kokpit` that the two had before the first frame.
#include "platform/core/Math.h"
#include "platform/core/Script.h"

namespace roket {

class SceneObject;

class KameraTakipR : public Script {
public:
    const char* className() const override { return "KameraTakipR"; }

    SceneObject* Kokpit = nullptr;
    Vec3 orijin{};
    Vec3 TiklamaBaslangic{};

    void beforeFirstFrame() override;
    void afterFrame() override;
};

}  // namespace roket
