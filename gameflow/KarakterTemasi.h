#pragma once
// On the climber, ahead of its controller: hears a coin contact before the controller removes
// the coin, so the effects know where it was; and a meteor's, so the game over shows the hit.
#include "platform/core/Script.h"

namespace roket {

class IlerlemeTakibi;
class OyunEfektleri;

class KarakterTemasi : public Script {
public:
    const char* className() const override { return "KarakterTemasi"; }
    OyunEfektleri* efektler = nullptr;
    IlerlemeTakibi* ilerleme = nullptr;  // hears coins and meteor hits too
    void triggerContact(SceneObject& other) override;
};

}  // namespace roket
