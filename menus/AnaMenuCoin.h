#pragma once
// The menu's coin total, read again every frame so that a purchase or a reward shows at once.
#include "platform/core/Script.h"

namespace roket {

class SceneObject;

class AnaMenuCoin : public Script {
public:
    const char* className() const override { return "AnaMenuCoin"; }

    SceneObject* CoinText = nullptr;

    void perFrame() override;
};

}  // namespace roket
